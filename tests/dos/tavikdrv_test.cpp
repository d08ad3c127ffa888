// TAVIKDRV.COM end to end under DOSBox: programmed keys typed at the
// shell's prompt run their commands.  One session, a batch file, runs once
// on a cga machine and once on a vga machine under DOSBox's own DOS (their
// shells read keys through different INT 16h functions), and once under
// the FreeDOS kernel with FreeCOM, booted from a floppy inside DOSBox, which
// peeks at the keyboard inside DOS calls; each is one DOSBox start.  The
// driver stays loaded from step to step, as a user's would; KEYRUN.COM
// places each step's keys in the BIOS buffer and runs a nested shell
// (the machine's COMMAND.COM) or a program; the commands leave their marks
// in log files in the root of the current drive.  CONIO.COM makes
// console calls from a script: output split every way, reads of standard
// input, key reads through the BIOS and TAVIKDRV's check.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <map>
#include <thread>

#include "dosbox.h"
#include "reader.h"
#include "tavikdrv/dos/resident.h"
#include "tavikdrv/sequence.h"
#include "tests/common/records.h"

namespace {

using namespace dosbox;
using records::Record;

// ---- The 40 keys, and records with their commands.

struct Key {
  int number;        // 1 to 40, as the record holds them
  std::string name;  // F1 ... AF10
  uint16_t word;     // as the BIOS gives it
};

std::vector<Key> FortyKeys() {
  std::vector<Key> keys;
  const char* prefixes[4] = {"F", "SF", "CF", "AF"};
  for (int k = 1; k <= 40; k++)
    keys.push_back({k, prefixes[(k - 1) / 10] + std::to_string((k - 1) % 10 + 1), uint16_t(records::ScanOf(k) << 8)});
  return keys;
}

// The definition that gives KEY the COMMAND and Enter, as the editor
// stores it.
std::string Definition(const Key& key, const std::string& command) {
  return records::CommandText(key.number, records::Coded(command));
}

// A configuration file: COMMANDS[i] for the i-th key, the others as they are.
Record Table(const std::vector<std::string>& commands) {
  Record r = records::DefaultRecord();
  std::vector<Key> keys = FortyKeys();
  for (size_t k = 0; k < commands.size(); k++) records::Put(r, keys[k].number, Definition(keys[k], commands[k]));
  return r;
}

std::string Echo(const std::string& text, const std::string& log) { return "echo " + text + ">>\\" + log; }

// What echo leaves in a log, a line for each text.
std::string Logged(const std::vector<std::string>& texts) {
  std::string s;
  for (const auto& t : texts) s += t + "\r\n";
  return s;
}

// F applied to each of FROM, in order.
template <typename T, typename Function>
auto Each(const std::vector<T>& from, Function f) {
  std::vector<decltype(f(from[0]))> to;
  to.reserve(from.size());
  for (const T& x : from) to.push_back(f(x));
  return to;
}

// Every key leaves its own name in ALL.TXT.
std::vector<std::string> AllNames() {
  return Each(FortyKeys(), [](const Key& k) { return k.name; });
}
std::vector<std::string> AllCommands() {
  return Each(AllNames(), [](const std::string& name) { return Echo(name, "ALL.TXT"); });
}

// Commands of the editor's full length, 66 characters: the key's name and
// a filling, so that each is its own.
std::string FullMark(const Key& key) {
  std::string mark = key.name + "-";
  while (mark.size() < 66 - Echo("", "FULL.TXT").size()) mark += char('a' + (key.number + mark.size()) % 26);
  return mark;
}
std::vector<std::string> FullMarks() { return Each(FortyKeys(), FullMark); }
// Each mark echoed to LOG, a name as long as FULL.TXT.
std::vector<std::string> FullCommands(const std::string& log) {
  return Each(FullMarks(), [&](const std::string& mark) { return Echo(mark, log); });
}

// Characters that mean something to DOS, to the driver's grammar or to the
// shell: each typed exactly.
const std::vector<std::string> SpecialTexts = {"100%",       "a;b;;c",    "$HOME$ $", "say \"hi\"", "\"50%; $5\" ;34;",
                                               "x=\"\";13p", "100%% done"};

// What the shell makes of a command line typed at its prompt: DOSBox's
// keeps it as it is; FreeCOM makes "%%" one "%", and drops a lone "%".
std::string ShellTyped(bool freeCom, const std::string& text) {
  if (!freeCom) return text;
  std::string line;
  for (size_t i = 0; i < text.size(); i++)
    if (text[i] != '%') line += text[i];
    else if (i + 1 < text.size() && text[i + 1] == '%') line += text[i++];
  return line;
}
std::vector<std::string> SpecialCommands() {
  return Each(SpecialTexts, [](const std::string& text) { return Echo(text, "MARKS.TXT"); });
}

std::vector<uint16_t> Pressed(const std::vector<Key>& keys) {
  return Each(keys, [](const Key& k) { return k.word; });
}
std::vector<uint16_t> FirstKeys(size_t n) {
  std::vector<Key> keys = FortyKeys();
  keys.resize(n);
  return Pressed(keys);
}

// ---- Console calls for CONIO.COM.

const std::string Esc1 = "\x1b";

// The screen of the split output: colours and a cursor move around the
// definitions, and a sequence that is not one, which the console shows.
Script Colours(Script s, int part) {
  switch (part) {
    case 0: return s.Call(0x02, Esc1 + "[1;33m").Call(0x09, "YEL").Write(1, Esc1 + "[0").Call(0x02, "m");
    case 1: return s.Call(0x09, Esc1 + "[4").Call(0x06, "4").Write(1, "mBLUE" + Esc1 + "[0m");
    case 2: return s.Write(1, Esc1 + "[3;5H").Call(0x09, "ROW3").Call(0x02, Esc1 + "[7mINV" + Esc1 + "[0m");
    case 3: return s.Write(1, Esc1 + "[0;60;\"ab\"x").Call(0x09, "TEXT");
    default: return s.Call(0x02, Esc1 + "[32m").Pieces("GREEN" + Esc1 + "[m" + Esc1 + "[5;1H", 2);
  }
}

// F1 to F6 defined through every output path, split inside numbers,
// strings and between parameters, one split across four functions, one
// in the middle of a long write of coloured lines.
std::vector<std::string> SplitTexts() { return {"W1", "W2", "W3", "W4", "W5", "W6"}; }
Script SplitOutput(bool withDefinitions) {
  std::vector<Key> keys = FortyKeys();
  auto def = [&](int i) { return Esc1 + Definition(keys[size_t(i)], Echo(SplitTexts()[size_t(i)], "SPLIT.TXT")); };
  Script s;
  s = Colours(s, 0);
  if (withDefinitions) s.Call(0x02, def(0));
  s = Colours(s, 1);
  if (withDefinitions) s.Call(0x06, def(1));
  s = Colours(s, 2);
  if (withDefinitions) {
    std::string d = def(2);  // ESC [ 0 ; 6 1 ; " e c h o ...
    std::vector<size_t> cuts = {0, 1, 2, 3, 5, 6, 8, 12, d.size()};
    for (size_t i = 0; i + 1 < cuts.size(); i++) s.Call(0x09, d.substr(cuts[i], cuts[i + 1] - cuts[i]));
  }
  s = Colours(s, 3);
  if (withDefinitions) s.Pieces(def(3), 3);
  s = Colours(s, 4);
  if (withDefinitions) {
    std::string d = def(4);
    s.Call(0x02, d.substr(0, 1)).Call(0x09, d.substr(1, 3)).Write(1, d.substr(4, d.size() - 7)).Call(0x06, "13p");
  }
  std::string lines;
  for (int i = 0; i < 8; i++) {
    lines += Esc1 + "[3" + std::to_string(i) + ";4" + std::to_string(7 - i) + "mLINE " + std::to_string(i);
    lines += std::string(60, char('a' + i)) + Esc1 + "[0m\r\n";
    if (i == 3 && withDefinitions) lines += def(5);
  }
  return s.Write(1, lines);
}

// The full room changed: the first entry and the last removed, SF9
// shortened, SF10 shortened and made full again, F10 given another text
// of its size, F1 and AF10 defined again; the changed keys log to
// FUL3.TXT, the others still to FUL2.TXT.  The entries behind a changed
// one move down, up, or not at all.
const std::vector<int> Refilled = {1, 10, 19, 20, 40};
std::string RefilledText(const Key& key) { return key.number == 19 ? "S19" : FullMark(key); }
std::string RefilledCommand(const Key& key) { return Echo(RefilledText(key), "FUL3.TXT"); }
Script Refill() {
  std::vector<Key> keys = FortyKeys();
  auto def = [&](int number, const std::string& command) {
    return Esc1 + Definition(keys[size_t(number - 1)], command);
  };
  auto removal = [&](int number) { return Esc1 + records::DefaultText(number); };
  Script s;
  s.Write(1, removal(1) + removal(40));
  s.Write(1, def(19, RefilledCommand(keys[18])) + def(20, Echo("S20", "FUL3.TXT")));
  s.Write(1, def(10, RefilledCommand(keys[9])) + def(1, RefilledCommand(keys[0])));
  return s.Write(1, def(40, RefilledCommand(keys[39])) + def(20, RefilledCommand(keys[19])));
}

// Colour and cursor sequences, each repetition drawn a few rows lower,
// written whole and in pieces through every path; with definitions (of
// F7 to F9) where a block must be looked at closely: right behind a colour
// sequence, inside a line, and behind a sequence cut short by it.
std::string ColourLines(int row, bool withDefinitions) {
  std::vector<Key> keys = FortyKeys();
  auto def = [&](int i) {
    return withDefinitions ? Esc1 + Definition(keys[size_t(i)], Echo(keys[size_t(i)].name, "COLOUR.TXT")) : "";
  };
  return Esc1 + "[" + std::to_string(row) + ";1H" + Esc1 + "[1;31mRED" + def(6) + Esc1 + "[0m plain " + Esc1 +
         "[44;33mBLUE" + Esc1 + "[0m" + Esc1 + "[K\r\n" + Esc1 + "[7mINV" + def(7) + "ERSE" + Esc1 + "[0m" + Esc1 +
         "[5Cright" + Esc1 + "[1;3" + def(8) + Esc1 + "[32mGREEN" + Esc1 + "[0m\r\n";
}
Script ColourOutput(bool withDefinitions) {
  Script s;
  int row = 1;
  auto next = [&]() { return ColourLines(row += 3, withDefinitions); };
  s.Write(1, next());
  for (size_t size : {1, 2, 3, 5, 8}) s.Pieces(next(), size);
  return s.Call(0x09, next()).Call(0x02, next()).Call(0x06, next());
}

// ---- Programs that read the keys through the BIOS, as full-screen
// programs do: CONIO's 00h and 10h records (reader.h).

// The keys of BIOS.CFG: F2 and F3 read by those programs; Shift F5 and
// Alt F10 too, which the key editor must read as the keys they are.
const std::vector<int> BiosKeys = {2, 3, 15, 40};
std::string BiosCommand(int key) { return Echo(FortyKeys()[size_t(key - 1)].name, "BIOS.TXT"); }
Record BiosTable() {
  Record r = records::DefaultRecord();
  for (int key : BiosKeys) records::Put(r, key, Definition(FortyKeys()[size_t(key - 1)], BiosCommand(key)));
  return r;
}
std::vector<uint16_t> BiosTyped(int key) { return Keystrokes(BiosCommand(key) + "\r"); }
// A reader of F2's command, and the key behind it, after what S holds.
Script ReadsF2(Script s = Script()) { return s.Ask(0x00, uint8_t(BiosTyped(2).size())).Ask(0x10, 1); }

// ---- The session.

// TAVIK.EXE and TAVIKDRV.COM of before /A, built from git where the
// sources are a git work tree.
const bool EarlierThere = TAVIK_EARLIER_DIR[0] != 0;

// What TAVIKDRV refuses, with the line it says: options, before its help,
// and what the installed driver does not allow.
struct Refusal {
  std::string name, tail, line;
};
const std::vector<Refusal> OptionRefusals = {
    {"BADOPT", " /LX", "TAVIKDRV: unknown option /LX"},
    {"BADWORD", " /L A", "TAVIKDRV: unknown option A"},
    {"BADBOTH", " /A/D", "TAVIKDRV: /A or /D, not both"},
    {"BADUNL", " /U /L", "TAVIKDRV: /U goes alone"},
};
// An unknown option with standard output left on the console, and sent
// to NUL, as AUTOEXEC.BAT may silence the loading line.
const Refusal OnTheConsole = {"BADCON", " /LX", OptionRefusals[0].line};
const Refusal IntoNul = {"BADNUL", " /LX > NUL", OptionRefusals[0].line};
const std::vector<Refusal> StateRefusals = {
    {"LOAD2", "", "TAVIKDRV is already installed"},
    {"UNLOAD2", " /U", "TAVIKDRV is not installed"},
    {"UNLFAIL", " /U", "TAVIKDRV cannot unload: a program loaded after it has hooked its interrupts"},
};
const std::vector<Refusal> EarlierRefusals = {
    {"OLDSWAP", " /A", "TAVIKDRV cannot switch: another version of it is installed"},
    {"OLDUNL", " /U", "TAVIKDRV cannot unload: another version of it is installed"},
};

struct Session {
  fs::path driveC;
  bool freeDos;  // FreeCOM is the nested shell, not DOSBox's
  std::string batch = "@echo off\r\n";
  std::vector<std::string> cases{};

  void Line(const std::string& line) { batch += line + "\r\n"; }
  void File(const std::string& name, const Bytes& bytes) { WriteFile(driveC / name, bytes); }
  // KEYRUN NAME PROGRAM TAIL, with these keys; standard output caught in
  // NAME.OUT, or left on the screen.  The set-up goes once it has run: the
  // root of the FreeDOS floppy holds 224 names.
  void Run(const std::string& name, const std::string& program, const std::string& tail, const Setup& setup,
           bool caught = true) {
    WriteSetup(driveC / (name + ".KEY"), setup);
    cases.push_back(name);
    Line("KEYRUN " + name + " " + program + tail + (caught ? " > " + name + ".OUT" : ""));
    Line("del " + name + ".KEY");
  }
  // The keys typed at a nested shell's prompt, then "exit".
  void Shell(const std::string& name, std::vector<uint16_t> keys) {
    Type(keys, "exit\r");
    Run(name, freeDos ? "A:\\COMMAND.COM" : "Z:\\COMMAND.COM", "", {.fault = ShellEnds, .keys = keys}, false);
  }
  void Conio(const std::string& name, const Script& script, const std::vector<uint16_t>& keys = {}) {
    File(name + ".CIO", script.bytes);
    Run(name, "\\CONIO.COM", " " + name, {.mode = 3, .fault = ShellEnds, .keys = keys}, false);
    Line("del " + name + ".CIO");
  }
  // TAVIKDRV with TAIL, its output in NAME.OUT; NAME noted in REFUSED.TXT
  // when it ends with a status of 1 or more.
  void Driver(const std::string& name, const std::string& tail) {
    Line("TAVIKDRV" + tail + " > " + name + ".OUT");
    Line("if errorlevel 1 echo " + name + ">>\\REFUSED.TXT");
  }
  // TAVIKDRV with TAIL, which it refuses, run by KEYRUN on a clear screen:
  // its output in NAME.OUT, or on the screen.  KEYRUN's vectors stay
  // hooked meanwhile, so this installs nothing.
  void Refused(const Refusal& r, bool caught = true) { Run(r.name, "\\TAVIKDRV.COM", r.tail, {.mode = 3}, caught); }
  // The largest free block in paragraphs, in conventional and in upper
  // memory, and MEM's free memory.
  void Free(const std::string& name) {
    Conio(name, Script().Ask(0x48, 0).Ask(0x48, 1));
    Line("mem > " + name + ".MEM");
  }
};

void BuildSession(Session& s) {
  s.File("ALL.CFG", Table(AllCommands()));
  s.File("MARKS.CFG", Table(SpecialCommands()));
  s.File("FULL.CFG", Table(FullCommands("FULL.TXT")));
  s.File("FULL2.CFG", Table(FullCommands("FUL2.TXT")));
  s.File("RED.CFG", Table({Echo("RED", "RED.TXT")}));
  s.File("AGAIN.CFG", Table({Echo("AGAIN", "AGAIN.TXT"), "TAVIK -l SWITCH.CFG -q"}));
  s.File("SWITCH.CFG", Table({Echo("SWITCHED", "AGAIN.TXT")}));
  s.File("BESIDE.CFG", Table({Echo("BESIDE", "BESIDE.TXT")}));
  s.File("LOW.CFG", Table({Echo("LOW", "LOW.TXT")}));

  s.Conio("PLAIN", SplitOutput(false));
  s.Conio("COLOUR0", ColourOutput(false));
  s.Free("FREE0");
  // The upper memory block the driver goes into holds no zeros: what it
  // needs at zero it must set itself.
  s.Conio("DIRTY", Script().Ask(0x48, 2));
  s.Driver("HELP", " /?");
  for (const Refusal& r : OptionRefusals) s.Refused(r);
  s.Refused(OnTheConsole, false);
  s.Refused(IntoNul, false);
  s.Driver("LOAD1", "");
  s.Free("FREE1");
  s.Refused(StateRefusals[0]);
  s.Free("FREE2");

  s.Run("LOADALL", "\\TAVIK.EXE", " -l ALL.CFG", {}, false);
  s.Shell("ALL", FirstKeys(40));
  s.Run("EDIT", "\\TAVIK.EXE", " -c EDIT.CFG", {.keys = Keys({{F(2)}, Text("dir /w\rxyn")})});
  // The editor reads its file with F2, a programmed key, typed ahead, and
  // typed while the file is read: a kernel may peek at the keyboard then.
  for (std::string name : {"AHEAD", "PACE"}) {
    s.File(name + ".CFG", Table(AllCommands()));
    s.Run(name, "\\TAVIK.EXE", " -c " + name + ".CFG",
          {.fault = uint8_t(name == "PACE" ? TypistsPace : 0), .keys = Keys({{F(2)}, Text("new\rXyn")})});
  }

  s.Line("TAVIK -l MARKS.CFG -q");
  s.Shell("MARKS", FirstKeys(SpecialTexts.size()));
  s.Line("TAVIK -l FULL.CFG -q");
  s.Conio("ROOM", Script().Write(1, Esc1 + "[113;\"Q\"p"));  // q types Q: no room left for it
  s.Shell("FULL", Keys({FirstKeys(40), Text(Echo("q", "FULL.TXT") + "\r")}));
  s.Line("TAVIK -l FULL2.CFG -q");
  s.Shell("FULL2", FirstKeys(40));
  // The keys left as they were log to FUL2.TXT again: into KEPT.TXT.
  s.Line("ren FUL2.TXT FUL2.BAK");
  s.Conio("REFILL", Refill());
  s.Shell("FULL3", FirstKeys(40));
  s.Line("ren FUL2.TXT KEPT.TXT");
  s.Line("ren FUL2.BAK FUL2.TXT");

  s.Conio("SPLIT", SplitOutput(true));
  s.Shell("SPLITK", FirstKeys(6));
  s.Conio("COLOUR1", ColourOutput(true));
  s.Shell("COLOURK", {F(7), F(8), F(9)});
  // F2 and F4 read by a program through DOS, ahead of a key typed after
  // them; F3 half read when the program ends, with nothing in the BIOS
  // buffer, while DOS is asked whether a key is waiting.
  s.Conio("READ", Script().Ask(0x01, 1).Ask(0xF6, 0).Ask(0x0A, 80).Ask(0x3F, 80).Ask(0x01, 1), {F(2), F(4), 'z'});
  s.Conio("READ8", Script().Ask(0x08, uint8_t(Echo("W5", "SPLIT.TXT").size() + 1)).Ask(0x08, 1), {F(5), 'z'});
  s.Conio("DROP", Script().Ask(0x01, 1).Ask(0x0B, 0).Ask(0x44, 0), {F(3)});
  s.Conio("AFTER", Script().Ask(0x01, 1).Ask(0x0B, 0).Ask(0x44, 0).Ask(0xF6, 0), {'z'});

  // An extended keystroke in a replacement; j named by a quoted character,
  // given a replacement, then its own meaning back.
  s.Conio("MORE", Script().Write(1, Esc1 + "[0;64;\"a\";0;75;\"b\"p" + Esc1 + "[\"j\";\"J\"p"));
  s.Conio("EXTENDED", Script().Ask(0x01, 5), {F(6), 'z'});
  s.Shell("JTYPED", Text(Echo("j", "J.TXT") + "\r"));
  s.Conio("JBACK", Script().Write(1, Esc1 + "[106;106p"));
  s.Shell("JOWN", Text(Echo("j", "J.TXT") + "\r"));

  // Under KEYRUN the vectors point at KEYRUN: TAVIKDRV cannot unload.
  s.Refused(StateRefusals[2]);
  s.Free("FREE3");
  s.Shell("STILL", {F(1), F(1)});

  s.Line("TAVIK -r -q");
  std::vector<Key> keys = FortyKeys();
  keys.erase(keys.begin() + 2);                  // F3 is the shell's own key: it repeats the last command
  if (s.freeDos) keys = {keys[1], keys.back()};  // FreeCOM beeps at each, for half a second
  s.Shell("RESET", Keys({Pressed(keys), Text(Echo("R", "R.TXT") + "\r")}));

  s.Line("TAVIK -l RED.CFG -q > RED.OUT");
  s.Line("TAVIK -l RED.CFG -q > NUL");
  s.Shell("RED", Keys({{F(1)}, Text(Echo("END", "RED.TXT") + "\r")}));
  s.Line("TAVIK -l RED.CFG -q");
  s.Shell("REDSET", {F(1)});

  // The driver's first 510 bytes, its stack among them, after all the above.
  s.Conio("STACK", Script().Ask(0x2F, 255));

  s.Line("TAVIK -l ALL.CFG -q");
  s.Driver("UNLOAD1", " /U");
  s.Free("FREE4");
  s.Shell("GONE", Keys({FirstKeys(2), Text(Echo("GONE", "GONE.TXT") + "\r")}));
  s.Refused(StateRefusals[1]);

  // Loaded again after the unload: it starts afresh.  F2 runs TAVIK -L,
  // which gives F1 another command and F2 its own meaning back.
  s.Driver("LOAD3", "");
  s.Free("FREE5");
  s.Line("TAVIK -l AGAIN.CFG -q");
  s.Shell("AGAIN", {F(4), F(1), F(2), F(1), F(2)});
  // Keys set on the console: beside the standard ANSI driver (KEYRUN
  // answers its check), and by -r.
  s.Run("BESIDE", "\\TAVIK.EXE", " -l BESIDE.CFG", {.fault = 5}, false);
  s.Shell("BESIDEK", {F(1)});
  s.Run("RESETON", "\\TAVIK.EXE", " -r", {}, false);
  s.Line("TAVIKDRV /U");

  // Kept in conventional memory, though upper memory is free.
  s.Free("FREE6");
  s.Driver("LOWIN", " /L");
  s.Free("FREE7");
  s.Line("TAVIK -l LOW.CFG -q");
  s.Shell("LOW", {F(1)});
  s.Driver("LOWOUT", " /U");
  s.Free("FREE8");

  // For all programs (/A): a program reading the keys through the BIOS
  // gets F2's command, keystroke by keystroke, and F3's through the
  // functions of the enhanced keyboard.  TAVIK's editor, of this build and
  // of one from before the driver held its keys for it, reads the real
  // keys, and the keys come back on every way out of it.  /D and /A switch
  // the driver; /U unloads it in either mode.
  s.File("BIOS.CFG", BiosTable());
  s.Driver("ALLIN", " /A");
  s.Line("TAVIK -l BIOS.CFG -q");
  s.Conio("BIOSA",
          Script().Ask(0x00, uint8_t(BiosTyped(2).size())).Ask(0x10, uint8_t(BiosTyped(3).size())).Ask(0x00, 1),
          {F(2), F(3), 'z'});
  // The driver's check holds nothing unasked (BX = 0); asked (BX = 1), as
  // TAVIK asks, it holds the replacements until the program ends, or
  // until the program gives them back (BX = 2), as TAVIK does on its way
  // out.
  s.Conio("UNASKED", ReadsF2(Script().Ask(0xD4, 0)), {F(2), 'z'});
  s.Conio("ASKED", Script().Ask(0xD4, 1).Ask(0x00, 1).Ask(0x10, 1), {F(2), 'z'});
  s.Conio("GIVEN", ReadsF2(Script().Ask(0xD4, 1).Ask(0x00, 1).Ask(0xD4, 2)), {F(2), F(2), 'z'});
  s.Run("EDITA", "\\TAVIK.EXE", " -c EDITA.CFG", {.keys = EditorKeys()});
  if (EarlierThere) {
    s.File("EARLIER.EXE", ReadFile(fs::path(TAVIK_EARLIER_DIR) / "TAVIK.EXE"));
    s.Run("EDITOLD", "\\EARLIER.EXE", " -c EDITOLD.CFG", {.keys = EditorKeys()});
  }
  s.Conio("AFTEREND", ReadsF2(), {F(2), 'z'});
  s.Run("BREAKA", "\\TAVIK.EXE", " -c BREAKA.CFG", {.keys = {F(2), Break}});
  s.Conio("AFTERBRK", ReadsF2(), {F(2), 'z'});
  s.Shell("PROMPTB", {F(2)});
  s.Run("ERRA", "\\TAVIK.EXE", " -c ERRA.CFG", {.fault = 3, .keys = Keys({{F(2)}, Text("x\rxy")})});
  s.Conio("AFTERERR", ReadsF2(), {F(2), 'z'});
  s.Shell("PROMPTE", {F(2)});
  s.Driver("DOSIN", " /D");
  s.Conio("BIOSD", Script().Ask(0x00, 1).Ask(0x10, 1), {F(2), 'z'});
  s.Driver("ALLAGAIN", " /A");
  s.Conio("BIOSA2", ReadsF2(), {F(2), 'z'});
  s.Driver("ALLOUT", " /U");
  s.Free("FREE9");
  s.Driver("LOWALL", " /L /A");
  s.Line("TAVIK -l BIOS.CFG -q");
  s.Conio("BIOSLOW", ReadsF2(), {F(2), 'z'});
  s.Driver("DOSLOW", " -d");
  s.Driver("LOWOUT2", " /U");
  s.Free("FREE10");

  // A TAVIKDRV of before /A: this one cannot switch or unload it, and this
  // TAVIK sets its keys.
  if (EarlierThere) {
    s.File("EARLIERD.COM", ReadFile(fs::path(TAVIK_EARLIER_DIR) / "TAVIKDRV.COM"));
    s.File("OLD.CFG", Table({Echo("OLD", "OLD.TXT")}));
    s.Line("EARLIERD > OLDIN.OUT");
    for (const Refusal& r : EarlierRefusals) s.Refused(r);
    s.Line("TAVIK -l OLD.CFG -q");
    s.Shell("OLDKEYS", {F(1)});
    s.Line("EARLIERD /U > OLDOUT.OUT");
  }

  // Without a driver the keys are not set; a driver of another make, which
  // stays loaded to the end, takes them.
  s.Run("NODRV", "\\TAVIK.EXE", " -l RED.CFG", {}, false);
  s.Run("NODRVR", "\\TAVIK.EXE", " -r -q", {}, false);
  s.Line("SWALLOW");
  s.Run("OTHERL", "\\TAVIK.EXE", " -l RED.CFG", {}, false);
  s.Run("OTHERR", "\\TAVIK.EXE", " -r", {}, false);
}

// ---- One DOSBox start for each machine, all at once.

struct Machine {
  std::string type;  // DOSBox's machine type, or "freedos": FreeDOS on DOSBox's default one
  fs::path work{};
  std::vector<std::string> cases{};
  std::string problem{};
  double seconds = 0;
  std::map<std::string, Result> results{};
  fs::path DriveC() const { return work / "c"; }
};

std::vector<Machine> Machines = {{"cga"}, {"vgaonly"}, {"freedos"}};
bool IsFreeDos(const Machine& m) { return m.type == "freedos"; }

void Prepare(Machine& m) {
  m.work = fs::path(TAVIKDRV_WORK) / m.type;
  fs::remove_all(m.work);
  fs::create_directories(m.DriveC());
  fs::create_directories(m.work / "d");
  fs::copy_file(TAVIK_EXE_PATH, m.DriveC() / "TAVIK.EXE");
  fs::copy_file(TAVIKDRV_PATH, m.DriveC() / "TAVIKDRV.COM");
  fs::copy_file(KEYRUN_PATH, m.DriveC() / "KEYRUN.COM");
  fs::copy_file(CONIO_PATH, m.DriveC() / "CONIO.COM");
  fs::copy_file(SWALLOW_PATH, m.DriveC() / "SWALLOW.COM");
  Session s{m.DriveC(), IsFreeDos(m)};
  BuildSession(s);
  if (!IsFreeDos(m)) s.Line("exit");
  WriteText(m.work / "d" / "CASES.BAT", s.batch);
  m.cases = s.cases;
}

// FreeDOS boots from a copy of the floppy, which gets the files of drive C
// and the batch as its AUTOEXEC.BAT; what the batch left there comes back
// to drive C.
void RunMachine(const std::string& dosbox, Machine& m) {
  if (IsFreeDos(m)) m.problem = RunFreeDos(m.work, m.seconds);
  else m.problem = RunDosbox(dosbox, m.work, m.type, m.seconds, [](const std::string& file) { return file; });
  for (const std::string& name : m.cases) m.results[name] = ReadResult(m.DriveC(), name);
}

// The largest free block in paragraphs, as CONIO found it: in
// conventional memory, or in upper memory.
unsigned Paragraphs(const Machine& m, const std::string& name, size_t upper = 0) {
  Bytes b = ReadFile(m.DriveC() / (name + ".CIN"));
  return b.size() == 4 ? unsigned(b[upper * 2] | b[upper * 2 + 1] << 8) : 0;
}
unsigned UpperParagraphs(const Machine& m, const std::string& name) { return Paragraphs(m, name, 1); }

// The bytes the driver keeps, in upper memory and, loaded with /L, in
// conventional memory.
unsigned UpperResident(const Machine& m) { return (UpperParagraphs(m, "FREE0") - UpperParagraphs(m, "FREE1")) * 16; }
unsigned LowResident(const Machine& m) { return (Paragraphs(m, "FREE6") - Paragraphs(m, "FREE7")) * 16; }

// DOSBox's own DOS has upper memory free (umb=true by default); the FreeDOS
// floppy loads nothing that provides it.
bool HasUpperMemory(const Machine& m) { return !IsFreeDos(m); }
std::string InstalledLine(const Machine& m, const std::string& mode = "DOS reads only") {
  return std::string("TAVIKDRV installed in ") + (HasUpperMemory(m) ? "upper" : "conventional") + " memory, for " +
         mode + "\r\n";
}

// MEM's free conventional memory, in KB.
int MemFree(const Machine& m, const std::string& name) {
  std::string text = ReadText(m.DriveC() / (name + ".MEM"));
  size_t at = text.find(" Kb free conventional");
  return at == std::string::npos ? -1 : int(strtol(text.substr(text.rfind('\n', at) + 1).c_str(), nullptr, 10));
}

// The bytes of the driver's stack that were never used: its stack lies
// behind the bytes of a sequence, from the bottom up still marked.
size_t StackNeverUsed(const Machine& m) {
  Bytes b = ReadFile(m.DriveC() / "STACK.CIN");
  size_t at = SequenceRoom;
  while (at < b.size() && b[at] == StackMark) at++;
  return at - SequenceRoom;
}

// The build's bound of the driver's own frames, the stack's size and the
// room it keeps for the frames of hardware interrupts, in bytes
// (tavikdrv/dos/stack.cmake); 0 where the build left none.
struct StackBound {
  size_t bound = 0, size = 0, room = 0;
};
StackBound BuildsStackBound() {
  StackBound b;
  std::ifstream in(TAVIKDRV_STACK);
  in >> b.bound >> b.size >> b.room;
  return b;
}
size_t StackUsed(const Machine& m) { return BuildsStackBound().size - StackNeverUsed(m); }

class Driver : public testing::TestWithParam<size_t> {
 protected:
  const Machine& M() const { return Machines[GetParam()]; }
  std::string C(const std::string& name) const { return ReadText(M().DriveC() / name); }
  // A step's result, with the checks every step shares: it ran, and ended
  // on its own keys.
  const Result& Outcome(const std::string& name, int status = 0) const {
    const Result& r = M().results.at(name);
    EXPECT_TRUE(r.present) << name << ": no result";
    EXPECT_EQ(r.flags & 0x80, 0) << name << ": the program did not run";
    EXPECT_EQ(r.flags & 0x01, 0) << name << ": the keys ran out";
    EXPECT_EQ(r.keysLeft, 0) << name << ": keys left unread";
    EXPECT_EQ(r.status, status) << name << ": exit status";
    return r;
  }
};

// The same screen: the characters, their colours and the cursor.
void ExpectTheSameScreen(const Result& r, const Result& plain) {
  EXPECT_EQ(Rows(r, 25), Rows(plain, 25));
  EXPECT_EQ(r.attributes, plain.attributes);
  EXPECT_EQ(std::make_pair(r.row, r.column), std::make_pair(plain.row, plain.column));
}

TEST_P(Driver, DosboxRanEveryStepAndEnded) { EXPECT_EQ(M().problem, ""); }

TEST_P(Driver, AllFortyKeysTypeTheirCommandsInOrder) {
  const Result& load = Outcome("LOADALL");
  EXPECT_EQ(Rows(load, 3), Lines({"", "Function keys set via ALL.CFG", ""})) << "no sequence shows on the screen";
  Outcome("ALL");
  EXPECT_EQ(C("ALL.TXT"), Logged(AllNames()));
}

TEST_P(Driver, TheEditorStillReadsTheRealF2) {
  const Result& r = Outcome("EDIT");
  EXPECT_EQ(Rows(r, 7), Lines({"Enter a Function Key to setup or \"X\" to quit : ", "Save Changes ? ",
                               "Keys saved to EDIT.CFG", "", "Set function keys now ? ", "", ""}));
  EXPECT_EQ(ReadFile(M().DriveC() / "EDIT.CFG"), records::RecordWith({{2, "dir /w"}}));
}

// FreeCOM drops a lone "%" from a command line, as it does from one typed.
TEST_P(Driver, TheEditorGetsTheRealF2TypedAheadOfItsFileRead) {
  for (std::string name : {"AHEAD", "PACE"}) {
    const Result& r = Outcome(name);
    EXPECT_EQ(Rows(r, 3), Lines({"Enter a Function Key to setup or \"X\" to quit : ", "Save Changes ? ",
                                 "Keys saved to " + name + ".CFG"}));
    Record expected = Table(AllCommands());
    records::Put(expected, 2, Definition(FortyKeys()[1], "new"));
    EXPECT_EQ(ReadFile(M().DriveC() / (name + ".CFG")), expected) << name;
  }
}

TEST_P(Driver, CommandsWithSpecialCharactersTypeExactly) {
  Outcome("MARKS");
  EXPECT_EQ(C("MARKS.TXT"),
            Logged(Each(SpecialTexts, [&](const std::string& text) { return ShellTyped(IsFreeDos(M()), text); })));
}

// All 40 keys with the editor's longest command fill the driver's room:
// one more definition is refused, and the 40 are kept; a second full
// table replaces each of them.
TEST_P(Driver, AFullTableOf66CharacterCommands) {
  ASSERT_EQ(FullCommands("FULL.TXT")[39].size(), 66u);
  Outcome("ROOM");
  Outcome("FULL");
  std::vector<std::string> marks = FullMarks();
  marks.push_back("q");
  EXPECT_EQ(C("FULL.TXT"), Logged(marks));
  Outcome("FULL2");
  EXPECT_EQ(C("FUL2.TXT"), Logged(FullMarks()));
}

// Redefining, removing and refilling a full room keeps every key's text.
TEST_P(Driver, AFullRoomRedefinedInPlace) {
  Outcome("REFILL");
  EXPECT_EQ(C("REFILL.CIN"), Refill().written);
  Outcome("FULL3");
  std::vector<std::string> kept = FullMarks(), changed;
  for (const Key& key : FortyKeys()) {
    if (std::find(Refilled.begin(), Refilled.end(), key.number) == Refilled.end()) continue;
    changed.push_back(RefilledText(key));
    kept[size_t(key.number - 1)] = "";
  }
  kept.erase(std::remove(kept.begin(), kept.end(), ""), kept.end());
  EXPECT_EQ(C("KEPT.TXT"), Logged(kept));
  EXPECT_EQ(C("FUL3.TXT"), Logged(changed));
}

// Colour and cursor sequences reach the screen as they do without the
// driver, whole or cut anywhere, through every path, and so does coloured
// text with definitions inside it, which define their keys.
TEST_P(Driver, ColourSequencesPassAsTheyCame) {
  const Result& plain = Outcome("COLOUR0");
  const Result& coloured = Outcome("COLOUR1");
  ExpectTheSameScreen(coloured, plain);
  EXPECT_EQ(C("COLOUR0.CIN"), ColourOutput(false).written);
  EXPECT_EQ(C("COLOUR1.CIN"), ColourOutput(true).written);
  Outcome("COLOURK");
  EXPECT_EQ(C("COLOUR.TXT"), Logged({"F7", "F8", "F9"}));
}

// Split output defines the keys, and everything else reaches the screen
// as it does without the driver: the same characters in the same colours.
// DOSBox's console draws the colours; the FreeDOS floppy has no ANSI
// driver, and its console shows the other sequences as text.
TEST_P(Driver, OutputSplitEveryWayDefinesKeysAndKeepsTheColours) {
  const Result& plain = Outcome("PLAIN");
  const Result& split = Outcome("SPLIT");
  ExpectTheSameScreen(split, plain);
  EXPECT_EQ(C("SPLIT.CIN"), SplitOutput(true).written) << "every write through 40h takes all its bytes";
  EXPECT_EQ(C("PLAIN.CIN"), SplitOutput(false).written);
  Outcome("SPLITK");
  EXPECT_EQ(C("SPLIT.TXT").substr(0, Logged(SplitTexts()).size()), Logged(SplitTexts()));
  if (IsFreeDos(M())) return;
  EXPECT_EQ(Row(plain, 1), "YELBLUE");
  EXPECT_EQ(Colours(plain, 1, 1), 0x0E);
  EXPECT_EQ(Colours(plain, 1, 4), 0x17);
  EXPECT_EQ(Row(plain, 3), "    ROW3INVab\"xTEXTGREEN") << "the console's own reading of a sequence that is not one";
  EXPECT_EQ(Colours(plain, 3, 9), 0x70);
  EXPECT_EQ(Row(plain, 12), "LINE 7" + std::string(60, 'h'));
}

// A program reading standard input through DOS gets the replacement, and
// DOS says a key is waiting while part of it is; what is left when the
// program ends is dropped.
TEST_P(Driver, ProgramsReadingStandardInputGetTheReplacement) {
  Outcome("READ");
  std::string line = Echo("W2", "SPLIT.TXT").substr(2), input = Echo("W4", "SPLIT.TXT") + "\r\n";
  EXPECT_EQ(C("READ.CIN"),
            "e\x01"
            "c" +
                (char(line.size()) + line) + (char(input.size()) + input) + "z");
  Outcome("READ8");
  EXPECT_EQ(C("READ8.CIN"), Echo("W5", "SPLIT.TXT") + "\rz") << "08h, no echo";
  Outcome("DROP");
  EXPECT_EQ(C("DROP.CIN"), "e\xff\xff") << "the BIOS buffer is empty: the driver answers 0Bh and 4406h";
  Outcome("AFTER");
  EXPECT_EQ(C("AFTER.CIN"), std::string("z\0\0\0\0", 5)) << "nothing of F3 is left";
}

TEST_P(Driver, ExtendedKeystrokesAndOtherKeys) {
  Outcome("MORE");
  Outcome("EXTENDED");
  EXPECT_EQ(C("EXTENDED.CIN"), std::string({'a', 0, 75, 'b', 'z'})) << "Left arrow read as 0 and its scan code";
  Outcome("JTYPED");
  Outcome("JBACK");
  Outcome("JOWN");
  EXPECT_EQ(C("J.TXT"), Logged({"J", "j"}));
}

// Where DOS has upper memory free, the driver goes there by itself and
// takes no conventional memory at all; elsewhere it loads low.
TEST_P(Driver, LoadedOnceAndUnloadedWholly) {
  if (HasUpperMemory(M())) {
    EXPECT_EQ(Paragraphs(M(), "FREE1"), Paragraphs(M(), "FREE0")) << "no conventional memory taken";
    EXPECT_EQ(MemFree(M(), "FREE1"), MemFree(M(), "FREE0"));
    EXPECT_EQ(UpperResident(M()), LowResident(M())) << "as much upper memory as /L takes conventional memory";
  } else {
    EXPECT_EQ(UpperParagraphs(M(), "FREE0"), 0u) << "no upper memory";
    EXPECT_EQ((Paragraphs(M(), "FREE0") - Paragraphs(M(), "FREE1")) * 16, LowResident(M()));
  }
  for (size_t upper : {0, 1}) {
    EXPECT_EQ(Paragraphs(M(), "FREE2", upper), Paragraphs(M(), "FREE1", upper)) << "a second load changes nothing";
    EXPECT_EQ(Paragraphs(M(), "FREE4", upper), Paragraphs(M(), "FREE0", upper))
        << "unloading gives all its memory back";
  }
  EXPECT_EQ(MemFree(M(), "FREE4"), MemFree(M(), "FREE0"));
  for (const char* option : {"TAVIKDRV /U", "TAVIKDRV /A", "TAVIKDRV /D"})
    EXPECT_NE(C("HELP.OUT").find(option), std::string::npos) << C("HELP.OUT");
  for (const Refusal& r : OptionRefusals)
    EXPECT_EQ(Outcome(r.name, 1).output, r.line + "\r\n" + C("HELP.OUT")) << "the help, and nothing installed";
  EXPECT_EQ(C("REFUSED.TXT"), "") << "TAVIKDRV's other runs end with status 0";
  EXPECT_EQ(C("LOAD1.OUT"), InstalledLine(M()));
  EXPECT_EQ(Outcome("LOAD2", 1).output, StateRefusals[0].line + "\r\n");
  EXPECT_EQ(C("UNLOAD1.OUT"), "TAVIKDRV unloaded\r\n");
  EXPECT_EQ(Outcome("UNLOAD2", 1).output, StateRefusals[1].line + "\r\n");
  Outcome("GONE");
  EXPECT_EQ(C("GONE.TXT"), Logged({"GONE"}));
  EXPECT_EQ(C("ALL.TXT"), Logged(AllNames())) << "the keys do nothing once unloaded";
}

// The handlers before the driver run on the caller's stack: what the
// driver's stack holds is its own frames and those of the hardware
// interrupts taken meanwhile (interrupts are on while it works), whose
// deepest use leaves this much room.
TEST_P(Driver, TheStackKeepsRoomToSpare) {
  Outcome("STACK");
  EXPECT_GE(StackNeverUsed(M()), 8u);
  StackBound b = BuildsStackBound();
  ASSERT_GT(b.size, 0u) << "no bound from the build in " << TAVIKDRV_STACK;
  ASSERT_GT(b.room, 0u) << "no room kept for interrupts in " << TAVIKDRV_STACK;
  EXPECT_LE(StackUsed(M()), b.bound + b.room)
      << "the run went deeper than the build's bound and the room kept for interrupts: the bound misses frames";
}

TEST_P(Driver, LoadedAgainAfterUnloading) {
  EXPECT_EQ(C("LOAD3.OUT"), InstalledLine(M()));
  EXPECT_EQ(Paragraphs(M(), "FREE5"), Paragraphs(M(), "FREE1"));
  EXPECT_EQ(UpperParagraphs(M(), "FREE5"), UpperParagraphs(M(), "FREE1"));
  Outcome("AGAIN");
  EXPECT_EQ(C("AGAIN.TXT"), Logged({"AGAIN", "SWITCHED"}))
      << "F1 from the new load, then from the table that F2 loaded";
}

// /L keeps the driver in conventional memory, its keys work there, and
// /U gives that memory back.
TEST_P(Driver, TheLowOptionKeepsItInConventionalMemory) {
  EXPECT_EQ(C("LOWIN.OUT"), "TAVIKDRV installed in conventional memory, for DOS reads only\r\n");
  EXPECT_EQ(Paragraphs(M(), "FREE6"), Paragraphs(M(), "FREE0"));
  EXPECT_EQ(UpperParagraphs(M(), "FREE6"), UpperParagraphs(M(), "FREE0"));
  EXPECT_GT(LowResident(M()), 0u);
  EXPECT_EQ(UpperParagraphs(M(), "FREE7"), UpperParagraphs(M(), "FREE6")) << "no upper memory taken";
  if (!IsFreeDos(M())) {  // the FreeDOS floppy has no MEM
    // MEM rounds its figures down: the difference is the size in KB,
    // rounded down or up as the free memory falls.
    int less = MemFree(M(), "FREE6") - MemFree(M(), "FREE7"), resident = int(LowResident(M()));
    EXPECT_TRUE(less == resident / 1024 || less == (resident + 1023) / 1024) << less << " KB less free";
  }
  Outcome("LOW");
  EXPECT_EQ(C("LOW.TXT"), Logged({"LOW"}));
  EXPECT_EQ(C("LOWOUT.OUT"), "TAVIKDRV unloaded\r\n");
  for (size_t upper : {0, 1}) EXPECT_EQ(Paragraphs(M(), "FREE8", upper), Paragraphs(M(), "FREE6", upper));
}

// Under /A a program that reads the keys through the BIOS gets each
// keystroke of a replacement, as the test before the read shows it; with
// /D the real key.
TEST_P(Driver, AllProgramsGetTheCommandsUnderA) {
  EXPECT_EQ(C("ALLIN.OUT"), InstalledLine(M(), "all programs"));
  Outcome("BIOSA");
  std::vector<uint16_t> f2 = BiosTyped(2);
  ASSERT_EQ(f2.front(), 0x1265) << "e, as its key types it";
  ASSERT_EQ(f2.back(), Enter);
  EXPECT_EQ(C("BIOSA.CIN"), ReaderSaw(Keys({f2, BiosTyped(3), {'z'}})));
  EXPECT_EQ(C("DOSIN.OUT"), "TAVIKDRV now for DOS reads only\r\n");
  Outcome("BIOSD");
  EXPECT_EQ(C("BIOSD.CIN"), ReaderSaw({F(2), 'z'}));
  EXPECT_EQ(C("ALLAGAIN.OUT"), "TAVIKDRV now for all programs\r\n");
  Outcome("BIOSA2");
  EXPECT_EQ(C("BIOSA2.CIN"), ReaderSaw(Keys({f2, {'z'}})));
}

// Under /A a program that makes the driver's check still gets the
// replacements; one that asks for the hold with it gets the real keys,
// until it gives them back.
TEST_P(Driver, TheKeysAreHeldOnlyForAProgramThatAsks) {
  const std::string answer = "KT";  // BX, "TK"
  Outcome("UNASKED");
  EXPECT_EQ(C("UNASKED.CIN"), answer + ReaderSaw(Keys({BiosTyped(2), {'z'}})));
  Outcome("ASKED");
  EXPECT_EQ(C("ASKED.CIN"), answer + ReaderSaw({F(2), 'z'}));
  Outcome("GIVEN");
  EXPECT_EQ(C("GIVEN.CIN"), answer + ReaderSaw({F(2)}) + answer + ReaderSaw(Keys({BiosTyped(2), {'z'}})));
}

// TAVIK's editor gets the real keys under /A, in the build of today and in
// one from before it asked the driver to hold its keys.
TEST_P(Driver, TheEditorReadsTheRealKeysUnderA) {
  const std::vector<std::string> screen = {"Enter a Function Key to setup or \"X\" to quit : ", "Save Changes ? "};
  for (std::string name : {"EDITA", "EDITOLD"}) {
    if (name == "EDITOLD" && !EarlierThere) GTEST_SKIP() << "no earlier TAVIK.EXE: not a git work tree";
    const Result& r = Outcome(name);
    EXPECT_EQ(Rows(r, 3), Lines({screen[0], screen[1], "Keys saved to " + name + ".CFG"})) << name;
    EXPECT_EQ(ReadFile(M().DriveC() / (name + ".CFG")), EditorSaved()) << name;
  }
}

// A normal end, Ctrl-Break and a run-time error: after each the programs
// that read through the BIOS get the commands again, and the prompt does.
TEST_P(Driver, EveryWayOutOfTheEditorGivesTheKeysBack) {
  Outcome("BREAKA", 255);
  Outcome("ERRA", 101);
  for (std::string name : {"AFTEREND", "AFTERBRK", "AFTERERR"}) {
    Outcome(name);
    EXPECT_EQ(C(name + ".CIN"), ReaderSaw(Keys({BiosTyped(2), {'z'}}))) << name;
  }
  Outcome("PROMPTB");
  Outcome("PROMPTE");
  EXPECT_EQ(C("BIOS.TXT"), Logged({"F2", "F2"}));
}

// /A beside /L, /D written with "-", and /U in either mode: all the memory
// comes back.
TEST_P(Driver, SwitchedWhileLoadedAndUnloadedFromEitherMode) {
  EXPECT_EQ(C("ALLOUT.OUT"), "TAVIKDRV unloaded\r\n");
  EXPECT_EQ(C("LOWALL.OUT"), "TAVIKDRV installed in conventional memory, for all programs\r\n");
  Outcome("BIOSLOW");
  EXPECT_EQ(C("BIOSLOW.CIN"), ReaderSaw(Keys({BiosTyped(2), {'z'}})));
  EXPECT_EQ(C("DOSLOW.OUT"), "TAVIKDRV now for DOS reads only\r\n");
  EXPECT_EQ(C("LOWOUT2.OUT"), "TAVIKDRV unloaded\r\n");
  for (std::string name : {"FREE9", "FREE10"})
    for (size_t upper : {0, 1}) EXPECT_EQ(Paragraphs(M(), name, upper), Paragraphs(M(), "FREE8", upper)) << name;
}

// An older TAVIKDRV answers the check: this one refuses to touch it, and
// this TAVIK sets its keys as ever.
TEST_P(Driver, AnOlderDriverIsLeftAloneAndServed) {
  if (!EarlierThere) GTEST_SKIP() << "no earlier TAVIKDRV.COM: not a git work tree";
  for (const Refusal& r : EarlierRefusals) EXPECT_EQ(Outcome(r.name, 1).output, r.line + "\r\n") << r.name;
  Outcome("OLDKEYS");
  EXPECT_EQ(C("OLD.TXT"), Logged({"OLD"}));
  EXPECT_EQ(C("OLDOUT.OUT"), "TAVIKDRV unloaded\r\n");
}

TEST_P(Driver, UnloadIsRefusedWhileAnotherProgramHooksItsVectors) {
  const Result& r = Outcome("UNLFAIL", 1);
  EXPECT_EQ(r.output, StateRefusals[2].line + "\r\n");
  EXPECT_EQ(Paragraphs(M(), "FREE3"), Paragraphs(M(), "FREE1"));
  EXPECT_EQ(UpperParagraphs(M(), "FREE3"), UpperParagraphs(M(), "FREE1"));
  Outcome("STILL");
  EXPECT_EQ(C("SPLIT.TXT"), Logged({"W1", "W2", "W3", "W4", "W5", "W6", "W1", "W1"})) << "still loaded, F1 typed twice";
}

// A refusal shows on the screen where standard output goes to a file or
// to NUL, the help staying there; with standard output on the console,
// once, and the help behind it.
TEST_P(Driver, RefusalsAreSeenWhereverStandardOutputGoes) {
  std::vector<Refusal> all = OptionRefusals;
  all.insert(all.end(), StateRefusals.begin(), StateRefusals.end());
  if (EarlierThere) all.insert(all.end(), EarlierRefusals.begin(), EarlierRefusals.end());
  all.push_back(IntoNul);
  for (const Refusal& r : all) EXPECT_EQ(Rows(Outcome(r.name, 1), 2), Lines({r.line, ""})) << r.name;
  std::string help = C("HELP.OUT");
  EXPECT_EQ(Rows(Outcome(OnTheConsole.name, 1), 2), Lines({OnTheConsole.line, help.substr(0, help.find('\r'))}));
}

TEST_P(Driver, ResetGivesTheKeysBack) {
  Outcome("RESET");
  EXPECT_EQ(C("R.TXT"), Logged({"R"}));
}

TEST_P(Driver, OutputRedirectedToAFileIsNotParsed) {
  Outcome("RED");
  Outcome("REDSET");
  EXPECT_EQ(C("RED.OUT"), records::SequencesOf(Table({Echo("RED", "RED.TXT")})));
  EXPECT_EQ(C("RED.TXT"), Logged({"END", "RED"})) << "F1 was not defined by the loads to a file and to NUL, then was";
}

TEST_P(Driver, KeysAreSetOnTheConsoleBesideTheStandardDriver) {
  EXPECT_EQ(Rows(Outcome("BESIDE"), 3), Lines({"", "Function keys set via BESIDE.CFG", ""}));
  Outcome("BESIDEK");
  EXPECT_EQ(C("BESIDE.TXT"), Logged({"BESIDE"}));
  EXPECT_EQ(Rows(Outcome("RESETON"), 3), Lines({"", "Function keys reset", ""}));
}

TEST_P(Driver, OnlyADriverThatTakesTheDefinitionsSetsTheKeys) {
  const std::string notSet = "Keys not set: no driver took the definitions; load TAVIKDRV first.";
  EXPECT_EQ(Rows(Outcome("NODRV"), 3), Lines({"", notSet, ""}));
  EXPECT_EQ(Rows(Outcome("NODRVR"), 3), Lines({"", notSet, ""})) << "what the console showed is blanked";
  EXPECT_EQ(Rows(Outcome("OTHERL"), 3), Lines({"", "Function keys set via RED.CFG", ""}));
  EXPECT_EQ(Rows(Outcome("OTHERR"), 3), Lines({"", "Function keys reset", ""}));
}

INSTANTIATE_TEST_SUITE_P(Machines, Driver, testing::Range(size_t(0), FreeDosThere ? size_t(3) : size_t(2)),
                         [](const testing::TestParamInfo<size_t>& info) { return Machines[info.param].type; });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string dosbox = FindDosbox();
  if (dosbox.empty()) {
    printf("dosbox is not installed: the TAVIKDRV end-to-end tests are skipped\n");
    return 77;
  }
  if (!FreeDosThere) Machines.pop_back();
  for (Machine& m : Machines) Prepare(m);
  std::vector<std::thread> others;
  for (size_t i = 1; i < Machines.size(); i++) others.emplace_back(RunMachine, dosbox, std::ref(Machines[i]));
  RunMachine(dosbox, Machines[0]);
  for (std::thread& t : others) t.join();
  // The resident size: free memory before and after loading.
  for (const Machine& m : Machines) {
    std::string mem = MemFree(m, "FREE6") < 0
                          ? "no MEM"  // none on the FreeDOS floppy
                          : std::to_string(MemFree(m, "FREE6") - MemFree(m, "FREE7")) + " KB less free";
    StackBound b = BuildsStackBound();
    printf(
        "DOSBox (%s) ran %zu steps in %.1f s; TAVIKDRV resident: %u bytes of upper memory and %u of "
        "conventional memory, with /L %u bytes of conventional memory (MEM: %s); stack: %zu of its %zu bytes used, "
        "the build's bound %zu and %zu kept for interrupts\n",
        m.type.c_str(), m.cases.size(), m.seconds, UpperResident(m),
        (Paragraphs(m, "FREE0") - Paragraphs(m, "FREE1")) * 16, LowResident(m), mem.c_str(), StackUsed(m), b.size,
        b.bound, b.room);
  }
  return RUN_ALL_TESTS();
}
