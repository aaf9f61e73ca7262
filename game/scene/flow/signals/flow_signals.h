// The flow's signals and flags: the started scene's signal or refusal, the
// transition handshake and the cover the flow asks for, the flow flag, the
// screen parameter, the return-to-start arming and request, the scene screens'
// state byte, and the two menu tasks the flow owns.
#pragma once

#include <cstdint>

// gFlowSignal = 1: the scene the flow started has come up.
void FlowSignal();
// The scene the flow started last cannot start without archive file `file`
// (gFlowSceneRefusal): the flow goes on as though the scene had ended.
void FlowSceneCannotStart(int32_t file);
void FlowFlagSet();
void FlowFlagClear();
// gFlowScreenParam = value; returns value.
int32_t FlowSetScreenParam(int32_t value);
// gFlowTransitionDone = 1: the done callback the flow gives its covers.
void FlowSetTransitionDone();
// Starts a cover of `type` whose completion sets gFlowTransitionDone. Both
// covers start the transition through the module table's entry.
void FlowTransitionCover(int32_t type, uint32_t drawing);
// Covers at once with the sound silenced; gFlowTransitionDone is 1 on return.
void FlowTransitionCoverSound(int32_t type, uint32_t drawing);
// A transition drawing: one fixed line of the debug-text grid at column 27, row 10.
void FlowDebugTextDraw(float progress);
// Arms (the system dialog closed) or disarms (it opened) the return-to-start check.
void FlowArmResetCheck();
void FlowDisarmResetCheck();
void FlowSetResetRequest(uint32_t value);
uint32_t FlowGetResetRequest();
void FlowSetStateByte(uint32_t value);
uint32_t FlowGetStateByte();
// Kills the flow's menu task A (B) when there is one and forgets it.
void SceneEndTaskA();
void SceneEndTaskB();
