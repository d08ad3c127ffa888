#include "tavikdrv/sequence.h"

#include "tavikdrv/reassign.h"

// The variables that need a first value are given it here: the driver's
// memory is not cleared when it goes resident.
uint8_t SequenceHeld = 0;

namespace {

const uint8_t Esc = 27;

enum State : uint8_t { Idle, Escape, ParamStart, Number, String, StringEnd, Ended };
// What the next finished parameter stands for.
enum Role : uint8_t { KeyParam, KeyScan, ReplacementParam, ReplacementScan };

// The bytes of the sequence so far, read as they come only to see that
// they make a sequence; one that ends well is read again and decoded.
uint8_t Held[SequenceRoom];
State Now = Idle;
Role Expect;
uint16_t Value;        // of the number being read
uint8_t StringLength;  // of the string being read

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The parameters of the held sequence, known to be sound, decoded over it
// (a character, a number's value, a string's characters): each comes
// from bytes behind it.  Returns their count.
uint8_t DecodeHeld() {
  Held[SequenceHeld] = 'p';  // behind the last parameter
  uint8_t* out = Held;
  const uint8_t* in = Held + 2;  // behind ESC "["
  while (*in != 'p') {
    if (*in == ';') {
      in++;
    } else if (*in == '"') {
      while (*++in != '"') *out++ = *in;
      in++;
    } else {
      uint8_t value = 0;
      while (IsDigit(*in)) value = uint8_t(value * 10 + (*in++ - '0'));
      *out++ = value;
    }
  }
  return uint8_t(out - Held);
}

// A "p" ends the sequence where a replacement may stand.
bool Ends(uint8_t byte) {
  if (byte != 'p' || Expect != ReplacementParam) return false;
  Now = Ended;
  return true;
}

// The sequence has ended: its key (a character, or 0 and a scan code)
// gets the replacement behind it, or the room refuses it.
void Define() {
  uint8_t count = DecodeHeld();
  uint8_t keyLength = Held[0] ? 1 : 2;
  DefineKey(Held[0] ? Held[0] : ExtendedKey(Held[1]), Held + keyLength, uint8_t(count - keyLength));
  ResetSequence();
}

// A number parameter, by where it stands.
void FinishNumber() {
  bool zero = Value == 0;
  switch (Expect) {
    case KeyParam: Expect = zero ? KeyScan : ReplacementParam; break;
    case ReplacementParam: Expect = zero ? ReplacementScan : ReplacementParam; break;
    default: Expect = ReplacementParam;
  }
}

// A string parameter: one character names a key; a string cannot stand
// for a scan code.
bool FinishString() {
  if (Expect != KeyParam) return Expect == ReplacementParam;
  Expect = ReplacementParam;
  return StringLength == 1;
}

// Behind a parameter, ";" begins the next one and "p" ends the sequence.
bool Separator(uint8_t byte) {
  if (byte == ';') {
    Now = ParamStart;
    return true;
  }
  return Ends(byte);
}

// Takes byte into the sequence begun; false when it cannot belong there.
bool Take(uint8_t byte) {
  switch (Now) {
    case Idle: Now = Escape; return true;  // byte is ESC
    case Escape:
      Now = ParamStart;
      Expect = KeyParam;
      return byte == '[';
    case ParamStart:
      if (IsDigit(byte)) {
        Value = uint16_t(byte - '0');
        Now = Number;
        return true;
      }
      if (byte == '"') {
        Now = String;
        StringLength = 0;
        return true;
      }
      return Ends(byte);  // behind a ";"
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
      StringLength++;
      return true;
    case StringEnd: return FinishString() && Separator(byte);
    case Ended: break;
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
    if (Now == Ended) Define();
    else Held[SequenceHeld++] = byte;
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
