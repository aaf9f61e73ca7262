// A test's ears on a screen: for its own lifetime it installs a step watcher (a
// StepRecorder, most often) and both services' recording doubles over it
// (sound_calls_noted.h, screen_calls_noted.h), so that the test reads the
// screen's steps and its sound, transition and dialog calls in one log.
#pragma once

#include "game/core/steps/step_watch.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace qvr1::testing {

class CallsHeard {
 public:
  explicit CallsHeard(StepWatcher& log) : watch_(log), sound_calls_(log), screen_calls_(log) {}

 private:
  StepWatchScope watch_;
  SoundCallsNoted sound_calls_;
  ScreenCallsNoted screen_calls_;
};

}  // namespace qvr1::testing
