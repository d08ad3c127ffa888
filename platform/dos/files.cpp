// The DOS files, by handle through INT 21h.  A critical error never shows
// its prompt: the INT 24h handler fails the call, and the call answers 150
// + its code.  A save goes to a new file beside the old one, which takes
// the old one's place once it is whole; or, where the disk has no room for
// it, over the old file in place, whose first record is kept here to be
// put back should that save not finish.
#include "platform/dos/dos.h"
#include "platform/platform.h"

volatile uint16_t CriticalError;

namespace {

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

// A call whose registers after it do not count: its error alone.
__attribute__((noinline)) uint16_t FileCallOf(uint16_t ax, uint16_t bx, uint16_t dx = 0) {
  Regs r = Call(ax, bx, 0, dx);
  return FileCall(r);
}

// The temporary file of a save, until it has taken the old file's place;
// or the old file opened in place, with its first bytes as they were.
struct PendingSave {
  char name[260 + 13];
  bool pending;
  bool open;
  bool inPlace;
  FileHandle handle;
  uint16_t kept;
  char old[RecordBytes];
};

PendingSave Save;

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

uint16_t Attributes(const char* name, uint16_t* attributes) {
  Regs r = Call(0x4300, 0, 0, Near(name));
  uint16_t error = FileCall(r);
  *attributes = r.cx;
  return error;
}

uint16_t SeekToStart(FileHandle handle) { return FileCallOf(0x4200, uint16_t(handle)); }

// A write of no bytes cuts the file where it stands.
uint16_t CutHere(FileHandle handle) { return FileCallOf(0x4000, uint16_t(handle)); }

}  // namespace

// A file written in place gets its first bytes back, and a file that was
// shorter than the record its old length too.
void DosUndoSave() {
  if (Save.inPlace) {
    Save.inPlace = false;
    uint16_t done;
    SeekToStart(Save.handle);
    FileWrite(Save.handle, Save.old, Save.kept, &done);
    if (Save.kept < RecordBytes) CutHere(Save.handle);
  }
  if (Save.open) FileClose(Save.handle);
  if (!Save.pending) return;
  Save.pending = false;
  FileCallOf(0x4100, 0, Near(Save.name));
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
  DosUndoSave();
  uint16_t attributes;
  if (Attributes(name, &attributes) == 0 && (attributes & 0x19) != 0) return 5;
  uint16_t directory = 0;
  for (uint16_t i = 0; name[i] != 0 && i < 260; i++)
    if (IsSeparator(name[i])) directory = uint16_t(i + 1);
  CopyBytes(Save.name, name, directory);
  char* temp = Save.name + directory;
  CopyBytes(temp, "TAVIK000.$$$", 13);
  for (;;) {
    Regs r = Call(0x5B00, 0, 0, Near(Save.name));
    uint16_t error = FileCall(r);
    if (error == 0) {
      Save.handle = *handle = FileHandle(r.ax);
      Save.pending = Save.open = true;
      return 0;
    }
    if (error >= 150) return error;
    // A folder that takes no new file has no room for it: it is full (DOS
    // answers 5, the FreeDOS kernel 4 or 28).  The save then opens the old
    // file in place, whose own error names a refusal of another kind (a
    // path gone missing, no handle free, access denied).
    if (error != 80) return 101;
    // That name is taken: the next number, up to 999.
    char* digit = temp + 7;
    while (++*digit > '9') {
      *digit-- = '0';
      if (digit < temp + 5) return 5;
    }
  }
}

// Up to the removal of the old file a failure leaves it whole; after it,
// the temporary holds the only copy and is kept whatever happens.
uint16_t FileReplace(const char* name) {
  if (!Save.pending) return 2;
  uint16_t attributes;
  bool kept = Attributes(name, &attributes) == 0;
  uint16_t error = FileCallOf(0x4100, 0, Near(name));
  if (error != 0 && error != 2) return error;
  Save.pending = false;
  Regs rename = Call(0x5600, 0, 0, Near(Save.name));
  rename.di = Near(name);
  error = FileCall(rename);
  if (error != 0) return error;
  if (kept && (attributes & 0x06) != 0) {
    Regs r = Call(0x4301, 0, uint16_t(attributes & 0x26), Near(name));
    FileCall(r);
  }
  return 0;
}

// The old file, its first record read and kept, then written from its
// start.
uint16_t FileOpenInPlace(const char* name, FileHandle* handle) {
  DosUndoSave();
  uint16_t error = FileOpen(name, &Save.handle);
  if (error == 0) error = FileRead(Save.handle, Save.old, RecordBytes, &Save.kept);
  if (error == 0) error = SeekToStart(Save.handle);
  if (error != 0) return error;
  *handle = Save.handle;
  Save.inPlace = Save.open = true;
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

// A file written in place is cut where the record ends, and is then saved.
uint16_t FileClose(FileHandle handle) {
  if (Save.open && handle == Save.handle) {
    if (Save.inPlace) {
      uint16_t error = CutHere(handle);
      if (error != 0) return error;  // to be put back as the program ends
      Save.inPlace = false;
    }
    Save.open = false;
  }
  return FileCallOf(0x3E00, uint16_t(handle));
}
