#include "tavikdrv/sequence.h"

#include "tavikdrv/reassign.h"

uint8_t SequenceHeld;

namespace {

const uint8_t Esc = 27;

enum State : uint8_t { Idle, Escape, ParamStart, Number, String, StringEnd };
// What the next finished parameter stands for.
enum Role : uint8_t { KeyParam, KeyScan, ReplacementParam, ReplacementScan };

// The bytes of the sequence so far, and the replacement read from them so
// far (never longer).
uint8_t Held[SequenceRoom];
uint8_t Decoded[SequenceRoom];
uint8_t DecodedCount;
State Now = Idle;
Role Expect;
uint16_t Value;  // of the number being read
KeyCode Key;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The sequence ends: its key gets the replacement (or the room refuses it).
bool End() {
  if (Expect != ReplacementParam) return false;
  DefineKey(Key, Decoded, DecodedCount);
  Now = Idle;
  SequenceHeld = 0;
  return true;
}

// A number parameter, by where it stands.
void FinishNumber() {
  uint8_t v = uint8_t(Value);
  switch (Expect) {
    case KeyParam:
      Key = v;
      Expect = v == 0 ? KeyScan : ReplacementParam;
      break;
    case KeyScan:
      Key = ExtendedKey(v);
      Expect = ReplacementParam;
      break;
    case ReplacementParam:
    case ReplacementScan:
      Decoded[DecodedCount++] = v;
      Expect = v == 0 && Expect == ReplacementParam ? ReplacementScan : ReplacementParam;
      break;
  }
}

// A string parameter, whose characters went to Decoded: one character
// names a key; a string cannot stand for a scan code.
bool FinishString() {
  if (Expect != KeyParam) return Expect == ReplacementParam;
  Key = Decoded[0];
  Expect = ReplacementParam;
  return DecodedCount-- == 1;
}

// Behind a parameter, ";" begins the next one and "p" ends the sequence.
bool Separator(uint8_t byte) {
  if (byte == ';') {
    Now = ParamStart;
    return true;
  }
  return byte == 'p' && End();
}

// Takes byte into the sequence begun; false when it cannot belong there.
bool Take(uint8_t byte) {
  switch (Now) {
    case Idle: Now = Escape; return true;  // byte is ESC
    case Escape:
      Now = ParamStart;
      Expect = KeyParam;
      DecodedCount = 0;
      return byte == '[';
    case ParamStart:
      if (IsDigit(byte)) {
        Value = uint16_t(byte - '0');
        Now = Number;
        return true;
      }
      if (byte == '"') {
        Now = String;
        return true;
      }
      return byte == 'p' && End();  // behind a ";"
    case Number:
      if (IsDigit(byte)) {
        Value = uint16_t(Value * 10 + (byte - '0'));
        return Value <= 255;
      }
      FinishNumber();
      return Separator(byte);
    case String:
      if (byte == '"') {
        Now = StringEnd;
        return true;
      }
      // A NUL would read as an extended keystroke; ESC begins a sequence.
      if (byte == 0 || byte == Esc) return false;
      Decoded[DecodedCount++] = byte;
      return true;
    case StringEnd: return FinishString() && Separator(byte);
  }
  return false;
}

}  // namespace

void FeedConsoleByte(uint8_t byte, PassByte pass) {
  if (Now == Idle && byte != Esc) {
    pass(byte);
    return;
  }
  if (SequenceHeld < SequenceRoom && Take(byte)) {
    if (Now != Idle) Held[SequenceHeld++] = byte;
    return;
  }
  for (uint8_t i = 0; i < SequenceHeld; i++) pass(Held[i]);
  SequenceHeld = 0;
  Now = Idle;
  if (byte != Esc) {
    pass(byte);
    return;
  }
  Now = Escape;
  Held[SequenceHeld++] = byte;
}

void ResetSequence() {
  SequenceHeld = 0;
  Now = Idle;
}
