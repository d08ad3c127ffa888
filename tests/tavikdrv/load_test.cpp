// For any configuration file, the reassignments that the driver builds
// from the Linux program's -l output hold exactly the file's commands.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tavikdrv/reassign.h"
#include "tavikdrv/sequence.h"
#include "tests/common/records.h"
#include "tests/host/program.h"

namespace {

void Ignore(uint8_t) {}

TEST(LoadTest, ReassignmentsHoldTheFilesCommands) {
  char pattern[] = "/tmp/tavikdrv-load-XXXXXX";
  std::string dir = mkdtemp(pattern);
  std::mt19937 random(7);  // NOLINT(cert-msc51-cpp): the same files on every run
  for (int round = 0; round < 30; round++) {
    // Each key: its default, a command as the editor stores it, or no
    // definition at all (NUL).  A command may hold any byte but ESC and
    // "$", which no sequence can carry, and NUL.
    records::Record record = records::DefaultRecord();
    std::map<int, std::string> commands;
    for (int k = 1; k <= 40; k++) {
      int kind = int(random() % 3);
      if (kind == 2) records::Put(record, k, std::string(1, '\0'));
      if (kind != 1) continue;
      std::string command;
      size_t length = random() % 67;
      while (command.size() < length) {
        char c = char(random() % 4 ? ' ' + random() % 95 : random() % 256);
        if (c != 27 && c != '$' && c != 0) command += c;
      }
      std::string text = records::CommandText(k, records::Coded(command));
      if (text.size() > 79) continue;  // too many quotes for the slot
      commands[k] = command;
      records::Put(record, k, text);
    }
    std::ofstream(dir + "/keys.cfg", std::ios::binary) << records::AsString(record);
    program::Result r = program::Run(dir, {"-l", "keys", "-q"});
    ASSERT_EQ(r.status, 0);

    ClearReassignments();
    ResetSequence();
    for (char c : r.out) FeedConsoleByte(uint8_t(c), Ignore);
    for (int k = 1; k <= 40; k++) {
      uint8_t length;
      const uint8_t* replacement = FindReplacement(ExtendedKey(uint8_t(records::ScanOf(k))), &length);
      if (commands.count(k)) {
        ASSERT_NE(replacement, nullptr) << round << " key " << k;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(replacement), length), commands[k] + "\r") << k;
      } else {
        EXPECT_EQ(replacement, nullptr) << round << " key " << k;
      }
    }
  }
  EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
