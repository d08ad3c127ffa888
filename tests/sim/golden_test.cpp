// The golden files are what the program makes, and what the tests' record
// builder makes: the shell tests, which compare against them, rest on this.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "tests/common/golden.h"

namespace {

TEST(Golden, TheDefaultRecordIsWhatInitializeWrites) {
  ASSERT_EQ(golden::DefaultRecord().size(), 3200u);
  EXPECT_EQ(golden::DefaultRecord(), records::DefaultRecord());
  sim::Reset();
  sim::pc.keys = {'n'};
  EXPECT_EQ(sim::Run(" -i KEYS"), 0);
  EXPECT_EQ(sim::FileBytes("KEYS.cfg"), golden::DefaultRecord());
}

TEST(Golden, TheResetBytesAreWhatResetWrites) {
  EXPECT_EQ(golden::Bytes("reset.out"), records::SequencesOf(records::DefaultRecord()));
  sim::Reset();
  EXPECT_EQ(sim::Run(" -r -q"), 0);
  EXPECT_EQ(sim::pc.standardOutput, golden::Bytes("reset.out"));
}

}  // namespace
