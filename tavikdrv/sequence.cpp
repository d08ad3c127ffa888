#include "tavikdrv/sequence.h"

#include "tavikdrv/reassign.h"

// The variables that need a first value are given it here: the driver's
// memory is not cleared when it goes resident.
uint8_t SequenceHeld = 0;

namespace {

const uint8_t Esc = 27;

// What the next parameter stands for: even while it may be 0 and so call
// for a scan code behind it.
enum Role : uint8_t { KeyParam, KeyScan, ReplacementParam, ReplacementScan };

// The bytes of the sequence so far, taken as they come while they may
// make one: ESC "[" and then, outside strings, digits, ";" and quotes;
// a "p" there ends it, and it is read whole.
uint8_t Held[SequenceRoom];
bool InString = false;

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The parameters of the held sequence, ended by "p", read for a
// definition: their count, 0 when they make none.  Decoded (a character,
// a number's value, a string's characters) over the sequence itself when
// store is set: each comes from bytes behind it.
uint8_t ReadHeld(bool store) {
  Held[SequenceHeld] = 'p';
  uint8_t* out = Held;
  const uint8_t* in = Held + 2;  // behind ESC "["
  uint8_t role = KeyParam;
  for (;;) {
    const uint8_t* first = out;
    if (*in == '"') {
      for (in++; *in != '"'; in++, out++)
        if (store) *out = *in;
      in++;
      // One character names a key; a string cannot stand for a scan code.
      if (role & 1 || (role == KeyParam && out - first != 1)) return 0;
      role = ReplacementParam;
    } else if (IsDigit(*in)) {
      uint16_t value = 0;
      while (IsDigit(*in))
        if ((value = uint16_t(value * 10 + (*in++ - '0'))) > 255) return 0;
      if (store) *out = uint8_t(value);
      out++;
      role = value == 0 && !(role & 1) ? Role(role + 1) : ReplacementParam;
    } else if (*in != 'p') {
      return 0;  // an empty parameter before a ";"
    }
    // The end, where a replacement may stand; else a ";" begins the next.
    if (*in == 'p') return role == ReplacementParam ? uint8_t(out - Held) : 0;
    if (*in++ != ';') return 0;
  }
}

// The sequence ends with "p": its key (a character, or 0 and a scan code)
// gets the replacement behind it, or the room refuses it.  False when it
// makes no definition.
bool Define() {
  if (!ReadHeld(false)) return false;
  uint8_t count = ReadHeld(true);
  uint8_t keyLength = Held[0] ? 1 : 2;
  DefineKey(Held[0] ? Held[0] : ExtendedKey(Held[1]), Held + keyLength, uint8_t(count - keyLength));
  ResetSequence();
  return true;
}

// Takes byte into the sequence begun: held, or ending it with a
// definition; false when it cannot belong there.
bool Take(uint8_t byte) {
  if (SequenceHeld == SequenceRoom) return false;
  if (SequenceHeld == 1) {
    if (byte != '[') return false;
  } else if (InString) {
    if (byte == 0 || byte == Esc) return false;
  } else if (byte == 'p') {
    return Define();
  } else if (!IsDigit(byte) && byte != ';' && byte != '"') {
    return false;
  }
  InString ^= byte == '"';
  Held[SequenceHeld++] = byte;
  return true;
}

}  // namespace

void FeedConsoleByte(uint8_t byte, PassByte pass) {
  if (SequenceHeld) {
    if (Take(byte)) return;
    for (uint8_t i = 0; i < SequenceHeld; i++) pass(Held[i]);
    ResetSequence();
  }
  if (byte != Esc) {
    pass(byte);
    return;
  }
  Held[0] = Esc;
  SequenceHeld = 1;
}

void ResetSequence() {
  SequenceHeld = 0;
  InString = false;
}
