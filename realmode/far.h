// Memory outside the program's own segment, reached through FS, which the
// -m16 C++ code leaves alone; and that own segment, the one CS holds (the
// PSP's: CS = DS = ES = SS in both DOS programs).
#ifndef TAVIK_REALMODE_FAR_H
#define TAVIK_REALMODE_FAR_H

#include <stdint.h>

inline uint16_t OwnSegment() {
  uint16_t segment;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

// The offset of an address in our segment.
inline uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

// A byte or a word at segment:offset.
template <typename T>
inline T FarRead(uint16_t segment, uint16_t offset) {
  T value;
  asm volatile("mov %w1, %%fs\n\tmov %%fs:(%2), %0" : "=q"(value) : "r"(segment), "r"(uint32_t(offset)));
  return value;
}
inline uint8_t FarByte(uint16_t segment, uint16_t offset) { return FarRead<uint8_t>(segment, offset); }
inline uint16_t FarWord(uint16_t segment, uint16_t offset) { return FarRead<uint16_t>(segment, offset); }

inline void SetFarWord(uint16_t segment, uint16_t offset, uint16_t word) {
  asm volatile("mov %w0, %%fs\n\tmovw %w2, %%fs:(%1)" : : "r"(segment), "r"(uint32_t(offset)), "r"(word) : "memory");
}

#endif
