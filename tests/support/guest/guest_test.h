// The base fixture of game-layer tests: the test body runs as a guest thread
// (its own context and stack), and every laid-out guest global starts at zero.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "rex/cpu/guest_stack.h"

namespace qvr1::testing {

class GuestTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  rex::PPCContext& context() { return thread_->context(); }

 private:
  std::optional<rex::GuestThreadScope> thread_;
};

}  // namespace qvr1::testing
