// The frames that the driver's entries (entry.S) read, by name: the one
// Enter builds on the driver's stack from the caller's registers, BP
// pointing at it, and the interrupt's own return words on the caller's
// stack, read with the caller's BP pushed on top of them.  entry.S takes
// the offsets from here; the structs below lay the same frames out for the
// compiler, which checks every offset against them.
#ifndef TAVIK_TAVIKDRV_DOS_FRAME_H
#define TAVIK_TAVIKDRV_DOS_FRAME_H

#include "realmode/offset.h"

// Enter's frame: PUSHAL below DS, ES and FS.
SHARED_OFFSET(FrameBX, 16)
SHARED_OFFSET(FrameDX, 20)
SHARED_OFFSET(FrameDL, 20)
SHARED_OFFSET(FrameCX, 24)
SHARED_OFFSET(FrameAX, 28)
SHARED_OFFSET(FrameAL, 28)
SHARED_OFFSET(FrameAH, 29)
SHARED_OFFSET(FrameDS, 32)

// The caller's return words, under its BP.
SHARED_OFFSET(ReturnIP, 2)
SHARED_OFFSET(ReturnCS, 4)
SHARED_OFFSET(ReturnFlags, 6)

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

#endif
