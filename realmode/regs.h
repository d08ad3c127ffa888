// The registers of an interrupt call, set before it and read after it.
// TAVIK's register stub (platform/dos/start.S, which takes the offsets
// from here) carries AX to DI; the inline call below carries AX to DX and
// ES, for the calls that take or give a segment.
#ifndef TAVIK_REALMODE_REGS_H
#define TAVIK_REALMODE_REGS_H

#include "realmode/offset.h"

SHARED_OFFSET(RegsAX, 0)
SHARED_OFFSET(RegsBX, 2)
SHARED_OFFSET(RegsCX, 4)
SHARED_OFFSET(RegsDX, 6)
SHARED_OFFSET(RegsSI, 8)
SHARED_OFFSET(RegsDI, 10)
SHARED_OFFSET(RegsES, 12)

#ifndef __ASSEMBLER__
#include <stddef.h>
#include <stdint.h>

struct Regs {
  uint16_t ax, bx, cx, dx, si, di, es;
};
static_assert(offsetof(Regs, ax) == RegsAX && offsetof(Regs, bx) == RegsBX && offsetof(Regs, cx) == RegsCX);
static_assert(offsetof(Regs, dx) == RegsDX && offsetof(Regs, si) == RegsSI && offsetof(Regs, di) == RegsDI);
static_assert(offsetof(Regs, es) == RegsES);

// A call's registers: AX to DX as given, SI and DI clear.  ES is left to
// the calls that carry it, which set it themselves.
inline Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  r.si = 0;
  r.di = 0;
  return r;
}

// INT Interrupt with AX, BX, CX, DX and ES from r, and back into r; SI and
// DI are lost, ES is ours again after it.  True when the carry flag came
// back set: a DOS call that failed.
template <uint8_t Interrupt>
inline bool InterruptCall(Regs& r) {
  bool carry;
  asm volatile("pushw %%es\n\tmov %5, %%es\n\tint %6\n\tmov %%es, %5\n\tpopw %%es"
               : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.es)
               : "i"(Interrupt)
               : "memory", "di");
  return carry;
}
#endif

#endif
