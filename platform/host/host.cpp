// The host backend: DOS services on Linux.  The screen is the controlling
// terminal (the normal screen, never the alternate one), driven with VT
// control sequences over a cursor model of our own; DOS standard output is
// file descriptor 1; files are POSIX files, saved through a temporary file
// and a rename.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

extern "C" char __executable_start;

namespace {

// ---- Output buffers: the screen and standard output, flushed in order.

struct OutBuffer {
  int fd;
  size_t used;
  char bytes[4096];
};

OutBuffer Screen = {-1, 0, {}};
OutBuffer StdOut = {1, 0, {}};
bool PlainScreen;  // no terminal: dialogue to standard error, no control sequences

void Flush(OutBuffer& b) {
  size_t done = 0;
  while (done < b.used) {
    ssize_t n = write(b.fd, b.bytes + done, b.used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a reader gone or a device full: the text is dropped
    done += size_t(n);
  }
  b.used = 0;
}

void Put(OutBuffer& b, const char* s, size_t n) {
  while (n > 0) {
    if (b.used == sizeof b.bytes) Flush(b);
    size_t room = sizeof b.bytes - b.used;
    size_t part = n < room ? n : room;
    memcpy(b.bytes + b.used, s, part);
    b.used += part;
    s += part;
    n -= part;
  }
}

// Screen text follows what went to standard output before it, and the
// other way round, as on the PC where both reach the screen at once.
void ToScreen(const char* s, size_t n) {
  if (StdOut.used) Flush(StdOut);
  Put(Screen, s, n);
}

// ---- The cursor model: the terminal's size, its wrap and scroll.

int Columns = 80, Rows = 25;
int Column = 1, Row = 1;
bool WrapPending;  // a terminal wraps only when the next character comes

void ReadWindowSize() {
  struct winsize ws;
  if (Screen.fd >= 0 && ioctl(Screen.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    Columns = ws.ws_col > 255 ? 255 : ws.ws_col;
    Rows = ws.ws_row > 255 ? 255 : ws.ws_row;
  }
  Row = Rows;  // unknown until the first clear; the bottom is the best guess
}

void LineFeed() {
  if (Row < Rows) Row++;
}

void PrintableWritten() {
  if (WrapPending) {
    WrapPending = false;
    Column = 1;
    LineFeed();
  }
  if (Column < Columns) Column++;
  else WrapPending = true;
}

// ---- The command line and the program path.

char Tail[256];
size_t TailLength;
char Environment[3 + PATH_MAX + 1];
size_t EnvironmentLength;

// Appends one argument so that the program's own splitter gives it back:
// an empty one, one holding a blank or beginning with a double quote is
// wrapped in quotes with its inner quotes doubled; others go as typed.
bool AppendArgument(const char* arg, bool first) {
  char quoted[2 * 255 + 3];
  size_t n = 0;
  bool quote = arg[0] == 0 || arg[0] == '"' || strchr(arg, ' ') != nullptr;
  if (quote) quoted[n++] = '"';
  for (const char* p = arg; *p; p++) {
    if (n + 3 > sizeof quoted) return false;
    if (quote && *p == '"') quoted[n++] = '"';
    quoted[n++] = *p;
  }
  if (quote) quoted[n++] = '"';
  size_t need = (first ? 0 : 1) + n;
  if (TailLength + need > 254) return false;  // the splitter adds one blank
  if (!first) Tail[TailLength++] = ' ';
  memcpy(Tail + TailLength, quoted, n);
  TailLength += n;
  return true;
}

void BuildCommandTail(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (!AppendArgument(argv[i], i == 1)) {
      static const char message[] = "tavik:  error:  command line too long\n";
      if (write(2, message, sizeof message - 1) < 0) {}
      _exit(1);
    }
  }
}

// The environment block as DOS lays it out after the strings: an empty
// string, the word 1, the program's absolute path, NUL.
void BuildEnvironment(const char* argv0) {
  char path[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) {
    n = 0;
    if (argv0[0] != '/' && getcwd(path, PATH_MAX - 1) != nullptr) {
      n = ssize_t(strlen(path));
      path[n++] = '/';
    }
    size_t rest = strlen(argv0);
    if (size_t(n) + rest > PATH_MAX) rest = PATH_MAX - size_t(n);
    memcpy(path + n, argv0, rest);
    n += ssize_t(rest);
  }
  Environment[0] = 0;
  Environment[1] = 1;
  Environment[2] = 0;
  memcpy(Environment + 3, path, size_t(n));
  Environment[3 + n] = 0;
  EnvironmentLength = 3 + size_t(n) + 1;
}

// ---- Files.

int PendingTempFd = -1;
char PendingTemp[PATH_MAX + 16];
char PendingTarget[PATH_MAX + 1];

uint16_t DosError(int e, bool creating) {
  // clang-format off
  switch (e) {
    case ENOENT: return creating ? 3 : 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    default: return 5;   // access denied: permissions, read-only, a directory
  }
  // clang-format on
}

// Where a name points, through any chain of symbolic links, so that saving
// writes the file a link names and leaves the link itself in place.
bool ResolveLinks(const char* name, char* out) {
  size_t length = strlen(name);
  if (length > PATH_MAX) return false;
  memcpy(out, name, length + 1);
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[PATH_MAX + 1];
    ssize_t n = readlink(out, link, PATH_MAX);
    if (n < 0) return false;
    link[n] = 0;
    if (link[0] == '/') {
      memcpy(out, link, size_t(n) + 1);
    } else {
      char* slash = strrchr(out, '/');
      size_t dir = slash ? size_t(slash - out + 1) : 0;
      if (dir + size_t(n) > PATH_MAX) return false;
      memcpy(out + dir, link, size_t(n) + 1);
    }
  }
  errno = ELOOP;
  return false;
}

void RemovePendingTemp() {
  if (PendingTemp[0] == 0) return;
  if (PendingTempFd >= 0) close(PendingTempFd);
  unlink(PendingTemp);
  PendingTemp[0] = 0;
  PendingTempFd = -1;
}

// Nothing but the descriptor's own three: a closed one is pointed at
// /dev/null, so that no file the program opens can take its number.
void KeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; fd++)
    if (fcntl(fd, F_GETFD) < 0) {
      int null = open("/dev/null", O_RDWR);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
}

}  // namespace

// ---- The platform services.

void PlatformStart() {
  KeepStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  Screen.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  PlainScreen = Screen.fd < 0;
  if (PlainScreen) Screen.fd = 2;
  ReadWindowSize();
  HostKeyboardStart(PlainScreen ? -1 : Screen.fd);
}

void WriteText(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      ToScreen("\r", 1);
      Column = 1;
      WrapPending = false;
    } else if (c == '\n') {
      ToScreen("\n", 1);
      LineFeed();
    } else if (c == '\b') {
      ToScreen("\b", 1);
      if (WrapPending) WrapPending = false;
      else if (Column > 1) Column--;
    } else if (c == '\a') {
      ToScreen("\a", 1);
    } else {
      // Every other byte is a character of the PC's code page, control
      // codes included, so no byte from a file can drive the terminal.
      char glyph[4];
      size_t n = Cp437ToUtf8(c, glyph);
      ToScreen(glyph, n);
      PrintableWritten();
    }
  }
}

void ClearScreen() {
  if (!PlainScreen) ToScreen("\x1b[H\x1b[2J", 7);
  Column = Row = 1;
  WrapPending = false;
}

uint8_t CursorColumn() { return uint8_t(Column); }
uint8_t CursorRow() { return uint8_t(Row); }

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > Columns || row < 1 || row > Rows) return;
  char seq[16];
  int n = row == Row ? snprintf(seq, sizeof seq, "\x1b[%uG", unsigned(column))
                     : snprintf(seq, sizeof seq, "\x1b[%u;%uH", unsigned(row), unsigned(column));
  if (!PlainScreen) ToScreen(seq, size_t(n));
  Column = column;
  Row = row;
  WrapPending = false;
}

void SetSnowAvoidance(bool) {}

void HostFlushScreen() {
  if (StdOut.used) Flush(StdOut);
  Flush(Screen);
}

void WriteStandardOutput(const char* text, uint16_t length) {
  if (Screen.used) Flush(Screen);
  Put(StdOut, text, length);
}

uint8_t AnsiInstallCheck() { return 0; }
uint8_t VideoMode() { return 3; }

uint8_t CommandTailLength() { return uint8_t(TailLength); }
uint8_t CommandTailByte(uint8_t index) { return uint8_t(Tail[index]); }
uint16_t EnvironmentSize() { return uint16_t(EnvironmentLength); }
uint8_t EnvironmentByte(uint16_t index) { return uint8_t(Environment[index]); }

char* AllocateArgumentText() {
  static char pool[31][256];
  static int used;
  return used < 31 ? pool[used++] : nullptr;
}

uint16_t FileOpen(const char* name, FileHandle* handle) {
  int fd = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return DosError(errno, false);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // no FIFOs, devices
    close(fd);
    return 5;
  }
  fcntl(fd, F_SETFL, 0);
  *handle = FileHandle(fd);
  return 0;
}

// Only a missing file is created: one that exists but could not be opened
// is refused as DOS refuses a read-only one, never emptied.
uint16_t FileCreate(const char* name, FileHandle* handle) {
  char target[PATH_MAX + 1];
  if (!ResolveLinks(name, target)) return DosError(errno, true);
  int fd = open(target, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? 5 : DosError(errno, true);
  *handle = FileHandle(fd);
  return 0;
}

uint16_t FileCreateBeside(const char* name, FileHandle* handle) {
  RemovePendingTemp();
  if (!ResolveLinks(name, PendingTarget)) return DosError(errno, true);
  struct stat st;
  bool exists = stat(PendingTarget, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return 5;
  if (exists && access(PendingTarget, W_OK) != 0) return DosError(errno, true);
  const char* slash = strrchr(PendingTarget, '/');
  size_t dir = slash ? size_t(slash - PendingTarget + 1) : 0;
  snprintf(PendingTemp, sizeof PendingTemp, "%.*s.%s.XXXXXX", int(dir), PendingTarget, PendingTarget + dir);
  int fd = mkstemp(PendingTemp);
  if (fd < 0) {
    int e = errno;
    PendingTemp[0] = 0;
    return DosError(e, true);
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (exists) {
    fchmod(fd, st.st_mode & 07777);
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {}  // only root can; others keep theirs
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  PendingTempFd = fd;
  *handle = FileHandle(fd);
  return 0;
}

uint16_t FileReplace(const char* name) {
  (void)name;
  if (PendingTemp[0] == 0) return 2;
  if (rename(PendingTemp, PendingTarget) != 0) return DosError(errno, true);
  PendingTemp[0] = 0;
  return 0;
}

uint16_t FileRead(FileHandle handle, void* buffer, uint16_t count, uint16_t* done) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(handle, static_cast<char*>(buffer) + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosError(errno, false);
    if (n == 0) break;
    got += size_t(n);
  }
  *done = uint16_t(got);
  return 0;
}

uint16_t FileWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t* done) {
  size_t put = 0;
  while (put < count) {
    ssize_t n = write(handle, static_cast<const char*>(buffer) + put, count - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;  // a full disk: short
    if (n < 0) return DosError(errno, true);
    put += size_t(n);
  }
  *done = uint16_t(put);
  return 0;
}

uint16_t FileSize(FileHandle handle, uint32_t* size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return DosError(errno, false);
  *size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
  return 0;
}

// The temporary file of a save reaches the disk before it replaces the old.
uint16_t FileClose(FileHandle handle) {
  if (handle == PendingTempFd) {
    PendingTempFd = -1;
    if (fsync(handle) != 0 && errno != EINVAL) {
      int e = errno;
      close(handle);
      return DosError(e, true);
    }
  }
  if (close(handle) != 0 && errno != EINTR) return DosError(errno, true);
  return 0;
}

void HostRemoveTemporary() { RemovePendingTemp(); }

void ProgramEnd(uint8_t status) {
  HostFlushScreen();
  HostKeyboardStop();
  RemovePendingTemp();
  _exit(status);
}

void RunError(uint8_t code) {
  uintptr_t where =
      reinterpret_cast<uintptr_t>(__builtin_return_address(0)) - reinterpret_cast<uintptr_t>(&__executable_start);
  char report[40];
  int n = snprintf(report, sizeof report, "Runtime error %03u at %04X:%04X.\r\n", unsigned(code),
                   unsigned(where >> 16) & 0xFFFF, unsigned(where) & 0xFFFF);
  WriteStandardOutput(report, uint16_t(n));
  ProgramEnd(code);
}

int main(int argc, char** argv) {
  BuildCommandTail(argc, argv);
  BuildEnvironment(argc > 0 ? argv[0] : "tavik");
  TavikMain();
  return 0;
}
