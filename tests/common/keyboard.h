// A US keyboard as the BIOS gives its keys: for each character, the
// keystroke (scan code << 8 | character) of the key that types it, with
// Shift or Ctrl held where the character needs them.  The tests' one
// oracle for the keystrokes a replacement types.
#ifndef TAVIK_TESTS_COMMON_KEYBOARD_H
#define TAVIK_TESTS_COMMON_KEYBOARD_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace keyboard {

// The keys that type a character, by rows: the scan code of the row's
// first key, and what each key types alone and with Shift.
struct Row {
  uint8_t scan;
  std::string plain, shifted;
};
inline const Row Rows[] = {
    {0x01, "\x1b", "\x1b"},                          // Esc
    {0x02, "1234567890-=\b\t", "!@#$%^&*()_+\b\t"},  // to Backspace and Tab
    {0x10, "qwertyuiop[]\r", "QWERTYUIOP{}\r"},      // to Enter
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

// The key of C, alone or with Shift; 0 where no key types it.
inline uint8_t ScanOfKey(uint8_t c) {
  for (const Row& row : Rows)
    for (size_t i = 0; i < row.plain.size(); i++)
      if (uint8_t(row.plain[i]) == c || uint8_t(row.shifted[i]) == c) return uint8_t(row.scan + i);
  return 0;
}

// Ctrl gives 1 to 31 with the key of the character 64 above (Ctrl A is
// 1, Ctrl 6 is 1Eh, as Shift 6 is "^"), but for Backspace, Tab, Enter and
// Esc, which have keys of their own.  DEL and the characters from 128 on
// are typed with Alt on the keypad: scan code 0.
inline uint16_t Keystroke(uint8_t c) {
  uint8_t scan = c >= 0x7F ? 0 : ScanOfKey(c);
  if (c < 0x20 && !scan) scan = ScanOfKey(uint8_t(c + 0x40));
  return uint16_t(scan << 8 | c);
}

// The keystrokes that type TEXT.
inline std::vector<uint16_t> Keystrokes(const std::string& text) {
  std::vector<uint16_t> typed;
  for (char c : text) typed.push_back(Keystroke(uint8_t(c)));
  return typed;
}

}  // namespace keyboard

#endif
