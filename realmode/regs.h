// The registers of an interrupt call, set before it and read after it.
// TAVIK's register stub (platform/dos/start.S) carries AX to DI; the
// inline call below carries AX to DX and ES, for the calls that take or
// give a segment.
#ifndef TAVIK_REALMODE_REGS_H
#define TAVIK_REALMODE_REGS_H

#include <stdint.h>

struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};

// INT Interrupt with AX, BX, CX, DX and ES from r, and back into r; SI and
// DI are lost, ES is ours again after it.
template <uint8_t Interrupt>
inline void InterruptCall(Regs& r) {
  asm volatile("pushw %%es\n\tmov %4, %%es\n\tint %5\n\tmov %%es, %4\n\tpopw %%es"
               : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.es)
               : "i"(Interrupt)
               : "cc", "memory", "di");
}

#endif
