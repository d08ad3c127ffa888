// The host screen: the controlling terminal (the normal screen, never the
// alternate one), driven with VT control sequences over a cursor model of
// our own, and DOS standard output on file descriptor 1.  The screen is
// buffered; standard output is written through.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

namespace {

struct OutBuffer {
  int fd;
  size_t used;
  char bytes[4096];
};

// The terminal's output and the cursor model: its size, its wrap and scroll.
struct HostScreen {
  OutBuffer screen = {-1, 0, {}};
  bool plain = false;  // no terminal: dialogue to standard error, no control sequences
  int columns = 80, rows = 25;
  int column = 1, row = 1;
  bool wrapPending = false;  // a terminal wraps only when the next character comes
};

HostScreen S;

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

void ToScreen(const char* s, size_t n) { Put(S.screen, s, n); }

void ReadWindowSize() {
  struct winsize ws;
  if (S.screen.fd >= 0 && ioctl(S.screen.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    S.columns = ws.ws_col > 255 ? 255 : ws.ws_col;
    S.rows = ws.ws_row > 255 ? 255 : ws.ws_row;
  }
  S.row = S.rows;  // unknown until the first clear; the bottom is the best guess
}

void LineFeed() {
  if (S.row < S.rows) S.row++;
}

void PrintableWritten() {
  if (S.wrapPending) {
    S.wrapPending = false;
    S.column = 1;
    LineFeed();
  }
  if (S.column < S.columns) S.column++;
  else S.wrapPending = true;
}

}  // namespace

int HostScreenStart() {
  S.screen.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  S.plain = S.screen.fd < 0;
  if (S.plain) S.screen.fd = 2;
  ReadWindowSize();
  return S.plain ? -1 : S.screen.fd;
}

void WriteText(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      ToScreen("\r", 1);
      S.column = 1;
      S.wrapPending = false;
    } else if (c == '\n') {
      ToScreen("\n", 1);
      LineFeed();
    } else if (c == '\b') {
      ToScreen("\b", 1);
      if (S.wrapPending) S.wrapPending = false;
      else if (S.column > 1) S.column--;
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
  if (!S.plain) ToScreen("\x1b[H\x1b[2J", 7);
  S.column = S.row = 1;
  S.wrapPending = false;
}

uint8_t CursorColumn() { return uint8_t(S.column); }
uint8_t CursorRow() { return uint8_t(S.row); }

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > S.columns || row < 1 || row > S.rows) return;
  char seq[16];
  int n = row == S.row ? snprintf(seq, sizeof seq, "\x1b[%uG", unsigned(column))
                       : snprintf(seq, sizeof seq, "\x1b[%u;%uH", unsigned(row), unsigned(column));
  if (!S.plain) ToScreen(seq, size_t(n));
  S.column = column;
  S.row = row;
  S.wrapPending = false;
}

void SetSnowAvoidance(bool) {}

void HostFlushScreen() { Flush(S.screen); }

// Screen text follows what went to standard output before it, and the
// other way round, as on the PC where both reach the screen at once.  Each
// text is written through at once, so that the count answered is what
// standard output took: a full device, a closed descriptor or a pipe
// without reader takes less.
bool StandardOutputIsTerminal() { return isatty(1) != 0; }

uint16_t WriteStandardOutput(const char* text, uint16_t length) {
  if (S.screen.used) Flush(S.screen);
  uint16_t done = 0;
  while (done < length) {
    ssize_t n = write(1, text + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = uint16_t(done + n);
  }
  return done;
}
