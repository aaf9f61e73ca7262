// The stage suites' fixture: the test image with the stage's words, the task
// list and the effect task list, and the real loader over an archive that
// holds the synthetic stage's files (entries 0 to 3), three small battle files
// (4 to 6) and a second file A whose variant table lies outside the file (7),
// and for a fixture that asks for them the test game data's stage and sound
// files at their entries, over the render core's recording renderer with a
// system work block, whose primitive group holds the stage's effects.
// Stage 0's row names entries 0 to 3, stage 1's the same without file D and
// stage 2's the damaged file A.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/stage/stage_data_writer.h"

namespace qvr1::testing {

inline constexpr int32_t kStageArchiveBattleFiles[3] = {4, 5, 6};
inline constexpr int32_t kStageArchiveDamagedA = 7;
inline constexpr int32_t kStageWithoutFileD = 1;
inline constexpr int32_t kStageDamaged = 2;
// The driver slot of the stage's and the effects' sounds.
inline constexpr int32_t kEffectSoundSlot = 1;

class StageTest : public BatchTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Requests the stage, runs the loader until its last file is in, installs it.
  void InstallStage(int32_t stage = 0);
  // Runs loader frames until EffectStageLoadCheck answers 1.
  void LoadUntilChecked();
  static std::vector<uint32_t> LivePriorities() { return LiveTaskPriorities(); }

  // Set by a fixture's constructor: the archive also holds the test game data's stage and sound files.
  bool with_test_game_data_ = false;
  StageFiles files_ = WriteSyntheticStage();
  LoaderRig loader_;
  uint32_t registry_ = 0;
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
};

}  // namespace qvr1::testing
