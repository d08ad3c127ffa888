// The key table: numbering, definition texts and names.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"
#include "keys/keytable.h"

namespace {

template <uint16_t C>
std::string Str(const Text<C>& t) {
  return std::string(t.Chars, t.Length);
}

std::string Slot(int k) { return std::string(KeyTable[k - 1].Chars, KeyTable[k - 1].Length); }

TEST(KeyTable, DefaultTableIsTheRecordByteForByte) {
  BuildDefaultTable();
  fixtures::Record want = fixtures::DefaultRecord();
  EXPECT_EQ(0, memcmp(KeyTable, want.data(), 3200));
  EXPECT_EQ(Slot(1), "[0;59;0;59;p");
  EXPECT_EQ(Slot(10), "[0;68;0;68;p");
  EXPECT_EQ(Slot(11), "[0;84;0;84;p");    // Shift F1 jumps to 84
  EXPECT_EQ(Slot(26), "[0;99;0;99;p");    // Ctrl F6: last two-digit code
  EXPECT_EQ(Slot(27), "[0;100;0;100;p");  // Ctrl F7: first three-digit code
  EXPECT_EQ(Slot(40), "[0;113;0;113;p");
}

TEST(KeyTable, CommandDefinitionLayout) {
  EXPECT_EQ(Str(CommandDefinition(59, "dir", 3)), "[0;59;\"dir\";13p");
  EXPECT_EQ(Str(CommandDefinition(100, "", 0)), "[0;100;\"\";13p");
  EXPECT_EQ(CommandDefinition(84, "", 0).Length, 12);
  std::string longest(66, 'w');
  Definition d = CommandDefinition(113, longest.data(), 66);
  EXPECT_EQ(d.Length, 79);
  StoreDefinition(40, d);
  EXPECT_EQ(Slot(40), "[0;113;\"" + longest + "\";13p");
}

TEST(KeyTable, StoringKeepsTheBytesBehindTheText) {
  BuildDefaultTable();
  StoreDefinition(3, CommandDefinition(61, "a long command here", 19));
  StoreDefinition(3, CommandDefinition(61, "x", 1));
  EXPECT_EQ(Slot(3), "[0;61;\"x\";13p");
  EXPECT_EQ(KeyTable[2].Chars[14], 'c');  // left over from the longer command
  DeleteDefinition(3);
  EXPECT_EQ(Slot(3), "[0;61;0;61;p");
  for (int i = 12; i < 79; i++) EXPECT_EQ(KeyTable[2].Chars[i], 0) << i;
}

TEST(KeyTable, NamesAndNumbers) {
  struct Case {
    uint8_t key;
    const char* heading;
    const char* label;
    uint8_t code;
  };
  const Case cases[] = {
      {1, "F1", " F1", 187},          {10, "F10", " F10", 196},     {11, "Shift F1", "SF1", 212},
      {20, "Shift F10", "SF10", 221}, {21, "Ctrl F1", "CF1", 222},  {30, "Ctrl F10", "CF10", 231},
      {31, "Alt F1", "AF1", 232},     {40, "Alt F10", "AF10", 241},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str(KeyHeading(c.key)), c.heading);
    EXPECT_EQ(Str(KeyLabel(c.key)), c.label);
    EXPECT_EQ(KeyNumberOfCode(c.code), c.key);
    EXPECT_EQ(ScanCode(c.key) + 128, c.code);
  }
  for (int code : {0, 186, 197, 211, 242, 255, 120}) EXPECT_EQ(KeyNumberOfCode(uint8_t(code)), 0) << code;
  EXPECT_EQ(Str(ScanText(7)), " 7");
}

}  // namespace
