#include "tavikdrv/reassign.h"

#include <stddef.h>

// In this order the DOS build lays them out without padding.  Those that
// need a first value are given it here: the driver's memory is not
// cleared when it goes resident.
uint8_t Reassignments[ReassignRoom];
const uint8_t* TypeAt;
uint8_t KeyMarks[KeyMarkBytes] = {};
uint16_t ReassignUsed = 0;
uint8_t TypeLeft = 0;

namespace {

uint8_t* UsedEnd() { return Reassignments + ReassignUsed; }
// Widened from the start: the DOS build adds it to a pointer as it is.
size_t EntrySize(const uint8_t* entry) { return EntryHead + (entry[1] & ~ExtendedMark); }
KeyCode KeyOfEntry(const uint8_t* entry) { return KeyCode((entry[0] | entry[1] << 8) & (ExtendedMark << 8 | 0xFF)); }

// Key's entry, or UsedEnd() when it has none.
uint8_t* EntryOf(KeyCode key) {
  uint8_t* entry = Reassignments;
  while (entry < UsedEnd() && KeyOfEntry(entry) != key) entry += EntrySize(entry);
  return entry;
}

}  // namespace

// The entry keeps its place: the entries behind it move once, by the
// difference in size, and none at all when the size stays.
DefineResult DefineKey(KeyCode key, const uint8_t* replacement, uint8_t length) {
  uint8_t code = uint8_t(key);
  // The key's own keystroke (0 and the scan code for an extended key).
  bool removes =
      key >> 15 ? length == 2 && replacement[0] == 0 && replacement[1] == code : length == 1 && replacement[0] == code;
  uint8_t* entry = EntryOf(key);
  uint8_t* behind = entry < UsedEnd() ? entry + EntrySize(entry) : entry;
  uint8_t* moved = removes ? entry : entry + EntryHead + length;
  int used = ReassignUsed + int(moved - behind);
  if (used > ReassignRoom) return Refused;
  DropReplacement();
  __builtin_memmove(moved, behind, size_t(UsedEnd() - behind));
  ReassignUsed = uint16_t(used);
  if (removes) return Removed;
  entry[0] = code;
  entry[1] = uint8_t(key >> 8 | length);
  __builtin_memcpy(entry + EntryHead, replacement, length);
  // A removed key keeps its mark: it stands for "may".
  uint8_t mark = KeyMark(key);
  KeyMarks[mark >> 3] = uint8_t(KeyMarks[mark >> 3] | 1 << (mark & 7));
  return Defined;
}

void ClearReassignments() {
  ReassignUsed = 0;
  for (uint8_t& byte : KeyMarks) byte = 0;
  DropReplacement();
}

const uint8_t* FindReplacement(KeyCode key, uint8_t* length) {
  uint8_t* entry = EntryOf(key);
  if (entry == UsedEnd()) return nullptr;
  *length = EntryLength(entry);
  return entry + EntryHead;
}

bool StartReplacement(uint16_t keystroke) {
  uint8_t* entry = EntryOf(KeyOfKeystroke(keystroke));
  bool found = entry < UsedEnd();
  TypeAt = entry + EntryHead;
  TypeLeft = found ? EntryLength(entry) : 0;
  return found;
}

bool ReplacementPending() { return TypeLeft; }

namespace {

// The scan code of the key of each character up to "_" on a US keyboard,
// with Shift or Ctrl as the character needs them: Ctrl and its letter for
// 1 to 26, but Backspace, Tab, Enter and Esc for their own.  NUL is never
// a character of a replacement.
const uint8_t ScanCodes[0x60] = {
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x0E, 0x0F, 0x24, 0x25, 0x26, 0x1C, 0x31, 0x18,  // ^@ to ^O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,  // ^P to ^_
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // blank to /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 0 to ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // @ to O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // P to _
};

// The small letters, "{", "|" and "}" share the keys of the characters 32
// below them; "`" and "~" have a key of their own.  DEL, typed with Alt
// on the keypad as the characters from 128 on are, comes with scan code 0.
uint8_t ScanCodeOf(uint8_t character) {
  if (character == '`' || character == '~') return 0x29;
  if (character >= 0x7F) return 0;
  return ScanCodes[character < 0x60 ? character : character - 0x20];
}

}  // namespace

// An extended keystroke is stored whole: a replacement never ends in a
// lone 0.
uint16_t PeekKeystroke() {
  uint8_t character = TypeAt[0];
  return uint16_t((character ? ScanCodeOf(character) : TypeAt[1]) << 8 | character);
}

// A count gone below 0 (the top bit set: replacements are at most 80
// bytes) ends the replacement.
uint16_t NextKeystroke() {
  uint16_t keystroke = PeekKeystroke();
  uint8_t taken = uint8_t(keystroke) ? 1 : 2;  // a character, or 0 and a scan code
  TypeAt += taken;
  TypeLeft = uint8_t(TypeLeft - taken);
  if (TypeLeft & 0x80) TypeLeft = 0;
  return keystroke;
}

void DropReplacement() { TypeLeft = 0; }
