/*
 * Checks on which thread and when calls handed to WindowedAppContext run: here the thread that
 * constructs the context acts as its UI thread, calls from another thread wait for PumpEvents, and
 * EndLoop turns later calls away.
 */
#include "rex/ui/windowed_app_context.h"

#include <gtest/gtest.h>

#include <thread>

namespace rex::ui {
namespace {

TEST(WindowedAppContextTest, CallsFromOtherThreadsRunOnTheUIThreadAtTheNextTurn) {
  WindowedAppContext context;
  ASSERT_TRUE(context.ok()) << context.error();
  std::thread::id ran_on;
  std::thread poster([&] { EXPECT_TRUE(context.CallInUIThread([&] { ran_on = std::this_thread::get_id(); })); });
  poster.join();
  // A default-constructed id stands for no thread, so equality means the call has not run. The
  // join above keeps this read from racing with the poster.
  EXPECT_EQ(ran_on, std::thread::id());  // queued, not run by the poster
  context.PumpEvents(0, [](const SDL_Event&) {});
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(WindowedAppContextTest, OnTheUIThreadCallRunsAtOnceAndDeferredWaitsForTheLoop) {
  WindowedAppContext context;
  ASSERT_TRUE(context.ok());
  std::vector<int> order;
  context.CallInUIThreadDeferred([&] { order.push_back(2); });
  context.CallInUIThread([&] { order.push_back(1); });
  EXPECT_EQ(order, std::vector<int>{1});
  context.ExecutePendingCalls();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(WindowedAppContextTest, QuitComesOnlyFromTheUIThreadAndEndedLoopRefusesCalls) {
  WindowedAppContext context;
  ASSERT_TRUE(context.ok());
  // Joined at once, so the ignored request is over before the flag is read.
  std::thread([&] { context.QuitFromUIThread(); }).join();
  EXPECT_FALSE(context.HasQuitFromUIThread());
  context.QuitFromUIThread();
  EXPECT_TRUE(context.HasQuitFromUIThread());
  context.EndLoop();
  bool ran = false;
  std::thread([&] { EXPECT_FALSE(context.CallInUIThread([&] { ran = true; })); }).join();
  context.ExecutePendingCalls();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace rex::ui
