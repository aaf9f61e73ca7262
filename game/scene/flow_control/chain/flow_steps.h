// The three kinds of step every scene state of the chain is made of. A scene
// posts its choice (gSceneRequest), covers the screen (gFlowTransitionDone)
// and the scene started next signals that it is up (gFlowSignal):
//
//   wait:   a request is posted: store the switch state, run the request's prepare operation;
//   switch: the cover has completed: store the done state, run the request's start operation;
//   done:   the new scene has signalled: accept the request (it becomes the
//           current scene and the pending one moves up), store the next state
//           listed for it (none: the state stays), then release the finished scene.
//
// Each state first makes its checks (game/scene/flow_control/flow_states.h) and
// returns when one of them switched the scene; some states also do something
// every frame before their step. A request without a row runs no operation; a
// wait or switch state still moves on.
#pragma once

#include <climits>
#include <cstdint>
#include <span>

#include "rex/cpu/guest_call.h"

// An operation a row runs: a plain function or a captureless lambda.
using FlowOperation = void (*)();
// A scene state's guest address: kState<&State>.
using FlowStateAddress = uint32_t (*)();
template <auto State>
inline constexpr FlowStateAddress kState = &rex::GuestAddressOfFunction<State>;

// A row that matches every request.
inline constexpr int32_t kAnyRequest = INT32_MIN;
// A done row that leaves gGameMode as it is.
inline constexpr int32_t kModeUnchanged = -1;

struct FlowRow {
  int32_t request;
  FlowOperation operation;
};

struct FlowNextRow {
  int32_t request;
  FlowStateAddress next;
  int32_t game_mode = kModeUnchanged;
  FlowOperation also = nullptr;  // run after the next state is stored
};

// The checks a state makes first: the pending interrupt always (the scene
// number is handed to it unused), the return to the start screen when
// `start_check` is set.
struct FlowChecks {
  int32_t scene;
  bool start_check;
};
inline constexpr FlowChecks kChecks{3, true};
inline constexpr FlowChecks kPendingCheckOnly{3, false};
inline constexpr FlowChecks kChecksMode5{25, true};

// A scene the flow started that cannot start (gFlowSceneRefusal) posts, covers
// and signals nothing: each step that waits on it goes on without it (logged),
// the switch step as though its cover had completed, the done step as though it
// had come up, and the wait step, which cannot know the scene's choice, with a
// dispatch of the start screen. The switch step clears the refusal before it
// starts the next scene.
void FlowWaitStep(FlowStateAddress switch_state, std::span<const FlowRow> prepare);
void FlowSwitchStep(FlowStateAddress done_state, std::span<const FlowRow> start);
void FlowDoneStep(std::span<const FlowNextRow> next, FlowOperation release);

// Whether the cover a switch waits for has completed, or the scene that would
// have covered cannot start (logged).
bool FlowCoverCompleted();

// A whole state: the checks, then `each_frame` (when given), then the step.
void FlowWait(FlowChecks checks, FlowStateAddress switch_state, std::span<const FlowRow> prepare,
              FlowOperation each_frame = nullptr);
void FlowSwitch(FlowChecks checks, FlowStateAddress done_state, std::span<const FlowRow> start,
                FlowOperation each_frame = nullptr);
void FlowDone(FlowChecks checks, std::span<const FlowNextRow> next, FlowOperation release);

// The full-screen quad some states draw every frame before their step: a
// transparent black rectangle with the render state flag switched off around it.
void FlowDrawFullScreenQuad();
