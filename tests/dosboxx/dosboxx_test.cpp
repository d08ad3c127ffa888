// TAVIK.EXE and TAVIKDRV.COM under DOSBox-X, the WebAssembly build that
// run.js starts in Node.  Each case is one start in a folder of its own:
// its [autoexec] runs the programs from drive C (KEYRUN.COM catching a
// screen, CONIO.COM writing to the console through DOS), then keys are
// pressed at the shell's prompt, a command at a time, and the drive comes
// back.  The commands the keys type leave their marks in files.
#include <gtest/gtest.h>

#include <map>

#include "tests/common/records.h"
#include "tests/dos/dosbox.h"
#include "tests/dos/reader.h"

namespace {

using namespace dosbox;

const std::string Escape = "\x1b";

struct Start {
  bool ansi = true;                     // [dos] ansi.sys: DOSBox-X's own ANSI console, on by default
  std::vector<std::string> autoexec{};  // the lines after "mount c ." and "c:"
  std::vector<std::string> steps{};     // run.js's, once the [autoexec] is through
  std::map<std::string, Bytes> files{};
  std::map<std::string, Setup> setups{};  // KEYRUN NAME's, where it is not the plain one, in the
                                          // [autoexec] or at the prompt
};

// The set-up.  The WebAssembly build's start-up traps now and then in its
// console writes: with ansi.sys on when the start banner is left out, with
// it off when the banner's own check for the ANSI driver runs (in about
// 1 start in 3 and 1 in 5 here).  So the banner goes with ansi.sys, which
// trapped in none of 130 starts.  Fixed cycles, as the fastest ones trap
// too.
std::string Conf(const Start& s) {
  const char* ansi = s.ansi ? "true" : "false";
  std::string conf = std::string("[dosbox]\nstartbanner=") + ansi + "\nmemsize=4\n[cpu]\ncycles=fixed 20000\n";
  conf += std::string("[dos]\nansi.sys=") + ansi + "\n[autoexec]\nmount c .\nc:\n";
  for (const auto& line : s.autoexec) conf += line + "\n";
  return conf + "echo.>READY\n";
}

// Runs the start in DOSBOXX_DIR/cases/NAME and gives drive C back, the run's
// report in run.log beside it.
fs::path Started(const std::string& name, Start s) {
  fs::path work = fs::path(DOSBOXX_DIR) / "cases" / name;
  fs::remove_all(work);
  fs::create_directories(work / "c");
  for (const char* program : {TAVIK_EXE_PATH, TAVIKDRV_PATH, KEYRUN_PATH, CONIO_PATH})
    fs::copy_file(program, work / "c" / fs::path(program).filename());
  for (const auto& [file, bytes] : s.files) WriteFile(work / "c" / file, bytes);
  // Each KEYRUN NAME gets its set-up, or the plain one: mode 3, no fault,
  // no keys.
  for (const auto& line : s.autoexec) {
    if (line.rfind("KEYRUN ", 0) != 0) continue;
    std::string name = line.substr(7, line.find(' ', 7) - 7);
    if (!s.setups.count(name)) WriteSetup(work / "c" / (name + ".KEY"), Setup{});
  }
  for (const auto& [name, setup] : s.setups) WriteSetup(work / "c" / (name + ".KEY"), setup);
  WriteText(work / "dosbox.conf", Conf(s));
  s.steps.insert(s.steps.begin(), "wait READY");
  std::string steps;
  for (const auto& step : s.steps) steps += step + "\n";
  WriteText(work / "steps", steps);
  std::string command = "NODE_PATH=\"" + (fs::path(DOSBOXX_DIR) / "node_modules").string() + "\" timeout 90 \"" +
                        TAVIK_NODE_PATH + "\" \"" + DOSBOXX_RUN + "\" \"" + work.string() + "\" > \"" +
                        (work / "run.log").string() + "\" 2>&1";
  EXPECT_EQ(system(command.c_str()), 0) << ReadText(work / "run.log");
  return work / "c";
}

// KEY at the prompt, then the wait for the file its command writes.
std::vector<std::string> Press(const std::string& key, const std::string& file) {
  return {"keys " + key, "wait " + file};
}

// Coloured text with F3's definition inside it, as a program's output
// may hold it: the colours go to the console, the definition to TAVIKDRV.
const std::string ColouredText =
    Escape + "[1;31mRED" + Escape + records::CommandText(3, "echo F3>F3.TXT") + Escape + "[0m PLAIN";

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const Bytes F2Keys = records::RecordWith({{2, "echo F2>F2.TXT"}});

// KEYRUN LOAD TAVIK.EXE -L KEYS set the keys, and F2 typed its command.
void ExpectLoaded(const fs::path& c) {
  Result r = ReadResult(c, "LOAD");
  EXPECT_EQ(Rows(r, 3), Lines({"", "Function keys set via KEYS.cfg", ""}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadText(c / "F2.TXT"), "F2\r\n");
}

// The default set-up, as a user keeps it: DOSBox-X's ANSI console draws
// the colours, and TAVIK runs beside it, TAVIKDRV taking the definitions.
TEST(DosboxX, TavikdrvTakesTheDefinitionsBesideTheAnsiConsole) {
  fs::path c = Started("beside", {.autoexec = {"TAVIKDRV", "KEYRUN LOAD TAVIK.EXE -L KEYS", "KEYRUN COL CONIO.COM COL"},
                                  .steps = Joined({Press("F2", "F2.TXT"), Press("F3", "F3.TXT")}),
                                  .files = {{"KEYS.CFG", F2Keys}, {"COL.CIO", Script().Write(1, ColouredText).bytes}}});
  ExpectLoaded(c);
  Result col = ReadResult(c, "COL");
  EXPECT_EQ(Row(col, 1), "RED PLAIN");
  EXPECT_EQ(Colours(col, 1, 1), 0x0C) << "bright red, drawn by DOSBox-X's ANSI console";
  EXPECT_EQ(Colours(col, 1, 5), 0x07);
  EXPECT_EQ(ReadText(c / "F3.TXT"), "F3\r\n");
}

TEST(DosboxX, WithoutTavikdrvTheAnsiConsoleIsRefusedWithTheWayOut) {
  fs::path c = Started("refused", {.autoexec = {"KEYRUN LOAD TAVIK.EXE -L KEYS"}, .files = {{"KEYS.CFG", F2Keys}}});
  Result r = ReadResult(c, "LOAD");
  EXPECT_EQ(Rows(r, 3), Lines({"tavik:  error: unsupported ANSI driver",
                               "Load TAVIKDRV first: TAVIK then sets the keys beside this driver.", ""}));
  EXPECT_EQ(r.status, 0);
}

TEST(DosboxX, WithNoDriverAtAllTheKeysAreNotSet) {
  fs::path c = Started(
      "none", {.ansi = false, .autoexec = {"KEYRUN LOAD TAVIK.EXE -L KEYS -Q"}, .files = {{"KEYS.CFG", F2Keys}}});
  Result r = ReadResult(c, "LOAD");
  // The whole screen: what the console showed of the definitions is blanked.
  EXPECT_EQ(Rows(r, 25),
            "\nKeys not set: no driver took the definitions; load TAVIKDRV first.\n" + std::string(23, '\n'));
  EXPECT_EQ(r.status, 0);
}

TEST(DosboxX, TavikSetsTheKeysThroughTavikdrvWithoutTheAnsiConsole) {
  fs::path c = Started("load", {.ansi = false,
                                .autoexec = {"TAVIKDRV", "KEYRUN LOAD TAVIK.EXE -L KEYS"},
                                .steps = Press("F2", "F2.TXT"),
                                .files = {{"KEYS.CFG", F2Keys}}});
  ExpectLoaded(c);
}

// TAVIKDRV /A beside DOSBox-X's ANSI console: TAVIK's editor reads the
// real keys and saves.  After Ctrl-Break out of it, and after a run-time
// error in it, F2 at the prompt types its command, and so do keys
// pressed for a program that reads them through the BIOS, which gets F2's
// whole command with its scan codes.  Switched while loaded, the reader
// gets the real F2 under /D and the command again under /A; /U from /A,
// and from /D after a load for DOS reads only, gives all the memory back
// (CONIO's 48h records: the largest free block, conventional and upper).
TEST(DosboxX, AllProgramsGetTheCommandsAndTheEditorTheRealKeys) {
  const std::string f2 = "echo F2>>F2.TXT";
  Bytes keys = records::RecordWith({{1, "CONIO RD"},
                                    {2, f2},
                                    {3, "TAVIKDRV /D >D.OUT"},
                                    {4, "CONIO RD2"},
                                    {5, "KEYRUN ERR TAVIK.EXE -C ERR.CFG"},
                                    {6, "CONIO RD3"},
                                    {7, "TAVIKDRV /A >A.OUT"},
                                    {8, "CONIO RD4"},
                                    {9, "UNLOAD"}});
  Start all = {.autoexec = {"CONIO FREE0", "TAVIKDRV /A", "KEYRUN LOAD TAVIK.EXE -L KEYS",
                            "KEYRUN EDIT TAVIK.EXE -C EDIT.CFG", "KEYRUN BRK TAVIK.EXE -C BRK.CFG"}};
  // Each reader of F2 after a key that runs it.
  auto read = [](const std::string& key, const std::string& reader) {
    return std::vector<std::string>{"keys " + key, "keys F2", "wait " + reader + ".CIN"};
  };
  all.steps = Joined({Press("F2", "F2.TXT"),
                      read("F1", "RD"),
                      Press("F5", "ERR.RES"),
                      {"keys F2"},
                      read("F6", "RD3"),
                      Press("F3", "D.OUT"),
                      read("F4", "RD2"),
                      Press("F7", "A.OUT"),
                      read("F8", "RD4"),
                      Press("F9", "FREE2.CIN")});
  // F9's batch: /U from /A, a load for DOS reads only, /U from /D, the
  // memory measured before, between and after.
  std::string unload = "@echo off\r\n";
  for (const char* line :
       {"TAVIKDRV /U >U1.OUT", "CONIO FREE1", "TAVIKDRV >L2.OUT", "CONIO FREE3", "TAVIKDRV /U >U2.OUT", "CONIO FREE2"})
    unload += std::string(line) + "\r\n";
  all.files = {{"KEYS.CFG", keys},
               {"RD2.CIO", Script().Ask(0x10, 1).bytes},
               {"UNLOAD.BAT", Bytes(unload.begin(), unload.end())}};
  for (const char* reader : {"RD", "RD3", "RD4"})
    all.files[std::string(reader) + ".CIO"] = Script().Ask(0x00, uint8_t(Keystrokes(f2 + "\r").size())).bytes;
  for (const char* free : {"FREE0", "FREE1", "FREE2", "FREE3"})
    all.files[std::string(free) + ".CIO"] = Script().Ask(0x48, 0).Ask(0x48, 1).bytes;
  all.setups = {{"EDIT", {.keys = EditorKeys()}},
                {"BRK", {.keys = {F(2), Break}}},
                {"ERR", {.fault = 3, .keys = Keys({{F(2)}, Text("x\rxy")})}}};
  fs::path c = Started("all", all);
  EXPECT_EQ(ReadFile(c / "EDIT.CFG"), EditorSaved());
  EXPECT_EQ(ReadResult(c, "BRK").status, 255);
  EXPECT_EQ(ReadResult(c, "ERR").status, 101);
  EXPECT_EQ(ReadText(c / "F2.TXT"), "F2\r\nF2\r\n") << "after the break, and after the error";
  for (const char* reader : {"RD", "RD3", "RD4"})
    EXPECT_EQ(ReadText(c / (std::string(reader) + ".CIN")), ReaderSaw(Keystrokes(f2 + "\r"))) << reader;
  EXPECT_EQ(ReadText(c / "D.OUT"), "TAVIKDRV now for DOS reads only\r\n");
  EXPECT_EQ(ReadText(c / "RD2.CIN"), ReaderSaw({F(2)}));
  EXPECT_EQ(ReadText(c / "A.OUT"), "TAVIKDRV now for all programs\r\n");
  EXPECT_EQ(ReadText(c / "U1.OUT"), "TAVIKDRV unloaded\r\n");
  EXPECT_EQ(ReadText(c / "L2.OUT"), "TAVIKDRV installed in upper memory, for DOS reads only\r\n");
  EXPECT_EQ(ReadText(c / "U2.OUT"), "TAVIKDRV unloaded\r\n");
  ASSERT_EQ(ReadFile(c / "FREE0.CIN").size(), 4u);
  EXPECT_NE(ReadFile(c / "FREE3.CIN"), ReadFile(c / "FREE0.CIN")) << "loaded, it takes upper memory";
  for (const char* free : {"FREE1.CIN", "FREE2.CIN"})
    EXPECT_EQ(ReadFile(c / free), ReadFile(c / "FREE0.CIN")) << free << ": all the memory back";
}

}  // namespace
