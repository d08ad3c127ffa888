// The key table: numbering, definition texts and names.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"
#include "keys/keytable.h"

namespace {

// Takes the stored length instead of looking for a NUL, so bytes left behind the text do not
// disturb a comparison.
template <uint16_t C>
std::string Str(const Text<C>& t) {
  return std::string(t.chars, t.length);
}

// Keys count from 1 and slots from 0, so k must be 1 to 40; 0 would read in front of the table.
std::string Slot(int k) { return std::string(KeyTable[k - 1].chars, KeyTable[k - 1].length); }

TEST(KeyTable, DefaultTableIsTheRecordByteForByte) {
  BuildDefaultTable();
  records::Record want = records::DefaultRecord();
  // 3200 bytes are 40 slots of 80. The raw comparison also covers the bytes behind each text,
  // which Slot() leaves out.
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
  // The frame takes 12 positions with a two-digit scan code and 13 with a three-digit one, so the
  // 66 characters below make 66 + 13 = 79, a full slot.
  EXPECT_EQ(CommandDefinition(84, "", 0).length, 12);
  std::string longest(66, 'w');
  Definition d = CommandDefinition(113, longest.data(), 66);
  EXPECT_EQ(d.length, 79);
  StoreDefinition(40, d);
  EXPECT_EQ(Slot(40), "[0;113;\"" + longest + "\";13p");
}

// A double quote in a command is written as its code between two strings,
// six positions for the one character, so that the driver takes it as text.
TEST(KeyTable, CommandDefinitionCodesEachQuote) {
  struct Case {
    uint8_t scan;
    std::string command;
    std::string definition;
  };
  // clang-format off
  const Case cases[] = {
      {61, "echo a\"b",  "[0;61;\"echo a\";34;\"b\";13p"},
      {60, "\"",         "[0;60;\"\";34;\"\";13p"},
      {60, "\"x",        "[0;60;\"\";34;\"x\";13p"},
      {100, "x\"",       "[0;100;\"x\";34;\"\";13p"},
      {113, "a\"\"b",     "[0;113;\"a\";34;\"\";34;\"b\";13p"},
      {113, std::string(60, 'q') + "\"", "[0;113;\"" + std::string(60, 'q') + "\";34;\"\";13p"},
      {113, std::string(11, '"'), "[0;113;\"" + records::Coded(std::string(11, '"')) + "\";13p"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Definition d = CommandDefinition(c.scan, c.command.data(), uint16_t(c.command.size()));
    EXPECT_EQ(Str(d), c.definition);
    // Room is counted in coded positions, not characters: 60 letters and a quote take 60 + 6 = 66,
    // and 11 quotes take 11 * 6 = 66. With the frame's 13 both reach 79.
    EXPECT_LE(d.length, 79);
  }
}

// Reading a slot back: what the editor shows as the current command and
// what the display lists.  Commands the editor stores come back whole; a
// raw quote from an older file still ends the command, as it always did.
TEST(KeyTable, ReadingACommandBack) {
  using records::Coded;
  using records::CommandText;
  // slot is the raw text put into the table, edited what CommandStart leads to, listed what
  // ListedCommandStart leads to. The two can differ: a command may be editable and still not be
  // listed.
  struct Case {
    const char* what;
    int key;
    std::string slot;
    std::string edited;
    std::string listed;
  };
  // Behind the 7 positions in front, 66 letters leave 6, just enough for a coded quote; 67 leave
  // 5, so the code lacks its reopening quote and the command ends before it. NotListed is this
  // test's own mark for a start of 0.
  const std::string a66(66, 'a'), a67(67, 'a'), NotListed = "(not listed)";
  // clang-format off
  const Case cases[] = {
      {"plain command",               2,  CommandText(2, "dir /w"),            "dir /w",    "dir /w"},
      {"a coded quote",               3,  CommandText(3, Coded("echo a\"b")),  "echo a\"b", "echo a\"b"},
      {"a leading quote, ';' at 9",   2,  CommandText(2, Coded("\"x")),        "\"x",       "\"x"},
      {"a leading quote, 3 digits",   27, CommandText(27, Coded("\"x")),       "\"x",       "\"x"},
      {"a trailing quote",            26, CommandText(26, Coded("cd\"")),      "cd\"",      "cd\""},
      {"only a quote",                11, CommandText(11, Coded("\"")),        "\"",        "\""},
      {"two quotes in a row",         40, CommandText(40, Coded("a\"\"b")),    "a\"\"b",    "a\"\"b"},
      {"second character ';' still passed over", 2, CommandText(2, Coded("a;\"")), "a;\"", NotListed},
      {"empty command",               2,  CommandText(2, ""),                  "",          NotListed},
      {"default",                     40, records::DefaultText(40),           "",          NotListed},
      {"raw quote: up to it",         3,  CommandText(3, "say\"hi\""),         "say",       "say"},
      {"raw leading quote: empty",    2,  CommandText(2, "\"x"),               "",          NotListed},
      {"raw ;34;\" at the start, 2 digits", 2,  CommandText(2, ";34;\"x"),    ";34;",      NotListed},
      {"raw ;34;\" at the start, 3 digits", 27, CommandText(27, ";34;\"x"),   ";34;",      NotListed},
      {"a coded quote ending at 79",  2,  "[0;60;\"" + a66 + "\";34;\"",       a66 + "\"",  a66 + "\""},
      {"a code cut by the slot's end", 2, "[0;60;\"" + a67 + "\";34;",         a67,         a67},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    records::Record r = records::DefaultRecord();
    records::Put(r, c.key, c.slot);
    // The slot is copied in directly, because CommandDefinition would code a raw quote and the
    // older forms could not be tested.
    memcpy(KeyTable, r.data(), 3200);
    sim::Reset();
    uint8_t start = CommandStart(uint8_t(c.key));
    if (start != 0) WriteSlotCommand(uint8_t(c.key), start);
    EXPECT_EQ(sim::ScreenRow(1), c.edited);
    sim::Reset();
    start = ListedCommandStart(uint8_t(c.key));
    if (start != 0) WriteSlotCommand(uint8_t(c.key), start);
    EXPECT_EQ(start == 0 ? NotListed : sim::ScreenRow(1), c.listed);
  }
}

// StoreDefinition overwrites no more than the new text needs, while DeleteDefinition also zeroes
// the rest of the slot.
TEST(KeyTable, StoringKeepsTheBytesBehindTheText) {
  BuildDefaultTable();
  StoreDefinition(3, CommandDefinition(61, "a long command here", 19));
  StoreDefinition(3, CommandDefinition(61, "x", 1));
  EXPECT_EQ(Slot(3), "[0;61;\"x\";13p");
  // The short text is 13 characters long, so index 14 lies behind it.
  EXPECT_EQ(KeyTable[2].chars[14], 'c');  // left over from the longer command
  DeleteDefinition(3);
  EXPECT_EQ(Slot(3), "[0;61;0;61;p");
  for (int i = 12; i < 79; i++) EXPECT_EQ(KeyTable[2].chars[i], 0) << i;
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
    // Key 1 gives 59 + 128 = 187 and key 40 gives 113 + 128 = 241. Scan codes jump from 68 to 84
    // after key 10, so the key codes have a gap as well.
    EXPECT_EQ(ScanCode(c.key) + 128, c.code);
  }
  // 186, 197, 211 and 242 border the two valid ranges, 187 to 196 and 212 to 241; 0 is the answer
  // for no function key.
  for (int code : {0, 186, 197, 211, 242, 255, 120}) EXPECT_EQ(KeyNumberOfCode(uint8_t(code)), 0) << code;
  EXPECT_EQ(Str(ScanText(7)), " 7");
}

}  // namespace
