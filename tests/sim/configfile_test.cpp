// The configuration file: its name, the open/create/read rules by command,
// damaged and odd-sized files, run-time errors and the safe save.
#include <gtest/gtest.h>

#include <regex>

#include "fixtures.h"

namespace {

using records::Record;

const char* const DefaultName = "C:\\UTIL\\TAVIK.CFG";

// The name OpenConfigFile settles on, as the load command reports it.
std::string ResolvedName(const std::string& tail) {
  sim::Reset();
  sim::Run(tail);
  std::string text = fixtures::Unwrapped();
  const std::string head = "\nUnable to open file ";
  if (text.compare(0, head.size(), head) != 0) return "?" + text;
  return text.substr(head.size(), text.size() - head.size() - 1);
}

TEST(ConfigFileName, FromTheSecondArgumentOrBesideTheProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {" -l", DefaultName},
      {" -l keys", "keys.cfg"},
      {" -l keys.dat", "keys.dat"},
      {" -l keys.", "keys."},
      {" -l ..\\keys", "..\\keys"},
      {" -l -q", DefaultName},
      {" -l /Q", DefaultName},
      {" -l q", "q.cfg"},
      {" -l -q keys", DefaultName},
      {" -l Keys x", "Keys.cfg"},
      {" -l \"my keys\"", "my keys.cfg"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvedName(c.first), c.second) << c.first;
}

// Names are never cut: a cut name could open, or overwrite, another file.
TEST(ConfigFileName, LongNamesAreKeptWhole) {
  for (size_t n : {36, 37, 39, 40, 41, 60}) {
    std::string name(n, 'n');
    EXPECT_EQ(ResolvedName(" -l " + name), name + ".cfg") << n;
  }
  std::string dotted = std::string(45, 'n') + ".key";
  EXPECT_EQ(ResolvedName(" -l " + dotted), dotted);
}

TEST(ConfigFileName, LongDefaultNameIsKeptWhole) {
  sim::Reset();
  std::string dir = "C:\\" + std::string(50, 'D');
  sim::SetProgramPath(dir + "\\TAVIK.EXE");
  sim::Run(" -d");
  EXPECT_EQ(fixtures::Unwrapped(), "Unable to open file " + dir + "\\TAVIK.CFG\n");
}

struct OpenCase {
  const char* tail;
  int fileState;  // 0 missing, 1 empty, 2 holding a record
  bool reportsUnable;
  bool fileExistsAfter;
};

// The open rules as the user meets them: by the whole first argument and
// the state of the file.  The editor and initialize cases leave at once
// (X at the key prompt).
TEST(OpenConfigFile, RulesByCommandAndFile) {
  // clang-format off
  const OpenCase cases[] = {
      {" -l", 0, true, false},  {" -d", 0, true, false},  {" -c", 0, false, true},
      {" /CX", 0, true, false}, {" /IX", 0, true, false}, {" -lx", 0, true, false},
      {" -l", 1, false, true},  {" -d", 1, false, true},  {" -c", 1, false, true},
      {" -l", 2, false, true},  {" -d", 2, false, true},  {" -c", 2, false, true},
  };
  // clang-format on
  for (const OpenCase& c : cases) {
    sim::Reset();
    if (c.fileState == 1) sim::AddFile(DefaultName, {});
    if (c.fileState == 2) sim::AddFile(DefaultName, records::RecordWith({{2, "dir"}}));
    Record before = c.fileState ? sim::FileBytes(DefaultName) : Record();
    sim::pc.keys = {'X'};
    int status = sim::Run(c.tail);
    std::string where = std::string(c.tail) + " file " + std::to_string(c.fileState);
    EXPECT_EQ(status, 0) << where;
    bool unable = sim::ScreenText().find(std::string("Unable to open file ") + DefaultName) != std::string::npos;
    EXPECT_EQ(unable, c.reportsUnable) << where;
    EXPECT_EQ(sim::HasFile(DefaultName), c.fileExistsAfter) << where;
    if (sim::HasFile(DefaultName)) {
      EXPECT_EQ(sim::FileBytes(DefaultName), before) << where;
    }
    if (unable) {
      EXPECT_EQ(sim::pc.standardOutput, "") << where;
    }
  }
}

TEST(OpenConfigFile, WhatLoadSendsByFileState) {
  Record withF1 = records::RecordWith({{1, "cls"}});
  std::string defaults = records::SequencesOf(records::DefaultRecord());
  sim::Reset();
  sim::AddFile(DefaultName, {});
  sim::Run(" -l");
  EXPECT_EQ(sim::pc.standardOutput, defaults);
  sim::Reset();
  sim::AddFile(DefaultName, withF1);
  sim::Run(" -l");
  EXPECT_EQ(sim::pc.standardOutput.substr(0, 16), "\x1b[0;59;\"cls\";13p");
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(withF1));
  // Only the first 3200 bytes count.
  sim::Reset();
  Record longer = withF1;
  longer.resize(4000, 'Z');
  sim::AddFile(DefaultName, longer);
  sim::Run(" -l");
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(withF1));
}

// A record shorter than 3200 bytes stops load, display and configure with
// run-time error 100 before anything is sent; initialize does not read it.
TEST(OpenConfigFile, ShortFileIsRuntimeError100) {
  const std::regex report("Runtime error 100 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  for (size_t size : {1, 80, 3199}) {
    for (const char* tail : {" -l", " -d", " -c"}) {
      sim::Reset();
      sim::AddFile(DefaultName, Record(size, 'a'));
      sim::pc.keys = {'X'};
      EXPECT_EQ(sim::Run(tail), 100) << tail << size;
      EXPECT_TRUE(std::regex_match(sim::pc.standardOutput, report)) << sim::pc.standardOutput;
      EXPECT_EQ(sim::FileBytes(DefaultName), Record(size, 'a'));
    }
  }
  sim::Reset();
  sim::AddFile(DefaultName, Record(10, 'a'));
  sim::pc.keys = {'y', 'n'};
  EXPECT_EQ(sim::Run(" -i"), 0);
  EXPECT_EQ(sim::FileBytes(DefaultName), records::DefaultRecord());
}

TEST(OpenConfigFile, ReadOnlyFile) {
  for (const char* tail : {" -l", " -d"}) {
    sim::Reset();
    sim::AddFile(DefaultName, records::DefaultRecord(), true);
    EXPECT_EQ(sim::Run(tail), 0);
    EXPECT_NE(sim::ScreenText().find(std::string("Unable to open file ") + DefaultName), std::string::npos);
  }
  sim::Reset();
  sim::AddFile(DefaultName, records::DefaultRecord(), true);
  EXPECT_EQ(sim::Run(" -c"), 5);
  EXPECT_EQ(sim::pc.standardOutput.substr(0, 18), "Runtime error 005 ");
  // Initialize treats it as missing and then fails to write it.
  sim::Reset();
  sim::AddFile(DefaultName, records::RecordWith({{5, "ver"}}), true);
  sim::pc.keys = {'n'};
  EXPECT_EQ(sim::Run(" -i"), 5);
  EXPECT_EQ(sim::FileBytes(DefaultName), records::RecordWith({{5, "ver"}}));
}

// The report goes to standard output, and to the screen too where that is
// not the console (a file, NUL, a full disk that takes none of it), so
// that it is always seen, once; the status is the error's.
TEST(RunError, TheReportIsSeenOnceWhereverStandardOutputGoes) {
  const struct { bool console, outputFull; } outputs[] = {{false, false}, {false, true}, {true, false}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.console ? "console" : o.outputFull ? "a full disk" : "a file");
    sim::Reset();
    sim::AddFile(DefaultName, records::DefaultRecord(), true);  // the editor stops with 5
    sim::pc.standardOutputIsConsole = o.console;
    if (o.outputFull) sim::pc.faults = {{sim::Op::Output, 1, 0, false}};
    EXPECT_EQ(sim::Run(" -c"), 5);
    std::string screen = sim::ScreenText();
    EXPECT_TRUE(std::regex_match(screen, std::regex("Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"))) << screen;
    std::string sent = o.outputFull ? "" : screen.substr(0, screen.size() - 1) + "\r\n";
    EXPECT_EQ(sim::pc.standardOutput, sent);
  }
}

TEST(OpenConfigFile, CreateFailureUnderCIsARuntimeError) {
  sim::Reset();
  EXPECT_EQ(sim::Run(" -c C:\\NODIR\\keys"), 3);
  EXPECT_EQ(sim::pc.standardOutput.substr(0, 18), "Runtime error 003 ");
}

struct SaveFailure {
  std::vector<sim::Fault> faults;
  int status;
};

// A save that fails anywhere leaves the old file byte for byte as it was,
// and no temporary file behind; the report and status are the failing
// call's.  A new file that comes short (no room) sends the record to the
// old file in place, and each of those calls may fail too: an old file
// that cannot be opened stops with its own error, none there with 101.  Initialize is
// the shortest way to a save: "y" to go on, "n" to the editor, so the
// default table is written over the old record.
TEST(SafeSave, AFailedSaveKeepsTheOldFile) {
  using sim::Op;
  const sim::Fault noRoom = {Op::Write, 1, 0, true};
  const SaveFailure failures[] = {
      {{{Op::CreateBeside, 1, 3, false}}, 3},
      {{{Op::CreateBeside, 1, 4, false}}, 4},
      {{{Op::CreateBeside, 1, 5, false}}, 5},
      {{{Op::CreateBeside, 1, 152, false}}, 152},
      {{{Op::Write, 1, 5, false}}, 5},
      {{{Op::Write, 1, 157, false}}, 157},
      {{{Op::Close, 2, 5, false}}, 5},
      {{{Op::Close, 1, 6, false}}, 6},
      {{{Op::Replace, 1, 5, false}}, 5},
      {{noRoom, {Op::Write, 2, 0, true}}, 101},
      {{noRoom, {Op::InPlace, 1, 4, false}}, 4},
      {{noRoom, {Op::InPlace, 1, 5, false}}, 5},
      {{noRoom, {Op::InPlace, 1, 152, false}}, 152},
      {{noRoom, {Op::InPlace, 1, 2, false}}, 101},  // no old file: no space of its own
      {{noRoom, {Op::Write, 2, 157, false}}, 157},
      {{noRoom, {Op::Close, 2, 5, false}}, 5},
  };
  Record old = records::RecordWith({{2, "dir /w"}, {40, "exit"}});
  for (const SaveFailure& f : failures) {
    SCOPED_TRACE(testing::Message() << int(f.faults.back().op) << " " << f.faults.back().error);
    sim::Reset();
    sim::AddFile(DefaultName, old);
    sim::pc.keys = {'y', 'n'};
    sim::pc.faults = f.faults;
    int status = sim::Run(" -i");
    char want[32];
    snprintf(want, sizeof want, "Runtime error %03d at ", f.status);
    EXPECT_EQ(status, f.status);
    EXPECT_EQ(sim::pc.standardOutput.substr(0, 21), want);
    EXPECT_EQ(sim::pc.faultsHit, int(f.faults.size()));
    EXPECT_EQ(sim::FileBytes(DefaultName), old);
    EXPECT_EQ(sim::pc.files.size(), 1u) << "a temporary file was left";
    EXPECT_EQ(sim::ScreenText().find("initialized"), std::string::npos);
  }
}

// A full disk has no room for the new file, but the old file's own space
// takes the record, written over in place and cut to it: the editor's
// save and initialize go on as ever.  A file shorter than the record (an
// empty one made by the editor) needs room all the same: the save stops
// with 101 and the file is what it was, its length too.
TEST(SafeSave, AFullDiskSavesInTheOldFilesOwnSpace) {
  struct FullDisk {
    const char* tail;
    fixtures::Keys keys;
    size_t oldSize;
    int status;
  };
  const fixtures::Keys edit = fixtures::Keys{sim::F(2)} + fixtures::Typed("dir\rXyn");
  const FullDisk cases[] = {
      {" -i", fixtures::Typed("yn"), 3200, 0},
      {" -i", fixtures::Typed("yn"), 5000, 0},
      {" -c", edit, 3200, 0},
      {" -i", fixtures::Typed("yn"), 100, 101},
      {" -c", edit, 0, 101},
  };
  for (const FullDisk& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " over " + std::to_string(c.oldSize) + " bytes");
    Record old = records::RecordWith({{5, "ver"}});
    old.resize(c.oldSize, 'q');
    sim::Reset();
    sim::AddFile(DefaultName, old);
    sim::FillDisk();
    sim::pc.keys = c.keys;
    EXPECT_EQ(sim::Run(c.tail), c.status);
    EXPECT_EQ(sim::pc.files.size(), 1u) << "a temporary file was left";
    if (c.status == 0) {
      Record saved = c.tail[2] == 'c' ? records::WithCommands(old, {{2, "dir"}}) : records::DefaultRecord();
      EXPECT_EQ(sim::FileBytes(DefaultName), saved);
      EXPECT_EQ(sim::pc.standardOutput, "");
    } else {
      EXPECT_EQ(sim::FileBytes(DefaultName), old);
      EXPECT_EQ(sim::pc.standardOutput.substr(0, 21), "Runtime error 101 at ");
    }
  }
}

// A new file on a full disk has no space of its own: 101, and nothing is
// left behind.
TEST(SafeSave, ANewFileOnAFullDiskIsDiskFull) {
  sim::Reset();
  sim::FillDisk();
  sim::pc.keys = fixtures::Typed("n");
  EXPECT_EQ(sim::Run(" -i NEW"), 101);
  EXPECT_EQ(sim::pc.standardOutput.substr(0, 21), "Runtime error 101 at ");
  EXPECT_TRUE(sim::pc.files.empty());
}

TEST(SafeSave, ASaveReplacesTheFileWhole) {
  sim::Reset();
  Record old = records::RecordWith({{2, "dir /w"}});
  old.resize(5000, 'q');
  sim::AddFile(DefaultName, old);
  sim::pc.keys = {'y', 'n'};
  EXPECT_EQ(sim::Run(" -i"), 0);
  EXPECT_EQ(sim::FileBytes(DefaultName), records::DefaultRecord());
  EXPECT_EQ(sim::pc.files.size(), 1u);
}

}  // namespace
