// The host screen: the controlling terminal (the normal screen, never the
// alternate one), driven with VT control sequences over a cursor model of
// our own, and DOS standard output on file descriptor 1.  The screen is
// buffered; standard output is written through.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

namespace {

struct OutBuffer {
  int fd;
  int error;  // errno of the first write that failed, 0 for none
  size_t used;
  char bytes[4096];
};

// The terminal's output and the cursor model: its size, its wrap and scroll.
struct HostScreen {
  OutBuffer buffer = {-1, 0, 0, {}};  // to the terminal, or to standard error
  bool plain = false;                 // lines ended by LF: no terminal, or a listing on standard output
  bool sequences = false;             // the terminal is driven with control sequences
  int outputError = 0;                // why standard output first took less than asked
  int columns = 80, rows = 25;
  int column = 1, row = 1;
  bool wrapPending = false;  // a terminal wraps only when the next character comes
};

HostScreen Screen;

// While a listing goes to standard output, the screen is kept aside.
struct HostListing {
  bool always = false;  // even to a terminal
  bool on = false;
  bool lost = false;  // standard output did not take it all
  HostScreen screen;
};

HostListing Listing;

void Flush(OutBuffer& b) {
  size_t done = 0;
  while (done < b.used) {
    ssize_t n = write(b.fd, b.bytes + done, b.used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // a reader gone or a device full: the text is dropped
      if (b.error == 0) b.error = n < 0 ? errno : ENOSPC;
      break;
    }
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

void ToScreen(const char* s, size_t n) { Put(Screen.buffer, s, n); }

// A terminal whose type is dumb, unset or unknown to the terminfo
// database gets plain text.  Where no database is there at all, nothing
// can be told, and the common VT sequences are used.
bool TerminalTakesSequences(const char* term) {
  if (term == nullptr || term[0] == 0 || strcmp(term, "dumb") == 0) return false;
  if (strchr(term, '/') != nullptr || strlen(term) > 64) return false;
  const char* home = getenv("HOME");
  char user[PATH_MAX];
  snprintf(user, sizeof user, "%s/.terminfo", home ? home : "/nonexistent");
  const char* terminfo = getenv("TERMINFO");
  const char* folders[] = {terminfo ? terminfo : "/nonexistent",
                           user,
                           "/etc/terminfo",
                           "/lib/terminfo",
                           "/usr/share/terminfo",
                           "/usr/lib/terminfo"};
  bool anyDatabase = false;
  for (const char* folder : folders) {
    if (access(folder, F_OK) != 0) continue;
    anyDatabase = true;
    char entry[PATH_MAX];
    snprintf(entry, sizeof entry, "%s/%c/%s", folder, term[0], term);
    if (access(entry, F_OK) == 0) return true;
    snprintf(entry, sizeof entry, "%s/%02x/%s", folder, unsigned(uint8_t(term[0])), term);
    if (access(entry, F_OK) == 0) return true;
  }
  return !anyDatabase;
}

void ReadWindowSize() {
  struct winsize ws;
  if (Screen.buffer.fd >= 0 && ioctl(Screen.buffer.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    Screen.columns = ws.ws_col > 255 ? 255 : ws.ws_col;
    Screen.rows = ws.ws_row > 254 ? 254 : ws.ws_row;  // the row below the last must count too
  }
  Screen.row = Screen.rows;  // unknown until the first clear; the bottom is the best guess
}

void LineFeed() {
  if (Screen.row < Screen.rows) Screen.row++;
}

void PrintableWritten() {
  if (Screen.wrapPending) {
    Screen.wrapPending = false;
    Screen.column = 1;
    LineFeed();
  }
  if (Screen.column < Screen.columns) Screen.column++;
  else Screen.wrapPending = true;
}

// Text that reached the terminal through standard output (the run-time
// error report) moves the cursor as well.
void FollowCursor(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    if (text[i] == '\r') {
      Screen.column = 1;
      Screen.wrapPending = false;
    } else if (text[i] == '\n') {
      LineFeed();
    } else {
      PrintableWritten();
    }
  }
}

}  // namespace

int HostScreenStart() {
  Screen.buffer.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  Screen.plain = Screen.buffer.fd < 0;
  if (Screen.plain) Screen.buffer.fd = 2;
  Screen.sequences = !Screen.plain && TerminalTakesSequences(getenv("TERM"));
  ReadWindowSize();
  return Screen.plain ? -1 : Screen.buffer.fd;
}

namespace {

// One byte as a character of the PC's code page.
void WriteGlyph(uint8_t c) {
  char glyph[4];
  size_t n = Cp437ToUtf8(c, glyph);
  ToScreen(glyph, n);
  PrintableWritten();
}

// The length of the UTF-8 character at s, 0 where none begins there: a
// byte that starts no sequence, a sequence cut short or too long, a
// surrogate, beyond U+10FFFF, or a C1 control (U+0080 to U+009F), which a
// terminal may take as a sequence of its own.
size_t Utf8Length(const uint8_t* s, size_t left) {
  size_t n = s[0] >= 0xF0 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC2 ? 2 : 0;
  if (n == 0 || s[0] > 0xF4 || n > left) return 0;
  uint32_t u = s[0] & (0x7F >> n);
  for (size_t i = 1; i < n; i++) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    u = u << 6 | (s[i] & 0x3F);
  }
  static const uint32_t Least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (u < Least[n] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

void WriteName(const char* text, uint16_t length) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  for (size_t i = 0; i < length;) {
    size_t n = Utf8Length(s + i, length - i);
    if (n == 0) {
      if (s[i] >= 0x20 && s[i] < 0x7F) {
        ToScreen(text + i, 1);
        PrintableWritten();
      } else {
        WriteGlyph(s[i]);
      }
      i++;
    } else {
      ToScreen(text + i, n);
      PrintableWritten();
      i += n;
    }
  }
}

void WriteText(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      if (!Screen.plain) ToScreen("\r", 1);  // plain text ends its lines in LF alone
      Screen.column = 1;
      Screen.wrapPending = false;
    } else if (c == '\n') {
      ToScreen("\n", 1);
      LineFeed();
    } else if (c == '\b') {
      ToScreen("\b", 1);
      if (Screen.wrapPending) Screen.wrapPending = false;
      else if (Screen.column > 1) Screen.column--;
    } else if (c == '\a') {
      ToScreen("\a", 1);
    } else {
      // Every other byte is a character of the PC's code page, control
      // codes included, so no byte from a file can drive the terminal.
      WriteGlyph(c);
    }
  }
}

namespace {

// A line end, unless the cursor is at a line's start.
void EndLine() {
  if (Screen.column != 1 || Screen.wrapPending) WriteText("\r\n", 2);
}

}  // namespace

// As plain text, a new screen is a new line.
void ClearScreen() {
  if (Screen.sequences) ToScreen("\x1b[H\x1b[2J", 7);
  else EndLine();
  Screen.column = Screen.row = 1;
  Screen.wrapPending = false;
}

// The cursor as the PC has it: after a character in the last column, at
// the start of the row below, where the terminal goes only with the next
// character.  A step back from there is the last column again.
uint8_t CursorColumn() { return uint8_t(Screen.wrapPending ? 1 : Screen.column); }
uint8_t CursorRow() { return uint8_t(Screen.wrapPending ? Screen.row + 1 : Screen.row); }
uint8_t ScreenColumns() { return uint8_t(Screen.columns); }

// As plain text only a step left on the row can be shown, by backspaces;
// a move to another row is not made.
void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > Screen.columns || row < 1 || row > Screen.rows) return;
  if (!Screen.sequences && row != Screen.row) return;
  char seq[16];
  int n = row == Screen.row ? snprintf(seq, sizeof seq, "\x1b[%uG", unsigned(column))
                            : snprintf(seq, sizeof seq, "\x1b[%u;%uH", unsigned(row), unsigned(column));
  if (Screen.sequences) ToScreen(seq, size_t(n));
  else if (!Screen.wrapPending)
    for (int c = Screen.column; c > column; c--) ToScreen("\b", 1);
  Screen.column = column;
  Screen.row = row;
  Screen.wrapPending = false;
}

void SetSnowAvoidance(bool) {}

void HostFlushScreen() { Flush(Screen.buffer); }

void HostListAlwaysOnStandardOutput() { Listing.always = true; }

bool HostListingLost() { return Listing.lost; }

// The listing is plain text on standard output; the screen, kept aside,
// is where it was before.
void BeginListing() {
  if (!Listing.always && isatty(1)) return;
  Flush(Screen.buffer);
  Listing.screen = Screen;
  Listing.on = true;
  Screen.buffer.fd = 1;
  Screen.buffer.error = 0;
  Screen.plain = true;
  Screen.sequences = false;
  Screen.column = Screen.row = 1;
  Screen.wrapPending = false;
}

bool EndListing() {
  if (!Listing.on) return true;
  Flush(Screen.buffer);
  int error = Screen.buffer.error;
  Screen = Listing.screen;
  Listing.on = false;
  if (error == 0) return true;
  Listing.lost = true;
  if (Screen.outputError == 0) Screen.outputError = error;
  return false;
}

// "tavik: NAME: REASON" (without a name, "tavik: REASON") and a line end,
// the Linux way: on a line of its own, the name as UTF-8.
void HostWriteNotice(const char* name, const char* reason) {
  EndLine();
  WriteText("tavik: ", 7);
  if (name[0] != 0) {
    WriteName(name, uint16_t(strnlen(name, 1024)));
    WriteText(": ", 2);
  }
  WriteText(reason, uint16_t(strlen(reason)));
  WriteText("\r\n", 2);
}

// The shell's prompt that follows starts on a line of its own.
void HostEndLine() {
  if (!Screen.plain) EndLine();
}

// Screen text follows what went to standard output before it, and the
// other way round, as on the PC where both reach the screen at once.  Each
// text is written through at once, so that the count answered is what
// standard output took: a full device, a closed descriptor or a pipe
// without reader takes less.
bool StandardOutputIsTerminal() { return isatty(1) != 0; }

uint16_t WriteStandardOutput(const char* text, uint16_t length) {
  if (Screen.buffer.used) Flush(Screen.buffer);
  uint16_t done = 0;
  while (done < length) {
    ssize_t n = write(1, text + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (Screen.outputError == 0) Screen.outputError = n < 0 ? errno : ENOSPC;
      break;
    }
    done = uint16_t(done + n);
  }
  if (StandardOutputIsTerminal()) FollowCursor(text, done);
  return done;
}

int HostStandardOutputError() { return Screen.outputError; }
