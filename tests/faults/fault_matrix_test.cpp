// Every file call of every command made to fail in turn, with each DOS
// error the program can meet (path not found, too many open files, access
// denied, the critical errors 150-162) and, for reads and writes, a short
// transfer; on a disk with room and on a full one.  Whatever fails, the
// program stops with the failing call's report and status, or goes on
// where only an open failed (load and display report the file they cannot
// open; create and initialize stop, since the file may be there), or where
// the new file of a save had no room (its create or its write came short:
// the old file takes the record in place).  The configuration file is
// afterwards either the old one byte for byte or, when the failure came
// after the save was complete, the saved one: never anything between, and
// no temporary file is left.
#include <gtest/gtest.h>
#include <stdio.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "tests/sim/fixtures.h"

namespace {

using records::Record;

const char* const DefaultName = "C:\\UTIL\\TAVIK.CFG";
const char* const OtherName = "new.cfg";  // in the current directory, as typed

struct Scenario {
  const char* name;
  const char* tail;
  const char* file;  // the configuration file the command works on
  bool fileThere;    // else missing before the run
  std::vector<int> keys;
  bool diskFull = false;  // no byte more fits: a save goes in place
};

int Key(int scan) { return sim::Extended(uint8_t(scan)); }

std::vector<Scenario> Scenarios() {
  int f2 = sim::F(2);
  return {
      {"load", " -l", DefaultName, true, {}},
      {"load quietly", " -l -q", DefaultName, true, {}},
      {"display", " /d", DefaultName, true, {}},
      {"configure, save, set", " -c", DefaultName, true, {f2, 'd', 'i', 'r', 13, 'X', 'y', 'y'}},
      {"configure, no change", " -c", DefaultName, true, {Key(0x48), 'X'}},
      {"configure a missing file", " -c new", OtherName, false, {f2, 'x', 13, 'X', 'y', 'n'}},
      {"initialize", " -i", DefaultName, true, {'y', 'n'}},
      {"initialize a missing file", " -i new", OtherName, false, {'n'}},
      {"initialize, configure, save, set", " -i", DefaultName, true, {'y', 'y', f2, 'x', 13, 'X', 'y', 'y'}},
      {"configure, save, set on a full disk", " -c", DefaultName, true, {f2, 'd', 13, 'X', 'y', 'y'}, true},
      {"initialize on a full disk", " -i", DefaultName, true, {'y', 'n'}, true},
  };
}

const Record& OldRecord() {
  static const Record old = records::RecordWith({{2, "dir /w"}, {15, "cls"}, {40, "exit"}});
  return old;
}

struct Outcome {
  int status;
  bool exists;
  Record bytes;
  std::string out;
  std::string screen;
  std::vector<std::string> log;
  size_t files;
  int faultsHit;
};

Outcome RunScenario(const Scenario& s, const std::vector<sim::Fault>& faults) {
  sim::Reset();
  if (s.fileThere) sim::AddFile(s.file, OldRecord());
  if (s.diskFull) sim::FillDisk();
  sim::pc.keys = s.keys;
  sim::pc.faults = faults;
  Outcome o;
  o.status = sim::Run(s.tail);
  o.exists = sim::HasFile(s.file);
  if (o.exists) o.bytes = sim::FileBytes(s.file);
  o.out = sim::pc.standardOutput;
  o.screen = sim::ScreenText();
  o.log = sim::pc.log;
  o.files = sim::pc.files.size();
  o.faultsHit = sim::pc.faultsHit;
  return o;
}

// The op of a logged call, as the log names it.
sim::Op OpOf(const std::string& entry) {
  std::string word = entry.substr(0, entry.find(' '));
  if (word == "open") return sim::Op::Open;
  if (word == "create") return sim::Op::Create;
  if (word == "create-beside") return sim::Op::CreateBeside;
  if (word == "replace") return sim::Op::Replace;
  if (word == "open-in-place") return sim::Op::InPlace;
  if (word == "read") return sim::Op::Read;
  if (word == "write") return sim::Op::Write;
  if (word == "size") return sim::Op::Size;
  return sim::Op::Close;
}

bool StopsTheProgram(sim::Op op) { return op != sim::Op::Open && op != sim::Op::Size; }

std::string Report(int code) {
  char text[32];
  snprintf(text, sizeof text, "Runtime error %03d at ", code);
  return text;
}

// The report, once, at the very end of standard output.
bool EndsWithReport(const std::string& out, int code) {
  static const std::regex tail("Runtime error [0-9]{3} at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n$");
  size_t at = out.find("Runtime error ");
  return at != std::string::npos && out.compare(at, 21, Report(code)) == 0 &&
         out.find("Runtime error ", at + 1) == std::string::npos && std::regex_search(out, tail);
}

const std::vector<uint16_t>& DosErrors() {
  static std::vector<uint16_t> errors = [] {
    std::vector<uint16_t> e = {3, 4, 5};
    for (uint16_t c = 150; c <= 162; c++) e.push_back(c);
    return e;
  }();
  return errors;
}

// Each check of one injected fault: a failure is reported and remembered,
// so that the test can say how many faults were survived.
struct Checks {
  bool ok = true;
  void Expect(bool condition, const std::string& what) {
    if (condition) return;
    ok = false;
    ADD_FAILURE() << what;
  }
};

class FaultMatrix : public testing::TestWithParam<size_t> {};

// Where a clean run's save stands in its log, counted from 1: the open in
// place, past the log's end where there is none; and the call that makes
// the save whole, the replace of the new file or the close of the file
// written in place.
struct SavePoints {
  size_t inPlace, saved;
};

SavePoints SavePointsOf(const Outcome& clean) {
  SavePoints p = {clean.log.size() + 1, clean.log.size() + 1};
  for (size_t i = 0; i < clean.log.size(); i++) {
    sim::Op op = OpOf(clean.log[i]);
    if (op == sim::Op::InPlace) p.inPlace = i + 1;
    if (op == sim::Op::Replace || (op == sim::Op::Close && p.inPlace <= i && p.saved > i + 1)) p.saved = i + 1;
  }
  return p;
}

// What the file may hold after a failure at call n: before the save is
// whole, what was there (or, where the command created it, an empty file);
// from then on, what the clean run saved.
void ExpectFileIntact(Checks& c, const Scenario& s, const Outcome& clean, const Outcome& got, size_t n, size_t savedAt,
                      bool stopped) {
  bool beforeSave = n <= savedAt;  // a failed replace or cut leaves the old file
  if (got.exists) {
    bool isOld = s.fileThere && got.bytes == OldRecord();
    bool isCreated = !s.fileThere && got.bytes.empty();
    bool isSaved = clean.exists && got.bytes == clean.bytes;
    if (stopped && beforeSave) c.Expect(isOld || isCreated, "file changed before the save");
    else if (stopped) c.Expect(isSaved, "file not the saved one");
    else c.Expect(isOld || isCreated || isSaved, "file neither old nor saved");
  } else {
    c.Expect(!s.fileThere, "file lost");
  }
  c.Expect(got.files == size_t(got.exists ? 1 : 0), "a temporary file was left");
}

TEST_P(FaultMatrix, EveryCallFailsInTurn) {
  const Scenario s = Scenarios()[GetParam()];
  Outcome clean = RunScenario(s, {});
  ASSERT_EQ(clean.status, 0) << clean.screen << clean.out;
  const SavePoints save = SavePointsOf(clean);

  int injected = 0, survived = 0;
  for (size_t n = 1; n <= clean.log.size(); n++) {
    sim::Op op = OpOf(clean.log[n - 1]);
    std::vector<sim::Fault> faults;
    for (uint16_t e : DosErrors()) faults.push_back({sim::Op::Any, int(n), e, false});
    if (op == sim::Op::CreateBeside) faults.push_back({sim::Op::Any, int(n), 101, false});  // a full directory
    if (op == sim::Op::Read || op == sim::Op::Write) {
      int nth = 0;
      for (size_t i = 0; i < n; i++) nth += OpOf(clean.log[i]) == op;
      faults.push_back({op, nth, 0, true});
    }
    for (const sim::Fault& f : faults) {
      SCOPED_TRACE(s.name + (": call " + std::to_string(n) + " " + clean.log[n - 1] + ", error " +
                             std::to_string(f.error) + (f.shortTransfer ? " (short)" : "")));
      injected++;
      Outcome got = RunScenario(s, {f});
      Checks c;
      c.Expect(got.faultsHit == 1, "the fault was not met");
      std::string tail = s.tail;
      bool createOrInitialize = tail.find("-c") != std::string::npos || tail.find("-i") != std::string::npos;
      // No room for the new file: the old one, if there is one by then (the
      // editor has made it), takes the record in place.  An open in place
      // that fails stops the save with its own error.
      bool newFile = op == sim::Op::CreateBeside || (op == sim::Op::Write && n < save.inPlace);
      bool oldFile = s.fileThere || tail.find("-c") != std::string::npos;
      bool noRoom = newFile && (f.shortTransfer || f.error == 101) && oldFile;
      int code = f.shortTransfer ? (op == sim::Op::Read ? 100 : 101) : f.error;
      bool stopped = !noRoom && (StopsTheProgram(op) || (op == sim::Op::Open && createOrInitialize));
      if (noRoom) {
        // The old file takes the record in place, and the run goes on as ever.
        c.Expect(got.status == clean.status && got.out == clean.out && got.screen == clean.screen,
                 "no room for the new file changed the run: " + got.screen + got.out);
        c.Expect(got.exists && got.bytes == clean.bytes, "not saved in place");
      } else if (stopped) {
        c.Expect(got.status == code, "status " + std::to_string(got.status));
        c.Expect(EndsWithReport(got.out, code), "report: " + got.out);
        if (n <= save.saved) c.Expect(got.screen.find("Keys saved to") == std::string::npos, "said saved");
        c.Expect(got.screen.find("initialized") == std::string::npos, "said initialized");
      } else if (op == sim::Op::Size) {
        // The size is only a hint; the read that follows tells.
        c.Expect(got.status == clean.status && got.out == clean.out && got.screen == clean.screen,
                 "a failed size changed the run");
      } else {
        c.Expect(got.status == 0, "status " + std::to_string(got.status));
        c.Expect(got.out.find("Runtime error") == std::string::npos, "report: " + got.out);
        c.Expect(got.screen.find("Unable to open file ") != std::string::npos, "screen: " + got.screen);
      }
      ExpectFileIntact(c, s, clean, got, n, save.saved, stopped);
      survived += c.ok;
    }
  }
  printf("%s: %d faults injected, %d survived\n", s.name, injected, survived);
  RecordProperty("injected", injected);
  RecordProperty("survived", survived);
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultMatrix, testing::Range(size_t(0), Scenarios().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name;
                           for (char c : std::string(Scenarios()[info.param].name))
                             if (isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

// Two failures in one run: the second one strikes while the first is
// being handled (the open in place after a write that came short, say).  The program still
// stops with a report and the file is old or saved, never half.
TEST(FaultPairs, ASecondFailureWhileTheFirstIsHandled) {
  int injected = 0, survived = 0;
  for (const Scenario& s : Scenarios()) {
    Outcome clean = RunScenario(s, {});
    size_t calls = clean.log.size();
    for (size_t a = 1; a <= calls; a++)
      for (size_t b = a + 1; b <= calls + 1; b++)
        for (uint16_t e : {uint16_t(5), uint16_t(152)}) {
          SCOPED_TRACE(std::string(s.name) + ": calls " + std::to_string(a) + " and " + std::to_string(b));
          injected++;
          Outcome got = RunScenario(s, {{sim::Op::Any, int(a), e, false}, {sim::Op::Any, int(b), e, false}});
          Checks c;
          c.Expect(got.status == 0 || got.status == e, "status " + std::to_string(got.status));
          if (got.status != 0) c.Expect(EndsWithReport(got.out, got.status), "report: " + got.out);
          bool intact = !got.exists ? !s.fileThere
                                    : (s.fileThere && got.bytes == OldRecord()) ||
                                          (!s.fileThere && got.bytes.empty()) || got.bytes == clean.bytes;
          c.Expect(intact, "file neither old nor saved");
          c.Expect(got.files == size_t(got.exists ? 1 : 0), "a temporary file was left");
          survived += c.ok;
        }
  }
  printf("fault pairs: %d injected, %d survived\n", injected, survived);
  RecordProperty("injected", injected);
  RecordProperty("survived", survived);
}

// A configuration file that bears the name the save's temporary file would
// take first: the save picks another name and keeps the file.
TEST(SafeSave, ATargetNamedLikeTheTemporaryFile) {
  for (const char* tail : {" -i TAVIK$$$.TMP", " -c TAVIK$$$.TMP"}) {
    sim::Reset();
    sim::AddFile("TAVIK$$$.TMP", OldRecord());
    sim::pc.keys = {'y', 'n'};
    if (tail[2] == 'c') sim::pc.keys = {sim::F(2), 'x', 13, 'X', 'y', 'n'};
    EXPECT_EQ(sim::Run(tail), 0) << tail;
    ASSERT_TRUE(sim::HasFile("TAVIK$$$.TMP")) << tail;
    EXPECT_EQ(sim::FileBytes("TAVIK$$$.TMP").size(), 3200u) << tail;
    EXPECT_NE(sim::FileBytes("TAVIK$$$.TMP"), OldRecord()) << tail;
    EXPECT_EQ(sim::pc.files.size(), 1u) << tail;
  }
}

}  // namespace
