// Memory outside the driver's own segment, and the segment itself.
#ifndef TAVIK_TAVIKDRV_DOS_FAR_H
#define TAVIK_TAVIKDRV_DOS_FAR_H

#include <stdint.h>

inline uint16_t OwnSegment() {
  uint16_t segment;
  asm("mov %%cs, %0" : "=r"(segment));
  return segment;
}

// A byte or a word at segment:offset.
template <typename T>
inline T FarRead(uint16_t segment, uint16_t offset) {
  T value;
  // ES is put back because compiled code counts on its own segment there. All operands are held in
  // registers, since a stack operand could be misaddressed after the push. The offset is widened
  // to 32 bits so that any general register can address with it.
  asm volatile("pushw %%es\n\tmov %1, %%es\n\tmov %%es:(%2), %0\n\tpopw %%es"
               : "=q"(value)
               : "r"(segment), "r"(uint32_t(offset)));
  return value;
}
inline uint8_t FarByte(uint16_t segment, uint16_t offset) { return FarRead<uint8_t>(segment, offset); }
inline uint16_t FarWord(uint16_t segment, uint16_t offset) { return FarRead<uint16_t>(segment, offset); }

inline void SetFarWord(uint16_t segment, uint16_t offset, uint16_t word) {
  // The "memory" clobber keeps the compiler from holding stale values across the store.
  asm volatile("pushw %%es\n\tmov %0, %%es\n\tmovw %2, %%es:(%1)\n\tpopw %%es"
               :
               : "r"(segment), "r"(uint32_t(offset)), "r"(word)
               : "memory");
}

#endif
