// The fixture of the fighter core's suites: the model drawing tests' fixture
// (the recording renderer, the model files' pool, the matrix stack), the test
// image's fighter names and constants, a battle work of kind 0 whose two
// fighters face each other, and a task list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/battle/state/battle_work.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/fighter_builder.h"
#include "tests/support/step_recorder.h"

namespace qvr1::testing {

class FighterCoreTest : public ModelDrawTest {
 public:
  // The fighter (0 or 1) at `address`, or whose command state or active model is there; -1 otherwise.
  static int32_t FighterIndexOf(uint32_t address);

 protected:
  void SetUp() override;
  void TearDown() override;

  static BattleWork& Work() { return *gBattleWorkBlock; }
  static FighterWork& Fighter(int32_t p) { return Work().fighters[p]; }
  static uint32_t FighterAt(int32_t p) { return rex::GuestAddressOf(&Fighter(p)); }
  // Both fighters' files from the builder, requested in their file words.
  void RequestFighters(const FighterPlan& plan0 = {}, const FighterPlan& plan1 = {});
  // The same, then loaded by the install step (the streams it stops stood in
  // on `recorder`); true when both fighters were taken.
  bool LoadFighters(StepRecorder& recorder, const FighterPlan& plan0 = {}, const FighterPlan& plan1 = {});
  // The index of the node named `name` in the builder's model of `plan`.
  static int16_t NodeIndex(const FighterPlan& plan, const std::string& name);
  // The bone table entries of ground contact limbs 2 to 5 (reference points
  // 12 to 15) pointed at the hands and toes, which have four joints above them.
  static void GiveLimbsFourJoints(int32_t p, const FighterPlan& plan = {});

  // The ground contact limbs' reference points, and the ends GiveLimbsFourJoints gives them.
  static constexpr int32_t kLimbPoints[5] = {2, 12, 13, 14, 15};
  static constexpr const char* kLimbEnds[5] = {"Chest", "HandL", "HandR", "ToeL", "ToeR"};

  std::unique_ptr<SyntheticFighter> files_[2];
};

}  // namespace qvr1::testing
