// What the resident driver does with the DOS and BIOS calls that entry.S
// hands it.  Console output, through INT 21h 02h, 06h, 09h or 40h on a
// handle that DOS reports as the console, goes through the sequence parser
// and what it passes on is written with the caller's own function.  A key
// read for DOS console input, by DOS itself or by the DOSBox shell from the
// BIOS segment, types its replacement; a program that reads INT 16h
// itself gets the real key.
#include "tavikdrv/dos/resident.h"

#include "tavikdrv/dos/far.h"
#include "tavikdrv/reassign.h"
#include "tavikdrv/sequence.h"

namespace {

const uint16_t CarryFlag = 0x0001, ZeroFlag = 0x0040;
const uint16_t BiosSegment = 0xF000;
const uint8_t ConsoleInput = 0x01, ConsoleOutput = 0x02;  // IOCTL device bits

// A DOS console read is under way: INT 16h reads are DOS's own.
uint8_t ConsoleReading;

Frame Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  Frame f{};
  f.ax = ax;
  f.bx = bx;
  f.cx = cx;
  f.dx = dx;
  f.ds = f.es = OwnSegment();
  CallOld21(&f);
  return f;
}

// IOCTL 4400h: handle is a character device with the given console bit.
bool IsConsole(uint16_t handle, uint8_t bit) {
  Frame f = Call(0x4400, handle, 0, 0);
  return !(f.flags & CarryFlag) && (f.dx & 0x80) && (f.dx & bit);
}

// ---- Output: what the parser passes on, written by the caller's function
// (02h and 06h a character at a time, 09h and 40h through 40h in blocks).

uint8_t OutFunction;
uint16_t OutHandle;
uint8_t OutBlock[64];
uint8_t OutCount;
uint16_t OutError;  // the first failed write's error code

void FlushOut() {
  if (OutCount == 0) return;
  Frame f = Call(0x4000, OutHandle, OutCount, uint16_t(uintptr_t(OutBlock)));
  if ((f.flags & CarryFlag) && OutError == 0) OutError = f.ax;
  OutCount = 0;
}

void PassOut(uint8_t byte) {
  if (OutFunction != 0x40) {
    Call(uint16_t(OutFunction << 8), 0, 0, byte);
    return;
  }
  OutBlock[OutCount++] = byte;
  if (OutCount == sizeof OutBlock) FlushOut();
}

bool WriteCharacter(Frame* f) {
  uint8_t byte = uint8_t(f->dx);
  if (!IsConsole(1, ConsoleOutput) || (SequenceIdle() && byte != 27)) return false;
  OutFunction = uint8_t(f->ax >> 8);
  FeedConsoleByte(byte, PassOut);
  f->ax = uint16_t((f->ax & 0xFF00) | byte);
  return true;
}

// Feeds count bytes from the caller's buffer (or up to "$" with count 0,
// for 09h), unless the parser is idle and none is ESC: then the caller's
// call goes on unchanged.
bool WriteBlock(Frame* f, uint16_t handle, uint16_t count) {
  bool toDollar = count == 0;
  uint16_t length = 0;
  bool escape = !SequenceIdle();
  while (toDollar ? FarByte(f->ds, uint16_t(f->dx + length)) != '$' : length < count) {
    if (FarByte(f->ds, uint16_t(f->dx + length)) == 27) escape = true;
    length++;
  }
  if (!escape || !IsConsole(handle, ConsoleOutput)) return false;
  OutFunction = 0x40;
  OutHandle = handle;
  OutError = 0;
  for (uint16_t i = 0; i < length; i++) FeedConsoleByte(FarByte(f->ds, uint16_t(f->dx + i)), PassOut);
  FlushOut();
  if (toDollar) {
    f->ax = uint16_t((f->ax & 0xFF00) | '$');
  } else if (OutError) {
    f->ax = OutError;
    f->flags |= CarryFlag;
  } else {
    f->ax = count;
    f->flags &= uint16_t(~CarryFlag);
  }
  return true;
}

// ---- Input.

// The caller's read, with INT 16h reads meanwhile counted as DOS's own.
bool ConsoleRead(Frame* f) {
  uint8_t was = ConsoleReading;
  ConsoleReading = 1;
  CallOld21(f);
  ConsoleReading = was;
  return true;
}

// 06h with DL = FFh takes a character if one waits.  DOSBox looks at the
// BIOS buffer only, so while a replacement is pending it is read with 07h.
bool DirectInput(Frame* f) {
  if (!ReplacementPending()) return ConsoleRead(f);
  uint16_t ax = f->ax;
  f->ax = 0x0700;
  ConsoleRead(f);
  f->ax = uint16_t((ax & 0xFF00) | (f->ax & 0xFF));
  f->flags &= uint16_t(~ZeroFlag);
  return true;
}

// 0Bh and IOCTL 4406h: a pending replacement is input waiting.
bool InputWaiting(Frame* f) {
  f->ax |= 0xFF;
  f->flags &= uint16_t(~CarryFlag);
  return true;
}

}  // namespace

bool HandleDos(Frame* f) {
  switch (f->ax >> 8) {
    case 0x02: return WriteCharacter(f);
    case 0x06: return uint8_t(f->dx) == 0xFF ? DirectInput(f) : WriteCharacter(f);
    case 0x09: return WriteBlock(f, 1, 0);
    case 0x40: return f->cx != 0 && WriteBlock(f, f->bx, f->cx);
    case 0x0B: return ReplacementPending() && InputWaiting(f);
    case 0x44: return f->ax == 0x4406 && ReplacementPending() && IsConsole(f->bx, ConsoleInput) && InputWaiting(f);
    case 0x01:
    case 0x07:
    case 0x08:
    case 0x0A:
    case 0x0C:
    case 0x3F: return ConsoleRead(f);
    case 0x00:
    case 0x31:
    case 0x4C:
      // A program ends: what it left untyped is dropped, and a read it was
      // in (ended by Ctrl-C) is over.
      DropReplacement();
      ConsoleReading = 0;
      return false;
  }
  return false;
}

// Reads (00h, 10h) take the next keystroke of the replacement, or the next
// key, which starts its replacement if it has one; tests (01h, 11h) show
// the keystroke that a read would give.
bool HandleKeyboard(Frame* f) {
  if (f->cs != BiosSegment && !ConsoleReading) return false;
  bool test = f->ax & 0x0100;
  for (;;) {
    if (ReplacementPending()) {
      f->ax = test ? PeekKeystroke() : NextKeystroke();
      f->flags &= uint16_t(~ZeroFlag);
      return true;
    }
    Frame bios = *f;
    CallOld16(&bios);
    if (test && (bios.flags & ZeroFlag)) {
      f->flags |= ZeroFlag;
      return true;
    }
    uint16_t key = bios.ax;
    uint8_t length;
    if (!FindReplacement(KeyOfKeystroke(key), &length)) {
      f->ax = key;
      f->flags &= uint16_t(~ZeroFlag);
      return true;
    }
    if (test) {
      bios.ax = uint16_t(f->ax & 0x1000);  // the read of the same kind
      CallOld16(&bios);
    }
    StartReplacement(key);
  }
}
