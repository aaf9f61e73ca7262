// The fixture of the battle-scene games' tests: the module loaded, begun and
// started with the sub-modules taken over, the camera player and the three model slots ready
// by hand (slot 0 at the origin, slot 1 kGoalDepth away, slot 2 with slot 0),
// the player's pad answering, the sounds played on the sound rig (the module's
// cue bank and the slots' banks, noted and its driver ticked at each frame's
// end as the main loop does), and the vibration and the neighbours' calls recorded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/sound/played_sounds.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class BattleGameTest : public SubModuleTest {
 public:
  static constexpr float kGoalDepth = -60.0f;

 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the module's own way in: loaded as the battle entry loads it (-2 or
  // -1), begun once its files are there (none are requested here), started
  // 30 frames after its sound banks are ready, so that phase 0 has begun; the
  // tasks that draw (the view, the model flush and the steering strip) are
  // then ended.
  void StartGame(int32_t variant);
  // One frame as the main loop runs it: the tasks, then the frame's end.
  void RunFrame();
  // Ends a frame: notes the sounds it started, then ticks the sound driver.
  void EndFrame();
  // Runs frames until the phase is `phase`, at most `limit`; gives the frames run.
  int32_t RunUntil(int32_t phase, int32_t limit = 2000);
  static int32_t Phase();
  // How often the step `name` was heard.
  int32_t Heard(const std::string& name) const;
  // The sounds started on the module's cue's bank, and on a slot's cue's bank, frame by frame.
  std::vector<int32_t> CueSounds() const;
  std::vector<int32_t> SlotSounds(int32_t slot) const;

  int32_t sub_mode_ = -1;
  std::optional<SoundDriverRig> sound_;
  std::optional<PlayedSounds> played_;
};

}  // namespace qvr1::testing
