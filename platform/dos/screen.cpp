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

DosScreen S;

void LoadCursor() {
  uint16_t position = FarWord(BiosData, uint16_t(BiosCursors + 2 * S.page));
  S.column = uint8_t(position);
  S.row = uint8_t(position >> 8);
  if (S.column >= S.columns) S.column = uint8_t(S.columns - 1);
  if (S.row >= S.rows) S.row = uint8_t(S.rows - 1);
}

void PlaceCursor() {
  Regs r = Call(0x0200, uint16_t(S.page << 8), 0, uint16_t(S.row * 256 + S.column));
  Bios10(r);
}

// On a CGA, video memory written outside the retrace shows as snow.
void WaitForRetrace() {
  while (InPort(0x3DA) & 1) {}
  while (!(InPort(0x3DA) & 1)) {}
}

void PutCell(char c) {
  uint16_t offset = uint16_t(S.pageStart + 2 * (S.row * S.columns + S.column));
  uint16_t cell = uint16_t(S.attribute << 8 | uint8_t(c));
  if (S.snow) {
    asm volatile("cli");
    WaitForRetrace();
    SetFarWord(S.videoSegment, offset, cell);
    asm volatile("sti");
  } else {
    SetFarWord(S.videoSegment, offset, cell);
  }
}

void ScrollWindow(uint8_t lines) {
  Regs r = Call(uint16_t(0x0600 | lines), uint16_t(S.attribute << 8), 0, uint16_t((S.rows - 1) << 8 | (S.columns - 1)));
  Bios10(r);
}

void NextRow() {
  if (S.row + 1 < S.rows) S.row++;
  else ScrollWindow(1);
}

void Beep() {
  Regs r = Call(0x0E07, uint16_t(S.page << 8));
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
  S.videoSegment = mode == 7 ? 0xB000 : 0xB800;
  S.columns = FarByte(BiosData, BiosColumns);
  if (S.columns == 0) S.columns = 80;
  S.rows = 25;
  uint8_t lastRow = FarByte(BiosData, BiosLastRow);
  if (ega && lastRow >= 24 && lastRow < 60) S.rows = uint8_t(lastRow + 1);
  S.page = FarByte(BiosData, BiosPage);
  S.pageStart = FarWord(BiosData, BiosPageStart);
  Regs r = Call(0x0800, uint16_t(S.page << 8));
  Bios10(r);
  S.attribute = uint8_t(r.ax >> 8);
  S.snow = mode <= 3 && !ega;
}

void WriteText(const char* text, uint16_t length) {
  DosActOnBreak();
  LoadCursor();
  for (uint16_t i = 0; i < length; i++) {
    char c = text[i];
    if (c == '\r') {
      S.column = 0;
    } else if (c == '\n') {
      NextRow();
    } else if (c == '\b') {
      if (S.column > 0) S.column--;
    } else if (c == '\a') {
      Beep();
    } else {
      PutCell(c);
      if (++S.column == S.columns) {
        S.column = 0;
        NextRow();
      }
    }
  }
  PlaceCursor();
}

void ClearScreen() {
  DosActOnBreak();
  ScrollWindow(0);
  S.column = S.row = 0;
  PlaceCursor();
}

uint8_t CursorColumn() {
  LoadCursor();
  return uint8_t(S.column + 1);
}

uint8_t CursorRow() {
  LoadCursor();
  return uint8_t(S.row + 1);
}

void MoveCursor(uint8_t column, uint8_t row) {
  if (column < 1 || column > S.columns || row < 1 || row > S.rows) return;
  S.column = uint8_t(column - 1);
  S.row = uint8_t(row - 1);
  PlaceCursor();
}

void SetSnowAvoidance(bool on) { S.snow = on; }

uint8_t VideoMode() {
  Regs r = Call(0x0F00);
  Bios10(r);
  return uint8_t(r.ax);
}
