// The program's sound output as a person hears it: SDL's disk audio driver
// records what the program plays (the device's 32-bit float stereo frames at
// the program's rate, written at the pace of real time) while a key walk goes
// through the screens. Each step's log line is matched to the frames recorded
// when it came, and each sound a scene plays is looked for in the scene's
// stretch of the recording by its frequency.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tests/app/key_walk.h"

namespace qvr1::testing {

// A sound expected (or, with `heard` false, not expected) in the stretch of
// the recording from one mark to another (the end of the recording for none),
// each end moved by its seconds (earlier when negative): one of its
// frequencies heard (or none of them).
struct ExpectedSound {
  std::string what;
  std::vector<double> hz;
  std::string from_mark;
  std::string to_mark;
  bool heard = true;
  double from_shift = 0.0;
  double to_shift = 0.0;
};

// Walks the steps with the sound recorded, one at a time, then records three
// seconds more, and checks each sound (as test failures that name the sound,
// the stretch and where its frequency was strongest). The marks are the frames
// recorded when each step's line first came, named by the step's `mark` (its
// line or its name); an empty mark is the recording's start or end.
void WalkAndHear(std::span<const WalkStep> steps, std::string WalkStep::*mark, std::span<const ExpectedSound> sounds);

}  // namespace qvr1::testing
