// The Linux program without a controlling terminal: keys come from
// standard input through the same decoder, the dialogue goes to standard
// error, and the end of the input ends the program with status 255.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The record of 40 slots: the default definitions and these commands.
std::string TableWith(const std::map<int, std::string>& commands) {
  std::string s;
  for (int k = 1; k <= 40; k++) {
    std::string n = std::to_string(k <= 10 ? k + 58 : k + 73);
    auto c = commands.find(k);
    std::string t = c != commands.end() ? "[0;" + n + ";\"" + c->second + "\";13p" : "[0;" + n + ";0;" + n + ";p";
    s += char(t.size()) + t + std::string(79 - t.size(), '\0');
  }
  return s;
}

class NoTerminal : public ::testing::Test {
 protected:
  std::string dir;
  std::string screen;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-keys-XXXXXX";
    dir = mkdtemp(pattern);
  }
  void TearDown() override { EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0); }

  // Runs tavik -c k.cfg in a session of its own with these keys on its
  // standard input; answers the exit status (-1: ended by a signal).
  int Run(const std::string& keys) {
    std::string in = dir + "/.keys", err = dir + "/.err";
    std::ofstream(in, std::ios::binary) << keys;
    pid_t pid = fork();
    if (pid == 0) {
      setsid();
      if (chdir(dir.c_str()) != 0) _exit(99);
      dup2(open(in.c_str(), O_RDONLY), 0);
      dup2(open("/dev/null", O_WRONLY), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      execl(TAVIK_BINARY, TAVIK_BINARY, "-c", "k.cfg", static_cast<char*>(nullptr));
      _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    screen = Slurp(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(NoTerminal, KeysFromStandardInput) {
  EXPECT_EQ(Run("\x1b[1;2P" "cls\r" "\x1bOQ" "dirx\x7f\r" "xyn"), 0);
  EXPECT_EQ(Slurp(dir + "/k.cfg"), TableWith({{2, "dir"}, {11, "cls"}}));
  EXPECT_NE(screen.find("Enter a Function Key to setup or \"X\" to quit : F2\r\n"), std::string::npos);
  EXPECT_NE(screen.find("Keys saved to k.cfg"), std::string::npos);
}

TEST_F(NoTerminal, EndOfInputEndsWithStatus255) {
  EXPECT_EQ(Run("\x1bOQ" "di"), 255);
  EXPECT_EQ(Slurp(dir + "/k.cfg"), "");
  EXPECT_EQ(screen.find("^C"), std::string::npos);
}

TEST_F(NoTerminal, CtrlCIsTheBreak) {
  EXPECT_EQ(Run("\x1bOQ" "di\x03" "\rxyn"), 255);
  EXPECT_EQ(Slurp(dir + "/k.cfg"), "");
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(screen.substr(screen.size() - 6), "di^C\r\n");
}

}  // namespace
