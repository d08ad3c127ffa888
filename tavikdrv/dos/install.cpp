// TAVIKDRV's start: installs the driver and stays resident, in upper
// memory where DOS has it, or switches the installed one's mode (/A, /D),
// or with /U unloads it, or with /? shows its help.  This code lies where
// the resident driver keeps its reassignments: it is given up when the
// driver stays, so it keeps no variables of its own.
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

// INT 21h 40h: LENGTH bytes at offset TEXT to HANDLE.
void Write(uint16_t handle, uint16_t text, uint16_t length) {
  Regs r = Call(0x4000, handle, length, text);
  InterruptCall<0x21>(r);
}

// Standard output is the console: a device (IOCTL 4400h, DX bit 7) that is
// the console output (bit 1).
bool OutputIsConsole() {
  Regs r = Call(0x4400, 1);
  return !InterruptCall<0x21>(r) && (r.dx & 0x82) == 0x82;
}

// Part of a refusal, LENGTH bytes at offset TEXT: on standard output, and
// where that is not the console (a file, NUL) on standard error as well,
// which DOS's shells leave on the console: a refusal is seen even where
// AUTOEXEC.BAT silences the loading line with ">NUL".
void Warn(uint16_t text, uint16_t length) {
  Write(1, text, length);
  if (!OutputIsConsole()) Write(2, text, length);
}

// TEXT, up to its "$", as part of a refusal.
void Warn(const char* text) {
  uint16_t length = 0;
  while (text[length] != '$') length++;
  Warn(Near(text), length);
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

// The mode's name, as the loading line and a switch say it.
void SayMode(uint16_t mode) { Say(mode ? " for all programs\r\n$" : " for DOS reads only\r\n$"); }

// Installs the driver in MODE (Mode's word), in upper memory when UPPER
// and DOS has a block free there, else in conventional memory from its
// PSP on.
[[noreturn]] void Install(bool upper, uint16_t mode) {
  uint16_t paragraphs = uint16_t((uintptr_t(__resident_end) + 15) >> 4);
  uint16_t segment = upper ? UpperBlock(paragraphs) : 0;
  Say(segment ? "TAVIKDRV installed in upper memory,$" : "TAVIKDRV installed in conventional memory,$");
  SayMode(mode);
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
  SetFarWord(to, Near(&Mode), mode);  // at work from this program's end on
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

// The installed driver, SEGMENT, switched to MODE: its Mode word, which
// its ProgramEnds puts to work when this program ends.
[[noreturn]] void Switch(uint16_t segment, uint16_t mode) {
  SetFarWord(segment, Near(&Mode), mode);
  Say("TAVIKDRV now$");
  SayMode(mode);
  End(0);
}

// Unloads the installed driver, SEGMENT, when every vector it hooked still
// leads to it: its old vectors go back and its memory is freed.
[[noreturn]] void Unload(uint16_t segment) {
  for (const Hook& h : Hooks) {
    if (Vector(h.vector) != FarPointer(segment, h.entry)) {
      Warn("TAVIKDRV cannot unload: a program loaded after it has hooked its interrupts\r\n$");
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
      "                memory when DOS has a block free there, for DOS reads\r\n"
      "                only: the keys type at the prompt and where a program\r\n"
      "                reads standard input\r\n"
      "  TAVIKDRV /L   installs it in conventional memory\r\n"
      "  TAVIKDRV /A   for all programs: the keys type in programs that read the\r\n"
      "                keyboard through the BIOS as well (editors), not in those\r\n"
      "                that read it themselves (many games); at the install\r\n"
      "                (TAVIKDRV /L /A too) or while installed\r\n"
      "  TAVIKDRV /D   for DOS reads only, while installed\r\n"
      "  TAVIKDRV /U   unloads it\r\n"
      "  TAVIKDRV /?   shows this help\r\n$");
  End(status);
}

// A refusal's line, then the help, and status 1.
[[noreturn]] void Refuse(const char* line) {
  Warn(line);
  Help(1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// The options, a bit each.
enum : uint8_t { LowOption = 1, AllOption = 2, DosOption = 4, UnloadOption = 8, HelpOption = 16 };

// The bit of option LETTER, 0 for a letter that names none.
uint8_t OptionBit(char letter) {
  const char letters[] = "LADU?";
  for (uint8_t i = 0; letters[i]; i++)
    if (letters[i] == letter) return uint8_t(1 << i);
  return 0;
}

// The options of the command tail: words of "/" or "-" and a letter,
// several of them in one word too ("/L/A").  A word that holds anything
// else is named, and the help shown.
uint8_t TailOptions(uint16_t psp) {
  uint8_t length = TailLength(psp), options = 0;
  for (uint8_t at = 0; at < length;) {
    if (TailByte(psp, at) == ' ') {
      at++;
      continue;
    }
    uint8_t word = at;
    for (; at < length && TailByte(psp, at) != ' '; at = uint8_t(at + 2)) {
      char lead = char(TailByte(psp, at));
      uint8_t bit = at + 1 < length ? OptionBit(Upper(char(TailByte(psp, uint8_t(at + 1))))) : 0;
      if ((lead == '/' || lead == '-') && bit) {
        options |= bit;
        continue;
      }
      while (at < length && TailByte(psp, at) != ' ') at++;
      Warn("TAVIKDRV: unknown option $");
      Warn(uint16_t(PspTail + word), uint16_t(at - word));
      Refuse("\r\n$");
    }
  }
  return options;
}

}  // namespace

// The options are /L, /A, /D, /U and /? (or -L, -A, -D, -U, -?), in
// either case: /L goes with /A or /D, /U alone, and /? shows the help
// whatever else is given.  While the driver is installed, /A and /D
// switch its mode.
void DriverMain() {
  uint8_t options = TailOptions(OwnSegment());
  if (options & HelpOption) Help(0);
  if ((options & AllOption) && (options & DosOption)) Refuse("TAVIKDRV: /A or /D, not both\r\n$");
  if ((options & UnloadOption) && options != UnloadOption) Refuse("TAVIKDRV: /U goes alone\r\n$");
  uint16_t mode = options & AllOption ? ModeAllPrograms : 0;
  bool sameBuild;
  uint16_t segment = Installed(sameBuild);
  if (!segment) {
    if (options & UnloadOption) {
      Warn("TAVIKDRV is not installed\r\n$");
      End(1);
    }
    Install(!(options & LowOption), mode);
  }
  if (!(options & (AllOption | DosOption | UnloadOption))) {
    Warn("TAVIKDRV is already installed\r\n$");
    End(1);
  }
  if (!sameBuild) {
    Warn(options & UnloadOption ? "TAVIKDRV cannot unload: another version of it is installed\r\n$"
                                : "TAVIKDRV cannot switch: another version of it is installed\r\n$");
    End(1);
  }
  if (options & UnloadOption) Unload(segment);
  Switch(segment, mode);
}
