// The Linux program itself: the bytes it writes, its exit status, the
// files it names.  Each run is in a new session without a controlling
// terminal, so the dialogue comes on standard error as plain text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
  int status;
  std::string out;
  std::string screen;
};

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class HostTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-host-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0); }

  Result Run(const std::vector<std::string>& args, const std::string& program = TAVIK_BINARY) {
    std::string out = dir + "/.out", err = dir + "/.err";
    pid_t pid = fork();
    if (pid == 0) {
      setsid();
      if (chdir(dir.c_str()) != 0) _exit(99);
      int in = open("/dev/null", O_RDONLY);
      dup2(in, 0);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
};

std::string Defaults() {
  std::string s;
  for (int k = 1; k <= 40; k++) {
    std::string n = std::to_string(k <= 10 ? k + 58 : k + 73);
    s += "\x1b[0;" + n + ";0;" + n + ";p";
  }
  return s;
}

TEST_F(HostTest, ResetWritesTheFortySequences) {
  Result r = Run({"-r"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Defaults());
  EXPECT_EQ(r.screen, "\r\nFunction keys reset\r\n");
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
  EXPECT_EQ(r.screen, "Unable to open file my keys.cfg\r\n");
  r = Run({"-x\"y", "a"});
  EXPECT_EQ(r.screen.substr(0, 37), "tavik:  error:  unknown option: /x\"y\r");
  r = Run({"\"-l", "k"});
  EXPECT_EQ(r.screen.substr(0, 36), "tavik:  error:  unknown option: \"-l\r");
  r = Run({"-d", ""});
  EXPECT_EQ(r.screen, "Unable to open file .cfg\r\n");
}

TEST_F(HostTest, DefaultFileLivesBesideTheProgram) {
  std::string copy = dir + "/bin/tavik";
  ASSERT_EQ(mkdir((dir + "/bin").c_str(), 0755), 0);
  ASSERT_EQ(system(("cp " TAVIK_BINARY " " + copy).c_str()), 0);
  Result r = Run({"-l"}, copy);
  EXPECT_EQ(r.screen, "\r\nUnable to open file " + dir + "/bin/tavik.CFG\r\n");
  std::string record;
  for (int k = 1; k <= 40; k++) {
    std::string n = std::to_string(k <= 10 ? k + 58 : k + 73);
    std::string text = k == 2 ? "[0;60;\"dir\";13p" : "[0;" + n + ";0;" + n + ";p";
    std::string slot(80, '\0');
    slot[0] = char(text.size());
    slot.replace(1, text.size(), text);
    record += slot;
  }
  Write("bin/tavik.CFG", record);
  r = Run({"-d"}, copy);
  EXPECT_EQ(r.screen, "\r\nConfiguration file = " + dir + "/bin/tavik.CFG\r\n\r\n F2 = dir\r\n");
  EXPECT_EQ(Slurp(dir + "/bin/tavik.CFG"), record);
}

// Control bytes in a file are shown as the PC's glyphs, never sent to the
// terminal as they are.
TEST_F(HostTest, ControlBytesFromAFileAreShownAsGlyphs) {
  std::string slot(80, '\0');
  std::string text = "[0;59;\"\x1b]0;x\x07\";13p";
  slot[0] = char(text.size());
  slot.replace(1, text.size(), text);
  std::string record = slot;
  for (int k = 2; k <= 40; k++) {
    std::string n = std::to_string(k <= 10 ? k + 58 : k + 73);
    std::string d = "[0;" + n + ";0;" + n + ";p";
    std::string s(80, '\0');
    s[0] = char(d.size());
    s.replace(1, d.size(), d);
    record += s;
  }
  Write("odd.cfg", record);
  Result r = Run({"-d", "odd.cfg"});
  EXPECT_EQ(r.screen.find('\x1b'), std::string::npos);
  EXPECT_NE(r.screen.find(" F1 = \xe2\x86\x90]0;x\a"), std::string::npos) << r.screen;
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
  Result r = Run({"--reuid=65534", "--regid=65534", "--clear-groups", TAVIK_BINARY, "-c", "keys"},
                 "/usr/bin/setpriv");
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
  EXPECT_EQ(r.screen, "Unable to open file " + std::string(240, 'k') + ".cfg\r\n");
}

}  // namespace
