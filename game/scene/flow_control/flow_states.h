// The flow task's states: its update function is the current scene state,
// and a state moves the flow on by storing the next one into the task. Here
// are the state mechanics, the idle state the task is made with and the boot
// state; the chain's states are in game/scene/flow_control/chain/chain_states.h.
#pragma once

#include <cstdint>

// Stores `state` (a guest function) as the flow task's update and logs it by name.
void FlowSetState(uint32_t state);
// The name the log gives the flow task's current state.
const char* FlowStateName();
// The common checks: the pending interrupt, then (with `start_check`) the
// return to the start screen; true when one of them replaced the state.
bool FlowStateChecks(int32_t scene, bool start_check);

// Only the pending check.
void FlowStateIdle(uint32_t task);
// Draws the loading indicator and counts frames until the platform is ready,
// then starts the first screen.
void FlowBootWait(uint32_t task);
// The loading indicator at the boot frame count, which then counts one more
// (the boot and the first screen's wait state, every frame).
void FlowDrawBootFrame();
// Starts the first screen (scene 0, game mode 0, render mode J) and stores its entry state.
void FlowStartFirstScreen();
