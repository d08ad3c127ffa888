// TAVIKDRV's start: installs the driver and stays resident, in upper
// memory where DOS has it, or with /U unloads the installed one, or with
// /? shows its help.  This code lies where the resident driver keeps its
// reassignments: it is given up when the driver stays, so it keeps no
// variables of its own.
#include <stdint.h>

#include "realmode/far.h"
#include "realmode/psp.h"
#include "realmode/regs.h"
#include "realmode/tavikdrv.h"
#include "tavikdrv/dos/frame.h"  // compiles its offset checks
#include "tavikdrv/dos/resident.h"

// From the linker script: where the resident part runs and where the file
// holds it, its end, the end of all that stays resident, and the stack.
extern "C" char ResidentStart[], ResidentLoad[], ResidentDataEnd[], __resident_end[];
extern "C" char StackBottom[], StackTop[];
extern "C" [[noreturn]] void DriverMain();

namespace {

// INT 21h with AX, BX and DX, its AX; FAILED set when it reports an error.
uint16_t Dos(uint16_t ax, uint16_t bx, uint16_t dx, bool& failed) {
  Regs r = Call(ax, bx, 0, dx);
  r.es = OwnSegment();
  failed = InterruptCall<0x21>(r);
  return r.ax;
}

void Say(const char* text) {
  bool failed;
  Dos(0x0900, 0, Near(text), failed);
}

// Ends the program through INT 21h function: 4Ch with a status, or 31h
// staying resident with DX paragraphs from the PSP on.
[[noreturn]] void Terminate(uint16_t function, uint16_t dx) {
  bool failed;
  Dos(function, 0, dx, failed);
  __builtin_unreachable();
}

[[noreturn]] void End(uint8_t status) { Terminate(uint16_t(0x4C00 | status), 0); }

// The installed driver's segment, 0 when none answers.  CX of the answer is
// its INT 2Fh entry's offset, the same as ours when it is this build.
uint16_t Installed(bool& sameBuild) {
  Regs r = Call(TavikdrvCheck);
  r.es = OwnSegment();
  InterruptCall<0x2F>(r);
  sameBuild = r.cx == uint16_t(uintptr_t(Hook2F));
  return uint8_t(r.ax) == 0xFF && r.bx == TavikdrvSignature ? r.es : 0;
}

struct Hook {
  uint8_t vector;
  void (*entry)();
  uint32_t* old;
};
const Hook Hooks[] = {{0x16, Hook16, &Old16}, {0x20, Hook20, &Old20}, {0x21, Hook21, &Old21}, {0x2F, Hook2F, &Old2F}};

uint32_t Vector(uint8_t n) { return FarRead<uint32_t>(0, uint16_t(n * 4)); }

void SetFarPointer(uint16_t segment, uint16_t offset, uint32_t value) {
  SetFarWord(segment, offset, uint16_t(value));
  SetFarWord(segment, offset + 2, uint16_t(value >> 16));
}

void SetVector(uint8_t n, uint32_t value) {
  asm volatile("cli");
  SetFarPointer(0, n * 4, value);
  asm volatile("sti");
}

uint32_t FarPointer(uint16_t segment, void (*entry)()) { return uint32_t(segment) << 16 | uint16_t(uintptr_t(entry)); }

// A block of PARAGRAPHS in upper memory, where DOS (5 or later) has one:
// its segment, or 0.  DOS's link to upper memory and its way of choosing
// a block are put back as they were.
uint16_t UpperBlock(uint16_t paragraphs) {
  bool failed;
  uint16_t strategy = Dos(0x5800, 0, 0, failed);
  uint16_t linked = uint8_t(Dos(0x5802, 0, 0, failed));
  uint16_t segment = 0;
  Dos(0x5803, 1, 0, failed);
  if (!failed) {
    Dos(0x5801, 0x41, 0, failed);  // upper memory only, the best fit
    segment = Dos(0x4800, paragraphs, 0, failed);
    if (failed) segment = 0;
  }
  Dos(0x5801, strategy, 0, failed);
  Dos(0x5803, linked, 0, failed);
  return segment;
}

// Installs the driver in upper memory when UPPER and DOS has a block free
// there, else in conventional memory from its PSP on.
[[noreturn]] void Install(bool upper) {
  bool sameBuild;
  if (Installed(sameBuild)) {
    Say("TAVIKDRV is already installed\r\n$");
    End(1);
  }
  uint16_t paragraphs = uint16_t((uintptr_t(__resident_end) + 15) >> 4);
  uint16_t segment = upper ? UpperBlock(paragraphs) : 0;
  Say(segment ? "TAVIKDRV installed in upper memory\r\n$" : "TAVIKDRV installed in conventional memory\r\n$");
  // The environment is not needed resident.
  uint16_t environment = FarWord(OwnSegment(), PspEnvironment);
  if (environment) {
    Regs r = Call(0x4900);
    r.es = environment;
    InterruptCall<0x21>(r);
    SetFarWord(OwnSegment(), PspEnvironment, 0);
  }
  // The stack marked, so that the tests can see how deep it is ever used;
  // then the resident part to where it runs, at the offsets it was linked
  // for: into the upper block, or behind the sequence bytes and the stack,
  // which lie over the PSP (its FCBs and the command tail, read already),
  // where the file holds it or below, the start-up code behind it staying
  // put.  Word by word: a byte past the end of either goes where the next
  // part or the variables lie.
  uint16_t to = segment ? segment : OwnSegment();
  for (uint16_t at = Near(StackBottom); at < Near(StackTop); at += 2) SetFarWord(to, at, StackMark << 8 | StackMark);
  uint16_t from = Near(ResidentLoad);
  for (uint16_t at = Near(ResidentStart); at < Near(ResidentDataEnd); at += 2, from += 2)
    SetFarWord(to, at, FarWord(OwnSegment(), from));
  for (const Hook& h : Hooks) {
    SetFarPointer(to, Near(h.old), Vector(h.vector));
    SetVector(h.vector, FarPointer(to, h.entry));
  }
  // Resident from the PSP on, its variables as the file held them.
  if (!segment) Terminate(0x3100, paragraphs);
  // The upper block its own owner, named like a program's, so that it stays
  // when this program ends, and all the conventional memory goes back.
  SetFarWord(segment - 1, BlockOwner, segment);
  const char* name = "TAVIKDRV";
  for (uint16_t at = 0; at < 8; at += 2)
    SetFarWord(segment - 1, BlockName + at, uint16_t(name[at] | name[at + 1] << 8));
  End(0);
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
    SetVector(h.vector, FarRead<uint32_t>(segment, Near(h.old)));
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
      "  TAVIKDRV      installs it (in AUTOEXEC.BAT, before TAVIK -L), in upper\r\n"
      "                memory when DOS has a block free there\r\n"
      "  TAVIKDRV /L   installs it in conventional memory\r\n"
      "  TAVIKDRV /U   unloads it\r\n"
      "  TAVIKDRV /?   shows this help\r\n$");
  End(status);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

}  // namespace

// The option is the command tail's first word: none, /L, /U or /? (or
// -L, -U, -?).
void DriverMain() {
  uint16_t psp = OwnSegment();
  uint8_t length = TailLength(psp);
  uint8_t at = 0;
  while (at < length && TailByte(psp, at) == ' ') at++;
  if (at == length) Install(true);
  char lead = char(TailByte(psp, at));
  char letter = at + 1 < length ? Upper(char(TailByte(psp, uint8_t(at + 1)))) : '\0';
  bool alone = at + 2 >= length || TailByte(psp, uint8_t(at + 2)) == ' ';
  if ((lead == '/' || lead == '-') && alone) {
    if (letter == 'L') Install(false);
    if (letter == 'U') Unload();
    if (letter == '?') Help(0);
  }
  Help(1);
}
