// The simulated PC: an 80x25 text screen, a scripted keyboard, a command
// tail and environment block as raw bytes, standard output caught in a
// string, files kept in memory, and file faults on demand.
#include "platform/sim/sim.h"

#include <setjmp.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/stop.h"

namespace sim {

// Carries out the platform calls on one machine held in memory, which a test fills before a run
// and reads back after it. Run and Call clear the per-run state, set a jump point and enter the
// program's code; ProgramEnd, a break or a key script that has run out leaves through EndRun,
// which jumps back there. File calls log themselves, may be made to fail by FaultFor, and
// otherwise work on the bytes in pc.files through the handle table. Reset replaces the whole
// machine, so it comes before a test's own set-up.
Machine pc;

namespace {

// Valid only while the Run or Call that set it is still active, so EndRun must be reached from
// inside one of them.
jmp_buf programEnd;
size_t nextKey;
// Calls since StartRun, by operation; the entry for Any counts them all together.
std::map<Op, int> calls;
int outputCalls;  // writes to standard output, counted apart from the file calls
// A growing outer vector moves the inner ones without moving their characters, so pointers already
// handed out hold until the next StartRun.
std::vector<std::vector<char>> argumentTexts;

// Refers to its file by its key in pc.files, so each call looks the bytes up afresh.
struct OpenFile {
  std::string name;
  uint32_t position = 0;
};
std::map<FileHandle, OpenFile> handles;
// The file FileCreateBeside made and nothing has yet replaced or dropped; empty when there is
// none.
std::string pendingTemp;

// A file opened in place, and what it held before, until its close.
struct InPlaceSave {
  bool open = false;
  FileHandle handle = 0;
  std::string name;
  std::vector<uint8_t> old;
};
InPlaceSave inPlace;

std::string DosName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return upper;
}

// A name's directory must exist: the part before its last backslash.
bool DirectoryExists(const std::string& name) {
  // "C:\UTIL\A.TXT" is looked up as "C:\UTIL"; "C:\A.TXT" leaves "C:", the root, which counts as
  // present, as does a name without a backslash.
  size_t slash = name.rfind('\\');
  if (slash == std::string::npos) return true;
  std::string dir = name.substr(0, slash);
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':')) return true;
  for (const std::string& d : pc.directories)
    if (d == dir) return true;
  return false;
}

// The fault set for this call of op, if any.
const Fault* FaultFor(Op op) {
  // Both counters move whether or not a fault matches. After an open and two reads, the second
  // read is Read number 2 and Any number 3, so a fault set for either hits it; the first match in
  // the list wins.
  int n = ++calls[op];
  int any = ++calls[Op::Any];
  for (const Fault& f : pc.faults)
    if ((f.op == op && f.nth == n) || (f.op == Op::Any && f.nth == any)) {
      pc.faultsHit++;
      return &f;
    }
  return nullptr;
}

void Log(const std::string& what) { pc.log.push_back(what); }

uint16_t NewHandle(const std::string& name, FileHandle* handle) {
  // 4 is the DOS error for too many open files.
  if (int(handles.size()) >= pc.maxOpenFiles) return 4;
  // DOS gives 0 to 4 to the standard devices, so files start at 5 and take the lowest free number.
  FileHandle h = 5;
  while (handles.count(h)) h++;
  handles[h] = OpenFile{name, 0};
  *handle = h;
  return 0;
}

// May leave the row at 26 after a character in column 80, so ScrollIfBelow has to follow before
// the cursor is used.
void PutChar(char c) {
  if (pc.row > Rows) pc.row = Rows;
  pc.screen[pc.row - 1][pc.column - 1] = c;
  if (++pc.column > Columns) {
    pc.column = 1;
    pc.row++;
  }
}

void ScrollIfBelow() {
  if (pc.row <= Rows) return;
  for (int r = 1; r < Rows; r++)
    for (int c = 0; c < Columns; c++) pc.screen[r - 1][c] = pc.screen[r][c];
  for (int c = 0; c < Columns; c++) pc.screen[Rows - 1][c] = ' ';
  pc.row = Rows;
}

// The bytes all files hold.
long DiskUsed() {
  long used = 0;
  for (const auto& f : pc.files) used += long(f.second.bytes.size());
  return used;
}

// A save's temporary file removed, with its handle.
void DropTemporary() {
  if (pendingTemp.empty()) return;
  // The handles go too: a write through one left behind would make the file anew in pc.files.
  for (auto h = handles.begin(); h != handles.end();)
    h = h->second.name == pendingTemp ? handles.erase(h) : std::next(h);
  pc.files.erase(pendingTemp);
  pendingTemp.clear();
}

[[noreturn]] void EndRun(int status) {
  // The old bytes go back before the record holding them is cleared; restoring the vector restores
  // the length as well.
  if (inPlace.open) pc.files[inPlace.name].bytes = inPlace.old;
  inPlace = InPlaceSave();
  handles.clear();
  DropTemporary();
  pc.status = status;
  // The 1 only tells setjmp's caller that the run ended; the exit status travels in pc.status.
  longjmp(programEnd, 1);
}

}  // namespace

// Bit 200h marks an extended key and the low byte holds its scan code, which keeps it apart from
// BreakKey (100h) and from ordinary codes below that.
int Extended(uint8_t scan) { return 0x200 | scan; }
// F1 is scan code 59, so F(1) gives 23Bh and ReadRawKey answers 3B00h. The shifted sets start at
// 84, 94 and 104.
int F(int n) { return Extended(uint8_t(58 + n)); }
int ShiftF(int n) { return Extended(uint8_t(83 + n)); }
int CtrlF(int n) { return Extended(uint8_t(93 + n)); }
int AltF(int n) { return Extended(uint8_t(103 + n)); }

void Reset() {
  pc = Machine();
  // Blanks are needed, not NULs: ScreenRow trims only spaces.
  for (auto& row : pc.screen)
    for (char& c : row) c = ' ';
  pc.directories.push_back("C:\\UTIL");
  SetProgramPath("C:\\UTIL\\TAVIK.EXE");
}

void SetProgramPath(const std::string& path) {
  // The NULs are added as single characters because a string literal would end at the first one.
  // The second closes the list of strings, and 1 then 0 is the word 1, low byte first.
  std::string block = std::string("COMSPEC=C:\\COMMAND.COM") + '\0' + '\0' + '\1' + '\0' + path + '\0';
  pc.environment.assign(block.begin(), block.end());
}

void SetCommandTail(const std::string& tail) { pc.commandTail.assign(tail.begin(), tail.end()); }

// Replaces a file of the same name and does not add its directory: FileOpen answers 3 unless
// pc.directories has it too.
void AddFile(const std::string& name, const std::vector<uint8_t>& bytes, bool readOnly) {
  pc.files[DosName(name)] = SimFile{bytes, readOnly};
}

bool HasFile(const std::string& name) { return pc.files.count(DosName(name)) != 0; }

// The limit is today's total, so bytes freed later can be written again.
void FillDisk() { pc.diskCapacity = DiskUsed(); }

// The file must exist: at() throws otherwise.
std::vector<uint8_t> FileBytes(const std::string& name) { return pc.files.at(DosName(name)).bytes; }

namespace {

// Screen, cursor, files, log and faultsHit carry over from the run before, while keys and fault
// counts start again, so the same fault can hit in each run.
void StartRun() {
  nextKey = 0;
  calls.clear();
  outputCalls = 0;
  handles.clear();
  pendingTemp.clear();
  inPlace = InPlaceSave();
  argumentTexts.clear();
  pc.standardOutput.clear();
  pc.status = -1;
  pc.keysRanOut = false;
}

}  // namespace

int Run() {
  StartRun();
  if (setjmp(programEnd) == 0) TavikMain();
  return pc.status;
}

// When body returns, nothing is undone: a temporary file, or a file still open in place, stays as
// body left it, and pc.status stays -1.
bool Call(void (*body)()) {
  StartRun();
  if (setjmp(programEnd) != 0) return false;
  body();
  return true;
}

int Run(const std::string& tail) {
  SetCommandTail(tail);
  return Run();
}

std::string ScreenRow(int row) {
  // A screen row has no closing NUL, so its length is given.
  std::string s(pc.screen[row - 1], Columns);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Empty rows between others are kept: "A" in row 1 and "B" in row 3 give "A\n\nB\n".
std::string ScreenText() {
  std::vector<std::string> rows;
  for (int r = 1; r <= Rows; r++) rows.push_back(ScreenRow(r));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

}  // namespace sim

using sim::pc;

void PlatformStart() {
  uint8_t m = pc.videoMode;
  if (m > 3 && m != 7) pc.videoMode = 3;
  // Judged by the mode after the change: mode 13h without an EGA BIOS becomes 3 and gets snow
  // avoidance.
  pc.snowAvoidance = pc.videoMode <= 3 && !pc.egaBios;
}

void WriteText(const char* text, uint16_t length) {
  // Scrolling after each byte keeps the row within 1 to 25 for the next one. LF leaves the column
  // alone, so a new line needs CR as well.
  for (uint16_t i = 0; i < length; i++) {
    char c = text[i];
    // clang-format off
    if (c == '\r') pc.column = 1;
    else if (c == '\n') pc.row++;
    else if (c == '\b') { if (pc.column > 1) pc.column--; }
    else if (c == '\a') pc.beeps++;
    else sim::PutChar(c);
    // clang-format on
    sim::ScrollIfBelow();
  }
}

namespace sim {
namespace {

bool IsDigitOrSemicolon(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// What a console without a driver shows of standard output.
void ShowOnConsole(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    // Of ESC [0;59;"x"p the console shows x"p: the digits and semicolons are skipped, and the
    // loop's own step drops the first quote. A sequence split over two writes is not recognised.
    if (pc.consoleHalfParses && text[i] == 27 && i + 1 < length && text[i + 1] == '[') {
      i += 2;
      while (i < length && IsDigitOrSemicolon(text[i])) i++;
      continue;  // the letter or quote that ends it goes too
    }
    WriteText(text + i, 1);
  }
}

}  // namespace
}  // namespace sim

void WriteName(const char* text, uint16_t length) { WriteText(text, length); }

void ClearScreen() {
  for (auto& row : pc.screen)
    for (char& c : row) c = ' ';
  pc.column = pc.row = 1;
}

uint8_t CursorColumn() { return uint8_t(pc.column); }
uint8_t CursorRow() { return uint8_t(pc.row); }

uint8_t ScreenColumns() { return sim::Columns; }

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > sim::Columns || row < 1 || row > sim::Rows) return;
  pc.column = column;
  pc.row = row;
}

void SetSnowAvoidance(bool on) { pc.snowAvoidance = on; }

// A break in the script acts as Ctrl-Break does at a key read.
uint16_t ReadRawKey() {
  // Ends the run instead of waiting for a key that cannot come.
  if (sim::nextKey >= pc.keys.size()) {
    pc.keysRanOut = true;
    sim::EndRun(-1);
  }
  int key = pc.keys[sim::nextKey++];
  if (key == sim::BreakKey) EndOnBreak();
  // An ordinary key comes back with scan code 0: 0Dh gives 000Dh.
  if (key & 0x200) return uint16_t((key & 0xFF) << 8);
  return uint8_t(key);
}

// A break next in the script counts as a waiting key; it takes effect when ReadRawKey reaches it.
bool RawKeyWaiting() { return sim::nextKey < pc.keys.size(); }

// An output fault takes half the bytes (a full disk) or none.
uint16_t WriteStandardOutput(const char* text, uint16_t length) {
  uint16_t n = length;
  int call = ++sim::outputCalls;
  for (const sim::Fault& f : pc.faults)
    if (f.op == sim::Op::Output && f.nth == call) {
      pc.faultsHit++;
      n = f.shortTransfer ? uint16_t(length / 2) : 0;
    }
  // Only the bytes taken are kept and shown, so a short write of 33 bytes leaves 16 in both
  // places.
  pc.standardOutput.append(text, n);
  if (pc.standardOutputIsConsole && !pc.tavikdrv && !pc.otherDriver) sim::ShowOnConsole(text, n);
  return n;
}

// The simulated PC is DOS: a listing stays on the screen.
void BeginListing() {}
bool EndListing() { return true; }

bool StandardOutputIsTerminal() { return pc.standardOutputIsTerminal; }
bool StandardOutputIsConsole() { return pc.standardOutputIsConsole; }
bool ScreenNamesRunErrors() { return false; }  // as on DOS
uint8_t AnsiInstallCheck() { return pc.ansiAnswer; }
bool TavikdrvInstalled() { return pc.tavikdrv; }
uint8_t VideoMode() { return pc.videoMode; }

// The cap at 127 also keeps the length from wrapping in its byte.
uint8_t CommandTailLength() { return uint8_t(pc.commandTail.size() > 127 ? 127 : pc.commandTail.size()); }
uint8_t CommandTailByte(uint8_t index) { return pc.commandTail[index]; }
uint16_t EnvironmentSize() { return uint16_t(pc.environment.size()); }
uint8_t EnvironmentByte(uint16_t index) { return pc.environment[index]; }

char* AllocateArgumentText() {
  sim::argumentTexts.emplace_back(256);
  return sim::argumentTexts.back().data();
}

uint16_t FileOpen(const char* name, FileHandle* handle) {
  std::string n = sim::DosName(name);
  sim::Log("open " + n);
  // The fault comes before the checks, so a call that would fail anyway is still logged and
  // counted. Then 3 is a missing directory, 2 a missing file and 5 a read-only one.
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Open)) return f->error;
  if (!sim::DirectoryExists(n)) return 3;
  auto file = pc.files.find(n);
  if (file == pc.files.end()) return 2;
  if (file->second.readOnly) return 5;
  return sim::NewHandle(n, handle);
}

uint16_t FileCreate(const char* name, FileHandle* handle) {
  std::string n = sim::DosName(name);
  sim::Log("create " + n);
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Create)) return f->error;
  if (!sim::DirectoryExists(n)) return 3;
  auto file = pc.files.find(n);
  if (file != pc.files.end() && file->second.readOnly) return 5;
  // The handle comes first: when none is free, an existing file keeps its bytes.
  uint16_t error = sim::NewHandle(n, handle);
  if (error == 0) pc.files[n].bytes.clear();
  return error;
}

uint16_t FileCreateBeside(const char* name, FileHandle* handle) {
  std::string n = sim::DosName(name);
  sim::Log("create-beside " + n);
  if (const sim::Fault* f = sim::FaultFor(sim::Op::CreateBeside)) return f->error;
  if (!sim::DirectoryExists(n)) return 3;
  auto file = pc.files.find(n);
  if (file != pc.files.end() && file->second.readOnly) return 5;
  // The colon counts too, so "C:KEYS" gets its temporary file on C: as well.
  size_t slash = n.find_last_of("\\:");
  std::string dir = slash == std::string::npos ? "" : n.substr(0, slash + 1);
  // A new name, as DOS's create-new gives: never a file that is there,
  // the target itself included.
  std::string temp = dir + "TAVIK$$$.TMP";
  for (int i = 0; pc.files.count(temp); i++) temp = dir + "TAVIK" + std::to_string(i) + ".$$$";
  uint16_t error = sim::NewHandle(temp, handle);
  if (error != 0) return error;
  pc.files[temp].bytes.clear();
  sim::pendingTemp = temp;
  return 0;
}

uint16_t FileReplace(const char* name) {
  std::string n = sim::DosName(name);
  sim::Log("replace " + n);
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Replace)) return f->error;
  if (sim::pendingTemp.empty()) return 2;
  // Only the bytes are copied, so the target keeps its read-only flag; a missing target is made.
  // After a fault above, the temporary file stays pending for FileOpenInPlace or EndRun to drop.
  pc.files[n].bytes = pc.files[sim::pendingTemp].bytes;
  pc.files.erase(sim::pendingTemp);
  sim::pendingTemp.clear();
  return 0;
}

// The old file itself, what it held kept to be put back until its close.
uint16_t FileOpenInPlace(const char* name, FileHandle* handle) {
  std::string n = sim::DosName(name);
  sim::Log("open-in-place " + n);
  // Done before anything can fail, so the temporary file is gone whatever the answer, and its
  // bytes and handle are free for writing the old file.
  sim::DropTemporary();
  if (const sim::Fault* f = sim::FaultFor(sim::Op::InPlace)) return f->error;
  auto file = pc.files.find(n);
  if (file == pc.files.end()) return 2;
  if (file->second.readOnly) return 5;
  uint16_t error = sim::NewHandle(n, handle);
  if (error != 0) return error;
  sim::inPlace = {true, *handle, n, file->second.bytes};
  return 0;
}

uint16_t FileRead(FileHandle handle, void* buffer, uint16_t count, uint16_t* done) {
  *done = 0;
  sim::Log("read");
  auto h = sim::handles.find(handle);
  if (h == sim::handles.end()) return 6;
  const std::vector<uint8_t>& bytes = pc.files[h->second.name].bytes;
  // At the end of the file nothing is available, and the read succeeds with 0 bytes done.
  uint32_t available = h->second.position < bytes.size() ? uint32_t(bytes.size() - h->second.position) : 0;
  uint16_t n = available < count ? uint16_t(available) : count;
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Read)) {
    if (!f->shortTransfer) return f->error;
    n = n / 2;
  }
  for (uint16_t i = 0; i < n; i++) static_cast<uint8_t*>(buffer)[i] = bytes[h->second.position + i];
  h->second.position += n;
  *done = n;
  return 0;
}

uint16_t FileWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t* done) {
  *done = 0;
  sim::Log("write");
  auto h = sim::handles.find(handle);
  if (h == sim::handles.end()) return 6;
  uint16_t n = count;
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Write)) {
    if (!f->shortTransfer) return f->error;
    n = count / 2;
  }
  std::vector<uint8_t>& bytes = pc.files[h->second.name].bytes;
  if (pc.diskCapacity >= 0) {
    // Bytes the file already holds past the position cost no new room. With 100 bytes held,
    // position 40, capacity 500 and 450 used, 100 + 50 - 40 = 110 bytes fit.
    long fits = long(bytes.size()) + std::max(0L, pc.diskCapacity - sim::DiskUsed()) - long(h->second.position);
    if (n > fits) n = uint16_t(std::max(0L, fits));
  }
  // Only grows: writing over the start of a longer file leaves its tail, which FileClose cuts for
  // a file opened in place.
  if (bytes.size() < h->second.position + n) bytes.resize(h->second.position + n);
  for (uint16_t i = 0; i < n; i++) bytes[h->second.position + i] = static_cast<const uint8_t*>(buffer)[i];
  h->second.position += n;
  *done = n;
  return 0;
}

uint16_t FileSize(FileHandle handle, uint32_t* size) {
  sim::Log("size");
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Size)) return f->error;
  auto h = sim::handles.find(handle);
  if (h == sim::handles.end()) return 6;
  *size = uint32_t(pc.files[h->second.name].bytes.size());
  return 0;
}

// A file opened in place is cut where its writes ended; should its close
// fail, it stays open, to be put back as the program ends.
uint16_t FileClose(FileHandle handle) {
  sim::Log("close");
  bool inPlace = sim::inPlace.open && handle == sim::inPlace.handle;
  if (const sim::Fault* f = sim::FaultFor(sim::Op::Close)) {
    // A failed close still frees an ordinary handle.
    if (!inPlace) sim::handles.erase(handle);
    return f->error;
  }
  if (inPlace) {
    // The position is where the writes ended: 6 bytes written over an old 10 leave 6. Clearing the
    // record then makes the new contents final, as EndRun has nothing to put back.
    pc.files[sim::inPlace.name].bytes.resize(sim::handles[handle].position);
    sim::inPlace = sim::InPlaceSave();
  }
  return sim::handles.erase(handle) != 0 ? 0 : 6;
}

// A status from the program is 0 to 255, so -1 stays free to mark keys that ran out.
void ProgramEnd(uint8_t status) { sim::EndRun(status); }

// Keeps the low 32 bits, which RunErrorAt prints as two halves of four hex digits.
uint32_t CodeLocation(const void* address) { return uint32_t(reinterpret_cast<uintptr_t>(address)); }
