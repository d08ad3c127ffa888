// The initialize command: the warning for an existing file, the choice
// between the key editor and a file of default definitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"

namespace {

using records::Record;

using fixtures::Keys;
using fixtures::Typed;

const char* const Name = "C:\\UTIL\\TAVIK.CFG";
const std::string KeyPrompt = "Enter a Function Key to setup or \"X\" to quit : ";
const std::string KeyPromptRow = "Enter a Function Key to setup or \"X\" to quit :";

const std::string Warning = std::string("\nThis will delete any previous information in\nconfiguration file (") + Name +
                            ").\n\nAre you sure you want to do this ?\n";
const std::string ConfigureQuestion = "\nDo you wish to configure the keys ?\n";

// file: nullptr for no file.
int RunInitialize(const Record* file, const Keys& keys, const std::string& tail = " -i") {
  sim::Reset();
  if (file) sim::AddFile(Name, *file);
  sim::pc.keys = keys;
  return sim::Run(tail);
}

bool Written() {
  for (const std::string& call : sim::pc.log)
    if (call.rfind("create", 0) == 0) return true;
  return false;
}

TEST(Initialize, TheScreenForAnExistingFile) {
  const Record old = records::RecordWith({{2, "dir"}, {40, "cls"}});
  for (const char* answers : {"yn", "Yn", "YN", "y\x1b"}) {
    SCOPED_TRACE(answers);
    EXPECT_EQ(RunInitialize(&old, Typed(answers)), 0);
    EXPECT_EQ(sim::ScreenText(), Warning + ConfigureQuestion + "\n" + Name + " initialized.\n");
    EXPECT_EQ(sim::pc.row, 10);
    EXPECT_EQ(sim::FileBytes(Name), records::DefaultRecord());
    EXPECT_EQ(sim::pc.standardOutput, "");
  }
}

TEST(Initialize, NoFileAsksOnlyTheConfigureQuestion) {
  EXPECT_EQ(RunInitialize(nullptr, {}), -1);
  EXPECT_EQ(sim::ScreenText(), "\n" + ConfigureQuestion);
  EXPECT_EQ(sim::pc.row, 4) << "the question is a line, not a prompt";
  EXPECT_EQ(sim::pc.column, 1);
  EXPECT_FALSE(sim::HasFile(Name)) << "nothing is created before the answer";

  EXPECT_EQ(RunInitialize(nullptr, Typed("n")), 0);
  EXPECT_EQ(sim::ScreenText(), "\n" + ConfigureQuestion + "\n" + Name + " initialized.\n");
  EXPECT_EQ(sim::FileBytes(Name), records::DefaultRecord());
}

TEST(Initialize, SecondArgumentNamesTheFile) {
  sim::Reset();
  sim::pc.keys = Typed("n");
  EXPECT_EQ(sim::Run(" -i keys"), 0);
  EXPECT_EQ(sim::ScreenText(), "\n" + ConfigureQuestion + "\nkeys.cfg initialized.\n");
  EXPECT_EQ(sim::FileBytes("keys.cfg"), records::DefaultRecord());
}

// Any file that opens gets the warning, an empty or a short one too; the
// short one is not read, so it is no error here.
TEST(Initialize, EveryFileThatOpensGetsTheWarning) {
  const Record files[] = {{}, Record(100, 'x'), records::RecordWith({{5, "old"}}), Record(4000, 'z')};
  for (const Record& file : files) {
    SCOPED_TRACE(file.size());
    EXPECT_EQ(RunInitialize(&file, Typed("yn")), 0);
    EXPECT_EQ(sim::ScreenText(), Warning + ConfigureQuestion + "\n" + Name + " initialized.\n");
    EXPECT_EQ(sim::FileBytes(Name), records::DefaultRecord());
  }
}

TEST(Initialize, NotSureLeavesTheFileAlone) {
  const Record old = records::RecordWith({{5, "old"}});
  for (int answer : Keys{'n', 'N', 27, 13, ' ', sim::F(1)}) {
    SCOPED_TRACE(answer);
    EXPECT_EQ(RunInitialize(&old, Keys{answer} + Typed("nn")), 0);
    EXPECT_EQ(sim::ScreenText(), Warning);
    EXPECT_EQ(sim::pc.row, 6);
    EXPECT_EQ(sim::FileBytes(Name), old);
    EXPECT_FALSE(Written());
  }
}

// The editor starts from the default table, not from the file; leaving it
// unchanged writes nothing and says nothing of initializing.
TEST(Initialize, ConfigureStartsTheEditorFromTheDefaultTable) {
  const Record old = records::RecordWith({{2, "dir"}});
  RunInitialize(&old, Typed("yy") + Keys{sim::F(2)});
  EXPECT_EQ(fixtures::Rows(1, 3), KeyPrompt + "F2\n\n\n") << "no current command";

  for (const char* answers : {"yyX", "YYx"}) {
    EXPECT_EQ(RunInitialize(&old, Typed(answers)), 0);
    EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n");
    EXPECT_EQ(sim::FileBytes(Name), old);
    EXPECT_FALSE(Written());
  }
  EXPECT_EQ(RunInitialize(nullptr, Typed("yX")), 0);
  EXPECT_EQ(sim::ScreenText(), KeyPromptRow + "\n");
  EXPECT_FALSE(sim::HasFile(Name));
}

// From here the set question sends the table as edited, saved or not,
// since the file is never read under -i.
TEST(Initialize, TheEditorSetsTheKeysFromMemory) {
  const Record old = records::RecordWith({{5, "old"}});
  const Record edited = records::RecordWith({{2, "dir"}});
  const Keys edit = Keys{sim::F(2)} + Typed("dir\rX");
  const std::string setVia = std::string("\n\nFunction keys set via ") + Name + "\n";
  struct Case {
    const char* what;
    const Record* file;
    Keys keys;
    bool fileAfter;
    Record bytesAfter;
  };
  const Case cases[] = {
      {"no file, not saved", nullptr, Typed("y") + edit + Typed("ny"), false, {}},
      {"existing file, not saved", &old, Typed("yy") + edit + Typed("ny"), true, old},
      {"existing file, saved", &old, Typed("yy") + edit + Typed("yy"), true, edited},
      {"no file, saved", nullptr, Typed("y") + edit + Typed("yy"), true, edited},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunInitialize(c.file, c.keys), 0);
    EXPECT_EQ(sim::pc.standardOutput, records::SequencesOf(edited));
    const std::string text = sim::ScreenText();
    ASSERT_GE(text.size(), setVia.size());
    EXPECT_EQ(text.substr(text.size() - setVia.size()), setVia);
    ASSERT_EQ(sim::HasFile(Name), c.fileAfter);
    if (c.fileAfter) {
      EXPECT_EQ(sim::FileBytes(Name), c.bytesAfter);
    }
  }
}

// A read-only file cannot be opened for writing: the command stops with
// access denied, and the file keeps its contents.
TEST(Initialize, ReadOnlyFileStopsWithRuntimeError5) {
  const Record old = records::RecordWith({{5, "old"}});
  sim::Reset();
  sim::AddFile(Name, old, true);
  sim::pc.keys = Typed("yn");
  EXPECT_EQ(sim::Run(" -i"), 5);
  EXPECT_EQ(sim::ScreenText().find("initialized"), std::string::npos);
  EXPECT_EQ(sim::pc.standardOutput.rfind("Runtime error 005 at ", 0), 0u) << sim::pc.standardOutput;
  EXPECT_EQ(sim::FileBytes(Name), old);
}

// A write that comes short beside the file and in place too.
TEST(Initialize, AFailedWriteStopsAndKeepsTheFile) {
  const Record old = records::RecordWith({{5, "old"}});
  sim::Reset();
  sim::AddFile(Name, old);
  sim::pc.faults = {{sim::Op::Write, 1, 0, true}, {sim::Op::Write, 2, 0, true}};
  sim::pc.keys = Typed("yn");
  EXPECT_EQ(sim::Run(" -i"), 101);
  const std::string& out = sim::pc.standardOutput;
  EXPECT_EQ(sim::ScreenText(), Warning + ConfigureQuestion + out.substr(0, out.size() - 2) + "\n");
  EXPECT_EQ(sim::FileBytes(Name), old);
}

TEST(Initialize, CtrlBreakAtAQuestionEndsWithStatus255) {
  const Record old = records::RecordWith({{5, "old"}});
  for (const Keys& keys : {Keys{sim::BreakKey}, Typed("y") + Keys{sim::BreakKey}}) {
    EXPECT_EQ(RunInitialize(&old, keys), 255);
    EXPECT_EQ(sim::FileBytes(Name), old);
  }
}

// A first argument such as -ix still runs this command, and its open reads
// the file's record; the file it writes must still be the default table.
TEST(Initialize, LongerOptionStillWritesTheDefaultTable) {
  const Record old = records::RecordWith({{2, "dir"}, {33, "ver"}});
  for (const char* tail : {" -ix", " /Init"}) {
    SCOPED_TRACE(tail);
    EXPECT_EQ(RunInitialize(&old, Typed("yn"), tail), 0);
    EXPECT_EQ(sim::ScreenText(), Warning + ConfigureQuestion + "\n" + Name + " initialized.\n");
    EXPECT_EQ(sim::FileBytes(Name), records::DefaultRecord());
  }
}

}  // namespace
