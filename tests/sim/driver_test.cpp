// Sending definitions: the reset and load commands, byte for byte.
#include <gtest/gtest.h>

#include <regex>

#include "fixtures.h"

namespace {

using records::Record;

const char* const DefaultName = "C:\\UTIL\\TAVIK.CFG";

TEST(Reset, SendsTheFortyDefaultsAndSaysSo) {
  sim::Reset();
  sim::AddFile(DefaultName, records::RecordWith({{1, "cls"}}));  // never read
  EXPECT_EQ(sim::Run(" -r keys"), 0);
  std::string out = sim::pc.standardOutput;
  EXPECT_EQ(out, records::SequencesOf(records::DefaultRecord()));
  EXPECT_EQ(out.substr(0, 13), "\x1b[0;59;0;59;p");
  EXPECT_EQ(out.substr(out.size() - 15), "\x1b[0;113;0;113;p");
  EXPECT_EQ(sim::ScreenText(), "\nFunction keys reset\n");
  EXPECT_TRUE(sim::pc.log.empty());
}

TEST(Reset, MessageOnlyForExactlyRAndNotQuiet) {
  const std::pair<const char*, bool> cases[] = {
      {" /r", true}, {" -R", true}, {" /RX", false}, {" XR", false}, {" -r -q", false}, {" -r k /Q", false},
  };
  for (const auto& c : cases) {
    sim::Reset();
    sim::Run(c.first);
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(records::DefaultRecord())) << c.first;
    EXPECT_EQ(sim::ScreenText(), c.second ? "\nFunction keys reset\n" : "") << c.first;
    EXPECT_EQ(sim::pc.row, c.second ? 3 : 2) << c.first;
  }
}

TEST(Load, SendsTheFileAndNamesIt) {
  Record r = records::RecordWith({{1, "cls"}, {27, "dir /p"}});
  const std::pair<const char*, const char*> cases[] = {
      {" -l", "C:\\UTIL\\TAVIK.CFG"},
      {" -l keys", "keys.cfg"},
      {" -LOAD keys.cfg", "keys.cfg"},
  };
  for (const auto& c : cases) {
    sim::Reset();
    sim::AddFile(c.second, r);
    EXPECT_EQ(sim::Run(c.first), 0);
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(r)) << c.first;
    EXPECT_EQ(sim::ScreenText(), std::string("\nFunction keys set via ") + c.second + "\n");
  }
  sim::Reset();
  sim::AddFile("keys.cfg", r);
  sim::Run(" -l keys -q");
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(r));
  EXPECT_EQ(sim::ScreenText(), "");
  EXPECT_EQ(sim::pc.row, 2);
}

TEST(Load, MissingFileSendsNothing) {
  sim::Reset();
  EXPECT_EQ(sim::Run(" -l keys"), 0);
  EXPECT_EQ(sim::pc.standardOutput, "");
  EXPECT_EQ(sim::ScreenText(), "\nUnable to open file keys.cfg\n");
  EXPECT_FALSE(sim::HasFile("keys.cfg"));
}

// A "$" is part of a command: the whole definition is sent and the next
// key's sequence follows intact.
TEST(Load, DollarSignInACommandIsSentWhole) {
  Record r = records::RecordWith({{2, "prompt $p$g"}, {3, "echo $$"}});
  sim::Reset();
  sim::AddFile(DefaultName, r);
  sim::Run(" -l");
  const std::string& out = sim::pc.standardOutput;
  EXPECT_NE(out.find("\x1b[0;60;\"prompt $p$g\";13p\x1b[0;61;\"echo $$\";13p\x1b[0;62;0;62;p"), std::string::npos);
  EXPECT_EQ(out, records::SequencesOf(r));
}

// Slots that only a file can hold: exactly one NUL is skipped, an empty one
// is ESC alone, one starting with NUL but longer is sent, and a length byte
// above 79 is kept within the slot's 79 positions.
TEST(Load, OddSlotsFromAFile) {
  Record r = records::DefaultRecord();
  // clang-format off
  r[0] = 1; r[1] = 0;                     // F1: no definition
  r[80] = 0;                              // F2: empty text
  r[160] = 3; r[161] = 0; r[162] = 'a';   // F3: NUL, a, and what follows
  r[240] = 200;                           // F4: damaged length
  for (int i = 1; i < 80; i++) r[240 + i] = uint8_t('0' + i % 10);
  r[3120] = 255;                          // Alt F10: damaged, the record's last slot
  // clang-format on
  sim::Reset();
  sim::AddFile(DefaultName, r);
  EXPECT_EQ(sim::Run(" -l"), 0);
  std::string f4(reinterpret_cast<const char*>(&r[241]), 79);
  std::string want = "\x1b" + std::string("\x1b\0a;", 4) + "\x1b" + f4;
  EXPECT_EQ(sim::pc.standardOutput.substr(0, want.size()), want);
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(r));
}

// Standard output that takes fewer bytes than a definition holds (a full
// disk under a redirect) loses it: the program stops with run-time error
// 101 and claims nothing; the report still goes out, after the part taken,
// and is seen on the screen, where it stands alone but for load's blank
// line.
TEST(SendKeyTable, ShortWriteOnStandardOutputStopsWith101) {
  Record r = records::RecordWith({{2, "dir /w"}});
  struct Case {
    const char* tail;
    int nth;
    bool half;
    std::string sequences;  // all that was sent before the fault
  };
  const std::string resetAll = records::SequencesOf(records::DefaultRecord());
  const std::string loadAll = records::SequencesOf(r);
  const size_t f2 = 1 + records::CommandText(2, "dir /w").size();
  const Case cases[] = {
      {" -r", 1, false, ""},
      {" -r", 1, true, resetAll.substr(0, 6)},
      {" -r", 40, true, resetAll.substr(0, resetAll.size() - 15 + 7)},
      {" -l keys", 2, true, loadAll.substr(0, 13 + f2 / 2)},
      {" -l keys -q", 3, false, loadAll.substr(0, 13 + f2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " write " + std::to_string(c.nth));
    sim::Reset();
    sim::AddFile("keys.cfg", r);
    sim::pc.faults = {{sim::Op::Output, c.nth, 0, c.half}};
    EXPECT_EQ(sim::Run(c.tail), 101);
    const std::string& out = sim::pc.standardOutput;
    ASSERT_GE(out.size(), c.sequences.size());
    EXPECT_EQ(out.substr(0, c.sequences.size()), c.sequences);
    EXPECT_TRUE(std::regex_match(out.substr(c.sequences.size()),
                                 std::regex("Runtime error 101 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n")))
        << out.substr(c.sequences.size());
    std::string report = out.substr(c.sequences.size(), out.size() - c.sequences.size() - 2);
    EXPECT_EQ(sim::ScreenText(), (c.tail[2] == 'l' ? "\n" : "") + report + "\n") << "no closing message";
  }
}

// A terminal on standard output (the Linux program's) would show the
// sequences as fragments: nothing is sent, and one line says why in place
// of the closing message, quiet or not.
TEST(SendKeyTable, NothingGoesToATerminal) {
  const std::string notSet = "Keys not set: the definitions are for a DOS console driver; redirect: >KEYS.ANS";
  for (const char* tail : {" -r", " -r -q", " -l keys", " -l keys -q"}) {
    sim::Reset();
    sim::AddFile("keys.cfg", records::RecordWith({{2, "dir"}}));
    sim::pc.standardOutputIsTerminal = true;
    EXPECT_EQ(sim::Run(tail), 0) << tail;
    EXPECT_EQ(sim::pc.standardOutput, "") << tail;
    EXPECT_EQ(sim::ScreenText(), "\n" + notSet + "\n") << tail;
  }
}

// The console device on standard output, without a driver that takes the
// definitions: whether it shows every byte or, as DOSBox's own console,
// lets a sequence of numbers vanish, the first write shows as text.  The
// keys are not set, quiet or not, nothing else is sent, and what was shown
// is blanked.
TEST(SendKeyTable, TheConsoleWithoutADriverSetsNothing) {
  const std::string notSet = "Keys not set: no driver took the definitions; load TAVIKDRV first.";
  for (bool halfParses : {false, true})
    for (const char* tail : {" -r", " -r -q", " /RX", " -l keys", " -l keys -q"}) {
      SCOPED_TRACE(std::string(tail) + (halfParses ? ", read half" : ""));
      sim::Reset();
      sim::AddFile("keys.cfg", records::RecordWith({{2, "dir"}}));
      sim::pc.standardOutputIsConsole = true;
      sim::pc.consoleHalfParses = halfParses;
      EXPECT_EQ(sim::Run(tail), 0);
      const std::string& out = sim::pc.standardOutput;
      EXPECT_TRUE(out.size() < 20 && out.find('\x1b', 1) == std::string::npos) << "one write: " << out;
      EXPECT_EQ(sim::ScreenText(), "\n" + notSet + "\n");
      EXPECT_EQ(sim::pc.row, 3);
    }
}

// A table of defaults alone is no different: a console that lets them
// vanish still sets nothing.
TEST(SendKeyTable, DefaultsAloneToAHalfReadingConsoleAreNotSet) {
  sim::Reset();
  sim::AddFile("keys.cfg", records::DefaultRecord());
  sim::pc.standardOutputIsConsole = true;
  sim::pc.consoleHalfParses = true;
  sim::Run(" -l keys");
  EXPECT_EQ(sim::ScreenRow(2), "Keys not set: no driver took the definitions; load TAVIKDRV first.");
}

// TAVIKDRV, or a driver of another make, takes the definitions from the
// console: TAVIKDRV answers its check and gets the table alone; another
// gets a first definition that changes none of the 40 keys, then the table.
TEST(SendKeyTable, ADriverOnTheConsoleTakesTheDefinitions) {
  Record r = records::RecordWith({{2, "dir"}});
  r[0] = 1;  // F1: no definition, nothing sent for it
  r[1] = 0;
  const std::string table = records::SequencesOf(r);
  for (bool tavikdrv : {true, false}) {
    SCOPED_TRACE(tavikdrv ? "TAVIKDRV" : "another driver");
    sim::Reset();
    sim::AddFile("keys.cfg", r);
    sim::pc.standardOutputIsConsole = true;
    sim::pc.tavikdrv = tavikdrv;
    sim::pc.otherDriver = !tavikdrv;
    EXPECT_EQ(sim::Run(" -l keys"), 0);
    const std::string& out = sim::pc.standardOutput;
    ASSERT_GE(out.size(), table.size());
    EXPECT_EQ(out.substr(out.size() - table.size()), table);
    std::string first = out.substr(0, out.size() - table.size());
    if (tavikdrv) {
      EXPECT_EQ(first, "");
    }
    for (int k = 1; k <= 40; k++)
      EXPECT_EQ(first.find(";" + std::to_string(records::ScanOf(k)) + ";"), std::string::npos);
    EXPECT_EQ(sim::ScreenText(), "\nFunction keys set via keys.cfg\n");
  }
}

}  // namespace
