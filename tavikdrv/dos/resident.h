// The resident driver's entries (entry.S), as the start-up code that
// installs and unloads them sees them, and the mode that both read.
#ifndef TAVIK_TAVIKDRV_DOS_RESIDENT_H
#define TAVIK_TAVIKDRV_DOS_RESIDENT_H

#include "realmode/offset.h"

// The driver's Mode word: DOS reads only (0), or every program's INT 16h
// reads (/A), ServeEveryCaller in its high byte.
SHARED_OFFSET(ServeEveryCaller, 0x80)
SHARED_OFFSET(ModeAllPrograms, ServeEveryCaller << 8)

#ifndef __ASSEMBLER__
#include <stdint.h>

// Fills the driver's stack when it is installed: a byte still holding it
// was never used.
const uint8_t StackMark = 0x5A;

extern "C" {
extern uint32_t Old21, Old16, Old2F, Old20;  // the vectors before ours, segment:offset
extern uint16_t Mode;
void Hook21();
void Hook16();
void Hook2F();
void Hook20();
}
#endif

#endif
