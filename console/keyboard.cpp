#include "console/keyboard.h"
#include "base/state.h"
#include "platform/platform.h"

namespace {

// A key as the program reads it: an extended key gives NUL, then its scan
// code at the next read.  A NUL without a scan code is a NUL alone.
uint8_t ReadKey() {
  if (ThisRun.scanHeld) {
    ThisRun.scanHeld = false;
    return ThisRun.heldScan;
  }
  uint16_t key = ReadRawKey();
  if (uint8_t(key) == 0 && key != 0) {
    ThisRun.scanHeld = true;
    ThisRun.heldScan = uint8_t(key >> 8);
  }
  return uint8_t(key);
}

// True while a key or a held scan code waits.
bool KeyPending() { return ThisRun.scanHeld || RawKeyWaiting(); }

}  // namespace

uint8_t ReadKeyCode() {
  uint8_t code = ReadKey();
  if (code != 0) return code;
  if (!KeyPending()) return 0;
  return uint8_t(ReadKey() + 128);
}

bool IsYes(uint8_t code) { return code == 'Y' || code == 'y'; }

namespace {

// One place back along the echo: a column left, or from the first column,
// where the echo wrapped, to the last column of the row above.
void StepBack() {
  uint8_t column = CursorColumn();
  uint8_t row = CursorRow();
  if (column == 1) {
    column = ScreenColumns();
    row--;
  } else {
    column--;
  }
  MoveCursor(column, row);
}

// Blanks the character echoed last and leaves the cursor on its place,
// so that the screen shows exactly the line.
void EraseLeft() {
  StepBack();
  WriteText(" ", 1);
  StepBack();
}

}  // namespace

LineText ReadLine(LineText& work, int16_t maximum, int16_t quoteRoom) {
  uint16_t length = 0;
  int16_t room = maximum;
  while (room > 0) {
    uint8_t code = ReadKeyCode();
    int16_t need = code == '"' ? quoteRoom : int16_t(1);
    if (code == 8) {
      if (length > 0) {
        EraseLeft();
        length--;
        room = int16_t(room + (work.chars[length] == '"' ? quoteRoom : 1));
      }
    } else if (code == 13) {
      break;
    } else if (code == 27) {
      Assign(work, "\x1b");
      return work;
    } else if (code >= 32 && code <= 126 && need <= room) {  // 127 up: not told from extended keys
      char c = char(code);
      WriteText(&c, 1);
      work.chars[length++] = c;
      room = int16_t(room - need);
    }
  }
  work.length = length;
  return work;
}
