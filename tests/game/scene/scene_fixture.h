// The scene flow's tests run over a real task manager, a zeroed system work
// block and renderer record, and two recording platform components in
// gSystem: the service component (+24) and the user-context component (+48).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// What the platform components saw and what they answer.
struct FakePlatform {
  std::vector<std::string> calls;     // service operations: "notify 44", "run 13", "startup 0"
  std::vector<std::string> contexts;  // "user id value" of every context set
  int32_t mode = 0;
  int32_t status = 0;
  std::vector<int32_t> users;
};
FakePlatform& Platform();

// Takes over the steps of the battle-scene module's stage, camera player, model
// slots, object set and games (tested on their own), so that a test of the module's
// life cycle or phases hears them without running them: guards (StandIns::IfAsked),
// as each test's path reaches some of them.
void TakeOverBattleSceneParts(StepRecorder& recorder);

class SceneTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A zeroed block of the C runtime heap, freed at tear-down.
  uint32_t Block(uint32_t size);
  // A task running a test function that does nothing.
  static uint32_t CreateTask(uint32_t priority);
  // Live tasks by priority, in list order.
  static std::vector<uint32_t> LivePriorities();

  uint32_t work_ = 0;

 private:
  std::vector<uint32_t> blocks_;
};

}  // namespace qvr1::testing
