// The driver's reassignments: room for every function key with the
// longest command, refusal when full, and typing a replacement.
#include <gtest/gtest.h>

#include <string>

#include "tavikdrv/reassign.h"
#include "tests/common/keyboard.h"
#include "tests/common/records.h"

namespace {

DefineResult Define(KeyCode key, const std::string& replacement) {
  return DefineKey(key, reinterpret_cast<const uint8_t*>(replacement.data()), uint8_t(replacement.size()));
}

std::string Replacement(KeyCode key) {
  uint8_t length;
  const uint8_t* r = FindReplacement(key, &length);
  return r ? std::string(reinterpret_cast<const char*>(r), length) : "-";
}

std::string Command(int key, char fill) { return std::string(66, fill) + char('A' + key % 26) + "\r"; }

class ReassignTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearReassignments(); }
};

TEST_F(ReassignTest, FullTableRefusesNewKeysAndKeepsOld) {
  for (int k = 1; k <= 40; k++)
    ASSERT_EQ(Define(ExtendedKey(uint8_t(records::ScanOf(k))), Command(k, 'a').substr(1)), Defined) << k;
  EXPECT_EQ(ReassignUsed, ReassignRoom);
  EXPECT_EQ(Define('x', "y"), Refused);
  EXPECT_EQ(Define(ExtendedKey(59), Command(1, 'b')), Refused) << "longer than the room left with F1's freed";
  for (int k = 1; k <= 40; k++)
    EXPECT_EQ(Replacement(ExtendedKey(uint8_t(records::ScanOf(k)))), Command(k, 'a').substr(1)) << k;
  // A definition of the same size fits in the place of the old one, and a
  // removal makes room.
  EXPECT_EQ(Define(ExtendedKey(68), Command(10, 'c').substr(1)), Defined);
  EXPECT_EQ(Replacement(ExtendedKey(68)), Command(10, 'c').substr(1));
  EXPECT_EQ(Define(ExtendedKey(59), std::string("\0;", 2)), Removed);
  EXPECT_EQ(Define('x', "y"), Defined);
  EXPECT_EQ(Replacement(ExtendedKey(59)), "-");
  EXPECT_EQ(Replacement(ExtendedKey(60)), Command(2, 'a').substr(1));
}

TEST_F(ReassignTest, TypesTheReplacementKeystrokeByKeystroke) {
  Define(ExtendedKey(60), std::string("di\0;\r", 5));
  EXPECT_FALSE(StartReplacement(0x3B00));  // F1: none
  EXPECT_FALSE(ReplacementPending());
  ASSERT_TRUE(StartReplacement(0x3C00));
  const uint16_t typed[] = {0x2064, 0x1769, 0x3B00, 0x1C0D};  // d, i, F1, Enter
  for (uint16_t keystroke : typed) {
    ASSERT_TRUE(ReplacementPending());
    EXPECT_EQ(PeekKeystroke(), keystroke);
    EXPECT_EQ(NextKeystroke(), keystroke);
  }
  EXPECT_FALSE(ReplacementPending());
  // A new definition drops what is still to be typed.
  StartReplacement(0x3C00);
  Define('a', "b");
  EXPECT_FALSE(ReplacementPending());
}

// A replacement's characters come as a US keyboard types them
// (tests/common/keyboard.h): with the scan codes of their keys, Shift or
// Ctrl held where they need it; every character from 1 to 255, in
// replacements of 79.
TEST_F(ReassignTest, CharactersComeWithTheScanCodesOfTheirKeys) {
  for (int first = 1; first < 256; first += 79) {
    std::string replacement;
    for (int c = first; c < first + 79 && c < 256; c++) replacement += char(c);
    ASSERT_EQ(Define(ExtendedKey(60), replacement), Defined);
    ASSERT_TRUE(StartReplacement(0x3C00));
    for (char c : replacement) {
      uint16_t keystroke = keyboard::Keystroke(uint8_t(c));
      EXPECT_EQ(PeekKeystroke(), keystroke) << int(uint8_t(c));
      EXPECT_EQ(NextKeystroke(), keystroke) << int(uint8_t(c));
    }
    EXPECT_FALSE(ReplacementPending());
  }
}

// The driver's entries leave a key without a mark to the BIOS: every key
// given an entry is marked, a key never given one is not.
TEST_F(ReassignTest, KeysWithEntriesAreMarked) {
  EXPECT_FALSE(MayHaveReplacement('a'));
  EXPECT_FALSE(MayHaveReplacement(ExtendedKey(60)));
  Define(ExtendedKey(60), "dir\r");
  Define('a', "b");
  EXPECT_TRUE(MayHaveReplacement(ExtendedKey(60)));
  EXPECT_TRUE(MayHaveReplacement('a'));
  EXPECT_FALSE(MayHaveReplacement('b'));
  EXPECT_FALSE(MayHaveReplacement(ExtendedKey(59)));
}

TEST_F(ReassignTest, KeyOfKeystroke) {
  const struct {
    uint16_t keystroke;
    KeyCode key;
  } cases[] = {
      {0x3C00, ExtendedKey(60)},  // F2
      {0x48E0, ExtendedKey(72)},  // the grey Up key
      {0x1E61, 'a'},
      {0x00E0, 0xE0},  // Alt+224
      {0x1C0D, '\r'},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyOfKeystroke(c.keystroke), c.key) << std::hex << c.keystroke;
}

}  // namespace
