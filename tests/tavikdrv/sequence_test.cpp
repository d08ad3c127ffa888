// The driver's sequence parser: what it takes out of the console output,
// what it stores, and that every other byte reaches the console as it came.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tavikdrv/reassign.h"
#include "tavikdrv/sequence.h"

namespace {

std::string Passed;
void Collect(uint8_t byte) { Passed += char(byte); }

std::string Feed(const std::string& bytes) {
  Passed.clear();
  for (char c : bytes) FeedConsoleByte(uint8_t(c), Collect);
  return Passed;
}

// A key's replacement, or "-" when it has none.
std::string Replacement(KeyCode key) {
  uint8_t length;
  const uint8_t* r = FindReplacement(key, &length);
  return r ? std::string(reinterpret_cast<const char*>(r), length) : "-";
}

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReassignments();
    ResetSequence();
  }
};

const KeyCode F2 = ExtendedKey(60);

struct Case {
  const char* name;
  std::string input;
  std::string passed;  // what reaches the console
  KeyCode key;
  std::string replacement;  // key's afterwards, "-" for none
};

TEST_F(SequenceTest, TakesDefinitionsAndPassesEverythingElse) {
  std::string longString = "\x1b[0;60;\"" + std::string(130, 'x') + "\";13p";
  // clang-format off
  const Case cases[] = {
    {"command",            "\x1b[0;60;\"dir /w\";13p",     "",                       F2,   "dir /w\r"},
    {"text around it",     "ab\x1b[0;60;\"x\"pcd",         "abcd",                   F2,   "x"},
    {"extended keystroke", "\x1b[0;60;0;59;\"a\"p",        "",                       F2,   std::string("\0;a", 3)},
    {"leading zeros",      "\x1b[00;060;013p",             "",                       F2,   "\r"},
    {"ASCII key",          "\x1b[97;\"b\";99p",            "",                       'a',  "bc"},
    {"quoted key",         "\x1b[\"a\";98p",               "",                       'a',  "b"},
    {"empty replacement",  "\x1b[0;60p",                   "",                       F2,   ""},
    {"empty string",       "\x1b[0;60;\"\";13p",           "",                       F2,   "\r"},
    {"semicolons, quotes", "\x1b[0;60;\"a;b\";34;\"%p\"p", "",                       F2,   "a;b\"%p"},
    {"colours",            "\x1b[1;31mred\x1b[0m",         "\x1b[1;31mred\x1b[0m",   F2,   "-"},
    {"cursor, screen",     "\x1b[2J\x1b[10;20H\x1b[K",     "\x1b[2J\x1b[10;20H\x1b[K", F2, "-"},
    {"no parameter",       "\x1b[p",                       "\x1b[p",                 F2,   "-"},
    {"empty parameter",    "\x1b[0;;60;1p",                "\x1b[0;;60;1p",          F2,   "-"},
    {"number too big",     "\x1b[0;60;256p",               "\x1b[0;60;256p",         F2,   "-"},
    {"string, no ';'",     "\x1b[0;60;\"dir\"13p",         "\x1b[0;60;\"dir\"13p",   F2,   "-"},
    {"two-letter key",     "\x1b[\"ab\";1p",               "\x1b[\"ab\";1p",         'a',  "-"},
    {"0 without scan",     "\x1b[0;60;0p",                 "\x1b[0;60;0p",           F2,   "-"},
    {"0 then a string",    "\x1b[0;\"a\";1p",              "\x1b[0;\"a\";1p",        F2,   "-"},
    {"NUL in a string",    std::string("\x1b[0;60;\"a\0\"p", 12), std::string("\x1b[0;60;\"a\0\"p", 12), F2, "-"},
    {"ESC alone",          "\x1b" "abc",                   "\x1b" "abc",             F2,   "-"},
    {"ESC ESC",            "\x1b\x1b[0;60;1p",             "\x1b",                   F2,   "\x01"},
    // A "$" in a command ends what the print-string service writes: the
    // next definition's ESC breaks the unfinished one, which is shown.
    {"cut by the next",    "\x1b[0;60;\"a\x1b[0;61;\"ls\";13p", "\x1b[0;60;\"a",     ExtendedKey(61), "ls\r"},
    {"longer than held",   longString,                      longString,              F2,   "-"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(Feed(c.input), c.passed) << c.name;
    EXPECT_EQ(Replacement(c.key), c.replacement) << c.name;
    EXPECT_TRUE(SequenceIdle()) << c.name;
  }
}

TEST_F(SequenceTest, UnfinishedSequenceWaitsForTheRest) {
  EXPECT_EQ(Feed("\x1b[0;60;\"di"), "");
  EXPECT_FALSE(SequenceIdle());
  EXPECT_EQ(Feed("r\";13"), "");
  EXPECT_EQ(Feed("p!"), "!");
  EXPECT_EQ(Replacement(F2), "dir\r");
}

TEST_F(SequenceTest, KeyItselfRemovesTheDefinition) {
  Feed("\x1b[0;60;\"dir\";13p\x1b[97;\"b\"p");
  EXPECT_EQ(Feed("\x1b[0;60;0;60;p\x1b[\"a\";97p"), "");
  EXPECT_EQ(Replacement(F2), "-");
  EXPECT_EQ(Replacement('a'), "-");
  EXPECT_EQ(ReassignUsed, 0);
}

TEST_F(SequenceTest, MalformedSequenceStoresNothing) {
  Feed("\x1b[0;60;\"old\"p");
  Feed("\x1b[0;60;\"new\"x");
  EXPECT_EQ(Replacement(F2), "old");
}

// Whatever came before, a line of text written behind it appears: at the
// latest once the held bytes run over (a string never closed).
TEST_F(SequenceTest, GarbageNeverStopsText) {
  std::mt19937 random(12);  // NOLINT(cert-msc51-cpp): the same cases on every run
  const std::string alphabet = "\x1b[;\"p0123456789ax";
  const std::string line = std::string(SequenceRoom, '-') + "C:\\>dir\r\n";
  for (int round = 0; round < 2000; round++) {
    std::string garbage;
    int length = int(random() % 200);
    for (int i = 0; i < length; i++)
      garbage += random() % 4 ? alphabet[random() % alphabet.size()] : char(random() % 256);
    std::string out = Feed(garbage + line);
    ASSERT_GE(out.size(), line.size() - SequenceRoom) << round;
    EXPECT_EQ(out.substr(out.size() - 9), "C:\\>dir\r\n") << round;
    // Nothing is made up: what passes is the input with bytes left out.
    std::string input = garbage + line;
    size_t at = 0;
    for (char c : out) {
      at = input.find(c, at);
      ASSERT_NE(at, std::string::npos) << round;
      at++;
    }
    ASSERT_LE(ReassignUsed, ReassignRoom);
  }
}

}  // namespace
