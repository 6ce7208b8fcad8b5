#pragma once
// A test on the headless platform: every scripted dialog must have been shown, and any script failure
// (an unexpected dialog, a wait without an end) fails the test with its message.
#include <gtest/gtest.h>

#include "support/headless_platform.hpp"

namespace tesmar::testing {

class HeadlessTest : public ::testing::Test {
protected:
  HeadlessPlatform platform;

  void TearDown() override {
    for (const auto& f : platform.failures())
      ADD_FAILURE() << "headless script: " << f;
    EXPECT_EQ(platform.dialogs().pending(), 0u) << "scripted dialogs that were never shown";
  }
};

} // namespace tesmar::testing
