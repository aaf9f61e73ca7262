/*
 * Checks the runtime's stateful services (random numbers, exit routines, the clock) and its
 * double-precision maths. The exit routines are registered as guest functions and passed by guest
 * address, and they report through a shared vector because they take no arguments. Each test sets
 * its own starting state first, by seeding, clearing or starting the clock, since that state
 * outlives a single call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/math_functions.h"
#include "sdk/crt/runtime.h"
#include "tests/support/guest/guest_test.h"

namespace {
std::vector<int> g_exit_order;
}  // namespace

void CrtTestExitFirst() { g_exit_order.push_back(1); }
REX_FUNC(CrtTestExitFirst);
void CrtTestExitSecond() { g_exit_order.push_back(2); }
REX_FUNC(CrtTestExitSecond);

namespace {

namespace crt = sdk::crt;
using CrtRuntime = qvr1::testing::GuestTest;

TEST_F(CrtRuntime, RandFollowsTheRuntimesGeneratorPerThread) {
  crt::srand(1);
  const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (int32_t value : expected) EXPECT_EQ(crt::rand(), value);
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);

  std::vector<int32_t> other_thread;
  std::thread([&] {
    for (int i = 0; i < 2; ++i) other_thread.push_back(crt::rand());
  }).join();
  // The vector is read after join, so it needs no lock.
  EXPECT_EQ(other_thread, (std::vector<int32_t>{41, 18467})) << "a new thread starts from seed 1";
  // 7719 is the value after 38 for seed 0. A state shared between threads would have been moved on
  // by the two draws above.
  EXPECT_EQ(crt::rand(), 7719) << "this thread's sequence went on undisturbed";
}

TEST_F(CrtRuntime, ExitRoutinesRunOnceInReverseOrder) {
  g_exit_order.clear();
  EXPECT_EQ(crt::atexit(rex::GuestAddressOfFunction<&CrtTestExitFirst>()), 0);
  EXPECT_EQ(crt::atexit(rex::GuestAddressOfFunction<&CrtTestExitSecond>()), 0);
  // A zero address is refused and leaves no entry, so the run below does not try to call it.
  EXPECT_EQ(crt::atexit(0), -1);
  crt::RunExitRoutines();
  // The first run uses up the list; if it did not, the order would read 2, 1, 2, 1.
  crt::RunExitRoutines();
  EXPECT_EQ(g_exit_order, (std::vector<int>{2, 1}));
}

TEST_F(CrtRuntime, ClockCountsMillisecondsFromTheStart) {
  crt::StartClock();
  const int32_t first = crt::clock();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 1000);
  EXPECT_GE(crt::clock(), first) << "the clock never runs backwards between two reads";
}

TEST_F(CrtRuntime, StoppedClockHoldsItsTimeUntilStartedAgain) {
  crt::StartClock();
  crt::StopClock();
  const int32_t held = crt::clock();
  // Five milliseconds is several ticks of a millisecond clock, so one that kept running would show
  // a different value within the loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
  while (std::chrono::steady_clock::now() < deadline) ASSERT_EQ(crt::clock(), held);
  crt::StartClock();
  const int32_t restarted = crt::clock();
  EXPECT_GE(restarted, 0);
  EXPECT_LT(restarted, 1000) << "starting the clock again counts from the new start";
}

TEST_F(CrtRuntime, MathIsDoublePrecisionAndSqrtfRoundsOnce) {
  struct Case {
    double x;
    double y;
  } cases[] = {{0.5, 1.0}, {1.0e-8, -3.0}, {3.141592653589793, 0.25}, {-2.0, 1.5}, {100.0, -0.001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Exact equality, without a tolerance: results must match the host's double functions bit for
    // bit in value.
    EXPECT_EQ(crt::sin(c.x), std::sin(c.x));
    EXPECT_EQ(crt::cos(c.x), std::cos(c.x));
    EXPECT_EQ(crt::tan(c.x), std::tan(c.x));
    EXPECT_EQ(crt::atan2(c.y, c.x), std::atan2(c.y, c.x));
    // The base is made positive because -2.0 to the power 1.5 is NaN, which compares unequal even
    // to itself.
    EXPECT_EQ(crt::pow(std::fabs(c.x), c.y), std::pow(std::fabs(c.x), c.y));
  }
  // Exact double results that a single-precision evaluation would miss.
  EXPECT_EQ(crt::sin(1.0e-8), 1.0e-8);
  EXPECT_EQ(static_cast<float>(crt::cos(0.1)), 0.995004177f);
  EXPECT_EQ(crt::atan2(1.0, 1.0), 0.7853981633974483);
  EXPECT_EQ(crt::pow(2.0, 0.5), 1.4142135623730951);
  EXPECT_EQ(crt::sqrtf(2.0f), 1.41421354f);
  EXPECT_TRUE(std::isnan(crt::sqrtf(-1.0f)));

  // Through the guest call path the double travels in f1 unrounded.
  const uint32_t sin_address = rex::GuestAddressOfFunction<&crt::sin>();
  // The result must equal the host's double, so a rounding to float anywhere on the way in or out
  // would fail here.
  EXPECT_EQ(rex::GuestCall<double>(sin_address, 0.5), std::sin(0.5));
}

}  // namespace
