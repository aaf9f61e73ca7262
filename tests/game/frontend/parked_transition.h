// The screen transition with a task of its own that the task manager does not
// run, and the scene flow's two cover words joined to the real starts: a start
// sets the task's state and the record's type, callbacks and progress, which a
// test reads, and no drawing runs. Everything is put back at the end.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class ParkedTransition {
 public:
  ParkedTransition()
      : saved_(*gTransition),
        saved_cover_(gSceneModules->slots[kModuleTransitionStartCover]),
        saved_cover_sound_(gSceneModules->slots[kModuleTransitionStartCoverSound]) {
    gSceneModules->slots[kModuleTransitionStartCover] = rex::GuestAddressOfFunction<&TransitionStartCover>();
    gSceneModules->slots[kModuleTransitionStartCoverSound] = rex::GuestAddressOfFunction<&TransitionStartCoverSound>();
    Reset();
  }
  ~ParkedTransition() {
    *gTransition = saved_;
    gSceneModules->slots[kModuleTransitionStartCover] = saved_cover_;
    gSceneModules->slots[kModuleTransitionStartCoverSound] = saved_cover_sound_;
  }
  ParkedTransition(const ParkedTransition&) = delete;
  ParkedTransition& operator=(const ParkedTransition&) = delete;

  // Idle again, of this type, without callbacks or progress.
  void Reset(int32_t type = 0) {
    *gTransition = TransitionState{};
    gTransition->type = type;
    gTransition->task = task_.address();
    rex::GuestPtr<TaskRecord>(task_.address())->update = rex::GuestAddressOfFunction<&TransitionIdle>();
  }
  static bool Idle() { return Is<&TransitionIdle>(); }
  static bool Covering() { return Is<&TransitionCoverState>(); }
  static bool Uncovering() { return Is<&TransitionUncoverState>(); }
  static const TransitionState& Record() { return *gTransition; }
  // The done callback a cover through the scene flow's word is given.
  static uint32_t FlowDone() { return rex::GuestAddressOfFunction<&FlowSetTransitionDone>(); }

 private:
  template <auto State>
  static bool Is() {
    return gTransition->task->update == rex::GuestAddressOfFunction<State>();
  }

  TransitionState saved_;
  uint32_t saved_cover_;
  uint32_t saved_cover_sound_;
  GuestRegion task_{sizeof(TaskRecord)};
};

}  // namespace qvr1::testing
