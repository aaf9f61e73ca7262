// The fixture of the battle-scene games' tests: the module loaded, begun and
// started with the sub-modules taken over, the camera player and the three model slots ready
// by hand (slot 0 at the origin, slot 1 kGoalDepth away, slot 2 with slot 0),
// the player's pad answering, and the sounds, vibration and the neighbours'
// calls recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/scene/battle_scene/sub_module_fixture.h"

namespace qvr1::testing {

class BattleGameTest : public SubModuleTest {
 public:
  struct Sound {
    uint32_t cue;  // the cue record played on
    int32_t sound;
  };

  static constexpr float kGoalDepth = -60.0f;

 protected:
  void SetUp() override;
  // Runs the module's own way in: loaded as the battle entry loads it (-2 or
  // -1), begun once its files are there (none are requested here), started
  // 30 frames after its sound banks are ready, so that phase 0 has begun; the
  // tasks that draw (the view, the model flush and the steering strip) are
  // then ended.
  void StartGame(int32_t variant);
  // Runs frames until the phase is `phase`, at most `limit`; gives the frames run.
  static int32_t RunUntil(int32_t phase, int32_t limit = 2000);
  static int32_t Phase();
  // How often the step `name` was heard.
  int32_t Heard(const std::string& name) const;
  // The sounds played on the module's cue, and on a slot's cue.
  std::vector<int32_t> CueSounds() const;
  std::vector<int32_t> SlotSounds(int32_t slot) const;
  std::vector<int32_t> SoundsOn(uint32_t cue) const;

  int32_t sub_mode_ = -1;
  std::vector<Sound> sounds_;
};

}  // namespace qvr1::testing
