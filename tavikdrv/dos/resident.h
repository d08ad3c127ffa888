// The resident driver's entries (entry.S), as the start-up code that
// installs and unloads them sees them.
#ifndef TAVIK_TAVIKDRV_DOS_RESIDENT_H
#define TAVIK_TAVIKDRV_DOS_RESIDENT_H

#include <stdint.h>

// Fills the driver's stack when it is installed: a byte still holding it
// was never used.
const uint8_t StackMark = 0x5A;

extern "C" {
extern uint32_t Old21, Old16, Old2F, Old20;  // the vectors before ours, segment:offset
void Hook21();
void Hook16();
void Hook2F();
void Hook20();
}

#endif
