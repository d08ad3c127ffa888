// The DOS program's start and end: the break and critical error vectors
// hooked and put back on every way out, the command line from the PSP, the
// argument memory, standard output and the fixed answers of DOS.
#include "platform/dos/dos.h"
#include "platform/platform.h"
#include "platform/stop.h"
#include "realmode/psp.h"
#include "realmode/tavikdrv.h"

volatile uint8_t Ending;

// The handlers of start.S.
extern "C" {
void DosBreakHandler();
void DosControlCHandler();
void DosCriticalHandler();
}

namespace {

// ---- Hooked vectors.

struct Vector {
  uint8_t number;
  void (*handler)();
  uint16_t oldOffset, oldSegment;
};

Vector Vectors[3] = {
    {0x1B, DosBreakHandler, 0, 0},
    {0x23, DosControlCHandler, 0, 0},
    {0x24, DosCriticalHandler, 0, 0},
};
bool VectorsHooked;

void HookVectors() {
  for (Vector& v : Vectors) {
    uint16_t segment, offset;
    asm volatile("pushw %%es\n\tint $0x21\n\tmov %%es, %0\n\tpopw %%es"
                 : "=r"(segment), "=b"(offset)
                 : "a"(uint16_t(0x3500 | v.number)));
    v.oldSegment = segment;
    v.oldOffset = offset;
  }
  VectorsHooked = true;
  for (Vector& v : Vectors) {
    Regs r = Call(uint16_t(0x2500 | v.number), 0, 0, Near(reinterpret_cast<const void*>(v.handler)));
    Dos21(r);
  }
}

void RestoreVectors() {
  if (!VectorsHooked) return;
  VectorsHooked = false;
  for (Vector& v : Vectors) {
    uint16_t ax = uint16_t(0x2500 | v.number);
    asm volatile("pushw %%ds\n\tmov %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax)
                 : "r"(v.oldSegment), "d"(v.oldOffset)
                 : "memory");
  }
}

// ---- The command line.

uint16_t Psp;
uint16_t EnvironmentSegment;

char ArgumentPool[ArgumentTexts][256];
uint8_t ArgumentsGiven;

}  // namespace

void PlatformStart() {
  // TAVIKDRV, which under /A gives every program its replacements, is
  // asked through its INT 2Fh entry to hold them while TAVIK reads keys:
  // the editor reads the real keys.  ProgramEnd, every way out, asks for
  // them back.  Asked before any DOS call, in which a kernel may look at
  // the keyboard.
  TavikdrvInstalled();
  Psp = OwnSegment();
  EnvironmentSegment = FarWord(Psp, PspEnvironment);
  HookVectors();
  DosStartScreen();
}

// A break during the output reaches the program through INT 23h.  A
// redirected output on a full disk takes fewer bytes than asked.
uint16_t WriteStandardOutput(const char* text, uint16_t length) {
  Regs r = Call(0x4000, 1, length, Near(text));
  return Dos21(r) ? 0 : r.ax;
}

uint8_t AnsiInstallCheck() {
  Regs r = Call(AnsiCheck);
  Dos2F(r);
  return uint8_t(r.ax);
}

namespace {

// TAVIKDRV's check, with BX the request: the hold or the give-back.  A
// console without TAVIKDRV passes it on unanswered.  Written out, with
// 16-bit moves: a Regs block, or the compiler's 32-bit ones, would double
// its size.  TAVIKDRV answers its segment in ES too.
template <uint16_t Request>
bool AskTavikdrv() {
  uint16_t ax, bx;
  asm volatile("mov %2, %%ax\n\tmov %3, %%bx\n\tpushw %%es\n\tint $0x2f\n\tpopw %%es"
               : "=a"(ax), "=b"(bx)
               : "i"(TavikdrvCheck), "i"(Request)
               : "cx", "dx", "memory");
  return uint8_t(ax) == 0xFF && bx == TavikdrvSignature;
}

}  // namespace

// Asks for the hold as well: TAVIK reads the real keys.
bool TavikdrvInstalled() { return AskTavikdrv<TavikdrvHold>(); }

// IOCTL's device word of handle 1: a device (bit 7) that is the console
// output (bit 1).  A failed call leaves DX as it was, 0.
bool StandardOutputIsConsole() {
  uint16_t ax = 0x4400, dx = 0;
  asm volatile("int $0x21" : "+a"(ax), "+d"(dx) : "b"(uint16_t(1)) : "cx", "memory");
  return (dx & 0x82) == 0x82;
}

uint8_t CommandTailLength() { return TailLength(Psp); }

uint8_t CommandTailByte(uint8_t index) { return TailByte(Psp, index); }

// The size of the environment's memory block, from the block's header.
uint16_t EnvironmentSize() {
  uint16_t header = uint16_t(EnvironmentSegment - 1);
  uint8_t kind = FarByte(header, BlockKind);
  if (EnvironmentSegment == 0 || (kind != 'M' && kind != 'Z')) return 0;
  uint16_t paragraphs = FarWord(header, BlockSize);
  return paragraphs >= 0x1000 ? 0xFFF0 : uint16_t(paragraphs * 16);
}

uint8_t EnvironmentByte(uint16_t index) { return FarByte(EnvironmentSegment, index); }

char* AllocateArgumentText() {
  if (ArgumentsGiven == sizeof ArgumentPool / sizeof ArgumentPool[0]) return nullptr;
  return ArgumentPool[ArgumentsGiven++];
}

// TAVIKDRV's held keys are given back last, once the DOS calls in which a
// kernel may look at the keyboard are made.  The driver gives them back at
// every program end as well, for a TAVIK that ends any other way.
void ProgramEnd(uint8_t status) {
  Ending = 1;
  DosUndoSave();
  RestoreVectors();
  AskTavikdrv<TavikdrvGiveBack>();
  Regs r = Call(uint16_t(0x4C00 | status));
  Dos21(r);
  for (;;) {}
}

// The program's segment and the offset within it.
uint32_t CodeLocation(const void* address) { return uint32_t(OwnSegment()) << 16 | Near(address); }

extern "C" [[noreturn]] void DosControlCEnd() { ProgramEnd(BreakStatus); }

extern "C" [[noreturn]] void DosMain() {
  TavikMain();
  ProgramEnd(0);
}
