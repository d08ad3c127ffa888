// Terminal key sequences to PC keys.  One table holds the sequences of the
// function, cursor and editing keys; MatchSequence reads one escape
// sequence and looks it up; DecodeKey adds the rest: a lone Esc, Alt as an
// Esc in front, control characters and UTF-8.
#include "platform/host/keydecode.h"

#include "platform/host/host.h"

namespace {

const uint8_t Esc = 0x1B;

enum Key : uint8_t {
  NoKey = 0,  // F1 to F10 are 1 to 10
  Up = 11,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  KeypadEnter,
};

// The modifier bits as xterm numbers them: its parameter is 1 + these.
enum Modifier : uint8_t { Shift = 1, Alt = 2, Ctrl = 4 };

const uint8_t AnyTerminal = XtermKeys | RxvtKeys | LinuxKeys;

// intro: '[' for CSI, 'O' for SS3, 'L' for the Linux console's CSI [.
// number: the first parameter, 1 where the sequence has none (SS3 has
// none of its own: a number there is the modifier).  modifiers: what the
// sequence itself implies (rxvt and the Linux console give Shift F-keys
// numbers of their own).
struct Sequence {
  char intro;
  uint8_t number;
  char final;
  uint8_t terminals;
  uint8_t key;
  uint8_t modifiers;
};

const Sequence Sequences[] = {
    // F1-F4: xterm and its followers, plain and with a modifier.
    {'O', 1, 'P', AnyTerminal, 1, 0},
    {'O', 1, 'Q', AnyTerminal, 2, 0},
    {'O', 1, 'R', AnyTerminal, 3, 0},
    {'O', 1, 'S', AnyTerminal, 4, 0},
    {'[', 1, 'P', AnyTerminal, 1, 0},
    {'[', 1, 'Q', AnyTerminal, 2, 0},
    {'[', 1, 'R', AnyTerminal, 3, 0},
    {'[', 1, 'S', AnyTerminal, 4, 0},
    // F1-F10 as numbered keys: xterm's F5-F10, rxvt's all ten, the
    // VT220-style F1-F4 of other terminals.
    {'[', 11, '~', AnyTerminal, 1, 0},
    {'[', 12, '~', AnyTerminal, 2, 0},
    {'[', 13, '~', AnyTerminal, 3, 0},
    {'[', 14, '~', AnyTerminal, 4, 0},
    {'[', 15, '~', AnyTerminal, 5, 0},
    {'[', 17, '~', AnyTerminal, 6, 0},
    {'[', 18, '~', AnyTerminal, 7, 0},
    {'[', 19, '~', AnyTerminal, 8, 0},
    {'[', 20, '~', AnyTerminal, 9, 0},
    {'[', 21, '~', AnyTerminal, 10, 0},
    // The Linux console's F1-F5.
    {'L', 1, 'A', AnyTerminal, 1, 0},
    {'L', 1, 'B', AnyTerminal, 2, 0},
    {'L', 1, 'C', AnyTerminal, 3, 0},
    {'L', 1, 'D', AnyTerminal, 4, 0},
    {'L', 1, 'E', AnyTerminal, 5, 0},
    // Shift F1-F10 in rxvt: the numbers of F11 to F20.  Elsewhere 23 and
    // 24 are F11 and F12, which the PC keyboard of old lacks.
    {'[', 23, '~', RxvtKeys, 1, Shift},
    {'[', 24, '~', RxvtKeys, 2, Shift},
    {'[', 25, '~', RxvtKeys, 3, Shift},
    {'[', 26, '~', RxvtKeys, 4, Shift},
    {'[', 28, '~', RxvtKeys, 5, Shift},
    {'[', 29, '~', RxvtKeys, 6, Shift},
    {'[', 31, '~', RxvtKeys, 7, Shift},
    {'[', 32, '~', RxvtKeys, 8, Shift},
    {'[', 33, '~', RxvtKeys, 9, Shift},
    {'[', 34, '~', RxvtKeys, 10, Shift},
    // Shift F1-F8 on the Linux console, the same numbers two keys on.
    {'[', 25, '~', LinuxKeys, 1, Shift},
    {'[', 26, '~', LinuxKeys, 2, Shift},
    {'[', 28, '~', LinuxKeys, 3, Shift},
    {'[', 29, '~', LinuxKeys, 4, Shift},
    {'[', 31, '~', LinuxKeys, 5, Shift},
    {'[', 32, '~', LinuxKeys, 6, Shift},
    {'[', 33, '~', LinuxKeys, 7, Shift},
    {'[', 34, '~', LinuxKeys, 8, Shift},
    // Cursor keys, in normal and application cursor mode; rxvt's Shift
    // and Ctrl arrows in lower case.
    {'[', 1, 'A', AnyTerminal, Up, 0},
    {'[', 1, 'B', AnyTerminal, Down, 0},
    {'[', 1, 'C', AnyTerminal, Right, 0},
    {'[', 1, 'D', AnyTerminal, Left, 0},
    {'[', 1, 'H', AnyTerminal, Home, 0},
    {'[', 1, 'F', AnyTerminal, End, 0},
    {'O', 1, 'A', AnyTerminal, Up, 0},
    {'O', 1, 'B', AnyTerminal, Down, 0},
    {'O', 1, 'C', AnyTerminal, Right, 0},
    {'O', 1, 'D', AnyTerminal, Left, 0},
    {'O', 1, 'H', AnyTerminal, Home, 0},
    {'O', 1, 'F', AnyTerminal, End, 0},
    {'[', 1, 'a', AnyTerminal, Up, Shift},
    {'[', 1, 'b', AnyTerminal, Down, Shift},
    {'[', 1, 'c', AnyTerminal, Right, Shift},
    {'[', 1, 'd', AnyTerminal, Left, Shift},
    {'O', 1, 'a', AnyTerminal, Up, Ctrl},
    {'O', 1, 'b', AnyTerminal, Down, Ctrl},
    {'O', 1, 'c', AnyTerminal, Right, Ctrl},
    {'O', 1, 'd', AnyTerminal, Left, Ctrl},
    // The editing keys; 7 and 8 are rxvt's Home and End.
    {'[', 1, '~', AnyTerminal, Home, 0},
    {'[', 2, '~', AnyTerminal, Insert, 0},
    {'[', 3, '~', AnyTerminal, Delete, 0},
    {'[', 4, '~', AnyTerminal, End, 0},
    {'[', 5, '~', AnyTerminal, PageUp, 0},
    {'[', 6, '~', AnyTerminal, PageDown, 0},
    {'[', 7, '~', AnyTerminal, Home, 0},
    {'[', 8, '~', AnyTerminal, End, 0},
    {'O', 1, 'M', AnyTerminal, KeypadEnter, 0},
};

// The PC's scan codes of the cursor and editing keys, alone (or with
// Shift, which the PC ignores on them) and with Ctrl; 0 where the PC's
// keyboard service has none.
struct EditingScan {
  uint8_t plain;
  uint8_t ctrl;
};
const EditingScan EditingScans[] = {
    {72, 0},    // Up
    {80, 0},    // Down
    {75, 115},  // Left
    {77, 116},  // Right
    {71, 119},  // Home
    {79, 117},  // End
    {73, 132},  // PageUp
    {81, 118},  // PageDown
    {82, 0},    // Insert
    {83, 0},    // Delete
};

DecodedKey Taken(size_t length, uint8_t code, uint8_t scan) { return DecodedKey{uint8_t(length), code, scan}; }
DecodedKey NotYet() { return DecodedKey{0, 0, 0}; }
DecodedKey Nothing(size_t length) { return Taken(length, 0, 0); }

// A key with modifiers as the PC gives it: each F-key alone or with one
// of Shift, Ctrl and Alt; the other keys as the table above says.
DecodedKey KeyWithModifiers(size_t length, uint8_t key, uint8_t modifiers) {
  if (key >= 1 && key <= 10) {
    if (modifiers == 0) return Taken(length, 0, uint8_t(58 + key));
    if (modifiers == Shift) return Taken(length, 0, uint8_t(83 + key));
    if (modifiers == Ctrl) return Taken(length, 0, uint8_t(93 + key));
    if (modifiers == Alt) return Taken(length, 0, uint8_t(103 + key));
    return Nothing(length);
  }
  if (key == KeypadEnter) return modifiers & ~Shift ? Nothing(length) : Taken(length, 13, 0);
  if (key >= Up && key <= Delete) {
    const EditingScan& s = EditingScans[key - Up];
    if ((modifiers & ~Shift) == 0) return Taken(length, 0, s.plain);
    if (modifiers == Ctrl) return Taken(length, 0, s.ctrl);
  }
  return Nothing(length);
}

// Alt with a letter, a digit, "-" or "=" has a scan code of its own on
// the PC; Alt with anything else gives nothing.
DecodedKey AltCharacter(size_t length, uint8_t c) {
  static const char Rows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z')
    for (uint8_t i = 0; i < uint8_t(sizeof Rows - 1); i++)
      if (uint8_t(Rows[i]) == c) return Taken(length, 0, uint8_t(16 + i));
  if (c >= '1' && c <= '9') return Taken(length, 0, uint8_t(120 + c - '1'));
  if (c == '0') return Taken(length, 0, 129);
  if (c == '-') return Taken(length, 0, 130);
  if (c == '=') return Taken(length, 0, 131);
  return Nothing(length);
}

// xterm's modifier parameter as modifier bits (its Meta counted as Alt);
// 0xFF for modifiers the PC has no key for.
uint8_t ModifiersOfParameter(uint16_t m) {
  if (m <= 1) return 0;
  uint16_t bits = uint16_t(m - 1);
  if (bits & ~uint16_t(15)) return 0xFF;
  uint8_t modifiers = uint8_t(bits & 7);
  if (bits & 8) modifiers |= Alt;
  return modifiers;
}

enum MatchStatus { NotASequence, Incomplete, Matched };

struct Match {
  MatchStatus status;
  size_t length;
  uint8_t key;
  uint8_t modifiers;
};

// A sequence longer than this is nobody's key: it is dropped whole.
const size_t LongestSequence = 32;

// One escape sequence at the front of the input (ESC [, ESC O, or their
// 8-bit forms), looked up in the table.  An unknown sequence, or one with
// parameters no key sends, is matched with NoKey so that it is dropped
// whole rather than typed.
Match MatchSequence(const uint8_t* b, size_t n, KeyTerminal terminal) {
  Match m = {Matched, 0, NoKey, 0};
  char intro;
  size_t i;
  if (b[0] == 0x9B || b[0] == 0x8F) {
    intro = b[0] == 0x9B ? '[' : 'O';
    i = 1;
  } else {
    if (n < 2) return Match{Incomplete, 0, NoKey, 0};
    if (b[1] != '[' && b[1] != 'O') return Match{NotASequence, 0, NoKey, 0};
    intro = char(b[1]);
    i = 2;
  }
  uint16_t params[2] = {0, 0};
  int count = 0;      // parameters begun
  bool plain = true;  // only digits and semicolons so far
  char final = 0;
  if (intro == '[' && i < n && b[i] == '[') {  // the Linux console: CSI [ letter
    intro = 'L';
    i++;
    if (i < n) final = char(b[i++]);
  } else {
    for (; i < n && final == 0; i++) {
      uint8_t c = b[i];
      if (c >= '0' && c <= '9') {
        if (count == 0) count = 1;
        if (count <= 2 && params[count - 1] < 1000) params[count - 1] = uint16_t(params[count - 1] * 10 + (c - '0'));
      } else if (c == ';') {
        count = (count == 0 ? 1 : count) + 1;
      } else if ((c >= 0x40 && c <= 0x7E) || c == '$') {  // rxvt ends Shift keys in "$"
        final = char(c);
      } else if (c >= 0x20 && c <= 0x3F) {
        plain = false;
      } else {
        m.length = i;  // a control character cuts the sequence short
        return m;
      }
    }
  }
  if (final == 0) {
    if (n >= LongestSequence) {
      m.length = n;
      return m;
    }
    return Match{Incomplete, 0, NoKey, 0};
  }
  m.length = i;
  if (!plain || count > 2) return m;

  uint16_t number = params[0] == 0 ? 1 : params[0];
  uint16_t modifierParameter = params[1];
  if (intro == 'O' && count < 2) {  // SS3 mP: the one number is the modifier
    modifierParameter = params[0];
    number = 1;
  }
  uint8_t modifiers = ModifiersOfParameter(modifierParameter);
  if (modifiers == 0xFF) return m;
  if (intro == '[') {  // rxvt's endings for Ctrl, Shift and both
    if (final == '^') modifiers |= Ctrl;
    if (final == '$') modifiers |= Shift;
    if (final == '@') modifiers |= Ctrl | Shift;
    if (final == '^' || final == '$' || final == '@') final = '~';
  }
  for (const Sequence& s : Sequences) {
    if (s.intro == intro && s.number == number && s.final == final && (s.terminals & terminal)) {
      m.key = s.key;
      m.modifiers = uint8_t(s.modifiers | modifiers);
      return m;
    }
  }
  return m;
}

// Esc alone, Esc in front of a key's sequence (Alt), a sequence, or Alt
// with a character.
DecodedKey DecodeEscape(const uint8_t* b, size_t n, KeyTerminal terminal, bool finished) {
  if (n == 1) return finished ? Taken(1, Esc, 0) : NotYet();
  size_t start = b[1] == Esc ? 1 : 0;
  Match m = MatchSequence(b + start, n - start, terminal);
  if (m.status == Incomplete && !finished) return NotYet();
  if (m.status == Matched) {
    if (m.key == NoKey) return Nothing(start + m.length);
    return KeyWithModifiers(start + m.length, m.key, uint8_t(m.modifiers | (start ? Alt : 0)));
  }
  if (start) return Taken(1, Esc, 0);                      // Esc, then the next Esc on its own
  if (m.status == Incomplete && n > 2) return Nothing(n);  // cut off for good
  return AltCharacter(2, b[1]);
}

// One character of a UTF-8 terminal: its code page 437 code, or nothing.
DecodedKey DecodeUtf8(const uint8_t* b, size_t n, bool finished) {
  uint8_t lead = b[0];
  size_t length;
  uint32_t u;
  // clang-format off
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; u = lead & 0x1Fu; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; u = lead & 0x0Fu; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; u = lead & 0x07u; }
  else return Nothing(1);
  // clang-format on
  for (size_t i = 1; i < length; i++) {
    if (i >= n) return finished ? Nothing(n) : NotYet();
    if ((b[i] & 0xC0) != 0x80) return Nothing(i);
    u = (u << 6) | (b[i] & 0x3Fu);
  }
  bool valid = (length == 2 || (length == 3 && u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) ||
                (length == 4 && u >= 0x10000 && u <= 0x10FFFF));
  uint8_t code = valid ? Cp437FromUnicode(u) : 0;
  return code ? Taken(length, code, 0) : Nothing(length);
}

bool StartsWith(const char* s, const char* prefix) {
  while (*prefix)
    if (*s++ != *prefix++) return false;
  return true;
}

}  // namespace

KeyTerminal KeyTerminalOfType(const char* term) {
  if (term == nullptr) return XtermKeys;
  if (StartsWith(term, "rxvt")) return RxvtKeys;
  if (StartsWith(term, "linux")) return LinuxKeys;
  return XtermKeys;
}

DecodedKey DecodeKey(const uint8_t* bytes, size_t count, KeyTerminal terminal, bool finished) {
  if (count == 0) return NotYet();
  uint8_t c = bytes[0];
  if (c == Esc) return DecodeEscape(bytes, count, terminal, finished);
  if (c == 0x9B || c == 0x8F) {  // 8-bit CSI and SS3
    Match m = MatchSequence(bytes, count, terminal);
    if (m.status == Incomplete) return finished ? Nothing(count) : NotYet();
    return m.key == NoKey ? Nothing(m.length) : KeyWithModifiers(m.length, m.key, m.modifiers);
  }
  if (c >= 0x80) return DecodeUtf8(bytes, count, finished);
  if (c == 0) return Taken(1, 0, 3);  // Ctrl+2: NUL and scan code 3, as on the PC
  if (c == '\r' || c == '\n') return Taken(1, 13, 0);
  if (c == 0x7F || c == '\b') return Taken(1, 8, 0);
  return Taken(1, c, 0);
}
