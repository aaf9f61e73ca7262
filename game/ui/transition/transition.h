// The screen transition: one task at priority 0xFF00 (so that it draws over
// the screens) whose state covers the screen with a full-screen drawing while
// scenes change and uncovers it again, and reports the end of a cover or an
// uncover through a done callback. For every type but 0 the sound follows the
// screen: both master volumes follow one minus the progress while it covers,
// streamed sound stops when the cover completes, and the volumes return to
// full when an uncover starts. While the screen stays covered with loads
// pending, the loading indicator appears from the 180th frame on. The streams'
// stop goes through the sound service (game/sound/sound_service.h).
#pragma once

#include <cstdint>

#include "game/scene/flow/signals/transition_state.h"

inline constexpr uint32_t kTransitionPriority = 0xFF00;
inline constexpr uint32_t kTransitionClassBits = 1;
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
