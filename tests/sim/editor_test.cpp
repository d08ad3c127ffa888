// The key editor as the user meets it: scripted keys, the screens it shows,
// the file it saves and what it sends when the keys are set at the end.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace {

using records::Record;

using fixtures::KeyOf;
using fixtures::Keys;
using fixtures::Typed;

Keys K(int key) { return Keys{key}; }

const std::string KeyPrompt = "Enter a Function Key to setup or \"X\" to quit : ";
const std::string KeyPromptRow = "Enter a Function Key to setup or \"X\" to quit :";
const std::string Esc = "\x1b";
const char* const File = "keys.cfg";

// Rows 1 to 8 while the command of a key is typed.
std::string EntryScreen(const std::string& row1, const std::string& current, const std::string& typed) {
  return row1 + "\n\n" + current +
         "\n\nEnter the command you wish to perform\n- to Delete    ESC to leave unchanged\n\n" + typed + "\n";
}

std::string WarningScreen() {
  return KeyPromptRow +
         "\nChanging this key can\ncause SERIOUS interference with DOS . . .\n\nDo you wish to continue ? (y/n)\n";
}

// The whole screen after X, yes to save and the answer to set.
std::string EndScreenSaved(bool set, const std::string& name = File) {
  std::string s = KeyPromptRow + "\nSave Changes ?\nKeys saved to " + name + "\n\nSet function keys now ?\n";
  if (set) s += "\n\nFunction keys set via " + name + "\n";
  return s;
}

std::string EndScreenNotSaved(bool set) {
  std::string s = KeyPromptRow + "\nSave Changes ?\nSet function keys now ?\n";
  if (set) s += "\n\nFunction keys set via " + std::string(File) + "\n";
  return s;
}

// A run of " -c keys" on keys.cfg holding `start`.
int RunEditor(const Record& start, const Keys& keys, const std::string& tail = " -c keys") {
  sim::Reset();
  sim::AddFile(File, start);
  sim::pc.keys = keys;
  return sim::Run(tail);
}

bool Saved() {
  for (const std::string& call : sim::pc.log)
    if (call.rfind("create-beside", 0) == 0 || call.rfind("create ", 0) == 0) return true;
  return false;
}

TEST(Editor, XAtTheFirstPromptEndsWithoutAQuestion) {
  const Record start = records::RecordWith({{2, "dir"}});
  for (int x : {int('X'), int('x')}) {
    SCOPED_TRACE(char(x));
    EXPECT_EQ(RunEditor(start, K(x) + Typed("yy")), 0);
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n");
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

TEST(Editor, TheKeyPromptWaitsBehindItsLastBlank) {
  RunEditor(records::DefaultRecord(), {});
  EXPECT_TRUE(sim::pc.keysRanOut);
  EXPECT_EQ(KeyPrompt.size(), 47u);
  EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n");
  EXPECT_EQ(sim::pc.row, 1);
  EXPECT_EQ(sim::pc.column, 48);
}

// Keys that name none of the 40 function keys clear the screen and bring
// the prompt back; the next key is read at a fresh prompt.
TEST(Editor, OtherKeysBringThePromptBack) {
  const std::pair<const char*, int> cases[] = {
      {"Esc", 27},
      {"a letter", 'a'},
      {"Q", 'Q'},
      {"a digit", '5'},
      {"Enter", 13},
      {"Ctrl-C", 3},
      {"up arrow", sim::Extended(0x48)},
      {"Alt A", sim::Extended(0x1E)},
      {"F11", sim::Extended(0x85)},
      {"code 197, just past F10", 197},
      {"code 211, just before Shift F1", 211},
      {"code 242, just past Alt F10", 242},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(RunEditor(records::DefaultRecord(), K(c.second) + K(sim::ShiftF(2))), -1);
    EXPECT_EQ(fixtures::Rows(1, 8), EntryScreen(KeyPrompt + "Shift F2", "", ""));
    EXPECT_EQ(RunEditor(records::DefaultRecord(), K(c.second) + K('X')), 0);
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n") << "nothing changed, no question";
  }
}

TEST(Editor, EveryAcceptedKeyShowsItsHeading) {
  const std::pair<int, const char*> cases[] = {
      {sim::F(2), "F2"},
      {sim::F(10), "F10"},
      {sim::ShiftF(1), "Shift F1"},
      {sim::ShiftF(10), "Shift F10"},
      {sim::CtrlF(1), "Ctrl F1"},
      {sim::CtrlF(7), "Ctrl F7"},
      {sim::CtrlF(10), "Ctrl F10"},
      {sim::AltF(1), "Alt F1"},
      {sim::AltF(10), "Alt F10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    RunEditor(records::DefaultRecord(), K(c.first));
    EXPECT_EQ(fixtures::Rows(1, 8), EntryScreen(KeyPrompt + c.second, "", ""));
    EXPECT_EQ(sim::pc.row, 8);
    EXPECT_EQ(sim::pc.column, 1);
  }
}

// Each of the 40 keys lands in its own slot, in KeyNumber order.
TEST(Editor, EachKeyEditsItsOwnSlot) {
  Keys keys;
  Record expected = records::DefaultRecord();
  for (int k = 1; k <= 40; k++) {
    keys = keys + K(KeyOf(k));
    if (k == 1 || k == 3 || k == 9) keys = keys + K('y');
    keys = keys + Typed("c" + std::to_string(k) + "\r");
    records::Put(expected, k, records::CommandText(k, "c" + std::to_string(k)));
  }
  EXPECT_EQ(RunEditor(records::DefaultRecord(), keys + Typed("Xyn")), 0);
  EXPECT_EQ(sim::FileBytes(File), expected);
}

TEST(Editor, OnlyF1F3AndF9Warn) {
  // clang-format off
  const std::pair<int, const char*> cases[] = {
      {sim::F(1), nullptr},          {sim::F(3), nullptr},         {sim::F(9), nullptr},
      {187, nullptr},                // Alt 1 8 7 on the keypad reads as F1
      {sim::F(2), "F2"},             {sim::F(10), "F10"},          {sim::ShiftF(1), "Shift F1"},
      {sim::ShiftF(3), "Shift F3"},  {sim::CtrlF(3), "Ctrl F3"},   {sim::CtrlF(9), "Ctrl F9"},
      {sim::AltF(1), "Alt F1"},      {sim::AltF(9), "Alt F9"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second ? c.second : "warns");
    RunEditor(records::DefaultRecord(), K(c.first));
    if (c.second == nullptr) {
      EXPECT_EQ(sim::ScreenText(), WarningScreen());
      EXPECT_EQ(sim::pc.row, 6);
      EXPECT_EQ(sim::pc.column, 1);
    } else {
      EXPECT_EQ(fixtures::Rows(1, 8), EntryScreen(KeyPrompt + c.second, "", ""));
    }
  }
}

TEST(Editor, WarningAnsweredOtherwiseReturnsToTheKeyPrompt) {
  const Record start = records::RecordWith({{1, "old"}});
  for (int answer : Keys{'n', 'N', 27, 13, ' ', 'j', sim::F(1)}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(RunEditor(start, K(sim::F(1)) + K(answer) + K('X')), 0);
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n");
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_FALSE(Saved());
  }
}

TEST(Editor, WarningAnsweredYesShowsTheShorterPrompt) {
  const std::pair<int, const char*> keys[] = {{sim::F(1), "F1"}, {sim::F(3), "F3"}, {sim::F(9), "F9"}};
  for (const auto& key : keys) {
    for (int yes : {int('y'), int('Y')}) {
      SCOPED_TRACE(key.second);
      const int k = key.second[1] - '0';
      const Record start = records::RecordWith({{k, "old"}});
      RunEditor(start, K(key.first) + K(yes) + Typed("new"));
      EXPECT_EQ(sim::ScreenText(),
                EntryScreen(std::string("Enter a Function Key to setup : ") + key.second, "old", "new"));
      EXPECT_EQ(RunEditor(start, K(key.first) + K(yes) + Typed("new\rXyn")), 0);
      EXPECT_EQ(sim::FileBytes(File), records::RecordWith({{k, "new"}}));
    }
  }
}

// The current command, shown where the opening quote stands at position 7
// or 8, up to the closing quote and never past position 78.
TEST(Editor, ShowsTheCurrentCommand) {
  struct Case {
    const char* what;
    int key;
    std::string slot;  // the slot's text in the file
    std::string shown;
  };
  const Case cases[] = {
      {"default definition", 2, records::DefaultText(2), ""},
      {"three-digit default", 40, records::DefaultText(40), ""},
      {"two-digit ScanText, quote at 7", 2, records::CommandText(2, "dir /w"), "dir /w"},
      {"last two-digit key", 26, records::CommandText(26, "ver"), "ver"},
      {"first three-digit key, quote at 8", 27, records::CommandText(27, "ver"), "ver"},
      {"Alt F1", 31, records::CommandText(31, "cls"), "cls"},
      {"empty command", 2, records::CommandText(2, ""), ""},
      {"a raw quote from an older file", 2, records::CommandText(2, "echo\"hi\" x"), "echo"},
      {"coded quotes, shown whole", 2, records::CommandText(2, records::Coded("echo \"hi\" x")), "echo \"hi\" x"},
      {"a leading coded quote", 40, records::CommandText(40, records::Coded("\"")), "\""},
      {"no closing quote: up to position 78", 2, "[0;60;\"" + std::string(72, 'a'), std::string(71, 'a')},
      {"no closing quote, three digits", 40, "[0;113;\"" + std::string(71, 'b'), std::string(70, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record start = records::DefaultRecord();
    records::Put(start, c.key, c.slot);
    RunEditor(start, K(KeyOf(c.key)) + Typed("x"));
    EXPECT_EQ(fixtures::Rows(3, 3), c.shown + "\n");
  }
}

// The screen while the command of Shift F5 is entered, its slot holding cls.
TEST(Editor, TheCommandEntryScreen) {
  RunEditor(records::RecordWith({{15, "cls"}}), K(sim::ShiftF(5)) + Typed("dir /p"));
  EXPECT_EQ(sim::ScreenText(), EntryScreen(KeyPrompt + "Shift F5", "cls", "dir /p"));
  EXPECT_EQ(sim::pc.row, 8);
  EXPECT_EQ(sim::pc.column, 7);
}

// What the typed text does to the slot: "-" alone deletes, Esc keeps,
// anything else is stored as the command.  The file shows it byte for byte.
TEST(Editor, TypedTextDecidesTheSlot) {
  const std::string longCommand(60, 'L');
  const Record withLong = records::RecordWith({{2, longCommand}});
  Record shorterOverLong = withLong;
  records::Put(shorterOverLong, 2, records::CommandText(2, "ls"));
  Record quoted = records::DefaultRecord();
  records::Put(quoted, 2, "[0;60;\"say \";34;\"hi\";34;\"\";13p");
  struct Case {
    const char* what;
    Record start;
    int key;
    std::string typed;
    Record saved;
  };
  const Case cases[] = {
      {"a command", records::DefaultRecord(), 2, "dir /w\r", records::RecordWith({{2, "dir /w"}})},
      {"an empty line", records::DefaultRecord(), 2, "\r", records::RecordWith({{2, ""}})},
      {"blank, hyphen", records::DefaultRecord(), 2, " -\r", records::RecordWith({{2, " -"}})},
      {"two hyphens", records::DefaultRecord(), 2, "--\r", records::RecordWith({{2, "--"}})},
      {"hyphen, blank", records::DefaultRecord(), 2, "- \r", records::RecordWith({{2, "- "}})},
      {"a quote is stored as its code", records::DefaultRecord(), 2, "say \"hi\"\r", quoted},
      {"a tilde of a short name", records::DefaultRecord(), 2, "cd \\PROGRA~1\r",
       records::RecordWith({{2, "cd \\PROGRA~1"}})},
      {"X while typing is part of the command", records::DefaultRecord(), 2, "X\r", records::RecordWith({{2, "X"}})},
      {"three-digit key", records::DefaultRecord(), 40, "type a.txt\r", records::RecordWith({{40, "type a.txt"}})},
      {"shorter command: older bytes stay behind", withLong, 2, "ls\r", shorterOverLong},
      {"hyphen deletes: default and zeros behind", withLong, 2, "-\r", records::DefaultRecord()},
      {"hyphen on a key that holds its default", records::DefaultRecord(), 2, "-\r", records::DefaultRecord()},
      {"hyphen after a Backspace", records::RecordWith({{12, "x"}}), 12, "-a\b\r", records::DefaultRecord()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunEditor(c.start, K(KeyOf(c.key)) + Typed(c.typed) + Typed("Xyn")), 0);
    EXPECT_EQ(sim::ScreenText(), EndScreenSaved(false)) << "TableChanged is set";
    EXPECT_EQ(sim::FileBytes(File), c.saved);
  }
}

TEST(Editor, EscWhileTypingLeavesTheKeyAndTheFlagAlone) {
  const Record start = records::RecordWith({{2, "dir"}});
  for (const std::string& typed : {Esc, "new" + Esc, "-" + Esc, "ab\b" + Esc}) {
    EXPECT_EQ(RunEditor(start, K(sim::F(2)) + Typed(typed) + Typed("X")), 0);
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n") << "no save question";
    EXPECT_EQ(sim::FileBytes(File), start);
  }
  // After an earlier change, Esc on another key keeps that key as it was.
  EXPECT_EQ(RunEditor(start, K(sim::F(4)) + Typed("cd\\\r") + K(sim::F(2)) + Typed("zz" + Esc + "Xyn")), 0);
  EXPECT_EQ(sim::FileBytes(File), records::RecordWith({{2, "dir"}, {4, "cd\\"}}));
}

// The 66th character ends the input at once: the next key already goes to
// the key prompt, and the definition fits its slot uncut.
TEST(Editor, SixtySixCharactersEndTheInputWithoutEnter) {
  const std::pair<int, size_t> cases[] = {{2, 78}, {26, 78}, {27, 79}, {40, 79}};
  const std::string command = std::string(65, 'm') + "!";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(RunEditor(records::DefaultRecord(), K(KeyOf(c.first)) + Typed(command + "Xyn")), 0);
    const Record saved = sim::FileBytes(File);
    EXPECT_EQ(saved, records::RecordWith({{c.first, command}}));
    EXPECT_EQ(saved[size_t(c.first - 1) * 80], c.second);
    EXPECT_EQ(saved[size_t(c.first - 1) * 80 + c.second], uint8_t('p'));
  }
}

// A quote takes six of the command's 66 positions, so that the definition
// still fits its slot uncut: the quote that fills the room ends the input,
// one that no longer fits is not taken, and Backspace gives its room back.
TEST(Editor, QuotesTakeTheRoomOfTheirCode) {
  struct Case {
    const char* what;
    int key;
    std::string typed;
    std::string command;
  };
  const std::string a60(60, 'a'), a61(61, 'a');
  const Case cases[] = {
      {"60 characters and a quote", 40, a60 + "\"", a60 + "\""},
      {"eleven quotes", 27, std::string(11, '"'), std::string(11, '"')},
      {"a quote that no longer fits", 2, a61 + "\"bcdef", a61 + "bcdef"},
      {"Backspace over a quote", 2, "\"\b" + a60 + "bcdefg", a60 + "bcdefg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunEditor(records::DefaultRecord(), K(KeyOf(c.key)) + Typed(c.typed + "Xyn")), 0);
    EXPECT_EQ(sim::FileBytes(File), records::RecordWith({{c.key, records::Coded(c.command)}}));
    EXPECT_LE(sim::FileBytes(File)[size_t(c.key - 1) * 80], 79);
    RunEditor(records::DefaultRecord(), K(KeyOf(c.key)) + Typed(c.typed + "\r") + K(KeyOf(c.key)));
    EXPECT_EQ(fixtures::Rows(3, 3), c.command + "\n") << "shown whole when the key comes again";
  }
}

TEST(Editor, TheLaterEditOfAKeyWins) {
  Record expected = records::DefaultRecord();
  records::Put(expected, 5, records::CommandText(5, "a long first one"));
  records::Put(expected, 5, records::CommandText(5, "short"));
  EXPECT_EQ(RunEditor(records::DefaultRecord(),
                      K(sim::F(5)) + Typed("a long first one\r") + K(sim::F(5)) + Typed("short\rXyn")),
            0);
  EXPECT_EQ(sim::FileBytes(File), expected);
  // The second visit shows the first edit as the current command.
  RunEditor(records::DefaultRecord(), K(sim::F(5)) + Typed("first\r") + K(sim::F(5)));
  EXPECT_EQ(fixtures::Rows(3, 3), "first\n");
}

// Once set, the flag stays: a delete that restores the default, or an Esc
// afterwards, still leads to the questions.
TEST(Editor, TableChangedStaysSet) {
  const Record start = records::DefaultRecord();
  const Keys scripts[] = {
      K(sim::F(2)) + Typed("dir\r") + K(sim::F(2)) + Typed("-\rXyn"),
      K(sim::F(2)) + Typed("-\r") + K(sim::F(4)) + Typed(Esc + "Xyn"),
  };
  for (const Keys& keys : scripts) {
    EXPECT_EQ(RunEditor(start, keys), 0);
    EXPECT_EQ(sim::ScreenText(), EndScreenSaved(false));
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_TRUE(Saved());
  }
}

TEST(Editor, SaveAndSetTheKeys) {
  const Record saved = records::RecordWith({{2, "dir"}});
  for (const char* answers : {"yy", "YY"}) {
    SCOPED_TRACE(answers);
    EXPECT_EQ(RunEditor(records::RecordWith({{3, "old"}}),
                        K(sim::F(3)) + Typed("y-\r") + K(sim::F(2)) + Typed(std::string("dir\rX") + answers)),
              0);
    EXPECT_EQ(sim::ScreenText(), EndScreenSaved(true));
    EXPECT_EQ(sim::FileBytes(File), saved);
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(saved));
  }
}

TEST(Editor, TheQuestionsWaitBehindTheirPrompts) {
  RunEditor(records::DefaultRecord(), K(sim::F(2)) + Typed("dir\rX"));
  EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\nSave Changes ?\n");
  EXPECT_EQ(sim::pc.column, 16);
  RunEditor(records::DefaultRecord(), K(sim::F(2)) + Typed("dir\rXn"));
  EXPECT_EQ(sim::ScreenText(), EndScreenNotSaved(false));
  EXPECT_EQ(sim::pc.row, 3);
  EXPECT_EQ(sim::pc.column, 25);
}

// Save declined: the file is not written, the set question still comes,
// and setting the keys sends the file's earlier record, not the edits.
TEST(Editor, SaveDeclined) {
  const Record start = records::RecordWith({{5, "old"}});
  for (int no : Keys{'n', 'N', 27, sim::F(2)}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(RunEditor(start, K(sim::F(2)) + Typed("dir\rX") + K(no) + K('y')), 0);
    EXPECT_EQ(sim::ScreenText(), EndScreenNotSaved(true));
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(start));
  }
  EXPECT_EQ(RunEditor(start, K(sim::F(2)) + Typed("dir\rXnn")), 0);
  EXPECT_EQ(sim::ScreenText(), EndScreenNotSaved(false));
  EXPECT_EQ(sim::pc.row, 5);
  EXPECT_EQ(sim::pc.standardOutput, "");
}

TEST(Editor, QuietFlagLeavesOutTheLoadMessage) {
  const Record saved = records::RecordWith({{2, "dir"}});
  EXPECT_EQ(RunEditor(records::DefaultRecord(), K(sim::F(2)) + Typed("dir\rXyy"), " -c keys -q"), 0);
  EXPECT_EQ(sim::ScreenText(), EndScreenSaved(false));
  EXPECT_EQ(sim::pc.row, 8) << "LoadKeys' blank line";
  EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(saved));
}

// With -c and no file, an empty file exists from the first prompt on; it
// stays empty unless saved, and an empty file leaves the edits to be sent.
TEST(Editor, WithCAndNoFileAnEmptyFileIsCreated) {
  const Record edited = records::RecordWith({{2, "dir"}});
  struct Case {
    const char* what;
    Keys keys;
    int status;
    Record file;
    std::string sent;
  };
  const Case cases[] = {
      {"at the first prompt", {}, -1, {}, ""},
      {"nothing edited", Typed("X"), 0, {}, ""},
      {"save and set declined", K(sim::F(2)) + Typed("dir\rXnn"), 0, {}, ""},
      {"save declined, set", K(sim::F(2)) + Typed("dir\rXny"), 0, {}, records::SequencesOf(edited)},
      {"saved", K(sim::F(2)) + Typed("dir\rXyy"), 0, edited, records::SequencesOf(edited)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    sim::pc.keys = c.keys;
    EXPECT_EQ(sim::Run(" -c"), c.status);
    ASSERT_TRUE(sim::HasFile("C:\\UTIL\\TAVIK.CFG"));
    EXPECT_EQ(sim::FileBytes("C:\\UTIL\\TAVIK.CFG"), c.file);
    EXPECT_EQ(sim::pc.standardOutput, c.sent);
  }
}

// A failed save stops at once with the error, seen after the question: no
// "Keys saved to ", no set question, and the file keeps what it held.
TEST(Editor, AFailedSaveStopsWithTheRuntimeError) {
  const Record start = records::RecordWith({{7, "old"}});
  struct Failure {
    std::vector<sim::Fault> faults;
    int status;
  };
  const Failure failures[] = {
      {{{sim::Op::Write, 1, 0, true}, {sim::Op::Write, 2, 0, true}}, 101},  // short beside it, and in place
      {{{sim::Op::Write, 1, 29, false}}, 29},
      {{{sim::Op::CreateBeside, 1, 5, false}}, 5},
      {{{sim::Op::Replace, 1, 5, false}}, 5},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.status);
    sim::Reset();
    sim::AddFile(File, start);
    sim::pc.faults = f.faults;
    sim::pc.keys = K(sim::F(2)) + Typed("dir\rXyy");
    EXPECT_EQ(sim::Run(" -c keys"), f.status);
    char head[40];
    snprintf(head, sizeof head, "Runtime error %03d at ", f.status);
    const std::string& out = sim::pc.standardOutput;
    ASSERT_EQ(out.rfind(head, 0), 0u) << out;
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\nSave Changes ? " + out.substr(0, out.size() - 2) + "\n");
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_EQ(sim::pc.files.size(), 1u) << "no temporary file left";
  }
}

TEST(Editor, CtrlBreakEndsWithStatus255AndSavesNothing) {
  const Record start = records::RecordWith({{2, "dir"}});
  const Keys scripts[] = {
      K(sim::BreakKey),
      K(sim::F(1)) + K(sim::BreakKey),
      K(sim::F(2)) + Typed("ab") + K(sim::BreakKey),
      K(sim::F(2)) + Typed("new\rX") + K(sim::BreakKey),
      K(sim::F(2)) + Typed("new\rXn") + K(sim::BreakKey),
  };
  for (const Keys& keys : scripts) {
    EXPECT_EQ(RunEditor(start, keys), 255);
    EXPECT_NE(sim::ScreenText().find("^C\n"), std::string::npos);
    EXPECT_EQ(sim::FileBytes(File), start);
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

}  // namespace
