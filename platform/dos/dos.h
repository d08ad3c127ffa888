// What the DOS backend's files share: the interrupt calls through the
// register stub of start.S (far memory, the register block and the other
// real-mode pieces come from realmode/), and the pieces one file gives
// another.  The program runs in one 64 KB segment, CS = DS = ES = SS = the
// PSP's segment.
#ifndef TAVIK_DOS_H
#define TAVIK_DOS_H

#include <stddef.h>
#include <stdint.h>

#include "realmode/far.h"
#include "realmode/regs.h"

// ---- Interrupt calls.

// Each loads the registers from r, runs the interrupt, stores them back
// and answers the carry flag (start.S).  A few calls are inline assembly
// instead, where the stub cannot serve: it carries no segment register,
// so getting a vector (ES:BX out) and putting an old one back (DS:DX in)
// are written out (smaller here than InterruptCall); and INT 16h answers "key waiting" in the zero flag, not
// the carry, while its key read needs AX alone, which a Regs block would
// only make larger.
extern "C" {
__attribute__((regparm(3))) bool Bios10Call(Regs* r);
__attribute__((regparm(3))) bool Dos21Call(Regs* r);
__attribute__((regparm(3))) bool Dos2FCall(Regs* r);
}
inline bool Bios10(Regs& r) { return Bios10Call(&r); }
inline bool Dos21(Regs& r) { return Dos21Call(&r); }
inline bool Dos2F(Regs& r) { return Dos2FCall(&r); }

inline uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
  return value;
}

// ---- Shared between the files.

// A block copy, inlined where it is used; memcpy is the same.
inline void CopyBytes(void* to, const void* from, size_t n) {
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
}

// Set by the interrupt handlers of start.S, which reach them through CS
// whatever DS holds when the interrupt comes.
extern "C" {
extern volatile uint8_t BreakPressed;    // set by INT 1Bh, acted on later
extern volatile uint8_t Ending;          // the program is on its way out
extern volatile uint16_t CriticalError;  // INT 24h code + 1; 0 when none came
}

void DosStartScreen();  // the video mode, page, size and colours
void DosActOnBreak();   // a break pressed since the last look ends the program
void DosUndoSave();     // a save not finished: its temporary removed, its old bytes back

#endif
