// The command line: how the tail is split, argument 0, upper-casing.
#include <gtest/gtest.h>

#include "args/args.h"
#include "base/state.h"
#include "fixtures.h"

namespace {

// Builds from the stored length, so no closing NUL is relied on.
std::string Str(const ArgText& t) { return std::string(t.chars, t.length); }

// Runs the parse over a tail and an environment block, outside a program run.
void Parse(const std::string& tail) {
  sim::SetCommandTail(tail);
  ResetState();
  // The count is dropped here; the call is made for the parse it sets off.
  ArgCount();
}

struct SplitCase {
  std::string tail;
  std::vector<std::string> args;
};

TEST(Args, SplitsTheTailAsTyped) {
  // A dash turns into a slash only as the first character typed, so a quoted "-c" keeps it. A
  // quote opens quoting only at the start of a word: "ab"cd joins to abcd, while ef" keeps its
  // quote.
  const SplitCase cases[] = {
      {" -l", {"/l"}},
      {" /D my.cfg -q", {"/D", "my.cfg", "/q"}},
      {" -c   keys", {"/c", "keys"}},
      {" \"-c\"", {"-c"}},
      {" x-y --z", {"x-y", "/-z"}},
      {" ab\"cd", {"ab\"cd"}},
      {" \"ab\"cd ef\"", {"abcd", "ef\""}},
      {" \"a b\"c", {"a bc"}},
      {" \"say \"\"hi\"\"\"", {"say \"hi\""}},
      {" \"\" x", {"", "x"}},
      {" -c \"abc", {"/c"}},
      {" a\tb", {"a\tb"}},
      {"", {}},
      {"    ", {}},
      {" \"-\"-x", {"--x"}},
      {" \"a\"-", {"a-"}},
  };
  for (const SplitCase& c : cases) {
    sim::Reset();
    Parse(c.tail);
    ASSERT_EQ(ArgCount(), int(c.args.size())) << c.tail;
    // Arguments count from 1, the expected list from 0.
    for (size_t i = 0; i < c.args.size(); i++) EXPECT_EQ(Str(ArgStr(int16_t(i + 1))), c.args[i]) << c.tail;
  }
}

TEST(Args, ThirtyArgumentsAtMost) {
  sim::Reset();
  std::string tail;
  for (int i = 1; i <= 35; i++) tail += " a" + std::to_string(i);
  Parse(tail);
  EXPECT_EQ(ArgCount(), 30);
  EXPECT_EQ(Str(ArgStr(30)), "a30");
  // a31 to a35 are dropped, so 31 reads as out of range.
  EXPECT_EQ(Str(ArgStr(31)), "");
}

TEST(Args, OutOfRangeGivesEmptyAndZeroIsThePath) {
  sim::Reset();
  sim::SetProgramPath("C:\\DOS\\TAVIK.EXE");
  Parse(" one");
  EXPECT_EQ(Str(ArgStr(-1)), "");
  EXPECT_EQ(Str(ArgStr(2)), "");
  EXPECT_EQ(Str(ArgStr(0)), "C:\\DOS\\TAVIK.EXE");
  // No reset in between: the path must outlast a second parse, and argument 0 is not counted.
  Parse("");
  EXPECT_EQ(ArgCount(), 0);
  EXPECT_EQ(Str(ArgStr(0)), "C:\\DOS\\TAVIK.EXE");
}

TEST(Args, ProgramPathFromTheEnvironmentBlock) {
  struct Case {
    std::string block;
    std::string path;
  };
  // The lengths are given because a plain literal would end at its first NUL. The path starts two
  // bytes after the first byte 1: in "\1xC:\\T" the x is skipped.
  const Case cases[] = {
      {std::string("PATH=C:\\\0\0\1\0C:\\T.EXE\0", 20), "C:\\T.EXE"},
      {std::string("A=\1xC:\\T\0\0\1\0C:\\REAL.EXE\0", 24), "C:\\T"},  // a byte 1 in a string wins
      {std::string("PATH=C:\\\0\0", 10), ""},                          // no byte 1: no path
      {std::string("\0\1\0C:\\NO-NUL", 12), "C:\\NO-NUL"},             // the block ends first
  };
  for (const Case& c : cases) {
    sim::Reset();
    sim::pc.environment.assign(c.block.begin(), c.block.end());
    Parse("");
    EXPECT_EQ(Str(ArgStr(0)), c.path);
  }
}

TEST(Args, LongTextsKeepTheir255Characters) {
  sim::Reset();
  // 303 characters, of which 255 stay.
  sim::SetProgramPath("C:\\" + std::string(300, 'P'));
  Parse(" \"" + std::string(120, 'x'));  // unclosed: lost
  EXPECT_EQ(Str(ArgStr(0)).size(), 255u);
  EXPECT_EQ(ArgCount(), 0);
}

TEST(Args, UpperCaseChangesOnlyAtoZ) {
  ArgText t;
  // The brace is the character right after z, and the two high bytes lie beyond ASCII; all must
  // come back unchanged.
  Assign(t, "/q my.cfg \x81\xe9{z}");
  EXPECT_EQ(Str(UpperCase(t)), "/Q MY.CFG \x81\xe9{Z}");
  Assign(t, "");
  EXPECT_EQ(UpperCase(t).length, 0);
}

}  // namespace
