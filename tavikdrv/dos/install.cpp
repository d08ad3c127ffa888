// TAVIKDRV's start: installs the driver and stays resident, or with /U
// unloads the installed one, or with /? shows its help.  This code lies
// where the resident driver keeps its reassignments: it is given up when
// the driver stays, so it keeps no variables of its own.
#include <stdint.h>

#include "realmode/far.h"
#include "realmode/psp.h"
#include "realmode/regs.h"
#include "tavikdrv/dos/resident.h"

// From the linker script: where the resident part runs and where the file
// holds it, its end, the end of all that stays resident, and the stack.
extern "C" char ResidentStart[], ResidentLoad[], ResidentDataEnd[], __resident_end[];
extern "C" char StackBottom[], StackTop[];
extern "C" [[noreturn]] void DriverMain();

namespace {

const uint16_t MultiplexCheck = 0xD400;  // AH: the driver's multiplex id
const uint16_t Signature = 0x544B;       // "TK", in BX of the answer

void Say(const char* text) {
  Regs r = Call(0x0900, 0, 0, Near(text));
  r.es = OwnSegment();
  InterruptCall<0x21>(r);
}

// Ends the program through INT 21h function: 4Ch with a status, or 31h
// staying resident with DX paragraphs from the PSP on.
[[noreturn]] void Terminate(uint16_t function, uint16_t dx) {
  Regs r = Call(function, 0, 0, dx);
  r.es = OwnSegment();
  InterruptCall<0x21>(r);
  __builtin_unreachable();
}

[[noreturn]] void End(uint8_t status) { Terminate(uint16_t(0x4C00 | status), 0); }

// The installed driver's segment, 0 when none answers.  CX of the answer is
// its INT 2Fh entry's offset, the same as ours when it is this build.
uint16_t Installed(bool& sameBuild) {
  Regs r = Call(MultiplexCheck);
  r.es = OwnSegment();
  InterruptCall<0x2F>(r);
  sameBuild = r.cx == uint16_t(uintptr_t(Hook2F));
  return uint8_t(r.ax) == 0xFF && r.bx == Signature ? r.es : 0;
}

struct Hook {
  uint8_t vector;
  void (*entry)();
  uint32_t* old;
};
const Hook Hooks[] = {{0x16, Hook16, &Old16}, {0x20, Hook20, &Old20}, {0x21, Hook21, &Old21}, {0x2F, Hook2F, &Old2F}};

uint32_t Vector(uint8_t n) { return FarWord(0, n * 4) | uint32_t(FarWord(0, n * 4 + 2)) << 16; }

void SetVector(uint8_t n, uint32_t value) {
  asm volatile("cli");
  SetFarWord(0, n * 4, uint16_t(value));
  SetFarWord(0, n * 4 + 2, uint16_t(value >> 16));
  asm volatile("sti");
}

uint32_t FarPointer(uint16_t segment, void (*entry)()) { return uint32_t(segment) << 16 | uint16_t(uintptr_t(entry)); }

[[noreturn]] void Install() {
  bool sameBuild;
  if (Installed(sameBuild)) {
    Say("TAVIKDRV is already installed\r\n$");
    End(1);
  }
  Say("TAVIKDRV installed\r\n$");
  // The environment is not needed resident.
  uint16_t environment = FarWord(OwnSegment(), PspEnvironment);
  if (environment) {
    Regs r = Call(0x4900);
    r.es = environment;
    InterruptCall<0x21>(r);
    SetFarWord(OwnSegment(), PspEnvironment, 0);
  }
  // The resident part to where it runs, down over the PSP (its FCBs and
  // the command tail, read already) behind the sequence bytes and the
  // stack; the start-up code behind it stays put.
  const char* from = ResidentLoad;
  for (char* to = ResidentStart; to < ResidentDataEnd;) *to++ = *from++;
  // The stack marked, so that the tests can see how deep it is ever used.
  for (char* at = StackBottom; at < StackTop; at++) *at = char(StackMark);
  for (const Hook& h : Hooks) {
    *h.old = Vector(h.vector);
    SetVector(h.vector, FarPointer(OwnSegment(), h.entry));
  }
  // Resident from the PSP on, its variables as the file held them.
  Terminate(0x3100, uint16_t((uintptr_t(__resident_end) + 15) >> 4));
}

// Unloads the installed driver when every vector it hooked still leads to
// it: its old vectors go back and its memory is freed.
[[noreturn]] void Unload() {
  bool sameBuild;
  uint16_t segment = Installed(sameBuild);
  if (!segment) {
    Say("TAVIKDRV is not installed\r\n$");
    End(1);
  }
  if (!sameBuild) {
    Say("TAVIKDRV cannot unload: another version of it is installed\r\n$");
    End(1);
  }
  for (const Hook& h : Hooks) {
    if (Vector(h.vector) != FarPointer(segment, h.entry)) {
      Say("TAVIKDRV cannot unload: a program loaded after it has hooked its interrupts\r\n$");
      End(1);
    }
  }
  for (const Hook& h : Hooks) {
    uint16_t at = Near(h.old);
    SetVector(h.vector, FarWord(segment, at) | uint32_t(FarWord(segment, at + 2)) << 16);
  }
  Regs r = Call(0x4900);
  r.es = segment;
  InterruptCall<0x21>(r);
  Say("TAVIKDRV unloaded\r\n$");
  End(0);
}

[[noreturn]] void Help(uint8_t status) {
  Say("TAVIKDRV: the function key driver for TAVIK.  Where the console has no\r\n"
      "extended ANSI driver (DOSBox, plain DOS), it takes the key definitions\r\n"
      "that TAVIK -L writes, and a programmed key then types its command.\r\n\r\n"
      "  TAVIKDRV      installs it (in AUTOEXEC.BAT, before TAVIK -L)\r\n"
      "  TAVIKDRV /U   unloads it\r\n"
      "  TAVIKDRV /?   shows this help\r\n$");
  End(status);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

}  // namespace

// The option is the command tail's first word: none, /U or /? (or -U, -?).
void DriverMain() {
  uint16_t psp = OwnSegment();
  uint8_t length = TailLength(psp);
  uint8_t at = 0;
  while (at < length && TailByte(psp, at) == ' ') at++;
  if (at == length) Install();
  char lead = char(TailByte(psp, at));
  char letter = at + 1 < length ? Upper(char(TailByte(psp, uint8_t(at + 1)))) : '\0';
  bool alone = at + 2 >= length || TailByte(psp, uint8_t(at + 2)) == ' ';
  if ((lead == '/' || lead == '-') && alone) {
    if (letter == 'U') Unload();
    if (letter == '?') Help(0);
  }
  Help(1);
}
