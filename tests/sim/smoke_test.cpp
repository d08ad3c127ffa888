/*
 * Runs the program once without arguments, checking exit status and screen text.
 */
#include <gtest/gtest.h>
#include "platform/sim/sim.h"
TEST(Smoke, Banner) {
  sim::Reset();
  EXPECT_EQ(sim::Run(""), 0);
  EXPECT_EQ(sim::ScreenText(), "x");
}
