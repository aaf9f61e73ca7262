// The step seam: without a watcher a step runs its function; a watcher hears
// the outermost steps with their arguments and may take any of them over.
#include "game/core/steps/step_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes steps with and without a watcher installed and compares two records: what the functions
// wrote to a shared log as they ran, and what the watcher heard. The log outlives a single test,
// so the fixture empties it before each one. A step missing from one record but present in the
// other shows whether it was nested or taken over.
std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

uint32_t Inner(int32_t value) {
  Ran().push_back("inner " + std::to_string(value));
  return 7;
}

void Outer(uint32_t count, float scale) {
  Ran().push_back("outer");
  // The cast comes before the subtraction so that small counts go negative instead of wrapping: a
  // count of 1 passes -4.
  QVR1_STEP(Inner, static_cast<int32_t>(count) - 5);
  static_cast<void>(scale);
}

struct HeardStep {
  std::string name;
  std::vector<StepValue> arguments;
  bool operator==(const HeardStep&) const = default;
};

// Records what it hears and takes over the step named `taken`, giving `result`.
class Watcher : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    heard.push_back({std::string(step.name), {step.arguments.begin(), step.arguments.end()}});
    if (step.name == taken) return result;
    return std::nullopt;
  }
  std::vector<HeardStep> heard;
  std::string taken;
  StepValue result;
};

class StepWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Ran().clear(); }
  Watcher watcher_;
};

TEST_F(StepWatchTest, WithoutAWatcherAStepRunsItsFunction) {
  EXPECT_EQ(QVR1_STEP(Inner, 3), 7u);
  QVR1_STEP(Outer, 1u, 0.5f);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"inner 3", "outer", "inner -4"}));
}

TEST_F(StepWatchTest, WatcherHearsOutermostStepsWithTheirArguments) {
  const StepWatchScope watch(watcher_);
  QVR1_STEP(Outer, 3u, 1.5f);
  EXPECT_EQ(QVR1_STEP(Inner, -1), 7u);
  // The nested Inner step is absent here although the log below shows that it ran with 3 - 5 = -2.
  EXPECT_EQ(watcher_.heard, (std::vector<HeardStep>{{"Outer", {3u, 1.5f}}, {"Inner", {-1}}}));
  EXPECT_EQ(Ran(), (std::vector<std::string>{"outer", "inner -2", "inner -1"}));
}

TEST_F(StepWatchTest, TakenOverStepGivesTheWatchersResultAndRunsNothing) {
  const StepWatchScope watch(watcher_);
  watcher_.taken = "Inner";
  watcher_.result = 9u;
  EXPECT_EQ(QVR1_STEP(Inner, 1), 9u);
  watcher_.taken = "Outer";
  // Outer returns void, so the empty alternative is the result that fits it.
  watcher_.result = std::monostate{};
  QVR1_STEP(Outer, 3u, 1.5f);
  EXPECT_TRUE(Ran().empty());
  EXPECT_EQ(watcher_.heard.size(), 2u);
}

TEST_F(StepWatchTest, ResultOfTheWrongKindAndASecondWatcherAreFatal) {
  const StepWatchScope watch(watcher_);
  watcher_.taken = "Inner";
  // A signed 9 does not pass for the uint32_t that Inner returns, though the number would fit.
  // Each death statement runs in a child process, so this test carries on after it.
  watcher_.result = int32_t{9};
  EXPECT_DEATH(QVR1_STEP(Inner, 1), "result for Inner is not of the kind the function returns");
  watcher_.taken = "Outer";
  watcher_.result = 0u;
  EXPECT_DEATH(QVR1_STEP(Outer, 3u, 1.5f), "result for Outer is not of the kind");
  Watcher second;
  EXPECT_DEATH(StepWatchScope{second}, "a step watcher is already installed");
}

}  // namespace
