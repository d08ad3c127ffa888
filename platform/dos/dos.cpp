// The DOS backend: the program as a real-mode MS-DOS program in one 64 KB
// segment (CS = DS = ES = SS = the PSP's segment).  The screen is written
// straight into video memory at the BIOS cursor, keys come from INT 16h,
// standard output and files go through the DOS handle services.  A break
// and a critical error are caught through INT 1Bh, 23h and 24h, whose old
// vectors go back on every way out.
#include "platform/platform.h"

#include <stddef.h>

// Shared with the interrupt handlers of start.S, which reach them through
// CS whatever DS holds when the interrupt comes.
extern "C" {
volatile uint8_t BreakPressed;    // set by INT 1Bh, acted on later
volatile uint8_t Ending;          // the program is on its way out
volatile uint16_t CriticalError;  // INT 24h code + 1; 0 when none came
void DosBreakHandler();
void DosControlCHandler();
void DosCriticalHandler();
}

// gcc may call these for block copies and clears; there is no library.
extern "C" void* memcpy(void* to, const void* from, size_t n) {
  void* result = to;
  asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(n) : : "memory");
  return result;
}

extern "C" void* memmove(void* to, const void* from, size_t n) {
  if (to <= from) return memcpy(to, from, n);
  void* result = to;
  char* last = static_cast<char*>(to) + n - 1;
  const char* lastFrom = static_cast<const char*>(from) + n - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(lastFrom), "+c"(n) : : "memory");
  return result;
}

extern "C" void* memset(void* to, int value, size_t n) {
  void* result = to;
  asm volatile("rep stosb" : "+D"(to), "+c"(n) : "a"(value) : "memory");
  return result;
}

namespace {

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

Regs Call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r = {ax, bx, cx, dx, 0, 0};
  return r;
}

uint16_t Near(const void* p) { return uint16_t(reinterpret_cast<uintptr_t>(p)); }

uint16_t CodeSegment() {
  uint16_t cs;
  asm("mov %%cs, %0" : "=r"(cs));
  return cs;
}

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("mov %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "r"(uint32_t(offset)) : "memory");
  return value;
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  return uint16_t(PeekByte(segment, offset) | PeekByte(segment, uint16_t(offset + 1)) << 8);
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  asm volatile("mov %w0, %%fs\n\tmovw %w2, %%fs:(%1)" : : "r"(segment), "r"(uint32_t(offset)), "r"(value) : "memory");
}

uint8_t InPort(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "d"(port));
  return value;
}

const uint16_t BiosData = 0x40;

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

// ---- The screen.

uint16_t VideoSegment;
uint16_t PageStart;  // offset of the shown page in video memory
uint8_t Page;
uint8_t Columns, Rows;
uint8_t Attribute;    // the colours found at start-up
bool Snow;            // wait for the retrace before each write
uint8_t Column, Row;  // from 0, while a write runs

void ActOnBreak();

void LoadCursor() {
  uint16_t position = PeekWord(BiosData, uint16_t(0x50 + 2 * Page));
  Column = uint8_t(position);
  Row = uint8_t(position >> 8);
  if (Column >= Columns) Column = uint8_t(Columns - 1);
  if (Row >= Rows) Row = uint8_t(Rows - 1);
}

void PlaceCursor() {
  Regs r = Call(0x0200, uint16_t(Page << 8), 0, uint16_t(Row * 256 + Column));
  Bios10(r);
}

// On a CGA, video memory written outside the retrace shows as snow.
void WaitForRetrace() {
  while (InPort(0x3DA) & 1) {}
  while (!(InPort(0x3DA) & 1)) {}
}

void PutCell(char c) {
  uint16_t offset = uint16_t(PageStart + 2 * (Row * Columns + Column));
  uint16_t cell = uint16_t(Attribute << 8 | uint8_t(c));
  if (Snow) {
    asm volatile("cli");
    WaitForRetrace();
    PokeWord(VideoSegment, offset, cell);
    asm volatile("sti");
  } else {
    PokeWord(VideoSegment, offset, cell);
  }
}

void ScrollWindow(uint8_t lines) {
  Regs r = Call(uint16_t(0x0600 | lines), uint16_t(Attribute << 8), 0, uint16_t((Rows - 1) << 8 | (Columns - 1)));
  Bios10(r);
}

void NextRow() {
  if (Row + 1 < Rows) Row++;
  else ScrollWindow(1);
}

void Beep() {
  Regs r = Call(0x0E07, uint16_t(Page << 8));
  Bios10(r);
}

bool EgaBios() {
  Regs r = Call(0x1200, 0x0010);
  Bios10(r);
  return uint8_t(r.bx) != 0x10;
}

void StartScreen() {
  uint8_t mode = uint8_t(VideoMode() & 0x7F);
  if (mode > 3 && mode != 7) {
    Regs r = Call(0x0003);
    Bios10(r);
    mode = 3;
  }
  bool ega = EgaBios();
  VideoSegment = mode == 7 ? 0xB000 : 0xB800;
  Columns = PeekByte(BiosData, 0x4A);
  if (Columns == 0) Columns = 80;
  Rows = 25;
  uint8_t lastRow = PeekByte(BiosData, 0x84);
  if (ega && lastRow >= 24 && lastRow < 60) Rows = uint8_t(lastRow + 1);
  Page = PeekByte(BiosData, 0x62);
  PageStart = PeekWord(BiosData, 0x4E);
  Regs r = Call(0x0800, uint16_t(Page << 8));
  Bios10(r);
  Attribute = uint8_t(r.ax >> 8);
  Snow = mode <= 3 && !ega;
}

// ---- The keyboard.

// A break pressed since the last look goes to EndOnBreak.  Its "^C" goes
// out through WriteText, which looks again: the flag is cleared first, so
// that look returns at once.
void ActOnBreak() {
  if (!BreakPressed) return;
  BreakPressed = 0;
  EndOnBreak();
}

// ---- The command line.

uint16_t Psp;
uint16_t EnvironmentSegment;

char ArgumentPool[ArgumentTexts][256];
uint8_t ArgumentsGiven;

// ---- Files.

// The DOS error of a call, or 150 + the code of a critical error that DOS
// was told to fail.
uint16_t FileCall(Regs& r) {
  CriticalError = 0;
  bool failed = Dos21(r);
  uint16_t critical = CriticalError;
  CriticalError = 0;
  if (!failed) return 0;
  if (critical != 0) return uint16_t(150 + critical - 1);
  return r.ax;
}

// The temporary file of a save, until it has taken the old file's place.
char TempName[260 + 13];
bool TempPending;
bool TempOpen;
FileHandle TempHandle;

void RemovePendingTemp() {
  if (!TempPending) return;
  TempPending = false;
  if (TempOpen) {
    TempOpen = false;
    Regs r = Call(0x3E00, uint16_t(TempHandle));
    FileCall(r);
  }
  Regs r = Call(0x4100, 0, 0, Near(TempName));
  FileCall(r);
}

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

uint16_t Attributes(const char* name, uint16_t* attributes) {
  Regs r = Call(0x4300, 0, 0, Near(name));
  uint16_t error = FileCall(r);
  *attributes = r.cx;
  return error;
}

}  // namespace

// ---- The platform interface.

void PlatformStart() {
  Psp = CodeSegment();
  EnvironmentSegment = PeekWord(Psp, 0x2C);
  HookVectors();
  StartScreen();
}

void WriteText(const char* text, uint16_t length) {
  ActOnBreak();
  LoadCursor();
  for (uint16_t i = 0; i < length; i++) {
    char c = text[i];
    if (c == '\r') {
      Column = 0;
    } else if (c == '\n') {
      NextRow();
    } else if (c == '\b') {
      if (Column > 0) Column--;
    } else if (c == '\a') {
      Beep();
    } else {
      PutCell(c);
      if (++Column == Columns) {
        Column = 0;
        NextRow();
      }
    }
  }
  PlaceCursor();
}

void ClearScreen() {
  ActOnBreak();
  ScrollWindow(0);
  Column = Row = 0;
  PlaceCursor();
}

uint8_t CursorColumn() {
  LoadCursor();
  return uint8_t(Column + 1);
}

uint8_t CursorRow() {
  LoadCursor();
  return uint8_t(Row + 1);
}

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > Columns || row < 1 || row > Rows) return;
  Column = uint8_t(column - 1);
  Row = uint8_t(row - 1);
  PlaceCursor();
}

void SetSnowAvoidance(bool on) { Snow = on; }

uint16_t ReadRawKey() {
  ActOnBreak();
  uint16_t key = 0;
  asm volatile("push %%bp\n\tint $0x16\n\tpop %%bp" : "+a"(key) : : "memory");
  ActOnBreak();
  return key;
}

bool RawKeyWaiting() {
  uint16_t ax = 0x0100;
  bool none;
  asm volatile("push %%bp\n\tint $0x16\n\tpop %%bp" : "=@ccz"(none), "+a"(ax) : : "memory");
  return !none;
}

// A break during the output reaches the program through INT 23h.  A
// redirected output on a full disk takes fewer bytes than asked.
uint16_t WriteStandardOutput(const char* text, uint16_t length) {
  Regs r = Call(0x4000, 1, length, Near(text));
  return Dos21(r) ? 0 : r.ax;
}

uint8_t AnsiInstallCheck() {
  Regs r = Call(0x1A00);
  Dos2F(r);
  return uint8_t(r.ax);
}

uint8_t VideoMode() {
  Regs r = Call(0x0F00);
  Bios10(r);
  return uint8_t(r.ax);
}

uint8_t CommandTailLength() {
  uint8_t n = PeekByte(Psp, 0x80);
  return n > 127 ? 127 : n;
}

uint8_t CommandTailByte(uint8_t index) { return PeekByte(Psp, uint16_t(0x81 + index)); }

// The size of the environment's memory block, from the block's header.
uint16_t EnvironmentSize() {
  uint16_t header = uint16_t(EnvironmentSegment - 1);
  uint8_t kind = PeekByte(header, 0);
  if (EnvironmentSegment == 0 || (kind != 'M' && kind != 'Z')) return 0;
  uint16_t paragraphs = PeekWord(header, 3);
  return paragraphs >= 0x1000 ? 0xFFF0 : uint16_t(paragraphs * 16);
}

uint8_t EnvironmentByte(uint16_t index) { return PeekByte(EnvironmentSegment, index); }

char* AllocateArgumentText() {
  if (ArgumentsGiven == sizeof ArgumentPool / sizeof ArgumentPool[0]) return nullptr;
  return ArgumentPool[ArgumentsGiven++];
}

uint16_t FileOpen(const char* name, FileHandle* handle) {
  Regs r = Call(0x3D02, 0, 0, Near(name));
  uint16_t error = FileCall(r);
  if (error == 0) *handle = FileHandle(r.ax);
  return error;
}

uint16_t FileCreate(const char* name, FileHandle* handle) {
  Regs r = Call(0x3C00, 0, 0, Near(name));
  uint16_t error = FileCall(r);
  if (error == 0) *handle = FileHandle(r.ax);
  return error;
}

// A new file TAVIKnnn.$$$ in the directory of the named one.  A read-only
// file (or a directory) of that name is refused as DOS create refuses it.
uint16_t FileCreateBeside(const char* name, FileHandle* handle) {
  RemovePendingTemp();
  uint16_t attributes;
  if (Attributes(name, &attributes) == 0 && (attributes & 0x19) != 0) return 5;
  uint16_t directory = 0;
  for (uint16_t i = 0; name[i] != 0 && i < 260; i++)
    if (IsSeparator(name[i])) directory = uint16_t(i + 1);
  memcpy(TempName, name, directory);
  char* temp = TempName + directory;
  memcpy(temp, "TAVIK000.$$$", 13);
  for (uint16_t n = 0; n < 1000; n++) {
    temp[5] = char('0' + n / 100);
    temp[6] = char('0' + n / 10 % 10);
    temp[7] = char('0' + n % 10);
    Regs r = Call(0x5B00, 0, 0, Near(TempName));
    uint16_t error = FileCall(r);
    if (error == 80) continue;  // that name is taken
    if (error != 0) return error;
    TempHandle = *handle = FileHandle(r.ax);
    TempPending = TempOpen = true;
    return 0;
  }
  return 5;
}

// Up to the removal of the old file a failure leaves it whole; after it,
// the temporary holds the only copy and is kept whatever happens.
uint16_t FileReplace(const char* name) {
  if (!TempPending) return 2;
  uint16_t attributes;
  bool kept = Attributes(name, &attributes) == 0;
  Regs remove = Call(0x4100, 0, 0, Near(name));
  uint16_t error = FileCall(remove);
  if (error != 0 && error != 2) return error;
  TempPending = false;
  Regs rename = Call(0x5600, 0, 0, Near(TempName));
  rename.di = Near(name);
  error = FileCall(rename);
  if (error != 0) return error;
  if (kept && (attributes & 0x06) != 0) {
    Regs r = Call(0x4301, 0, uint16_t(attributes & 0x26), Near(name));
    FileCall(r);
  }
  return 0;
}

uint16_t FileRead(FileHandle handle, void* buffer, uint16_t count, uint16_t* done) {
  Regs r = Call(0x3F00, uint16_t(handle), count, Near(buffer));
  uint16_t error = FileCall(r);
  *done = error == 0 ? r.ax : 0;
  return error;
}

uint16_t FileWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t* done) {
  Regs r = Call(0x4000, uint16_t(handle), count, Near(buffer));
  uint16_t error = FileCall(r);
  *done = error == 0 ? r.ax : 0;
  return error;
}

// The size from a seek to the end; the position is put back afterwards.
uint16_t FileSize(FileHandle handle, uint32_t* size) {
  Regs here = Call(0x4201, uint16_t(handle));
  uint16_t error = FileCall(here);
  if (error != 0) return error;
  Regs end = Call(0x4202, uint16_t(handle));
  error = FileCall(end);
  if (error != 0) return error;
  *size = uint32_t(end.dx) << 16 | end.ax;
  Regs back = Call(0x4200, uint16_t(handle), here.dx, here.ax);
  return FileCall(back);
}

uint16_t FileClose(FileHandle handle) {
  if (TempOpen && handle == TempHandle) TempOpen = false;
  Regs r = Call(0x3E00, uint16_t(handle));
  return FileCall(r);
}

void ProgramEnd(uint8_t status) {
  Ending = 1;
  RemovePendingTemp();
  RestoreVectors();
  Regs r = Call(uint16_t(0x4C00 | status));
  Dos21(r);
  for (;;) {}
}

// The program's segment and the offset within it.
uint32_t CodeLocation(const void* address) {
  return uint32_t(CodeSegment()) << 16 | uint16_t(reinterpret_cast<uintptr_t>(address));
}

extern "C" [[noreturn]] void DosControlCEnd() { ProgramEnd(BreakStatus); }

extern "C" [[noreturn]] void DosMain() {
  TavikMain();
  ProgramEnd(0);
}
