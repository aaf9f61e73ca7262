// The screen transition: one task at priority 0xFF00 (so that it draws over
// the screens) whose state covers the screen with a full-screen drawing while
// scenes change and uncovers it again, and reports the end of a cover or an
// uncover through a done callback. For every type but 0 the sound follows the
// screen: both master volumes follow one minus the progress while it covers,
// streamed sound stops when the cover completes, and the volumes return to
// full when an uncover starts. While the screen stays covered with loads
// pending, the loading indicator appears from the 180th frame on. The sound
// commands and the loading indicator are steps (game/core/steps/step_watch.h).
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The transition's globals, then two words of its drawings.
struct TransitionState {
  rex::be<uint32_t> draw_callback;  // [gTransitionDrawCallback] the drawing of type 0, 0 = none
  rex::be<uint32_t> done_callback;  // [gTransitionDoneCallback] run once when the cover or uncover completes
  rex::be<int32_t> wait_frames;     // [gTransitionWaitFrames] frames fully covered with loads pending
  rex::be<float> step;              // [gTransitionStep] progress per frame
  rex::be<float> progress;          // [gTransitionProgress] 0.0 clear, 1.0 fully covered
  rex::be<int32_t> type;            // [gTransitionType]
  rex::gptr<TaskRecord> task;       // [gTransitionTask]
  rex::be<int32_t> loading_manual;  // [gLoadingIndicatorManual] 1: the sweep follows the sticks
  rex::be<float> spin_angle;        // [gTransitionSpinAngle]
};
REX_CHECK_SIZE(TransitionState, 36);
REX_CHECK_OFFSET(TransitionState, progress, 16);
REX_CHECK_OFFSET(TransitionState, task, 24);

REX_DECLARE_GLOBAL(TransitionState, gTransition);

inline constexpr uint32_t kTransitionPriority = 0xFF00;
inline constexpr uint32_t kTransitionClassBits = 1;
inline constexpr int32_t kTransitionKeepType = -1;
inline constexpr int32_t kTransitionCustom = 0;
inline constexpr int32_t kTransitionStartType = 10;
inline constexpr int32_t kTransitionRandom = 11;
// Held fully covered with loads pending this many frames, the loading indicator shows.
inline constexpr int32_t kLoadingIndicatorDelay = 180;

// Reset values, then the transition task (idle).
void ScreenTransitionInit();
// Reset values; the task goes idle. The volumes are not touched.
void ScreenTransitionReset();
// Covers from the current progress; the done callback runs when it completes.
// Type: -1 keeps the current one, 11 picks 1 to 8 at random, a type without
// a drawing is refused (logged) and the current one kept. A null drawing keeps
// the current custom drawing.
void TransitionStartCover(int32_t type, uint32_t done, uint32_t drawing);
// Uncovers from the current progress; volumes back to full (type not 0).
void TransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing);
// Covers at once with the volumes at 0.0 (type not 0); no done callback.
void TransitionStartCoverSound(int32_t type, uint32_t drawing);
// Uncovers at once with the volumes at full (type not 0); no done callback.
void TransitionStartUncoverFull(int32_t type, uint32_t drawing);

// The states (update functions of the transition task).
void TransitionIdle(uint32_t task);
// Held covered; also the drawing step of the two moving states.
void TransitionHold(uint32_t task);
void TransitionCoverState(uint32_t task);
void TransitionUncoverState(uint32_t task);
