// What DOS puts before a program: its program segment prefix (PSP), with
// the command tail, and the header of each memory block.
#ifndef TAVIK_REALMODE_PSP_H
#define TAVIK_REALMODE_PSP_H

#include <stdint.h>

#include "realmode/far.h"

// In the PSP.
const uint16_t PspEnvironment = 0x2C;  // word: the environment's segment, 0 when freed
const uint16_t PspTailLength = 0x80;   // byte: the command tail's length
const uint16_t PspTail = 0x81;         // the command tail, behind it a CR

// The tail fills the PSP's last 127 bytes at most; a longer length, which
// a program starting another may give, is cut there.
const uint8_t TailCap = 127;

inline uint8_t TailLength(uint16_t psp) {
  uint8_t n = FarByte(psp, PspTailLength);
  return n > TailCap ? TailCap : n;
}

inline uint8_t TailByte(uint16_t psp, uint8_t index) { return FarByte(psp, uint16_t(PspTail + index)); }

// In the header of a memory block, the paragraph before the block.
const uint16_t BlockKind = 0;   // byte: 'M', or 'Z' for the last block
const uint16_t BlockOwner = 1;  // word: the owner's PSP segment, 0 for a free block
const uint16_t BlockSize = 3;   // word: the block's paragraphs
const uint16_t BlockName = 8;   // 8 bytes: the owner's program name (DOS 4 and later)

#endif
