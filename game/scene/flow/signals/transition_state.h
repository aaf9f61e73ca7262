// The screen transition's globals (the UI services' transition task owns and
// writes them): declared here, below the UI services, because the scene flow
// reads the progress of a cover (the demo battle counts down only while the
// screen is not covered).
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The transition type word that keeps the type in use, and the drawing word
// that names no drawing, of every cover and uncover.
inline constexpr int32_t kTransitionKeepType = -1;
inline constexpr uint32_t kNoDrawing = 0;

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
