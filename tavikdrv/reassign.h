// The driver's key reassignments: each defined key with its replacement,
// packed one behind the other in a fixed room, and the replacement that is
// being typed, served one keystroke at a time.
#ifndef TAVIK_TAVIKDRV_REASSIGN_H
#define TAVIK_TAVIKDRV_REASSIGN_H

#include <stdint.h>

// A key as a reassignment names it: an ASCII code (1 to 255), or the scan
// code of an extended key with ExtendedMark in the high byte.
typedef uint16_t KeyCode;
const uint8_t ExtendedMark = 0x80;
inline KeyCode ExtendedKey(uint8_t scanCode) { return KeyCode(ExtendedMark << 8 | scanCode); }

// An entry: its head, the key (low byte first) with the replacement's
// length (at most 80) in the high byte's other bits, and the replacement,
// where a character is one byte and an extended keystroke is 0 followed by
// its scan code.  The room holds all 40 function keys with the key
// editor's longest command, 66 characters and Enter, each.
const uint16_t EntryHead = 2;
const uint16_t ReassignRoom = 40 * (EntryHead + 67);
inline uint8_t EntryLength(const uint8_t* entry) { return uint8_t(entry[1] & ~ExtendedMark); }

extern uint8_t Reassignments[ReassignRoom];
extern uint16_t ReassignUsed;  // bytes of Reassignments that hold entries

// A bit for each key that may have an entry, so that a key without one is
// told at once: an ASCII code's own, an extended key's scan code with its
// top bit flipped.  An ASCII code and a scan code share a bit (a, 61h,
// and the key of scan code E1h), which then stands for both.  The
// driver's entries test a keystroke's character and its scan code so.
const uint8_t KeyMarkBytes = 32;
extern "C" uint8_t KeyMarks[KeyMarkBytes];
inline uint8_t KeyMark(KeyCode key) { return uint8_t(key ^ key >> 8); }
// False when key has no entry for certain.
inline bool MayHaveReplacement(KeyCode key) { return KeyMarks[KeyMark(key) >> 3] >> (KeyMark(key) & 7) & 1; }

enum DefineResult : uint8_t { Defined, Removed, Refused };

// Gives key its replacement, or takes its reassignment away when the
// replacement is the key itself.  Refused, with every entry kept, when
// the room cannot hold it.  Drops a replacement being typed.
DefineResult DefineKey(KeyCode key, const uint8_t* replacement, uint8_t length);
void ClearReassignments();
// The replacement of key and its length; null when key has none.
const uint8_t* FindReplacement(KeyCode key, uint8_t* length);

// The key that a BIOS keystroke (scan code << 8 | character) stands for:
// character 0, and E0h with a scan code (the grey keys of an enhanced
// keyboard), mark an extended key.
inline KeyCode KeyOfKeystroke(uint16_t keystroke) {
  uint8_t character = uint8_t(keystroke);
  if (character == 0 || (character == 0xE0 && keystroke > 0xFF)) return ExtendedKey(uint8_t(keystroke >> 8));
  return character;
}

// The replacement being typed: its next byte and the bytes left, 0 when
// none is pending.  The driver's entries read and clear TypeLeft.
extern const uint8_t* TypeAt;
extern "C" uint8_t TypeLeft;

// Called from the driver's entries too, hence the C names.
extern "C" {
// When keystroke's key has a replacement, starts typing it and says so.
bool StartReplacement(uint16_t keystroke);
// The next keystroke of the replacement, as the BIOS gives it: an
// extended key's scan code with character 0, or a character with the scan
// code of its key on a US keyboard (with Shift or Ctrl as the character
// needs them), so that a program that looks at the scan code sees Enter,
// Esc, Tab and the digits as the keys they are.
uint16_t PeekKeystroke();
uint16_t NextKeystroke();
}
bool ReplacementPending();
void DropReplacement();

#endif
