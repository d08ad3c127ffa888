#include "console/keyboard.h"
#include "platform/platform.h"

uint8_t ReadKeyCode() {
  uint8_t code = ReadKey();
  if (code != 0) return code;
  if (!KeyPending()) return 0;
  return uint8_t(ReadKey() + 128);
}

bool IsYes(uint8_t code) { return code == 'Y' || code == 'y'; }

namespace {

// One column left on the cursor's row, never past the first column.
void StepLeft() {
  uint8_t column = CursorColumn();
  if (column > 1) MoveCursor(uint8_t(column - 1), CursorRow());
}

void EraseLeft() {
  StepLeft();
  WriteText(" ", 1);
  StepLeft();
}

}  // namespace

LineText ReadLine(LineText& work, int16_t maximum) {
  int16_t position = 1;
  while (position <= maximum) {
    uint8_t code = ReadKeyCode();
    if (code == 8) {
      if (position > 1) {
        EraseLeft();
        position--;
      }
    } else if (code == 13) {
      work.Length = uint16_t(position - 1);
      return work;
    } else if (code == 27) {
      Assign(work, "\x1b");
      return work;
    } else if (code >= 32 && code <= 126) {  // 127 up: not told from extended keys
      char c = char(code);
      WriteText(&c, 1);
      work.Chars[position - 1] = c;
      position++;
    }
  }
  work.Length = uint16_t(position - 1);
  return work;
}
