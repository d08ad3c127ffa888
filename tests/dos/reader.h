// What a program that reads the keys through the BIOS gets under TAVIKDRV
// /A, as CONIO's 00h and 10h records read them: the keystrokes of a
// replacement, as a US keyboard types its characters
// (tests/common/keyboard.h), and what CONIO leaves.
#ifndef TAVIK_TESTS_DOS_READER_H
#define TAVIK_TESTS_DOS_READER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/common/keyboard.h"
#include "tests/common/records.h"
#include "tests/dos/dosbox.h"

namespace dosbox {

// The keystrokes that a replacement of these characters types, Enter and
// all.
using keyboard::Keystrokes;

// What CONIO leaves of the KEYSTROKES it read: each as the test before
// its read showed it, and as the read gave it.
inline std::string ReaderSaw(const std::vector<uint16_t>& keystrokes) {
  std::string saw;
  for (uint16_t k : keystrokes)
    for (int twice = 0; twice < 2; twice++) saw += std::string({char(k), char(k >> 8)});
  return saw;
}

// TAVIK's editor, which reads the real keys under /A too: it gives F2,
// Shift F5 and Alt F10 commands, and saves them.
inline std::vector<uint16_t> EditorKeys() {
  return Keys({{F(2)}, Text("dir /w\r"), {ShiftF(5)}, Text("ver\r"), {AltF(10)}, Text("cls\rxyn")});
}
inline records::Record EditorSaved() { return records::RecordWith({{2, "dir /w"}, {15, "ver"}, {40, "cls"}}); }

}  // namespace dosbox

#endif
