// The sounds a sound rig's driver starts, noted frame by frame: a fixture ends
// each frame with EndFrame, as the main loop ticks the driver once a frame (so
// the driver's repeat filter acts as in the game), and a test reads what each
// bank started, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class PlayedSounds {
 public:
  explicit PlayedSounds(const SoundDriverRig& rig) : rig_(rig) {}

  // Notes the sounds started since the driver's last tick, then ticks it `ticks` times (4 runs past the
  // repeat filter, so that a fixture whose frames stand for presses far apart reads every sound).
  void EndFrame(int ticks = 1) {
    for (const SlotSound& started : rig_.StartedSinceTick()) started_.push_back(started);
    rig_.Tick(ticks);
  }
  // Forgets the sounds noted so far.
  void Forget() { started_.clear(); }
  // The sounds the bank started so far, in order.
  std::vector<int32_t> On(int32_t bank) const {
    std::vector<int32_t> sounds;
    for (const SlotSound& started : started_) {
      if (started.slot == bank) sounds.push_back(started.sound);
    }
    return sounds;
  }

 private:
  const SoundDriverRig& rig_;
  std::vector<SlotSound> started_;
};

}  // namespace qvr1::testing
