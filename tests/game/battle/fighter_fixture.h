// The fixture of the fighter core's suites: the model drawing tests' fixture
// (the recording renderer, the model files' pool, the matrix stack), the test
// image's fighter names and constants, a battle work of kind 0 whose two
// fighters face each other, and a task list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/battle/state/battle_work.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/fighter/fighter_builder.h"

namespace qvr1::testing {

// Marks a fighter's input: a word of its command state that only a reset of the input clears.
inline void MarkFighterInput(FighterWork& f) { f.command.reset_word = 77; }
// The fighter's input was reset since it was marked.
inline bool FighterInputReset(const FighterWork& f) { return f.command.reset_word == 0; }

// A step recorder that also hears where a fighter's input is reset: the heard
// steps hold "input reset" where the fighter's marked input was first found
// reset, before the step that found it or, after `Settle`, at the end.
class InputResetRecorder : public StepRecorder {
 public:
  explicit InputResetRecorder(int32_t player) : player_(player) {}
  std::optional<StepValue> Hear(const StepCall& step) override {
    Settle();
    return StepRecorder::Hear(step);
  }
  // Marks the fighter's input (MarkFighterInput).
  void MarkInput() {
    MarkFighterInput(Watched());
    marked_ = true;
  }
  // Notes a reset since the last step heard.
  void Settle() {
    if (!marked_ || !FighterInputReset(Watched())) return;
    heard.push_back({"input reset", {}});
    marked_ = false;
  }

 private:
  FighterWork& Watched() const { return gBattleWorkBlock->fighters[player_]; }
  int32_t player_;
  bool marked_ = false;
};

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

  static void MarkInput(int32_t p) { MarkFighterInput(Fighter(p)); }
  static bool InputReset(int32_t p) { return FighterInputReset(Fighter(p)); }
  // The ground contact limbs' reference points, and the ends GiveLimbsFourJoints gives them.
  static constexpr int32_t kLimbPoints[5] = {2, 12, 13, 14, 15};
  static constexpr const char* kLimbEnds[5] = {"Chest", "HandL", "HandR", "ToeL", "ToeR"};

  std::unique_ptr<SyntheticFighter> files_[2];
};

}  // namespace qvr1::testing
