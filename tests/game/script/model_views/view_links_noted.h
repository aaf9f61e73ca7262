// The view pass's link words (game/ui/view/view_pass_calls.h) filled with
// functions that note each call through them, by the entry's name and with
// its arguments, in a step recorder's list beside the steps it hears: the
// script's model views reach the light set and HierDrawD through those words,
// which the UI services fill when the game starts.
#pragma once

#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

// Fills LightSetApply's and HierDrawD's words for its lifetime; the words
// hold 0 again, as before the UI services join, when it ends.
class ViewLinksNoted {
 public:
  explicit ViewLinksNoted(StepRecorder& recorder);
  ~ViewLinksNoted();
  ViewLinksNoted(const ViewLinksNoted&) = delete;
  ViewLinksNoted& operator=(const ViewLinksNoted&) = delete;
};

}  // namespace qvr1::testing
