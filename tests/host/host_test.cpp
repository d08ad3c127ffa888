// The Linux program itself: the bytes it writes, its exit status, the
// files it names.  Each run is in a new session without a controlling
// terminal, so the dialogue comes on standard error as plain text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/common/golden.h"
#include "tests/common/records.h"
#include "tests/host/program.h"

namespace {

using program::Result;
using program::Slurp;

class HostTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-host-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0); }

  Result Run(const std::vector<std::string>& args, const std::string& binary = TAVIK_BINARY) {
    return program::Run(dir, args, "", binary);
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
};

TEST_F(HostTest, ResetWritesTheFortySequences) {
  Result r = Run({"-r"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, records::SequencesOf(records::DefaultRecord()));
  EXPECT_EQ(r.screen, "\nFunction keys reset\n");
}

// The Linux program makes the golden files byte for byte: the reset bytes,
// the default record and the help screen, on standard output when that is
// no terminal, each row ended by LF.
TEST_F(HostTest, TheGoldenFilesAreWhatTheProgramMakes) {
  EXPECT_EQ(Run({"-r", "-q"}).out, golden::Bytes("reset.out"));
  program::Run(dir, {"-i", "keys"}, "n");
  EXPECT_EQ(Slurp(dir + "/keys.cfg"), golden::Bytes("default.cfg"));
  std::string help;
  for (const std::string& row : golden::HelpRows()) help += row + "\n";
  Result r = Run({"-?"});
  EXPECT_EQ(r.out, help);
  EXPECT_EQ(r.screen, "");
}

TEST_F(HostTest, ExitStatuses) {
  EXPECT_EQ(Run({}).status, 0);
  EXPECT_EQ(Run({"-x"}).status, 0);
  EXPECT_EQ(Run({"-?"}).status, 0);
  EXPECT_EQ(Run({"-d", "missing"}).status, 0);
  Write("short.cfg", std::string(100, 'a'));
  Result r = Run({"-l", "short"});
  EXPECT_EQ(r.status, 100);
  EXPECT_TRUE(r.out.rfind("Runtime error 100 at ", 0) == 0) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 3), ".\r\n");
  EXPECT_EQ(Run({"-c", "no/such/dir/keys"}).status, 3);
}

// The arguments reach the program's own splitter as they were typed.
TEST_F(HostTest, ArgumentsAsTyped) {
  Result r = Run({"-d", "my keys"});
  EXPECT_EQ(r.screen, "Unable to open file my keys.cfg\n");
  r = Run({"-x\"y", "a"});
  EXPECT_EQ(r.screen.substr(0, 37), "tavik:  error:  unknown option: /x\"y\n");
  r = Run({"\"-l", "k"});
  EXPECT_EQ(r.screen.substr(0, 36), "tavik:  error:  unknown option: \"-l\n");
  r = Run({"-d", ""});
  EXPECT_EQ(r.screen, "Unable to open file .cfg\n");
}

TEST_F(HostTest, DefaultFileLivesBesideTheProgram) {
  std::string copy = dir + "/bin/tavik";
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(system(("cp " TAVIK_BINARY " " + copy).c_str()), 0);
  Result r = Run({"-l"}, copy);
  EXPECT_EQ(r.screen, "\nUnable to open file " + dir + "/bin/tavik.CFG\n");
  std::string record = records::AsString(records::RecordWith({{2, "dir"}}));
  Write("bin/tavik.CFG", record);
  r = Run({"-d"}, copy);
  EXPECT_EQ(r.out, "\nConfiguration file = " + dir + "/bin/tavik.CFG\n\n F2 = dir\n");
  EXPECT_EQ(Slurp(dir + "/bin/tavik.CFG"), record);
}

// Control bytes in a file are shown as the PC's glyphs, never sent to the
// terminal as they are.
TEST_F(HostTest, ControlBytesFromAFileAreShownAsGlyphs) {
  Write("odd.cfg", records::AsString(records::RecordWith({{1, "\x1b]0;x\x07"}})));
  Result r = Run({"-d", "odd.cfg"});
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_NE(r.out.find(" F1 = \xe2\x86\x90]0;x\a"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// A file that exists but cannot be opened is never emptied by -c; run as an
// ordinary user, whom the mode bits stop (root they do not).
TEST_F(HostTest, UnreadableFileIsNotEmptiedByConfigure) {
  if (geteuid() != 0 || system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "needs root and setpriv";
  std::string file = dir + "/keys.cfg";
  Write("keys.cfg", "precious");
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(file.c_str(), 0200), 0);
  Result r = Run({"--reuid=65534", "--regid=65534", "--clear-groups", TAVIK_BINARY, "-c", "keys"}, "/usr/bin/setpriv");
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.out.rfind("Runtime error 005 at ", 0), 0u) << r.out;
  EXPECT_EQ(Slurp(file), "precious");
}

}  // namespace

namespace {

// A command line that the splitter could not hold whole is refused, rather
// than cut into a different file name.
TEST_F(HostTest, TooLongACommandLineIsRefused) {
  Result r = Run({"-i", std::string(300, 'k')});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.screen, "tavik:  error:  command line too long\n");
  EXPECT_EQ(r.out, "");
  r = Run({"-d", std::string(240, 'k')});
  EXPECT_EQ(r.screen, "Unable to open file " + std::string(240, 'k') + ".cfg\n");
}

}  // namespace

namespace {

// A name that fits in its folder can be saved: the save's temporary file
// has a short name of its own beside it.
TEST_F(HostTest, ALongNameCanBeSaved) {
  const std::string name(250, 'k');  // 254 characters with ".cfg", the limit is 255
  Result r = program::Run(dir, {"-i", name}, "n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Slurp(dir + "/" + name + ".cfg").size(), 3200u);
  r = program::Run(dir, {"-i", name}, "yn");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(system(("test $(ls -A " + dir + " | grep -vc '^\\.in$\\|^\\.out$\\|^\\.err$') = 1").c_str()), 0)
      << "a temporary file was left";
}

}  // namespace

namespace {

// A run-time error's report goes to standard output, as on DOS, where a
// redirect hides it: one plain line beside it names the file and the
// reason in words.
TEST_F(HostTest, ARunTimeErrorIsNamedInWords) {
  Write("short.cfg", std::string(100, 'a'));
  Result r = Run({"-l", "short", "-q"});
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out.rfind("Runtime error 100 at ", 0), 0u) << r.out;
  EXPECT_EQ(r.screen, "\ntavik: short.cfg: not a key file (shorter than 3200 bytes)\n");
  r = Run({"-c", "no/such/dir/keys"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.screen, "tavik: no/such/dir/keys.cfg: path not found\n");
}

// Names from the Linux side are shown as the UTF-8 they are; bytes that
// are no UTF-8 character, and control codes, as the PC's glyphs, so that
// nothing reaches the terminal as a control sequence.
TEST_F(HostTest, NamesAreShownAsUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87\xd0\xb8", "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87\xd0\xb8"},  // ключи
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"a\x1b[31mb", "a\xe2\x86\x90[31mb"},  // ESC as its glyph
      {"x\xc2\x9b"
       "1m",
       "x\xe2\x94\xac\xc2\xa2"
       "1m"},                // a C1 control as two glyphs
      {"\xff", "\xc2\xa0"},  // no UTF-8: the code page's glyph
  };
  for (const auto& c : cases) {
    Result r = Run({"-d", c.first});
    EXPECT_EQ(r.screen, "Unable to open file " + c.second + ".cfg\n") << c.first;
    EXPECT_EQ(r.screen.find('\x1b'), std::string::npos);
  }
  Result r = Run({"-z\xc3\xa9"});
  EXPECT_EQ(r.screen.substr(0, 36), "tavik:  error:  unknown option: /z\xc3\xa9");
}

// Argument 0 is the path that started the program, links left alone: a
// link's default file lies beside the link, under the link's whole name.
TEST_F(HostTest, TheDefaultFileFollowsTheNameThatStartedTheProgram) {
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(symlink(TAVIK_BINARY, (dir + "/bin/fk").c_str()), 0);
  ASSERT_EQ(symlink(TAVIK_BINARY, (dir + "/bin/tavik-development").c_str()), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"PATH=" + dir + "/bin:/usr/bin:/bin exec fk -l", dir + "/bin/fk.CFG"},
      {"PATH=/usr/bin:/bin:bin exec fk -l", dir + "/bin/fk.CFG"},
      {"exec ./bin/fk -l", dir + "/bin/fk.CFG"},
      {"exec bin/tavik-development -l", dir + "/bin/tavik-development.CFG"},
  };
  for (const auto& c : cases) {
    Result r = Run({"-c", c.first}, "/bin/sh");
    EXPECT_EQ(r.screen, "\nUnable to open file " + c.second + "\n") << c.first;
  }
}

// The files of TAVIK.EXE, whose names DOS writes in capitals: a name that
// does not exist as written finds the file that differs from it only in
// case, as an argument and as the default file, and a save keeps that
// file's name.
TEST_F(HostTest, ANameFindsTheFileThatDiffersFromItOnlyInCase) {
  Write("KEYS.CFG", records::AsString(records::RecordWith({{3, "ver"}})));
  EXPECT_EQ(Run({"-d", "keys"}).out, "\nConfiguration file = keys.cfg\n\n F3 = ver\n");
  // clang-format off
  EXPECT_EQ(program::Run(dir, {"-c", "Keys"}, "\x1bOQ" "dir\r" "xyn").status, 0);
  // clang-format on
  EXPECT_EQ(Slurp(dir + "/KEYS.CFG"), records::AsString(records::RecordWith({{2, "dir"}, {3, "ver"}})));
  EXPECT_EQ(system(("cd " + dir + " && test \"$(ls)\" = KEYS.CFG").c_str()), 0) << "no other file beside it";

  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(system(("cp " TAVIK_BINARY " " + dir + "/bin/tavik").c_str()), 0);
  Write("bin/TAVIK.CFG", records::AsString(records::RecordWith({{2, "cls"}})));
  EXPECT_EQ(Run({"-d"}, dir + "/bin/tavik").out, "\nConfiguration file = " + dir + "/bin/tavik.CFG\n\n F2 = cls\n");
}

// A name that exists as written is used; of several that differ from it
// only in case, the first in byte order; with none, the name as written.
TEST_F(HostTest, WhichFileANameFinds) {
  auto listed = [&](const std::string& name) {
    std::string out = Run({"-d", name}).out;
    return out.substr(out.find("\n\n") + 2);
  };
  Write("Keys.cfg", records::AsString(records::RecordWith({{2, "second"}})));
  Write("keys.CFG", records::AsString(records::RecordWith({{2, "third"}})));
  Write("KEYS.CFG", records::AsString(records::RecordWith({{2, "first"}})));
  EXPECT_EQ(listed("keys.cfg"), " F2 = first\n");
  Write("keys.cfg", records::AsString(records::RecordWith({{2, "exact"}})));
  EXPECT_EQ(listed("keys.cfg"), " F2 = exact\n");
  EXPECT_EQ(listed("Keys.cfg"), " F2 = second\n");
  EXPECT_EQ(Run({"-d", "other"}).screen, "Unable to open file other.cfg\n");
  EXPECT_EQ(program::Run(dir, {"-i", "NEW"}, "n").status, 0);
  EXPECT_EQ(Slurp(dir + "/NEW.cfg"), golden::Bytes("default.cfg"));
}

// A listing goes to standard output when that is no terminal, as lines
// ended by LF; what stops it before it begins stays on the screen.
TEST_F(HostTest, TheListingGoesToStandardOutput) {
  Write("keys.cfg", records::AsString(records::RecordWith({{2, "dir /w"}, {23, "ver"}})));
  Write("short.cfg", std::string(100, 'a'));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, screen;
  };
  const Case cases[] = {
      {{"-d", "keys"}, 0, "\nConfiguration file = keys.cfg\n\n F2 = dir /w\nCF3 = ver\n", ""},
      {{"-d", "none"}, 0, "", "Unable to open file none.cfg\n"},
      {{"-d", "short"}, 100, "Runtime error 100", "tavik: short.cfg: not a key file (shorter than 3200 bytes)\n"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    EXPECT_EQ(r.out.substr(0, c.status == 0 ? std::string::npos : c.out.size()), c.out) << c.args[1];
    EXPECT_EQ(r.screen, c.screen) << c.args[1];
  }
}

TEST_F(HostTest, HelpAndVersionAsLinuxUsersExpect) {
  Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, Run({"-?"}).out);
  EXPECT_EQ(help.screen, "");
  EXPECT_NE(help.out.find("Usage:  tavik [ - or / ] [ irdcl? ] [ filename ] [q]"), std::string::npos);
  Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tavik " TAVIK_VERSION "\n");
  EXPECT_EQ(version.screen, "");
  EXPECT_EQ(Run({"-d", "--version"}).screen, "Unable to open file /-version.cfg\n") << "only as the first argument";
}

}  // namespace
