// The words through which screens, battles and event scripts talk to the
// scene flow: the two request slots and the argument of the last post, the
// signal of a started scene, the transition handshake, the flow task and two
// flags. The flow words inside the game state (flow flag, interrupt, scene
// queue, return scene) are fields of GameState.
#pragma once

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The scene requested next, kNoScene = none.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSceneRequest);
// The second request slot, used while gSceneRequest is taken.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScenePending);
// The argument of the most recent post.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSceneArg);
// 1 once the scene the flow started last has come up.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gFlowSignal);
// 1 once the transition the flow started has covered the screen.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gFlowTransitionDone);
// The flow task; never cleared once made.
REX_DECLARE_GLOBAL(rex::gptr<TaskRecord>, gFlowTask);
// 1: FlowReturnToStartCheck reacts to sign-in changes (no system dialog is open).
REX_DECLARE_GLOBAL(uint8_t, gFlowResetArmed);
// A flag kept for the scene screens (1 once a scene screen file has run).
REX_DECLARE_GLOBAL(uint8_t, gFlowStateByte);
