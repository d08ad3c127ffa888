// TAVIK.EXE end to end under DOSBox: every case below runs in one DOSBox
// start, from a batch file on a second drive.  KEYRUN.COM places each
// case's keys in the BIOS keyboard buffer, acts out the breaks and faults
// that DOSBox cannot make, runs the program and saves its exit status, the
// text screen and the cursor; standard output is caught with ">".  The
// expected texts and bytes are written out here independently of the core.
// The cases that a real kernel can change run under FreeDOS as well,
// booted inside DOSBox once with BREAK ON and once with BREAK OFF.
//
// A case is its set-up and its checks in one place:
//   DOS_CASE(TestName, {.tail = " -l X.CFG", .files = {{"X.CFG", ...}}}) {
//     EXPECT_EQ(r.status, 0);  // r: the case's Result
//   }
// registers the case for the one DOSBox start and its checks as the test
// DosProgram.TestName; TestNameCase names it for a test of several cases.
// With .hosts = AllHosts it runs on the FreeDOS boots too, and its checks
// hold for each result.  A GoogleTest filter narrows the starts to the
// cases of the tests it leaves; a test that is no case's own (over several
// cases, or the whole run) takes them all.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <regex>
#include <set>
#include <thread>

#include "dosbox.h"
#include "tests/common/golden.h"
#include "tests/common/records.h"

namespace {

using namespace dosbox;

// ---- The configuration file's record.

using records::DefaultRecord;
using records::RecordWith;
using records::SequencesOf;
using records::WithCommands;

Bytes Existing() { return RecordWith({{3, "ver"}}); }

// A record with 1800 bytes more behind it, which a save drops.
Bytes Longer(Bytes record) {
  record.resize(5000, 'q');
  return record;
}

// ---- The cases and their registry.

// Where a case runs: DOSBox's own DOS, or FreeDOS with BREAK ON (its
// default) or OFF.  On FreeDOS the program's path names drive A: for C:,
// fault 2 is the file's real read-only attribute, and a file named "B:X"
// goes onto drive B:, a floppy left with NearlyFull bytes free.
enum Host { OwnDos, FreeDos, FreeDosBreakOff, Hosts };
const char* const HostNames[Hosts] = {"DOSBox's DOS", "FreeDOS, BREAK ON", "FreeDOS, BREAK OFF"};
const std::vector<Host> AllHosts = {OwnDos, FreeDos, FreeDosBreakOff};
const std::vector<Host> FreeDosHosts = {FreeDos, FreeDosBreakOff};
const int NearlyFull = 1024;

struct Case {
  std::string tail{};  // the command tail, as DOS passes it
  std::vector<uint16_t> keys{};
  std::map<std::string, Bytes> files{};  // placed in C:\ before DOSBox starts
  uint8_t mode = 0xFF;                   // video mode set before the run
  uint8_t colours = 0;                   // left at the cursor before the run
  uint8_t fault = 0, faultArg = 0;       // what KEYRUN acts out (keyrun.asm)
  std::string faultName{};
  std::string program = "C:\\TAVIK.EXE";  // a copy is placed there
  std::string output{};                   // a device for standard output, else caught in NAME.OUT
  std::vector<Host> hosts = {OwnDos};
};

struct Registered {
  std::string test;  // the name of the test that checks it
  Case setup;
  std::vector<Result> results = std::vector<Result>(Hosts);
};

// Every case, in the order of this file; a function's static, so that the
// registrations below find it made whatever the order of initialisation.
std::vector<Registered>& Cases() {
  static std::vector<Registered> cases;
  return cases;
}

// A registered case, named by its place in the registry.
struct CaseRef {
  size_t index;
};

CaseRef Register(const char* test, Case setup) {
  Cases().push_back({test, std::move(setup)});
  return {Cases().size() - 1};
}

// The case's name on drive C (its .KEY, .RES and .OUT files): at most 8
// characters, made from its place.
std::string DosName(size_t index) {
  std::string number = std::to_string(index);
  return "CASE" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

// ---- One DOSBox start for the cases of each host, all at once.

struct HostRun {
  fs::path work{};        // drive C (or A:) is its folder c
  std::string problem{};  // set when DOSBox could not give results
  std::vector<size_t> cases{};
  double seconds = 0;
};
HostRun Runs[Hosts];

Host Checked = OwnDos;  // the host whose results are being checked

// The host path of a DOS path on C: (A: on FreeDOS), or on B:.
fs::path HostPath(Host host, const std::string& dos) {
  fs::path drive = Runs[host].work / "c";
  std::string rest = dos.substr(dos.rfind(':') + 1);
  if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
  for (char& ch : rest)
    if (ch == '\\') ch = '/';
  return dos.substr(0, 2) == "B:" ? drive / "B" / rest : drive / rest;
}

// Places the case's files and set-up in the host's folder, and gives its
// line of the batch file.
std::string Stage(Host host, size_t i, std::string& options) {
  const Case& c = Cases()[i].setup;
  for (const auto& f : c.files) {
    fs::path file = f.first.substr(0, 2) == "B:" ? Runs[host].work / "b" / f.first.substr(2) : HostPath(host, f.first);
    fs::create_directories(file.parent_path());
    WriteFile(file, f.second);
  }
  std::string program = c.program;
  if (host != OwnDos) program[0] = 'A';
  fs::path path = HostPath(host, program);
  if (!fs::exists(path)) {
    fs::create_directories(path.parent_path());
    fs::copy_file(TAVIK_EXE_PATH, path);
  }
  uint8_t fault = c.fault;
  if (host != OwnDos && fault == 2) {
    options += " -r " + c.faultName;
    fault = 0;
  }
  std::string name = DosName(i);
  WriteSetup(Runs[host].work / "c" / (name + ".KEY"), {c.mode, fault, c.faultArg, c.faultName, c.colours, c.keys});
  return "KEYRUN " + name + " " + program + c.tail + " > " + (c.output.empty() ? name + ".OUT" : c.output) + "\r\n";
}

void RunHost(const std::string& dosbox, Host host) {
  HostRun& run = Runs[host];
  fs::path driveC = run.work / "c";
  fs::create_directories(driveC);
  fs::create_directories(run.work / "d");
  fs::create_directories(run.work / "b");
  fs::copy_file(TAVIK_EXE_PATH, driveC / "TAVIK.EXE");
  fs::copy_file(KEYRUN_PATH, driveC / "KEYRUN.COM");
  std::string batch = host == FreeDosBreakOff ? "@echo off\r\nbreak off\r\n" : "@echo off\r\n";
  std::string options = " -b \"" + (run.work / "b").string() + "\" -n " + std::to_string(NearlyFull);
  for (size_t i : run.cases) batch += Stage(host, i, options);
  if (host == OwnDos) {
    WriteText(run.work / "d" / "CASES.BAT", batch + "exit\r\n");
    run.problem = RunDosbox(dosbox, run.work, "svga_s3", run.seconds, [](const std::string& file) {
      for (size_t i = 0; i < Cases().size(); i++)
        if (file == DosName(i) + ".OUT") return "the case of " + Cases()[i].test;
      return file;
    });
  } else {
    WriteText(run.work / "d" / "CASES.BAT", batch);
    run.problem = RunFreeDos(run.work, run.seconds, options);
  }
  for (size_t i : run.cases) Cases()[i].results[host] = ReadResult(driveC, DosName(i));
}

// Whether case i is wanted: its own test is to run, or a test that is no
// case's own.  Known once the filter has been applied, as the tests start.
std::vector<bool> WantedCases() {
  std::set<std::string> own, running;
  for (const Registered& c : Cases()) own.insert(c.test);
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  bool all = false;
  for (int s = 0; s < unit.total_test_suite_count(); s++)
    for (int t = 0; t < unit.GetTestSuite(s)->total_test_count(); t++) {
      const testing::TestInfo& test = *unit.GetTestSuite(s)->GetTestInfo(t);
      if (!test.should_run()) continue;
      running.insert(test.name());
      all = all || own.count(test.name()) == 0;
    }
  std::vector<bool> wanted;
  for (const Registered& c : Cases()) wanted.push_back(all || running.count(c.test) != 0);
  return wanted;
}

void RunAllCases(const std::string& dosbox) {
  fs::path work = fs::path(TAVIK_DOS_WORK);
  fs::remove_all(work);
  Runs[OwnDos].work = work;  // the package test finds the tested TAVIK.EXE in its folder c
  Runs[FreeDos].work = work / "freedos";
  Runs[FreeDosBreakOff].work = work / "freedos-break-off";
  const std::vector<bool> wanted = WantedCases();
  for (size_t i = 0; i < Cases().size(); i++)
    for (Host host : Cases()[i].setup.hosts)
      if (wanted[i]) Runs[host].cases.push_back(i);
  std::vector<std::thread> boots;
  for (Host host : FreeDosHosts)
    if (FreeDosThere && !Runs[host].cases.empty()) boots.emplace_back(RunHost, dosbox, host);
  RunHost(dosbox, OwnDos);
  for (std::thread& boot : boots) boot.join();
}

// The DOSBox starts, once the filter has picked the tests and before the
// first of them.
class DosboxStart : public testing::Environment {
 public:
  explicit DosboxStart(std::string dosbox) : dosbox_(std::move(dosbox)) {}
  void SetUp() override {
    RunAllCases(dosbox_);
    for (Host host : AllHosts)
      if (host == OwnDos || FreeDosThere)
        printf("%s ran %zu of %zu cases in %.1f s\n", HostNames[host], Runs[host].cases.size(), Cases().size(),
               Runs[host].seconds);
  }

 private:
  std::string dosbox_;
};

// The result of a case, with the checks every case shares: it ran, its
// vectors were put back, and it ended on its own keys.
const Result& Outcome(CaseRef c, Host host = OwnDos) {
  const Result& r = Cases()[c.index].results[host];
  const std::string& name = Cases()[c.index].test + " (" + HostNames[host] + ")";
  EXPECT_TRUE(r.present) << name << ": no result";
  EXPECT_EQ(r.flags & 0x80, 0) << name << ": the program did not run";
  EXPECT_EQ(r.flags & 0x02, 0) << name << ": INT 1Bh, 23h or 24h not restored";
  EXPECT_EQ(r.flags & 0x01, 0) << name << ": the keys ran out";
  EXPECT_EQ(r.keysLeft, 0) << name << ": keys left unread";
  EXPECT_EQ(r.exitType, 0) << name << ": not a normal end";
  return r;
}

// DOS_CASE(Test, {case}) { checks of r }: registers the case for the
// DOSBox starts of its hosts, names it TestCase, and makes its checks the
// test DosProgram.Test, with r its result on each host.
#define DOS_CASE(test, ...)                                            \
  void Check##test(const Result& r);                                   \
  const CaseRef test##Case = Register(#test, Case __VA_ARGS__);        \
  TEST(DosProgram, test) { CheckOnEachHost(test##Case, Check##test); } \
  void Check##test(const Result& r)

void CheckOnEachHost(CaseRef c, void (*check)(const Result&)) {
  for (Host host : Cases()[c.index].setup.hosts) {
    if (host != OwnDos && !FreeDosThere) continue;
    SCOPED_TRACE(HostNames[host]);
    Checked = host;
    check(Outcome(c, host));
  }
  Checked = OwnDos;
}

// A file as the checked host left it ("B:NAME" on its drive B).
Bytes CFile(const std::string& name) { return ReadFile(HostPath(Checked, name)); }

const std::string Usage = "Usage:  tavik [ - or / ] [ irdcl? ] [ filename ] [q]";
const std::string HelpHint = "       { tavik -? for HELP }";
const std::string KeyPrompt = "Enter a Function Key to setup or \"X\" to quit : ";

// ---- The run-time error report: its text, and that its location is the
// return address of a real call of RunError or StopOnError in the image.

uint32_t SymbolAddress(const char* symbol) {
  std::string command = std::string("\"") + TAVIK_NM + "\" \"" + TAVIK_DOS_ELF + "\"";
  FILE* p = popen(command.c_str(), "r");
  char line[512];
  uint32_t address = 0;
  std::string wanted = std::string(" ") + symbol + "\n";
  while (p && fgets(line, sizeof line, p))
    if (strstr(line, wanted.c_str())) address = uint32_t(strtoul(line, nullptr, 16));
  if (p) pclose(p);
  return address;
}

// The report's offset: the place of the failing call.
uint32_t ReportedOffset(const Result& r) {
  return uint32_t(strtoul(r.output.substr(strlen("Runtime error NNN at SSSS:")).c_str(), nullptr, 16));
}

void ExpectRunErrorReport(const Result& r, int code) {
  char head[40];
  snprintf(head, sizeof head, "Runtime error %03d at ", code);
  ASSERT_EQ(r.output.size(), strlen(head) + 12) << r.output;
  EXPECT_EQ(r.output.substr(0, strlen(head)), head);
  std::string where = r.output.substr(strlen(head), 9);
  EXPECT_EQ(r.output.substr(strlen(head) + 9), ".\r\n");
  char cs[8];
  snprintf(cs, sizeof cs, "%04X", r.childCs);
  EXPECT_EQ(where.substr(0, 5), std::string(cs) + ":") << "the segment is the program's CS";
  uint32_t offset = ReportedOffset(r);
  Bytes image = ReadFile(TAVIK_DOS_BIN);
  ASSERT_GE(offset, 0x106u);
  ASSERT_LE(offset - 0x100, image.size());
  const uint8_t* call = &image[offset - 0x100 - 6];
  ASSERT_EQ(call[0], 0x66) << "no call before " << where;
  ASSERT_EQ(call[1], 0xE8) << "no call before " << where;
  int32_t displacement = int32_t(uint32_t(call[2] | call[3] << 8 | call[4] << 16 | uint32_t(call[5]) << 24));
  uint32_t target = offset + uint32_t(displacement);
  uint32_t runError = SymbolAddress("_Z8RunErrorh"), stopOnError = SymbolAddress("_Z11StopOnErrort");
  ASSERT_NE(runError, 0u);
  ASSERT_NE(stopOnError, 0u);
  EXPECT_TRUE(target == runError || target == stopOnError)
      << "the call at " << where << " is neither RunError's nor StopOnError's";
  EXPECT_EQ(r.status, code);
}

// The report as the screen shows it where standard output is not the
// console: the line that standard output took whole.
std::string ShownReport(const Result& r) { return r.output.substr(0, r.output.size() - 2); }

// A screen row that holds a report of code at the program's CS.
void ExpectReportRow(const Result& r, int row, int code) {
  char head[40];
  snprintf(head, sizeof head, "Runtime error %03d at %04X:", code, r.childCs);
  EXPECT_TRUE(std::regex_match(Row(r, row), std::regex(std::string(head) + "[0-9A-F]{4}\\."))) << Row(r, row);
}

// ---- The cases, each with its checks.

DOS_CASE(BannerWithoutArguments, {}) {
  EXPECT_EQ(Rows(r, 5), Lines({"This program allows setting of all 40 DOS function keys", "", Usage, HelpHint, ""}));
  EXPECT_EQ(r.column, 0);
  EXPECT_EQ(r.row, 4);
  EXPECT_EQ(Colours(r, 1, 1), 0x07) << "the colours found at start-up";
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(HelpScreen, {.tail = " -? X.CFG -q"}) {
  std::string expected;
  for (const std::string& row : golden::HelpRows()) expected += row + "\n";
  EXPECT_EQ(Rows(r, 23), expected);
  EXPECT_EQ(r.row, 23);
  EXPECT_EQ(r.column, 0);
  EXPECT_FALSE(fs::exists(HostPath(Checked, "X.CFG")));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(UnknownOptionShowsTheSlashForm, {.tail = " -x"}) {
  EXPECT_EQ(Rows(r, 4), Lines({"tavik:  error:  unknown option: /x", Usage, HelpHint, ""}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ResetSendsFortyDefaultsOneWriteEach, {.tail = " -r"}) {
  EXPECT_EQ(r.output, golden::Bytes("reset.out"));
  EXPECT_EQ(r.output.substr(0, 13), "\x1b[0;59;0;59;p");
  EXPECT_EQ(r.outputWrites, 40);
  EXPECT_EQ(Rows(r, 3), Lines({"", "Function keys reset", ""}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(QuietResetWritesOnlyTheSequencesAndABlankLine, {.tail = " /R -q"}) {
  EXPECT_EQ(r.output, SequencesOf(DefaultRecord()));
  EXPECT_EQ(Rows(r, 2), Lines({"", ""}));
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(r.status, 0);
}

std::string ThirtyFiveArguments() {
  std::string tail = " -r";
  for (int i = 0; i < 35; i++) tail += " x";
  return tail;
}

// The program path and 30 arguments each take an argument text: the pool
// holds them all, the arguments after the 30th are ignored.
DOS_CASE(ThirtyFiveArgumentsNeedNoMoreThanThePool, {.tail = ThirtyFiveArguments()}) {
  EXPECT_EQ(r.output, SequencesOf(DefaultRecord()));
  EXPECT_EQ(Rows(r, 2), Lines({"", "Function keys reset"}));
  EXPECT_EQ(r.status, 0);
}

Bytes LoadTable() {
  Bytes t = RecordWith({{1, "dir"}, {40, "echo $HOME"}});  // a "$" goes out with the rest
  t[4 * 80] = 1;                                           // F5: a key without definition
  t[4 * 80 + 1] = 0;
  return t;
}

DOS_CASE(LoadSendsTheFileWithDollarSignsWholeAndSkipsUndefinedKeys,
         {.tail = " -l LOAD.CFG", .files = {{"LOAD.CFG", LoadTable()}}}) {
  EXPECT_EQ(r.output, SequencesOf(LoadTable()));
  EXPECT_NE(r.output.find("\x1b[0;113;\"echo $HOME\";13p"), std::string::npos);
  EXPECT_EQ(r.outputWrites, 39);
  EXPECT_EQ(Rows(r, 3), Lines({"", "Function keys set via LOAD.CFG", ""}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(LoadFindsTheFileBesideTheProgram, {.tail = " -l", .files = {{"TAVIK.CFG", Existing()}}}) {
  EXPECT_EQ(r.output, SequencesOf(Existing()));
  EXPECT_EQ(Rows(r, 2), Lines({"", "Function keys set via C:\\TAVIK.CFG"}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(LoadOfAMissingFile, {.tail = " -l NONE"}) {
  EXPECT_EQ(Rows(r, 3), Lines({"", "Unable to open file NONE.cfg", ""}));
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ShortFileStopsWithRunTimeError100AtTheFailingCall,
         {.tail = " -l SHORT.CFG", .files = {{"SHORT.CFG", Bytes(100, 'x')}}, .hosts = AllHosts}) {
  ExpectRunErrorReport(r, 100);
  EXPECT_EQ(Rows(r, 2), Lines({"", ShownReport(r)})) << "seen, though standard output went to a file";
}

Bytes DisplayTable() { return RecordWith({{2, "dir /w"}, {10, "cls"}, {11, ""}, {24, ";x"}, {40, "type readme.txt"}}); }

DOS_CASE(DisplayListsTheKeysWithCommands, {.tail = " -d DISP.CFG", .files = {{"DISP.CFG", DisplayTable()}}}) {
  EXPECT_EQ(Rows(r, 7), Lines({"", "Configuration file = DISP.CFG", "", " F2 = dir /w", " F10 = cls",
                               "AF10 = type readme.txt", ""}));
  EXPECT_EQ(r.row, 6);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(CFile("DISP.CFG"), DisplayTable());
  EXPECT_EQ(r.status, 0);
}

// A quote typed into a command is stored as its code between two strings,
// so the file and what the driver gets are a sequence it can parse.
DOS_CASE(AQuoteIsStoredAsItsCode,
         {.tail = " -c QUOTE.CFG", .keys = Keys({{F(4)}, Text("echo \"hi\""), {Enter, 'x', 'y', 'y'}})}) {
  Bytes expected = DefaultRecord();
  records::Put(expected, 4, "[0;62;\"echo \";34;\"hi\";34;\"\";13p");
  EXPECT_EQ(CFile("QUOTE.CFG"), expected);
  EXPECT_EQ(r.output, SequencesOf(expected));
  EXPECT_EQ(r.status, 0);
}

// Commands as they stand in the file: coded quotes, and a raw one.
Bytes QuotesTable() { return RecordWith({{2, "echo a\";34;\"b"}, {3, "\";34;\"x"}, {40, "say\"hi"}}); }

// The display lists such a command whole, a leading quote too; a raw quote
// from an older file still ends the command.
DOS_CASE(DisplayShowsCodedQuotesWhole, {.tail = " -d QUOTES.CFG", .files = {{"QUOTES.CFG", QuotesTable()}}}) {
  EXPECT_EQ(Rows(r, 7),
            Lines({"", "Configuration file = QUOTES.CFG", "", " F2 = echo a\"b", " F3 = \"x", "AF10 = say", ""}));
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(InitializeWritesTheDefaultsToANewFile, {.tail = " -i INIT.CFG", .keys = Text("n")}) {
  EXPECT_EQ(Rows(r, 6), Lines({"", "", "Do you wish to configure the keys ? ", "", "INIT.CFG initialized.", ""}));
  EXPECT_EQ(CFile("INIT.CFG"), DefaultRecord());
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(InitializeWarnsAboutAnExistingFile,
         {.tail = " -i OLD.CFG", .keys = Text("yn"), .files = {{"OLD.CFG", Existing()}}}) {
  EXPECT_EQ(Rows(r, 10), Lines({"", "This will delete any previous information in", "configuration file (OLD.CFG).", "",
                                "Are you sure you want to do this ?", "", "Do you wish to configure the keys ? ", "",
                                "OLD.CFG initialized.", ""}));
  EXPECT_EQ(CFile("OLD.CFG"), DefaultRecord());
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(InitializeAnsweredNoKeepsTheFile,
         {.tail = " -i KEEP.CFG", .keys = Text("n"), .files = {{"KEEP.CFG", Existing()}}}) {
  EXPECT_EQ(Rows(r, 6), Lines({"", "This will delete any previous information in", "configuration file (KEEP.CFG).", "",
                               "Are you sure you want to do this ?", ""}));
  EXPECT_EQ(CFile("KEEP.CFG"), Existing());
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ConfigureSavesTheEditedTable,
         {.tail = " -c CONF.CFG",
          .keys = Keys({{F(2)}, Text("dir /w"), {Enter, AltF(1)}, Text("ver"), {Enter, 'x', 'y', 'n'}}),
          .hosts = AllHosts}) {
  Bytes expected = RecordWith({{2, "dir /w"}, {31, "ver"}});
  EXPECT_EQ(CFile("CONF.CFG"), expected);
  EXPECT_EQ(Rows(r, 7),
            Lines({KeyPrompt, "Save Changes ? ", "Keys saved to CONF.CFG", "", "Set function keys now ? ", "", ""}));
  EXPECT_EQ(r.row, 6);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ConfigureSavesThenSetsTheKeys,
         {.tail = " -c SET.CFG",
          .keys = Keys({{F(2)}, Text("clx"), {Backspace}, Text("s"), {Enter, 'X', 'Y', 'y'}}),
          .files = {{"SET.CFG", Existing()}},
          .hosts = AllHosts}) {
  Bytes expected = WithCommands(Existing(), {{2, "cls"}});
  EXPECT_EQ(CFile("SET.CFG"), expected);
  EXPECT_EQ(r.output, SequencesOf(expected));
  EXPECT_EQ(Rows(r, 9), Lines({KeyPrompt, "Save Changes ? ", "Keys saved to SET.CFG", "", "Set function keys now ? ",
                               "", "", "Function keys set via SET.CFG", ""}));
  EXPECT_EQ(r.status, 0);
}

// Unsaved edits are not what is set: the file's record is read again.
DOS_CASE(ConfigureWithoutSavingSetsTheFileAsItWas,
         {.tail = " -c KEPT.CFG",
          .keys = Keys({{F(2)}, Text("cls"), {Enter, CtrlF(3), Esc, F(3), 'y'}, Text("-"), {Enter, 'x', 'n', 'y'}}),
          .files = {{"KEPT.CFG", Existing()}}}) {
  EXPECT_EQ(CFile("KEPT.CFG"), Existing());
  EXPECT_EQ(r.output, SequencesOf(Existing()));
  EXPECT_EQ(Rows(r, 8), Lines({KeyPrompt, "Save Changes ? ", "Set function keys now ? ", "", "",
                               "Function keys set via KEPT.CFG", "", ""}));
  EXPECT_EQ(r.status, 0);
}

// Ctrl-C read from the keyboard is the ordinary code 3, which the line
// editor ignores: no break.
DOS_CASE(CtrlCAtTheKeyboardIsNoBreak, {.tail = " -c CTRLC.CFG",
                                       .keys = Keys({{F(2), 0x2E03}, Text("a"), {0x2E03, Enter, 'x', 'y', 'n'}}),
                                       .hosts = AllHosts}) {
  EXPECT_EQ(CFile("CTRLC.CFG"), RecordWith({{2, "a"}}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(F1WarnsAndCtrlBreakAtItsQuestionEndsWith255,
         {.tail = " -c WARN.CFG", .keys = {F(1), Break}, .hosts = AllHosts}) {
  EXPECT_EQ(Rows(r, 7), Lines({KeyPrompt, "Changing this key can", "cause SERIOUS interference with DOS . . .", "",
                               "Do you wish to continue ? (y/n)", "^C", ""}));
  EXPECT_EQ(r.row, 6);
  EXPECT_EQ(r.column, 0);
  EXPECT_NE(r.flags & 0x04, 0) << "the break was acted out";
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(CFile("WARN.CFG"), Bytes()) << "-c creates the missing file at once";
}

DOS_CASE(F9AcceptedShowsTheShortPromptAndTheEntryScreen, {.tail = " -c WY.CFG", .keys = {F(9), 'y', Break}}) {
  EXPECT_EQ(Rows(r, 9),
            Lines({"Enter a Function Key to setup : F9", "", "", "", "Enter the command you wish to perform ",
                   "- to Delete    ESC to leave unchanged ", "", "^C", ""}));
  EXPECT_EQ(r.status, 255);
}

DOS_CASE(TheCurrentCommandIsShownAndABreakWhileTypingLeavesTheFile, {.tail = " -c SHOW.CFG",
                                                                     .keys = {ShiftF(5), 'a', 'b', Break},
                                                                     .files = {{"SHOW.CFG", RecordWith({{15, "cls"}})}},
                                                                     .hosts = AllHosts}) {
  EXPECT_EQ(Rows(r, 9), Lines({KeyPrompt + "Shift F5", "", "cls", "", "Enter the command you wish to perform ",
                               "- to Delete    ESC to leave unchanged ", "", "ab^C", ""}));
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(CFile("SHOW.CFG"), RecordWith({{15, "cls"}}));
}

Bytes Longer() {
  Bytes t = Existing();
  for (int i = 0; i < 800; i++) t.push_back(uint8_t(i));
  return t;
}

DOS_CASE(SavingALongerFileLeavesExactlyTheRecordAndNoTemporary,
         {.tail = " -c BIG.CFG",
          .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y', 'n'}}),
          .files = {{"BIG.CFG", Longer()}},
          .hosts = AllHosts}) {
  Bytes expected = WithCommands(Existing(), {{2, "x"}});
  EXPECT_EQ(CFile("BIG.CFG"), expected);
  EXPECT_EQ(r.status, 0);
}

// 55 commands of 66 characters for Shift F2, each ending the input at
// once: over 3600 keys, the last command wins.
std::string ManyCommand(int round) {
  std::string s;
  for (int i = 0; i < 66; i++) s += char('A' + (round + i) % 26);
  return s;
}
std::vector<uint16_t> ManyKeys() {
  std::vector<uint16_t> keys;
  for (int r = 0; r < 55; r++) {
    keys.push_back(ShiftF(2));
    Type(keys, ManyCommand(r));
  }
  return Keys({keys, Text("Xyn")});
}

DOS_CASE(ThousandsOfKeysComeThroughInOrder, {.tail = " -c MANY.CFG", .keys = ManyKeys()}) {
  EXPECT_EQ(CFile("MANY.CFG"), RecordWith({{12, ManyCommand(54)}}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(Mode7WritesToMonochromeMemory, {.tail = " -?", .mode = 7}) {
  EXPECT_EQ(r.mode, 7);
  EXPECT_EQ(Row(r, 2), "This program allows the setting of all 40 DOS function keys.");
  EXPECT_EQ(Row(r, 23), "  Purpose  -  Provides means for setting DOS function keys");
  EXPECT_EQ(r.row, 23);
  EXPECT_EQ(r.status, 0);
}

// In 40 columns the 40th character moves the cursor to the next row at
// once; the line end after it leaves an empty row.
DOS_CASE(Mode1WrapsAtFortyColumns, {.mode = 1}) {
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.columns, 40);
  EXPECT_EQ(Rows(r, 7), Lines({"This program allows setting of all 40 DO", "S function keys", "",
                               "Usage:  tavik [ - or / ] [ irdcl? ] [ fi", "lename ] [q]", HelpHint, ""}));
  EXPECT_EQ(r.row, 6);
  EXPECT_EQ(r.status, 0);
}

const std::string Forty = "0123456789012345678901234567890123456789";

// The echo of the 41st character wraps onto the next row; a Backspace in
// its first column goes back to the last column of the row above and
// blanks it there, and Z then takes that place: the rows show exactly
// the line.
DOS_CASE(BackspaceAtTheLeftEdgeInFortyColumns,
         {.tail = " -c EDGE.CFG",
          .keys = Keys({{F(2)}, Text(Forty + "0"), {Backspace, Backspace}, Text("Z"), {Break}}),
          .mode = 1}) {
  EXPECT_EQ(Rows(r, 11), Lines({"Enter a Function Key to setup or \"X\" to", "quit : F2", "", "", "",
                                "Enter the command you wish to perform", "- to Delete    ESC to leave unchanged", "",
                                Forty.substr(0, 39) + "Z", "^C", ""}));
  EXPECT_EQ(r.row, 10);
  EXPECT_EQ(r.status, 255);
}

DOS_CASE(BackspaceAtTheLeftEdgeTakesTheLastCharacterFromTheSave,
         {.tail = " -c EDGES.CFG", .keys = Keys({{F(2)}, Text(Forty), {Backspace, Enter, 'x', 'y', 'n'}}), .mode = 1}) {
  EXPECT_EQ(CFile("EDGES.CFG"), RecordWith({{2, "012345678901234567890123456789012345678"}}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(AGraphicsModeBecomesMode3, {.tail = " -x", .mode = 0x13}) {
  EXPECT_EQ(r.mode, 3);
  EXPECT_EQ(Rows(r, 3), Lines({"tavik:  error:  unknown option: /x", Usage, HelpHint}));
  EXPECT_EQ(r.status, 0);
}

const std::string DeepDir = "C:\\DIRNAME1.EXT\\DIRNAME2.EXT\\DIRNAME3.EXT\\DIRNAME4.EXT\\DIRNAME5.EXT\\";

DOS_CASE(AProgramPathOver67CharactersNamesTheWholeFile,
         {.tail = " -i", .keys = Text("n"), .program = DeepDir + "TAVIK.EXE"}) {
  std::string name = DeepDir + "TAVIK.CFG";
  ASSERT_GT(DeepDir.size(), 67u);
  std::string line = name + " initialized.";
  EXPECT_EQ(Row(r, 5) + Row(r, 6), line);
  EXPECT_EQ(ReadFile(HostPath(OwnDos, name)), DefaultRecord());
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(TheStandardAnsiDriverIsRefused, {.tail = " -r", .fault = 5}) {
  EXPECT_NE(r.flags & 0x08, 0);
  EXPECT_EQ(Rows(r, 3), Lines({"tavik:  error: unsupported ANSI driver",
                               "Load TAVIKDRV first: TAVIK then sets the keys beside this driver.", ""}));
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ACriticalErrorOnOpenFailsTheCallWithoutAPrompt,
         {.tail = " -l CRIT.CFG", .fault = 1, .faultName = "CRIT.CFG"}) {
  EXPECT_NE(r.flags & 0x08, 0);
  EXPECT_EQ(r.criticalAnswer, 3) << "the handler answers fail";
  EXPECT_EQ(Rows(r, 3), Lines({"", "Unable to open file CRIT.CFG", ""}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ACriticalErrorOnCreateIsRunTimeError152, {.tail = " -c CRIT.CFG", .fault = 1, .faultName = "CRIT.CFG"}) {
  EXPECT_EQ(r.criticalAnswer, 3);
  ExpectRunErrorReport(r, 152);
}

DOS_CASE(
    AReadOnlyFileCannotBeLoaded,
    {.tail = " -l RO.CFG", .files = {{"RO.CFG", Existing()}}, .fault = 2, .faultName = "RO.CFG", .hosts = AllHosts}) {
  EXPECT_EQ(Rows(r, 2), Lines({"", "Unable to open file RO.CFG"}));
  EXPECT_EQ(r.status, 0);
}

// A file that is there but cannot be opened is not replaced unasked.
DOS_CASE(
    AReadOnlyFileIsNotInitialized,
    {.tail = " -i RO.CFG", .files = {{"RO.CFG", Existing()}}, .fault = 2, .faultName = "RO.CFG", .hosts = AllHosts}) {
  ExpectRunErrorReport(r, 5);
  EXPECT_EQ(Rows(r, 2), Lines({ShownReport(r), ""}));
  EXPECT_EQ(CFile("RO.CFG"), Existing());
}

// On the console the report is the one standard output shows.
DOS_CASE(ARunTimeErrorShowsOnceOnTheConsole, {.tail = " -i RO.CFG",
                                              .files = {{"RO.CFG", Existing()}},
                                              .fault = 2,
                                              .faultName = "RO.CFG",
                                              .output = "CON",
                                              .hosts = AllHosts}) {
  ExpectReportRow(r, 1, 5);
  EXPECT_EQ(Row(r, 2), "") << "shown once";
  EXPECT_EQ(r.status, 5);
}

// No byte free: the new file beside the old one takes nothing, and the old
// file's own space takes the record, written over in place.  An empty file
// has no space of its own: the save stops with 101 and leaves it empty.
DOS_CASE(AFullDiskSavesInTheOldFilesOwnSpace, {.tail = " -c FULL.CFG",
                                               .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y', 'n'}}),
                                               .files = {{"FULL.CFG", Existing()}},
                                               .fault = 3}) {
  EXPECT_NE(r.flags & 0x08, 0) << "the new file had no room";
  EXPECT_EQ(CFile("FULL.CFG"), WithCommands(Existing(), {{2, "x"}}));
  EXPECT_EQ(Row(r, 3), "Keys saved to FULL.CFG");
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(AFullDiskCannotSaveAnEmptyFileAndLeavesItEmpty, {.tail = " -c EMPTY.CFG",
                                                          .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y'}}),
                                                          .files = {{"EMPTY.CFG", Bytes()}},
                                                          .fault = 3}) {
  ExpectRunErrorReport(r, 101);
  EXPECT_EQ(Row(r, 2), "Save Changes ? " + ShownReport(r));
  EXPECT_EQ(CFile("EMPTY.CFG"), Bytes());
}

// An old file that the save in place cannot open (here, as where no handle
// is free) stops the save with that error, not the full disk's, and is
// left as it was.
DOS_CASE(AFullDiskWhoseOldFileCannotBeOpenedStopsWithItsOwnError, {.tail = " -c SHUT.CFG",
                                                                   .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y'}}),
                                                                   .files = {{"SHUT.CFG", Existing()}},
                                                                   .fault = 9,
                                                                   .faultArg = 4,
                                                                   .faultName = "SHUT.CFG"}) {
  EXPECT_NE(r.flags & 0x08, 0) << "the open in place was refused";
  ExpectRunErrorReport(r, 4);
  EXPECT_EQ(Row(r, 2), "Save Changes ? " + ShownReport(r));
  EXPECT_EQ(CFile("SHUT.CFG"), Existing());
}

// DOSBox's own console takes no definition: it shows a command's from its
// quote on, and lets a default's vanish.  The keys are not set, quiet or
// not, and what the console showed is blanked again.  Output to NUL, or
// caught in a file, is sent as ever.
const std::string NotSet = "Keys not set: no driver took the definitions; load TAVIKDRV first.";

DOS_CASE(LoadToTheConsoleWithoutADriverSetsNothing,
         {.tail = " -l LOAD.CFG", .files = {{"LOAD.CFG", LoadTable()}}, .output = "CON", .hosts = AllHosts}) {
  EXPECT_EQ(Rows(r, 4), Lines({"", NotSet, "", ""}));
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.outputWrites, 1) << "the probe alone";
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(QuietResetOfDefaultsToTheConsoleWithoutADriverSetsNothing,
         {.tail = " -r -q", .output = "CON", .hosts = AllHosts}) {
  EXPECT_EQ(Rows(r, 4), Lines({"", NotSet, "", ""}));
  EXPECT_EQ(r.outputWrites, 1);
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(TheEditorsSetQuestionWithoutADriverSetsNothing, {.tail = " -c NOSET.CFG",
                                                          .keys = Keys({{F(2)}, Text("cls"), {Enter, 'x', 'y', 'y'}}),
                                                          .output = "CON",
                                                          .hosts = AllHosts}) {
  EXPECT_EQ(CFile("NOSET.CFG"), RecordWith({{2, "cls"}}));
  EXPECT_EQ(Rows(r, 10), Lines({KeyPrompt, "Save Changes ? ", "Keys saved to NOSET.CFG", "", "Set function keys now ? ",
                                "", "", NotSet, "", ""}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(LoadToNulIsSentAsEver, {.tail = " -l LOAD.CFG", .files = {{"LOAD.CFG", LoadTable()}}, .output = "NUL"}) {
  EXPECT_EQ(Rows(r, 3), Lines({"", "Function keys set via LOAD.CFG", ""}));
  EXPECT_EQ(r.outputWrites, 39);
  EXPECT_EQ(r.status, 0);
}

// Drive B: as the kernel left it holds its filler and what the cases of
// the checked host put there (their files, and the file a case's output
// went to), with their folders, and nothing more.
void ExpectNothingLeftOnB() {
  const fs::path b = HostPath(Checked, "B:");
  std::set<fs::path> placed = {"FILLER.BIN"};
  auto place = [&](const std::string& name) {
    if (name.substr(0, 2) != "B:") return;
    for (fs::path p = fs::relative(HostPath(Checked, name), b); !p.empty(); p = p.parent_path()) placed.insert(p);
  };
  for (size_t i : Runs[Checked].cases) {
    for (const auto& f : Cases()[i].setup.files) place(f.first);
    place(Cases()[i].setup.output);
  }
  std::set<fs::path> there;
  for (const auto& entry : fs::recursive_directory_iterator(b)) there.insert(fs::relative(entry.path(), b));
  EXPECT_EQ(there, placed) << "the listing of B:";
}

// A real floppy with too little room for a new file: the editor's save and
// initialize write the old file over in its own space, and leave nothing
// beside it; an empty file, which has no space of its own, stays empty.
DOS_CASE(ANearlyFullFloppySavesInTheOldFilesOwnSpace, {.tail = " -c B:FULL.CFG",
                                                       .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y', 'n'}}),
                                                       .files = {{"B:FULL.CFG", Existing()}},
                                                       .hosts = FreeDosHosts}) {
  EXPECT_EQ(CFile("B:FULL.CFG"), WithCommands(Existing(), {{2, "x"}}));
  EXPECT_EQ(Row(r, 3), "Keys saved to B:FULL.CFG");
  ExpectNothingLeftOnB();
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(InitializeOnANearlyFullFloppyWritesTheOldFileOver,
         {.tail = " -i B:INIT.CFG", .keys = Text("yn"), .files = {{"B:INIT.CFG", Existing()}}, .hosts = FreeDosHosts}) {
  EXPECT_EQ(CFile("B:INIT.CFG"), DefaultRecord());
  EXPECT_EQ(Row(r, 9), "B:INIT.CFG initialized.");
  ExpectNothingLeftOnB();
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ANearlyFullFloppyCannotSaveAnEmptyFile, {.tail = " -c B:EMPTY.CFG",
                                                  .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y'}}),
                                                  .files = {{"B:EMPTY.CFG", Bytes()}},
                                                  .hosts = FreeDosHosts}) {
  ExpectRunErrorReport(r, 101);
  EXPECT_EQ(Row(r, 2), "Save Changes ? " + ShownReport(r));
  EXPECT_EQ(CFile("B:EMPTY.CFG"), Bytes());
  ExpectNothingLeftOnB();
}

// The definitions redirected to a file on the nearly full floppy, which
// takes what fits and then nothing, the report included: the report is
// seen on the screen.  This leaves B: with no byte free, so it comes after
// the other cases there.
Bytes LongCommandsTable() {
  Bytes t = DefaultRecord();
  for (int k = 1; k <= 40; k++) records::Put(t, k, records::CommandText(k, std::string(66, char('a' + k % 26))));
  return t;
}

DOS_CASE(ARedirectToAFullFloppyShowsTheRunTimeError, {.tail = " -l LONG.CFG",
                                                      .files = {{"LONG.CFG", LongCommandsTable()}},
                                                      .output = "B:\\K.ANS",
                                                      .hosts = FreeDosHosts}) {
  EXPECT_EQ(Row(r, 1), "");
  ExpectReportRow(r, 2, 101);
  EXPECT_EQ(Row(r, 3), "") << "no closing message";
  Bytes sent = CFile("B:K.ANS");
  std::string all = SequencesOf(LongCommandsTable());
  EXPECT_LT(sent.size(), all.size());
  EXPECT_EQ(std::string(sent.begin(), sent.end()), all.substr(0, sent.size())) << "the report took no room";
  EXPECT_EQ(r.status, 101);
}

// A folder whose one cluster of entries is full, on the floppy the case
// above left with no byte free: the folder cannot grow, DOS refuses the
// new file itself, and the old one takes the record in place.
std::map<std::string, Bytes> FullFolder() {
  std::map<std::string, Bytes> files = {{"B:FOLDER/KEYS.CFG", Existing()}};
  for (int i = 1; i <= 13; i++) files["B:FOLDER/F" + std::to_string(i) + ".TXT"] = Bytes(1, 'x');  // 16 entries
  return files;
}

DOS_CASE(AFullFolderOnAFullFloppyTakesTheRecordInPlace,
         {.tail = " -i B:\\FOLDER\\KEYS.CFG", .keys = Text("yn"), .files = FullFolder(), .hosts = FreeDosHosts}) {
  EXPECT_EQ(CFile("B:FOLDER/KEYS.CFG"), DefaultRecord());
  ExpectNothingLeftOnB();
  EXPECT_EQ(r.status, 0);
}

// A file longer than the record on the full floppy: written over in place
// and cut to the record, as a save that replaces it would leave it.
DOS_CASE(ALongerFileOnAFullFloppyIsCutToTheRecord, {.tail = " -c B:LONGER.CFG",
                                                    .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y', 'n'}}),
                                                    .files = {{"B:LONGER.CFG", Longer(Existing())}},
                                                    .hosts = FreeDosHosts}) {
  EXPECT_EQ(CFile("B:LONGER.CFG"), WithCommands(Existing(), {{2, "x"}}));
  ExpectNothingLeftOnB();
  EXPECT_EQ(r.status, 0);
}

// Ctrl-C typed ahead of the save: with BREAK ON the kernel looks for it in
// every DOS call and ends the program before the file is touched; with
// BREAK OFF it is the answer to the next question, a no.
Case CtrlCTypedAheadOfTheSave(Host host) {
  return {.tail = " -c AHEAD.CFG",
          .keys = Keys({{F(2)}, Text("x"), {Enter, 'x', 'y', 0x2E03}}),
          .files = {{"AHEAD.CFG", Existing()}},
          .hosts = {host}};
}

DOS_CASE(CtrlCTypedAheadOfTheSaveWithBreakOnEndsWith255, (CtrlCTypedAheadOfTheSave(FreeDos))) {
  EXPECT_EQ(Rows(r, 4), Lines({KeyPrompt, "Save Changes ? ^C", "", ""})) << "DOS shows ^C once, at the cursor";
  EXPECT_EQ(CFile("AHEAD.CFG"), Existing());
  EXPECT_EQ(r.status, 255);
}

DOS_CASE(CtrlCTypedAheadOfTheSaveWithBreakOffAnswersNo, (CtrlCTypedAheadOfTheSave(FreeDosBreakOff))) {
  EXPECT_EQ(Rows(r, 6),
            Lines({KeyPrompt, "Save Changes ? ", "Keys saved to AHEAD.CFG", "", "Set function keys now ? ", ""}));
  EXPECT_EQ(CFile("AHEAD.CFG"), WithCommands(Existing(), {{2, "x"}}));
  EXPECT_EQ(r.status, 0);
}

// Each failing call is reported at its own place, the same call at the same.
TEST(DosProgram, RunTimeErrorsNameThePlaceOfTheFailingCall) {
  uint32_t shortRead = ReportedOffset(Outcome(ShortFileStopsWithRunTimeError100AtTheFailingCallCase));
  uint32_t openRefused = ReportedOffset(Outcome(AReadOnlyFileIsNotInitializedCase));
  uint32_t writeFailed = ReportedOffset(Outcome(AFullDiskCannotSaveAnEmptyFileAndLeavesItEmptyCase));
  EXPECT_NE(shortRead, openRefused) << "the read of the record, the open";
  EXPECT_NE(shortRead, writeFailed) << "the read of the record, its write";
  EXPECT_NE(openRefused, writeFailed) << "the open, the write of the record";
  EXPECT_EQ(ReportedOffset(Outcome(ACriticalErrorOnCreateIsRunTimeError152Case)), openRefused)
      << "the same open, failed by a critical error";
}

// A redirected standard output on a full disk takes only part of the
// definitions: the keys are not set, and the program says so with
// run-time error 101 instead of a closing message.
DOS_CASE(AFullDiskUnderARedirectIsRunTimeError101,
         {.tail = " -L F.CFG", .files = {{"F.CFG", Existing()}}, .fault = 7, .faultArg = 3}) {
  EXPECT_NE(r.flags & 0x08, 0);
  std::string third = SequencesOf(Existing(), 3).substr(SequencesOf(Existing(), 2).size());
  std::string sent = SequencesOf(Existing(), 2) + third.substr(0, third.size() / 2);
  ASSERT_GE(r.output.size(), sent.size());
  EXPECT_EQ(r.output.substr(0, sent.size()), sent);
  EXPECT_EQ(r.output.substr(sent.size()), std::string("Runtime error 101 at 0000:0000.\r\n").substr(0, 16))
      << "the report, halved as well";
  EXPECT_EQ(Row(r, 1), "");
  ExpectReportRow(r, 2, 101);
  EXPECT_EQ(Row(r, 3), "") << "no closing message";
  EXPECT_EQ(r.outputWrites, 4);
  EXPECT_EQ(r.status, 101);
}

// The tilde writes the short names of long ones.
DOS_CASE(ATildeIsTypedIntoACommand, {.tail = " -c T.CFG",
                                     .keys = Keys({{F(2)}, Text("cd \\PROGRA~1"), {Enter}, Text("Xyn")}),
                                     .files = {{"T.CFG", DefaultRecord()}}}) {
  EXPECT_EQ(CFile("T.CFG"), WithCommands(DefaultRecord(), {{2, "cd \\PROGRA~1"}}));
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(CtrlCDuringOutputEndsWith255, {.tail = " -r", .fault = 4, .faultArg = 3}) {
  EXPECT_NE(r.flags & 0x08, 0);
  EXPECT_EQ(r.output, SequencesOf(DefaultRecord(), 2));
  EXPECT_EQ(Row(r, 1), "^C");
  EXPECT_EQ(r.status, 255);
}

// The colours at the cursor at start-up are the colours of every write,
// of the cleared screen too.
DOS_CASE(TextTakesTheColoursFoundAtStartUp, {.tail = " -?", .colours = 0x1E}) {
  EXPECT_EQ(Row(r, 2), "This program allows the setting of all 40 DOS function keys.");
  EXPECT_EQ(Colours(r, 2, 1), 0x1E) << "text";
  EXPECT_EQ(Colours(r, 2, 80), 0x1E) << "cleared";
  EXPECT_EQ(Colours(r, 25, 41), 0x1E) << "cleared";
  EXPECT_EQ(r.status, 0);
}

// Every key with a command; Ctrl F1's holds control codes: SOH and TAB
// show as their glyphs, BEL only beeps.
// clang-format off
const std::string Glyphs = "a\x01" "b\x07" "c\x09" "d";
// clang-format on
Bytes AllKeysTable() {
  Bytes t = DefaultRecord();
  for (int k = 1; k <= 40; k++) {
    char command[8];
    snprintf(command, sizeof command, "cmd%02d", k);
    records::Put(t, k, records::CommandText(k, k == 21 ? Glyphs : command));
  }
  return t;
}

DOS_CASE(ALongListScrollsAndControlCodesShowAsGlyphs, {.tail = " -d ALL.CFG", .files = {{"ALL.CFG", AllKeysTable()}}}) {
  std::vector<std::string> lines = {"", "Configuration file = ALL.CFG", ""};
  const char* prefixes[4] = {" F", "SF", "CF", "AF"};
  for (int k = 1; k <= 40; k++) {
    char command[8];
    snprintf(command, sizeof command, "cmd%02d", k);
    // clang-format off
    std::string shown = k == 21 ? "a\x01" "bc\x09" "d" : command;
    // clang-format on
    lines.push_back(prefixes[(k - 1) / 10] + std::to_string((k - 1) % 10 + 1) + " = " + shown);
  }
  lines.push_back("");  // the cursor's row, at the bottom
  std::string expected;
  for (size_t i = lines.size() - 25; i < lines.size(); i++) expected += lines[i] + "\n";
  EXPECT_EQ(Rows(r, 25), expected);
  EXPECT_EQ(r.row, 24);
  EXPECT_EQ(r.column, 0);
  EXPECT_EQ(Colours(r, 25, 1), 0x07) << "the row scrolled in";
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(CreateInAMissingDirectoryIsRunTimeError3, {.tail = " -c NODIR\\X.CFG"}) { ExpectRunErrorReport(r, 3); }

DOS_CASE(SaveInASubdirectoryReplacesTheFileThere, {.tail = " -c SUB\\S.CFG",
                                                   .keys = Keys({{F(4)}, Text("cd \\"), {Enter, 'x', 'y', 'n'}}),
                                                   .files = {{"SUB/S.CFG", Existing()}}}) {
  EXPECT_EQ(CFile("SUB/S.CFG"), WithCommands(Existing(), {{4, "cd \\"}}));
  for (const auto& entry : fs::directory_iterator(HostPath(Checked, "SUB")))
    EXPECT_EQ(entry.path().filename(), "S.CFG");
  EXPECT_EQ(Row(r, 3), "Keys saved to SUB\\S.CFG");
  EXPECT_EQ(r.status, 0);
}

DOS_CASE(ADriveRelativeNameIsWrittenInThatDrivesDirectory, {.tail = " -i C:REL", .keys = Text("n")}) {
  EXPECT_EQ(CFile("REL.CFG"), DefaultRecord()) << "DOSBox names a new host file in capitals";
  EXPECT_EQ(Row(r, 5), "C:REL.cfg initialized.");
  EXPECT_EQ(r.status, 0);
}

TEST(DosProgram, DosBoxRanEveryCaseAndEnded) {
  for (Host host : AllHosts) EXPECT_TRUE(Runs[host].problem.empty()) << HostNames[host] << ": " << Runs[host].problem;
}

TEST(DosProgram, NoTemporaryFileIsLeftBehind) {
  ASSERT_FALSE(Cases().empty());
  for (Host host : AllHosts) {
    for (const char* drive : {"C:", "B:"}) {
      if (!fs::exists(HostPath(host, drive))) continue;
      for (const auto& entry : fs::directory_iterator(HostPath(host, drive)))
        EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dosbox = FindDosbox();
  if (dosbox.empty()) {
    printf("dosbox is not installed: the DOS end-to-end tests are skipped\n");
    return 77;
  }
  testing::AddGlobalTestEnvironment(new DosboxStart(dosbox));
  return RUN_ALL_TESTS();
}
