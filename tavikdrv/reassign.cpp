#include "tavikdrv/reassign.h"

// In this order the DOS build lays them out without padding.  Those that
// need a first value are given it here: the driver's memory is not
// cleared when it goes resident.
uint8_t Reassignments[ReassignRoom];
const uint8_t* TypeAt;
uint16_t ReassignUsed = 0;
uint8_t TypeLeft = 0;

namespace {

uint8_t* UsedEnd() { return Reassignments + ReassignUsed; }
uint16_t EntrySize(const uint8_t* entry) { return uint16_t(EntryHead + EntryLength(entry)); }

// Key's entry, or UsedEnd() when it has none.
uint8_t* EntryOf(KeyCode key) {
  uint8_t* entry = Reassignments;
  while (entry < UsedEnd() && ((entry[0] | entry[1] << 8) & (ExtendedMark << 8 | 0xFF)) != key)
    entry += EntrySize(entry);
  return entry;
}

}  // namespace

DefineResult DefineKey(KeyCode key, const uint8_t* replacement, uint8_t length) {
  uint8_t* entry = EntryOf(key);
  uint16_t freed = entry < UsedEnd() ? EntrySize(entry) : 0;
  uint8_t code = uint8_t(key);
  // The key's own keystroke (0 and the scan code for an extended key).
  bool removes = length == 1 + (key >> 15) && replacement[length - 1] == code && (length == 1 || replacement[0] == 0);
  uint16_t needed = removes ? 0 : EntryHead + length;
  if (ReassignUsed - freed + needed > ReassignRoom) return Refused;
  DropReplacement();
  // Out with the old entry, the ones behind it closing up.
  ReassignUsed -= freed;
  for (uint8_t* at = entry; at < UsedEnd(); at++) at[0] = at[freed];
  if (removes) return Removed;
  entry = UsedEnd();
  entry[0] = code;
  entry[1] = uint8_t(key >> 8 | length);
  ReassignUsed += needed;
  for (entry += EntryHead; entry < UsedEnd();) *entry++ = *replacement++;
  return Defined;
}

void ClearReassignments() {
  ReassignUsed = 0;
  DropReplacement();
}

const uint8_t* FindReplacement(KeyCode key, uint8_t* length) {
  uint8_t* entry = EntryOf(key);
  if (entry == UsedEnd()) return nullptr;
  *length = EntryLength(entry);
  return entry + EntryHead;
}

// Character 0, and E0h with a scan code (the grey keys of an enhanced
// keyboard), mark an extended key.
KeyCode KeyOfKeystroke(uint16_t keystroke) {
  uint8_t character = uint8_t(keystroke);
  if (character == 0 || (character == 0xE0 && keystroke >> 8)) return ExtendedKey(uint8_t(keystroke >> 8));
  return character;
}

bool StartReplacement(uint16_t keystroke) {
  TypeLeft = 0;
  TypeAt = FindReplacement(KeyOfKeystroke(keystroke), &TypeLeft);
  return TypeAt;
}

bool ReplacementPending() { return TypeLeft; }

// An extended keystroke is stored whole: a replacement never ends in a
// lone 0.
uint16_t PeekKeystroke() { return TypeAt[0] ? TypeAt[0] : uint16_t(TypeAt[1] << 8); }

// A count gone below 0 (the top bit set: replacements are at most 80
// bytes) ends the replacement.
uint16_t NextKeystroke() {
  uint16_t keystroke = PeekKeystroke();
  uint8_t taken = keystroke >> 8 ? 2 : 1;
  TypeAt += taken;
  TypeLeft = uint8_t(TypeLeft - taken);
  if (TypeLeft & 0x80) TypeLeft = 0;
  return keystroke;
}

void DropReplacement() { TypeLeft = 0; }
