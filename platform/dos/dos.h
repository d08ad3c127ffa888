// What the DOS backend's files share: the interrupt calls through the
// register stub of start.S, far memory, and the pieces one file gives
// another.  The program runs in one 64 KB segment, CS = DS = ES = SS = the
// PSP's segment.
#ifndef TAVIK_DOS_H
#define TAVIK_DOS_H

#include <stddef.h>
#include <stdint.h>

// ---- Interrupt calls and far memory.

struct Regs {
  uint16_t ax, bx, cx, dx, si, di;
};

// Each loads the registers from r, runs the interrupt, stores them back
// and answers the carry flag (start.S).  A few calls are inline assembly
// instead, where the stub cannot serve: it carries no segment register,
// so getting a vector (ES:BX out) and putting an old one back (DS:DX in)
// are written out; and INT 16h answers "key waiting" in the zero flag, not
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

inline Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r = {ax, bx, cx, dx, 0, 0};
  return r;
}

inline uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

inline uint16_t CodeSegment() {
  uint16_t cs;
  asm("mov %%cs, %0" : "=r"(cs));
  return cs;
}

inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "r"(uint32_t(offset)) : "memory");
  return value;
}

inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

inline void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("mov %w0, %%fs\n\tmovw %w2, %%fs:(%1)" : : "r"(segment), "r"(uint32_t(offset)), "r"(value) : "memory");
}

inline uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
  return value;
}

const uint16_t BiosData = 0x40;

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

void DosStartScreen();      // the video mode, page, size and colours
void DosActOnBreak();       // a break pressed since the last look ends the program
void DosRemoveTemporary();  // a save's temporary file still pending

#endif
