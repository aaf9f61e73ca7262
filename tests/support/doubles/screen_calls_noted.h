// A recording double of the screen service (game/ui/screen_service.h), swapped
// in for its own lifetime: it notes each transition and dialog call, by name
// and arguments, in a step watcher's log as that watcher hears a step (so that
// a test reads the calls and the steps in one order, and the calls a running
// step makes are not noted), and runs the function unless the watcher takes
// the call over (a StepRecorder's stand-in answers DialogOpen or skips a
// cover).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

// The done callback of the flow's cover: the double hears a flow cover as
// TransitionStartCover(type, FlowCoverDone(), drawing).
inline uint32_t FlowCoverDone() { return rex::GuestAddressOfFunction<&FlowSetTransitionDone>(); }

// The flow's covers among the steps a recorder heard, in order, each as its type and drawing.
inline std::vector<std::pair<int32_t, uint32_t>> FlowCoversHeard(const StepRecorder& steps) {
  std::vector<std::pair<int32_t, uint32_t>> covers;
  for (const HeardStep& step : steps.heard) {
    if (step.name == "TransitionStartCover" && step.arguments.size() == 3 &&
        step.arguments[1] == StepValue{FlowCoverDone()}) {
      covers.emplace_back(std::get<int32_t>(step.arguments[0]), std::get<uint32_t>(step.arguments[2]));
    }
  }
  return covers;
}

class ScreenCallsNoted final : public ScreenService {
  // Defined before its uses, which deduce its result.
  template <auto Function, typename... A>
  auto Noted(std::string_view name, A... arguments) {
    return step_watch::StepOf<Function>::RunHeardBy(log_, name, arguments...);
  }

 public:
  explicit ScreenCallsNoted(StepWatcher& log) : log_(log), scope_(*this) {}

  void TransitionStartCover(int32_t type, uint32_t done, uint32_t drawing) override {
    Noted<&::TransitionStartCover>("TransitionStartCover", type, done, drawing);
  }
  void TransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing) override {
    Noted<&::TransitionStartUncover>("TransitionStartUncover", type, done, drawing);
  }
  void TransitionStartCoverSound(int32_t type, uint32_t drawing) override {
    Noted<&::TransitionStartCoverSound>("TransitionStartCoverSound", type, drawing);
  }
  void TransitionStartUncoverFull(int32_t type, uint32_t drawing) override {
    Noted<&::TransitionStartUncoverFull>("TransitionStartUncoverFull", type, drawing);
  }

  int32_t DialogOpen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, int32_t user, uint32_t record, uint32_t spare1,
                     uint32_t spare2, uint32_t spare3, uint32_t target, int32_t question) override {
    return Noted<&::DialogOpen>("DialogOpen", kind, sheet_a, sheet_b, user, record, spare1, spare2, spare3, target,
                                question);
  }
  void DialogClose() override { Noted<&::DialogClose>("DialogClose"); }

 private:
  StepWatcher& log_;
  ScreenServiceScope scope_;
};

}  // namespace qvr1::testing
