// The words through which screens, battles and event scripts talk to the
// scene flow: the two request slots and the argument of the last post, the
// signal of a started scene, the transition handshake, the refusal of a scene
// that cannot start, the flow task and two flags. The flow words inside the
// game state (flow flag, interrupt, scene queue, return scene) are fields of
// GameState.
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
// A scene that cannot start: its file was refused, or failed to load, or found
// nothing to run in. The scene the flow started last hands the flow this record
// (FlowSceneCannotStart), and the flow's waits on what that scene would post go
// on without it; the flow clears it when it starts the next scene.
struct FlowSceneRefusal {
  rex::be<int32_t> refused;  // 1: the scene cannot start
  rex::be<int32_t> file;     // the archive id of the file it cannot start without
};
REX_CHECK_SIZE(FlowSceneRefusal, 8);
REX_DECLARE_GLOBAL(FlowSceneRefusal, gFlowSceneRefusal);
// The flow task; never cleared once made.
REX_DECLARE_GLOBAL(rex::gptr<TaskRecord>, gFlowTask);
// 1: FlowReturnToStartCheck reacts to sign-in changes (no system dialog is open).
REX_DECLARE_GLOBAL(uint8_t, gFlowResetArmed);
// A flag kept for the scene screens (1 once a scene screen file has run).
REX_DECLARE_GLOBAL(uint8_t, gFlowStateByte);
