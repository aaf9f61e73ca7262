// The wall-clock limit of a whole-program test: a safety net that ends a hung
// test, never a check of how fast the game runs on a loaded machine. It falls
// a minute before CTest ends the test (its TIMEOUT, QVR1_PROGRAM_TEST_TIMEOUT
// seconds from tests/app/CMakeLists.txt), so that the wait under way still
// names its step; each test runs in a process of its own, counted from its start.
#pragma once

#include <algorithm>
#include <chrono>

namespace qvr1::testing {

inline const std::chrono::steady_clock::time_point kTestProcessStart = std::chrono::steady_clock::now();

inline std::chrono::steady_clock::time_point HungTestDeadline() {
  using namespace std::chrono_literals;
  return kTestProcessStart + std::chrono::seconds(QVR1_PROGRAM_TEST_TIMEOUT) - 60s;
}

// The whole seconds left until the deadline, none once it passed.
inline std::chrono::seconds SecondsLeftUntil(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::ceil<std::chrono::seconds>(
      std::max(deadline - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration{}));
}

}  // namespace qvr1::testing
