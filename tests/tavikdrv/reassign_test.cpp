// The driver's reassignments: room for every function key with the
// longest command, refusal when full, and typing a replacement.
#include <gtest/gtest.h>

#include <string>

#include "tavikdrv/reassign.h"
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

// A replacement's characters come as a US keyboard types them: with the
// scan codes of their keys, Shift or Ctrl held where they need it.
TEST_F(ReassignTest, CharactersComeWithTheScanCodesOfTheirKeys) {
  const struct {
    uint8_t character;
    uint16_t keystroke;
  } cases[] = {
      {'\r', 0x1C0D}, {27, 0x011B},  {'\t', 0x0F09}, {'\b', 0x0E08},  // Enter, Esc, Tab, Backspace
      {'1', 0x0231},  {'9', 0x0A39}, {'0', 0x0B30},  {' ', 0x3920},  {'a', 0x1E61},  {'A', 0x1E41},  {'q', 0x1071},
      {'M', 0x324D},  {'z', 0x2C7A}, {'L', 0x264C},  {'-', 0x0C2D},  {'_', 0x0C5F},  {'=', 0x0D3D},  {'+', 0x0D2B},
      {'[', 0x1A5B},  {'{', 0x1A7B}, {']', 0x1B5D},  {'}', 0x1B7D},  {';', 0x273B},  {':', 0x273A},  {'\'', 0x2827},
      {'"', 0x2822},  {'`', 0x2960}, {'~', 0x297E},  {'\\', 0x2B5C}, {'|', 0x2B7C},  {',', 0x332C},  {'<', 0x333C},
      {'.', 0x342E},  {'>', 0x343E}, {'/', 0x352F},  {'?', 0x353F},  {'!', 0x0221},  {'@', 0x0340},  {'#', 0x0423},
      {'$', 0x0524},  {'%', 0x0625}, {'^', 0x075E},  {'&', 0x0826},  {'*', 0x092A},  {'(', 0x0A28},  {')', 0x0B29},
      {1, 0x1E01},    {10, 0x240A},  {26, 0x2C1A},   {0x1C, 0x2B1C}, {0x1E, 0x071E}, {0x1F, 0x0C1F},  // Ctrl
      {127, 0x007F},  {128, 0x0080}, {0xE0, 0x00E0}, {255, 0x00FF},  // Alt and the keypad
  };
  std::string replacement;
  for (const auto& c : cases) replacement += char(c.character);
  ASSERT_EQ(Define(ExtendedKey(60), replacement), Defined);
  ASSERT_TRUE(StartReplacement(0x3C00));
  for (const auto& c : cases) {
    EXPECT_EQ(PeekKeystroke(), c.keystroke) << int(c.character);
    EXPECT_EQ(NextKeystroke(), c.keystroke) << int(c.character);
  }
  EXPECT_FALSE(ReplacementPending());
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
