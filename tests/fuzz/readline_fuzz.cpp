// Fuzz target: ReadKeyCode and ReadLine over any key sequence, checked
// against a plain model of the line editor, and the screen checked to
// show exactly the line, wrapped or not, with the cursor behind it.
// Input: one byte for the
// maximum (1 to 80) and the room of a quote (1, 6, 2 or 80), one for the
// screen (width 40 or 80, start column), then the bytes the keyboard gives
// (NUL then a scan code for an extended key, each byte a key read of its
// own).  Once the bytes run out, the keyboard gives Enter.
#include <stddef.h>
#include <stdint.h>

#include <string.h>

#include <memory>
#include <string>

#include "base/state.h"
#include "console/keyboard.h"
#include "platform/platform.h"
#include "tests/fuzz/check.h"

namespace {

const uint8_t* Keys;
size_t KeyCount, NextKey, Reads;
int Width, Column, Row;
const int Rows = 25;
char Cells[Rows * 80];  // the screen, row after row, Width cells a row
int Farthest;           // the place after the last cell written

// The place of the cursor, counted in cells from the top left.
int Place() { return (Row - 1) * Width + Column - 1; }

int RoomOf(char c, int quoteRoom) { return c == '"' ? quoteRoom : 1; }

// What the editor should return, by its rules.
std::string Model(int maximum, int quoteRoom) {
  std::string line;
  int room = maximum;
  size_t i = 0;
  for (;;) {
    uint8_t code = 13;
    if (i < KeyCount) {
      code = Keys[i++];
      if (code == 0) code = i < KeyCount ? uint8_t(Keys[i++] + 128) : 0;
    }
    if (code == 8) {
      if (!line.empty()) {
        room += RoomOf(line.back(), quoteRoom);
        line.pop_back();
      }
    } else if (code == 13) {
      return line;
    } else if (code == 27) {
      return "\x1b";
    } else if (code >= 32 && code <= 126 && RoomOf(char(code), quoteRoom) <= room) {
      line += char(code);
      room -= RoomOf(char(code), quoteRoom);
      if (room == 0) return line;
    }
  }
}

}  // namespace

uint16_t ReadRawKey() {
  Check(++Reads <= KeyCount + 2);
  return NextKey < KeyCount ? Keys[NextKey++] : 13;
}
bool RawKeyWaiting() { return NextKey < KeyCount; }
uint8_t CursorColumn() { return uint8_t(Column); }
uint8_t CursorRow() { return uint8_t(Row); }
uint8_t ScreenColumns() { return uint8_t(Width); }
void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > Width || row < 1 || row > Rows) return;
  Column = column;
  Row = row;
}
void WriteText(const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; i++) {
    uint8_t c = uint8_t(text[i]);
    Check(c >= 32 && c <= 126);  // only echoed characters and the erasing blank
    Cells[Place()] = char(c);
    if (Place() + 1 > Farthest) Farthest = Place() + 1;
    if (++Column > Width) {
      Column = 1;
      if (Row < Rows) Row++;
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const int QuoteRooms[4] = {1, 6, 2, 80};
  int maximum = data[0] % 80 + 1;
  int quoteRoom = QuoteRooms[data[0] / 80];
  Width = data[1] & 1 ? 40 : 80;
  Column = (data[1] >> 1) % Width + 1;
  Row = 1;
  int start = Place();
  Farthest = start;
  memset(Cells, '.', sizeof Cells);
  Keys = data + 2;
  KeyCount = size - 2;
  NextKey = 0;
  Reads = 0;
  ResetState();

  std::string expected = Model(maximum, quoteRoom);
  std::unique_ptr<LineText> work(new LineText);
  work->length = 0;
  LineText line = ReadLine(*work, int16_t(maximum), int16_t(quoteRoom));
  Check(line.length <= uint16_t(maximum));
  Check(std::string(line.chars, line.length) == expected);
  Check(work->length == line.length);
  Check(std::string(work->chars, work->length) == expected);
  Check(Column >= 1 && Column <= Width);
  if (expected != "\x1b") {
    Check(Place() == start + int(line.length));
    Check(std::string(Cells + start, line.length) == expected);
    for (int at = start + line.length; at < Farthest; at++) Check(Cells[at] == ' ');
  }
  return 0;
}
