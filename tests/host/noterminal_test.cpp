// The Linux program without a controlling terminal: keys come from
// standard input through the same decoder, the dialogue goes to standard
// error, and the end of the input ends the program with status 255.
#include <gtest/gtest.h>

#include <string>

#include "tests/common/records.h"
#include "tests/host/program.h"

namespace {

using program::Slurp;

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
    program::Result r = program::Run(dir, {"-c", "k.cfg"}, keys);
    screen = r.screen;
    return r.status;
  }
};

TEST_F(NoTerminal, KeysFromStandardInput) {
  // clang-format off
  EXPECT_EQ(Run("\x1b[1;2P" "cls\r" "\x1bOQ" "dirx\x7f\r" "xyn"), 0);
  // clang-format on
  EXPECT_EQ(Slurp(dir + "/k.cfg"), records::AsString(records::RecordWith({{2, "dir"}, {11, "cls"}})));
  EXPECT_NE(screen.find("Enter a Function Key to setup or \"X\" to quit : F2\n"), std::string::npos);
  EXPECT_NE(screen.find("Keys saved to k.cfg"), std::string::npos);
  EXPECT_EQ(screen.find('\r'), std::string::npos) << "lines end in LF alone";
}

TEST_F(NoTerminal, EndOfInputEndsWithStatus255) {
  // clang-format off
  EXPECT_EQ(Run("\x1bOQ" "di"), 255);
  // clang-format on
  EXPECT_EQ(Slurp(dir + "/k.cfg"), "");
  EXPECT_EQ(screen.find("^C"), std::string::npos);
}

TEST_F(NoTerminal, CtrlCIsTheBreak) {
  // clang-format off
  EXPECT_EQ(Run("\x1bOQ" "di\x03" "\rxyn"), 255);
  // clang-format on
  EXPECT_EQ(Slurp(dir + "/k.cfg"), "");
  ASSERT_GE(screen.size(), 4u);
  EXPECT_EQ(screen.substr(screen.size() - 5), "di^C\n");
}

}  // namespace
