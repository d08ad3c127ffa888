// The resident driver's side of its interrupt entries (entry.S): the
// caller's registers as entry.S saves them, the calls on to the handlers
// that came before, and the two decisions.
#ifndef TAVIK_TAVIKDRV_DOS_RESIDENT_H
#define TAVIK_TAVIKDRV_DOS_RESIDENT_H

#include <stdint.h>

// Laid out as entry.S pushes it.  flags, cs, sp and ss are the caller's,
// from its interrupt frame; only CF, PF, AF, ZF, SF and OF go back.
struct Frame {
  uint16_t ax, bx, cx, dx, si, di, bp, ds, es, flags, cs, sp, ss;
};

extern "C" {
extern uint32_t Old21, Old16, Old2F;  // the vectors before ours, segment:offset
void Hook21();
void Hook16();
void Hook2F();
void CallOld21(Frame* f);
void CallOld16(Frame* f);
// True: answer the caller with f; false: hand f on to the old handler.
bool HandleDos(Frame* f);
bool HandleKeyboard(Frame* f);
[[noreturn]] void GoResident(uint16_t paragraphs);
}

#endif
