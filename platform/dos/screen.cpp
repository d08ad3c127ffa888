// The DOS screen: video memory written at the BIOS cursor, in the colours
// found at start-up, with the BIOS for the cursor, scrolling and the beep.
#include "platform/dos/dos.h"
#include "platform/platform.h"
#include "realmode/biosdata.h"

namespace {

// The screen as found at start-up, and the cursor while a write runs.
struct DosScreen {
  uint16_t videoSegment;
  uint16_t pageStart;  // offset of the shown page in video memory
  uint8_t page;
  uint8_t columns, rows;
  uint8_t attribute;    // the colours found at start-up
  bool snow;            // wait for the retrace before each write
  uint8_t column, row;  // from 0, while a write runs
};

DosScreen Screen;

void LoadCursor() {
  uint16_t position = FarWord(BiosData, uint16_t(BiosCursors + 2 * Screen.page));
  Screen.column = uint8_t(position);
  Screen.row = uint8_t(position >> 8);
  if (Screen.column >= Screen.columns) Screen.column = uint8_t(Screen.columns - 1);
  if (Screen.row >= Screen.rows) Screen.row = uint8_t(Screen.rows - 1);
}

void PlaceCursor() {
  Regs r = Call(0x0200, uint16_t(Screen.page << 8), 0, uint16_t(Screen.row * 256 + Screen.column));
  Bios10(r);
}

// On a CGA, video memory written outside the retrace shows as snow.
void WaitForRetrace() {
  while (InPort(0x3DA) & 1) {}
  while (!(InPort(0x3DA) & 1)) {}
}

void PutCell(char c) {
  uint16_t offset = uint16_t(Screen.pageStart + 2 * (Screen.row * Screen.columns + Screen.column));
  uint16_t cell = uint16_t(Screen.attribute << 8 | uint8_t(c));
  if (Screen.snow) {
    asm volatile("cli");
    WaitForRetrace();
    SetFarWord(Screen.videoSegment, offset, cell);
    asm volatile("sti");
  } else {
    SetFarWord(Screen.videoSegment, offset, cell);
  }
}

void ScrollWindow(uint8_t lines) {
  Regs r = Call(uint16_t(0x0600 | lines), uint16_t(Screen.attribute << 8), 0,
                uint16_t((Screen.rows - 1) << 8 | (Screen.columns - 1)));
  Bios10(r);
}

void NextRow() {
  if (Screen.row + 1 < Screen.rows) Screen.row++;
  else ScrollWindow(1);
}

void Beep() {
  Regs r = Call(0x0E07, uint16_t(Screen.page << 8));
  Bios10(r);
}

bool EgaBios() {
  Regs r = Call(0x1200, 0x0010);
  Bios10(r);
  return uint8_t(r.bx) != 0x10;
}

}  // namespace

void DosStartScreen() {
  uint8_t mode = uint8_t(VideoMode() & 0x7F);
  if (mode > 3 && mode != 7) {
    Regs r = Call(0x0003);
    Bios10(r);
    mode = 3;
  }
  bool ega = EgaBios();
  Screen.videoSegment = mode == 7 ? 0xB000 : 0xB800;
  Screen.columns = FarByte(BiosData, BiosColumns);
  if (Screen.columns == 0) Screen.columns = 80;
  Screen.rows = 25;
  uint8_t lastRow = FarByte(BiosData, BiosLastRow);
  if (ega && lastRow >= 24 && lastRow < 60) Screen.rows = uint8_t(lastRow + 1);
  Screen.page = FarByte(BiosData, BiosPage);
  Screen.pageStart = FarWord(BiosData, BiosPageStart);
  Regs r = Call(0x0800, uint16_t(Screen.page << 8));
  Bios10(r);
  Screen.attribute = uint8_t(r.ax >> 8);
  Screen.snow = mode <= 3 && !ega;
}

void WriteText(const char* text, uint16_t length) {
  DosActOnBreak();
  LoadCursor();
  for (uint16_t i = 0; i < length; i++) {
    char c = text[i];
    if (c == '\r') {
      Screen.column = 0;
    } else if (c == '\n') {
      NextRow();
    } else if (c == '\b') {
      if (Screen.column > 0) Screen.column--;
    } else if (c == '\a') {
      Beep();
    } else {
      PutCell(c);
      if (++Screen.column == Screen.columns) {
        Screen.column = 0;
        NextRow();
      }
    }
  }
  PlaceCursor();
}

void ClearScreen() {
  DosActOnBreak();
  ScrollWindow(0);
  Screen.column = Screen.row = 0;
  PlaceCursor();
}

uint8_t CursorColumn() {
  LoadCursor();
  return uint8_t(Screen.column + 1);
}

uint8_t CursorRow() {
  LoadCursor();
  return uint8_t(Screen.row + 1);
}

uint8_t ScreenColumns() { return Screen.columns; }

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > Screen.columns || row < 1 || row > Screen.rows) return;
  Screen.column = uint8_t(column - 1);
  Screen.row = uint8_t(row - 1);
  PlaceCursor();
}

void SetSnowAvoidance(bool on) { Screen.snow = on; }

uint8_t VideoMode() {
  Regs r = Call(0x0F00);
  Bios10(r);
  return uint8_t(r.ax);
}
