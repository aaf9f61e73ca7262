// The flow task's states: its update function is the current scene state,
// and a state moves the flow on by storing the next one into the task. Here
// are the idle state the task is made with, the boot state, and the entry
// states the dispatcher stores; the entry states make the checks every state
// makes first (flow_checks.h), and their steps come with the scene chains.
#pragma once

#include <cstdint>

// Stores `state` (a guest function) as the flow task's update and logs it by name.
void FlowSetState(uint32_t state);
// The common checks: the pending interrupt, then (with `start_check`) the
// return to the start screen; true when one of them replaced the state.
bool FlowStateChecks(int32_t scene, bool start_check);

// Only the pending check.
void FlowStateIdle(uint32_t task);
// Draws the loading indicator and counts frames until the platform is ready,
// then starts the first screen.
void FlowBootWait(uint32_t task);
// Starts the first screen (scene 0, game mode 0, render mode J) and stores its entry state.
void FlowStartFirstScreen();

// Entry states of the scenes 0, 3, 5, 6, 7, 12 and 25.
void FlowScreenJWait(uint32_t task);
void FlowSceneScreenAWait(uint32_t task);
void FlowScreenKWait(uint32_t task);
void FlowM1ScreenHWait(uint32_t task);
void FlowM1FlowScreenDone(uint32_t task);
void FlowM1ScreenGWait(uint32_t task);
void FlowM5ScreenM1Wait(uint32_t task);
