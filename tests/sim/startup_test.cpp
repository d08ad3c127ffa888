// Start-up, option dispatch and the help screen, seen as a user sees them.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tests/common/golden.h"

namespace {

const char* const Usage = "Usage:  tavik [ - or / ] [ irdcl? ] [ filename ] [q]";
const char* const HelpHint = "       { tavik -? for HELP }";

TEST(Startup, NoArgumentsShowsTheBanner) {
  // A tail of blanks holds no argument, so it must act like an empty one.
  for (const char* tail : {"", " ", "    "}) {
    sim::Reset();
    EXPECT_EQ(sim::Run(tail), 0);
    EXPECT_EQ(sim::ScreenText(), std::string("This program allows setting of all 40 DOS function keys\n\n") + Usage +
                                     "\n" + HelpHint + "\n");
    // The title, a blank line, the usage and the hint fill four rows, which leaves the cursor on
    // the fifth.
    EXPECT_EQ(sim::pc.row, 5);
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

TEST(Startup, StandardAnsiDriverRefusesEveryCommandLine) {
  // The driver check comes before the option is acted on, so even help is refused. The exit status
  // stays 0, and the message on the screen is the sign of the refusal.
  for (const char* tail : {"", " -?", " -r", " -l keys"}) {
    sim::Reset();
    sim::pc.ansiAnswer = 0xFF;
    EXPECT_EQ(sim::Run(tail), 0);
    EXPECT_EQ(sim::ScreenText(),
              "tavik:  error: unsupported ANSI driver\n"
              "Load TAVIKDRV first: TAVIK then sets the keys beside this driver.\n");
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

// TAVIKDRV takes the definitions before the standard driver sees them.
TEST(Startup, TavikdrvBesideTheStandardAnsiDriverPasses) {
  sim::Reset();
  sim::pc.ansiAnswer = 0xFF;
  sim::pc.tavikdrv = true;
  EXPECT_EQ(sim::Run(" -r"), 0);
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(records::DefaultRecord()));
  EXPECT_EQ(sim::ScreenText(), "\nFunction keys reset\n");
}

TEST(Startup, OtherAnswersOfTheDriverCheckPass) {
  // 0xFE, right beside the refused 0xFF, shows that the check compares the whole value and not
  // just its high bit.
  for (uint8_t answer : {0x00, 0x01, 0x80, 0xFE}) {
    sim::Reset();
    sim::pc.ansiAnswer = answer;
    EXPECT_EQ(sim::Run(" -r"), 0);
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(records::DefaultRecord()));
  }
}

struct UnknownCase {
  const char* tail;
  const char* shown;
};

TEST(Startup, UnknownOptionShowsTheArgumentAsStored) {
  // A leading '-' is stored as '/', unless the argument was quoted: -x is shown as /x, but "-x"
  // keeps its dash. A lone ? is unknown because the option letter is looked for in the second
  // position.
  const UnknownCase cases[] = {
      {" -x", "/x"}, {" ?", "?"},     {" x", "x"},       {" -", "/"},
      {" /z", "/z"}, {" abc", "abc"}, {" \"-x\"", "-x"}, {" -Zebra", "/Zebra"},
  };
  for (const UnknownCase& c : cases) {
    sim::Reset();
    EXPECT_EQ(sim::Run(c.tail), 0) << c.tail;
    EXPECT_EQ(sim::ScreenText(),
              std::string("tavik:  error:  unknown option: ") + c.shown + "\n" + Usage + "\n" + HelpHint + "\n")
        << c.tail;
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

TEST(Startup, UnknownOptionIsNotCutAt80) {
  sim::Reset();
  std::string word(100, 'k');
  sim::Run(" -" + word);
  // The message with its slash is 33 characters long, so 80 - 33 = 47 letters fit on the first row
  // and the other 53 wrap to the second.
  EXPECT_EQ(sim::ScreenRow(1), "tavik:  error:  unknown option: /" + word.substr(0, 80 - 33));
  EXPECT_EQ(sim::ScreenRow(2), word.substr(80 - 33));
  EXPECT_EQ(sim::ScreenRow(3), Usage);
}

TEST(Startup, OnlyTheSecondCharacterPicksTheCommand) {
  // The first character is not checked, so xr works without a dash or slash; the letter's case and
  // whatever follows it make no difference either.
  const char* const reset[] = {" -r", " /R", " xr", " -reset", " /RX"};
  for (const char* tail : reset) {
    sim::Reset();
    EXPECT_EQ(sim::Run(tail), 0);
    // 13 characters are ESC and the 12 of key 1's default definition, enough to tell that the
    // reset was sent.
    EXPECT_EQ(sim::pc.standardOutput.substr(0, 13), "\x1b[0;59;0;59;p") << tail;
  }
}

struct QuietCase {
  const char* tail;
  bool quiet;
};

TEST(Startup, QuietFlagOnlyAsSecondOrThirdArgument) {
  // The flag must be the whole argument, with its dash or slash: q and -qq do not count, nor does
  // a quoted "-q", nor -q as the fourth argument.
  const QuietCase cases[] = {
      {" -r", false},     {" -r -q", true},      {" -r /Q", true},        {" -r -Q", true},
      {" -r q", false},   {" -r keys -q", true}, {" -r keys q", false},   {" -r a b -q", false},
      {" -r -qq", false}, {" -r \"-q\"", false}, {" -r keys /q x", true},
  };
  for (const QuietCase& c : cases) {
    sim::Reset();
    sim::Run(c.tail);
    bool shown = sim::ScreenText().find("Function keys reset") != std::string::npos;
    EXPECT_EQ(shown, !c.quiet) << c.tail;
  }
}

struct VideoCase {
  uint8_t mode;
  bool ega;
  bool snow;
};

// Modes 0-3 always switch snow avoidance on; other modes keep what the
// screen's own set-up chose (on only in modes 0-3 without an EGA/VGA).
TEST(Startup, SnowAvoidanceFollowsTheVideoMode) {
  // Mode 3 with an EGA is the telling case: the screen's own set-up would leave snow avoidance off
  // there, and the program still switches it on.
  const VideoCase cases[] = {{3, true, true}, {1, true, true}, {0, false, true}, {7, false, false}, {7, true, false}};
  for (const VideoCase& c : cases) {
    sim::Reset();
    sim::pc.videoMode = c.mode;
    sim::pc.egaBios = c.ega;
    sim::Run(" -r");
    EXPECT_EQ(sim::pc.snowAvoidance, c.snow) << int(c.mode);
  }
}

TEST(Startup, UnsupportedVideoModeBecomesMode3) {
  sim::Reset();
  sim::pc.videoMode = 0x13;
  sim::Run(" -r");
  EXPECT_EQ(sim::pc.videoMode, 3);
  // Snow avoidance goes by mode 3, the mode after the change.
  EXPECT_TRUE(sim::pc.snowAvoidance);
}

struct PathCase {
  const char* path;
  const char* configName;
};

// The default configuration file sits beside the program under its base name.
TEST(Startup, ProgramPathGivesTheDefaultFileName) {
  // The base name ends at its first dot, so C.D.EXE gives C.CFG, while dots in a directory do not
  // count. A name without an extension just gets .CFG, and one longer than eight characters is not
  // shortened.
  const PathCase cases[] = {
      {"C:\\UTIL\\TAVIK.EXE", "C:\\UTIL\\TAVIK.CFG"},
      {"C:TAVIK.EXE", "C:TAVIK.CFG"},
      {"C:\\MY.DIR\\TAVIK.EXE", "C:\\MY.DIR\\TAVIK.CFG"},
      {"C:\\UTIL\\LONGNAMEXYZ.EXE", "C:\\UTIL\\LONGNAMEXYZ.CFG"},
      {"C:\\BIN\\TAVIK-DEV.EXE", "C:\\BIN\\TAVIK-DEV.CFG"},
      {"C:\\UTIL\\KEYS", "C:\\UTIL\\KEYS.CFG"},
      {"TAVIK.EXE", "TAVIK.CFG"},
      {"C:\\A.B\\C.D.EXE", "C:\\A.B\\C.CFG"},
  };
  for (const PathCase& c : cases) {
    sim::Reset();
    sim::SetProgramPath(c.path);
    sim::Run(" -l");
    // No configuration file exists after the reset, so the error message reveals which name the
    // program worked out.
    EXPECT_EQ(sim::ScreenRow(2), std::string("Unable to open file ") + c.configName) << c.path;
  }
}

// A directory deeper than 67 characters is kept whole, so the default name
// is the file beside the program and not one in a cut-off directory.
TEST(Startup, LongProgramDirectoryIsNotCut) {
  sim::Reset();
  // 3 + 70 + 4 = 77 characters, ten more than the 67 named above.
  std::string dir = "C:\\" + std::string(70, 'D') + "\\SUB";
  sim::pc.directories.push_back(dir);
  sim::SetProgramPath(dir + "\\TAVIK.EXE");
  sim::AddFile(dir + "\\TAVIK.CFG", records::RecordWith({{2, "dir"}}));
  EXPECT_EQ(sim::Run(" -l"), 0);
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(records::RecordWith({{2, "dir"}})));
  // The message runs to 22 + 77 + 10 = 109 characters and wraps at column 80, so the rows have to
  // be joined before the search.
  EXPECT_NE(fixtures::Unwrapped().find("Function keys set via " + dir + "\\TAVIK.CFG\n"), std::string::npos);
}

TEST(Help, TheWholeScreen) {
  std::vector<std::string> expected = golden::HelpRows();
  ASSERT_EQ(expected.size(), 23u);
  expected.push_back("");  // the cursor's row
  // Neither a file name nor the quiet flag changes the help screen.
  for (const char* tail : {" -?", " /?", " x?", " -? keys", " -? -q", " -? keys -q"}) {
    sim::Reset();
    // Starting lower down shows that the help is drawn from row 1 and not from where the cursor
    // was.
    sim::pc.row = 10;
    EXPECT_EQ(sim::Run(tail), 0);
    std::vector<std::string> rows;
    for (int r = 1; r <= 24; r++) rows.push_back(sim::ScreenRow(r));
    EXPECT_EQ(rows, expected) << tail;
    // Ties the golden rows to the usage line that the other tests here expect, so that the two
    // cannot drift apart.
    EXPECT_EQ(rows[3], Usage);
    EXPECT_EQ(sim::pc.row, 24);
    EXPECT_EQ(sim::pc.column, 1);
    EXPECT_EQ(sim::pc.standardOutput, "");
    EXPECT_TRUE(sim::pc.log.empty()) << tail;  // no file looked at
  }
}

}  // namespace
