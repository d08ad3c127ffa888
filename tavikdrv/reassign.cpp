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
uint16_t EntrySize(const uint8_t* entry) { return uint16_t(EntryHead + EntryLength(entry)); }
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
  bool removes = length == 1 + (key >> 15) && replacement[length - 1] == code && (length == 1 || replacement[0] == 0);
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
