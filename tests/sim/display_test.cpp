// The display command: which keys are listed, and how.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

using records::Record;

const char* const DefaultName = "C:\\UTIL\\TAVIK.CFG";

std::string Display(const Record& r) {
  sim::Reset();
  sim::AddFile(DefaultName, r);
  EXPECT_EQ(sim::Run(" -d"), 0);
  EXPECT_EQ(sim::pc.standardOutput, "");
  EXPECT_EQ(sim::FileBytes(DefaultName), r);
  return sim::ScreenText();
}

TEST(Display, TheExampleListing) {
  Record r = records::RecordWith({{2, "dir /w"}, {10, "cls"}, {11, ""}, {24, ";x"}, {40, "type readme.txt"}});
  EXPECT_EQ(Display(r),
            "\n"
            "Configuration file = C:\\UTIL\\TAVIK.CFG\n"
            "\n"
            " F2 = dir /w\n"
            " F10 = cls\n"
            "AF10 = type readme.txt\n");
  EXPECT_EQ(sim::pc.row, 7);
  EXPECT_EQ(sim::pc.column, 1);
}

TEST(Display, NothingToList) {
  const std::string none = "\nConfiguration file = C:\\UTIL\\TAVIK.CFG\n";
  EXPECT_EQ(Display(records::DefaultRecord()), none);
  EXPECT_EQ(sim::pc.row, 4);
  EXPECT_EQ(Display(Record()), none);  // an empty file stands for the defaults
}

// A command whose first character is ";" is never listed; one whose second
// is ";" is passed over only after a two-digit scan code (Ctrl F6 and below),
// since that ";" then stands where a default definition has its own.
TEST(Display, SemicolonsWherePositionEightAndNineAre) {
  Record r = records::RecordWith({{1, "ab;"}, {2, "a;b"}, {26, "x;"}, {27, "y;"}, {31, "z;z"}, {12, ";z"}, {35, ";q"}});
  EXPECT_EQ(Display(r),
            "\nConfiguration file = C:\\UTIL\\TAVIK.CFG\n\n"
            " F1 = ab;\n"
            "CF7 = y;\n"
            "AF1 = z;z\n");
}

TEST(Display, ShownUpToAQuoteAndWithinTheSlot) {
  Record r = records::RecordWith({{3, "say \"hi\""}, {40, std::string(66, 'w')}});
  // Damaged slots: no quote and no ";" at 8 or 9; a quote in the last
  // position; a command running to the slot's end without a closing quote.
  Record damaged = r;
  for (int i = 0; i < 80; i++) damaged[4 * 80 + i] = 'k';  // F5: no quote
  for (int i = 0; i < 80; i++) damaged[5 * 80 + i] = 'm';  // F6: quote at 79
  damaged[5 * 80 + 79] = '"';
  damaged[6 * 80] = 79;  // F7: no closing quote
  for (int i = 1; i < 80; i++) damaged[6 * 80 + i] = i == 7 ? '"' : 'p';
  // clang-format off
  EXPECT_EQ(Display(damaged),
            "\nConfiguration file = C:\\UTIL\\TAVIK.CFG\n\n"
            " F3 = say\n"
            " F6 =\n"
            " F7 = " + std::string(71, 'p') + "\n"
            "AF10 = " + std::string(66, 'w') + "\n");
  // clang-format on
}

// A quote the editor stored as its code is listed as the quote, the whole
// command with it; a leading one is neither an empty command nor the ";"
// of a default.  A raw quote from an older file still ends the command.
TEST(Display, CodedQuotesAreListedWhole) {
  using records::Coded;
  Record r = records::RecordWith({{2, Coded("echo a\"b")},
                                  {3, Coded("\"x")},
                                  {11, Coded("\"")},
                                  {12, "\"raw"},
                                  {27, Coded("\"y\"")},
                                  {40, Coded("a\"\"b")}});
  EXPECT_EQ(Display(r),
            "\nConfiguration file = C:\\UTIL\\TAVIK.CFG\n\n"
            " F2 = echo a\"b\n"
            " F3 = \"x\n"
            "SF1 = \"\n"
            "CF7 = \"y\"\n"
            "AF10 = a\"\"b\n");
}

TEST(Display, MissingFile) {
  sim::Reset();
  EXPECT_EQ(sim::Run(" -d keys"), 0);
  EXPECT_EQ(sim::ScreenText(), "Unable to open file keys.cfg\n");
  EXPECT_EQ(sim::pc.row, 2);
}

}  // namespace
