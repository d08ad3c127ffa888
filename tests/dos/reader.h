// What a program that reads the keys through the BIOS gets under TAVIKDRV
// /A, as CONIO's 00h and 10h records read them: the keystrokes of a
// replacement, from the driver's own reassignments (their Linux test
// holds them against the keys of a US keyboard), and what CONIO leaves.
// A suite that includes this links tavikdrv/reassign.cpp.
#ifndef TAVIK_TESTS_DOS_READER_H
#define TAVIK_TESTS_DOS_READER_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tavikdrv/reassign.h"

namespace dosbox {

// The keystrokes that REPLACEMENT types, Enter and all.
inline std::vector<uint16_t> Keystrokes(const std::string& replacement) {
  ClearReassignments();
  DefineKey(ExtendedKey(59), reinterpret_cast<const uint8_t*>(replacement.data()), uint8_t(replacement.size()));
  StartReplacement(59 << 8);
  std::vector<uint16_t> typed;
  while (ReplacementPending()) typed.push_back(NextKeystroke());
  return typed;
}

// What CONIO leaves of the KEYSTROKES it read: each as the test before
// its read showed it, and as the read gave it.
inline std::string ReaderSaw(const std::vector<uint16_t>& keystrokes) {
  std::string saw;
  for (uint16_t k : keystrokes)
    for (int twice = 0; twice < 2; twice++) saw += std::string({char(k), char(k >> 8)});
  return saw;
}

}  // namespace dosbox

#endif
