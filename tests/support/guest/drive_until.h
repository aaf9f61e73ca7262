// Driving passes of a system under test until a condition holds, with a
// deadline in place of any timing assumption.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "sdk/sys/threads.h"

namespace qvr1::testing {

// Runs `pass` until `done` holds, yielding to the workers after each pass;
// fails the test after 20 s, saying that `what` never got there.
template <typename Pass, typename Done>
void DriveUntil(Pass pass, Done done, std::string_view what) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << what << " never got there";
    pass();
    sdk::sys::SysSleep(0);  // yields to the workers; no timing is relied on
  }
}

}  // namespace qvr1::testing
