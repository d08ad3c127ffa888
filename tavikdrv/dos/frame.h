// The frames that the driver's entries (entry.S) read, by name: the one
// Enter builds on the driver's stack from the caller's registers, BP
// pointing at it, and the interrupt's own return words on the caller's
// stack, read with the caller's BP pushed on top of them.  entry.S takes
// the offsets from here; the structs below lay the same frames out for the
// compiler, which checks every offset against them.
#ifndef TAVIK_TAVIKDRV_DOS_FRAME_H
#define TAVIK_TAVIKDRV_DOS_FRAME_H

#ifdef __ASSEMBLER__
#define FRAME_OFFSET(name, offset) .set name, offset
#else
#define FRAME_OFFSET(name, offset) const unsigned name = offset;
#endif

// Enter's frame: PUSHAL below DS, ES and FS.
FRAME_OFFSET(FrameBX, 16)
FRAME_OFFSET(FrameDX, 20)
FRAME_OFFSET(FrameDL, 20)
FRAME_OFFSET(FrameCX, 24)
FRAME_OFFSET(FrameAX, 28)
FRAME_OFFSET(FrameAL, 28)
FRAME_OFFSET(FrameAH, 29)
FRAME_OFFSET(FrameDS, 32)

// The caller's return words, under its BP.
FRAME_OFFSET(ReturnIP, 2)
FRAME_OFFSET(ReturnCS, 4)
FRAME_OFFSET(ReturnFlags, 6)

#ifndef __ASSEMBLER__
#include <stddef.h>
#include <stdint.h>

struct EntryFrame {
  uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
  uint16_t ds, es, fs;
};
static_assert(offsetof(EntryFrame, ebx) == FrameBX);
static_assert(offsetof(EntryFrame, edx) == FrameDX && FrameDL == FrameDX);
static_assert(offsetof(EntryFrame, ecx) == FrameCX);
static_assert(offsetof(EntryFrame, eax) == FrameAX && FrameAL == FrameAX && FrameAH == FrameAX + 1);
static_assert(offsetof(EntryFrame, ds) == FrameDS);

struct CallerReturn {
  uint16_t bp, ip, cs, flags;
};
static_assert(offsetof(CallerReturn, ip) == ReturnIP);
static_assert(offsetof(CallerReturn, cs) == ReturnCS);
static_assert(offsetof(CallerReturn, flags) == ReturnFlags);
#endif

#undef FRAME_OFFSET

#endif
