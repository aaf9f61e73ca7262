/*
 * Runs the transition as a small state machine whose state is the task's update function. The
 * start functions only store type, callbacks and sometimes progress in gTransition and swap that
 * function; the cover and uncover states then step the progress once per call and draw through
 * TransitionHold. A finished cover goes on to TransitionHold, a finished uncover to
 * TransitionIdle. ScreenTransitionInit has to come first, because without a task a start changes
 * the values but sets no state.
 */
#include "game/ui/transition/transition.h"
#include "game/sound/sound_service.h"

#include "game/core/tasks/task_create_named.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/resources/loader_records.h"
#include "game/render/work/system_work_address.h"
#include "game/sound/sound_commands.h"
#include "game/sound/stream_channels.h"
#include "game/ui/transition/constants.h"
#include "game/ui/transition/loading_indicator.h"
#include "game/ui/transition/transition_drawings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kMasterVolume = 0;
constexpr int32_t kRandomTypes = 8;

// Leaves the task and the spin angle alone, so a reset keeps the running task.
void ResetValues() {
  TransitionState& t = *gTransition;
  t.type = kTransitionStartType;
  t.progress = 0.0f;
  t.step = kTransitionStep;
  t.draw_callback = 0;
  t.done_callback = 0;
  t.wait_frames = 0;
}

template <auto State>
void SetState() {
  if (gTransition->task.address() != 0) gTransition->task->update = rex::GuestAddressOfFunction<State>();
}

void SetVolumes(float level) {
  SoundCalls().SoundCommandSetVolume(kMasterVolume, level);
  SoundCalls().StreamSetMasterVolume(level);
}

// Type and callbacks of a start: -1 keeps the type, 11 draws one of 1 to 8, a
// type without a drawing is refused; a null drawing keeps the current one.
void Prepare(int32_t type, uint32_t done, uint32_t drawing) {
  TransitionState& t = *gTransition;
  // The mask works because 8 is a power of two: a rand() of 13 gives 13 & 7 = 5, so type 6. This
  // comes first so that the drawn type passes the same check as a given one.
  if (type == kTransitionRandom) type = (sdk::crt::rand() & (kRandomTypes - 1)) + 1;
  if (type != kTransitionKeepType) {
    // Type 0 needs its own test, since its drawing comes from the caller and the table lookup
    // returns 0 for it.
    if (type == kTransitionCustom || TransitionDrawingOf(type) != 0) {
      t.type = type;
    } else {
      rex::log::Get("ui").error("transition type {} has no drawing; type {} is kept", type,
                                static_cast<int32_t>(t.type));
    }
  }
  // Written even when it is 0, so a new start drops the callback of a transition still under way.
  t.done_callback = done;
  if (drawing != 0) t.draw_callback = drawing;
}

bool SoundFollows() { return gTransition->type != kTransitionCustom; }

// The end of a cover or uncover: the callback runs once, then is forgotten.
void Complete() {
  const uint32_t done = gTransition->done_callback;
  if (done != 0) rex::GuestCall(done);
  gTransition->done_callback = 0;
}

}  // namespace

void ScreenTransitionInit() {
  ResetValues();
  gTransition->task = TaskCreateNamed(rex::GuestAddressOfFunction<&TransitionIdle>(), 0, kTransitionPriority, 0,
                                      kTransitionClassBits, kTransitionTaskName);
}

void ScreenTransitionReset() {
  ResetValues();
  SetState<&TransitionIdle>();
}

void TransitionStartCover(int32_t type, uint32_t done, uint32_t drawing) {
  Prepare(type, done, drawing);
  SetState<&TransitionCoverState>();
}

void TransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing) {
  Prepare(type, done, drawing);
  SetState<&TransitionUncoverState>();
  if (SoundFollows()) SetVolumes(1.0f);
}

void TransitionStartCoverSound(int32_t type, uint32_t drawing) {
  Prepare(type, 0, drawing);
  // The next update then finds old already at 1.0: it goes straight to the hold and skips the
  // StreamStop call.
  gTransition->progress = 1.0f;
  SetState<&TransitionCoverState>();
  if (SoundFollows()) SetVolumes(0.0f);
}

void TransitionStartUncoverFull(int32_t type, uint32_t drawing) {
  Prepare(type, 0, drawing);
  gTransition->progress = 0.0f;
  SetState<&TransitionUncoverState>();
  if (SoundFollows()) SetVolumes(1.0f);
}

void TransitionIdle(uint32_t /*task*/) { ScreenModeOverlayDraw(SystemWorkBlock()); }

void TransitionHold(uint32_t /*task*/) {
  TransitionState& t = *gTransition;
  ScreenModeOverlayDraw(SystemWorkBlock());
  if (t.type == kTransitionCustom) {
    if (t.draw_callback != 0) rex::GuestCall(t.draw_callback, static_cast<float>(t.progress));
  } else {
    // Needs no null test: Prepare stores a nonzero type only if it has a drawing, and the starting
    // type 10 has one.
    rex::GuestCall(TransitionDrawingOf(t.type), static_cast<float>(t.progress));
  }
  // The exact comparison holds because the cover state stores 1.0f itself when it ends. The
  // indicator's argument counts from 0, at the 180th waiting frame; one frame without pending
  // loads restarts the count.
  if (t.progress == 1.0f && gLoader->head.address() != 0) {
    t.wait_frames = t.wait_frames + 1;
    if (t.wait_frames >= kLoadingIndicatorDelay) TransitionDrawA(t.wait_frames - kLoadingIndicatorDelay);
  } else {
    t.wait_frames = 0;
  }
}

void TransitionCoverState(uint32_t task) {
  TransitionState& t = *gTransition;
  const float old = t.progress;
  const float progress = old + static_cast<float>(t.step);
  t.progress = progress;
  // With a step of 0.25, a cover begun at 0.5 ends on its second update. Testing old below limits
  // the stream stop to the update that reaches 1.0.
  if (!(progress < 1.0f)) {
    if (old < 1.0f && SoundFollows()) SoundCalls().StreamStop(kEveryChannel);
    t.progress = 1.0f;
    // Set before the done callback runs, so that a callback which starts another transition has
    // its new state stand.
    SetState<&TransitionHold>();
    Complete();
  }
  // Draws in the ending update too, so the frame that changes state still shows the cover.
  TransitionHold(task);
  if (SoundFollows()) SetVolumes(1.0f - static_cast<float>(t.progress));
}

void TransitionUncoverState(uint32_t task) {
  TransitionState& t = *gTransition;
  const float progress = t.progress - static_cast<float>(t.step);
  t.progress = progress;
  if (!(progress > 0.0f)) {
    t.progress = 0.0f;
    SetState<&TransitionIdle>();
    Complete();
  }
  // Also runs after the switch to idle, giving one last draw at progress 0. The volumes are left
  // alone, as the start functions have already raised them.
  TransitionHold(task);
}

REX_FUNC(ScreenTransitionInit);
REX_FUNC(ScreenTransitionReset);
REX_FUNC(TransitionStartCover);
REX_FUNC(TransitionStartUncover);
REX_FUNC(TransitionStartCoverSound);
REX_FUNC(TransitionStartUncoverFull);
REX_FUNC(TransitionIdle);
REX_FUNC(TransitionHold);
REX_FUNC(TransitionCoverState);
REX_FUNC(TransitionUncoverState);
