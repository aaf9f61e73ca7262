// The two checks every scene state makes first: a pending interrupt, which
// dispatches its scene at once, and a sign-in change of the user whose save
// data is in use, which resets the game and returns to the start scene. A
// state returns at once when either reports 1: its task's state was replaced.
// The sign-in poll, the reset and the dispatch are steps (game/core/steps/step_watch.h).
#pragma once

#include <cstdint>

// The start screen that a sign-in change returns to.
inline constexpr int32_t kStartScene = 3;

// Dispatches the interrupt's scene when one is pending (1), else 0. The
// argument is not used; SceneDispatch clears the interrupt.
int32_t FlowPendingCheck(int32_t unused);
// While armed, a sign-in change that concerns the playing user resets the
// game data and dispatches the start scene (1); else 0.
int32_t FlowReturnToStartCheck();
// The sign-in filter of FlowReturnToStartCheck: 1 when a change of `user`
// concerns the user whose save identity is stored.
uint32_t FlowSigninUserMatches(int32_t user, int32_t flag);
