// The scene flow's start-up: the flow task and the platform call made once at start.
#pragma once

#include <cstdint>

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

// The scene flow's projection description.
REX_DECLARE_GLOBAL(ViewParams, gFlowViewParams);
// Set to 1 by MainPlatformCall.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFlowPlatformCalled);

// Creates the flow task; from here on the game runs as tasks.
void FlowInit(int32_t argc, uint32_t argv);
// Marks the platform call made.
void MainPlatformCall();
// The flow task's update.
void FlowTaskUpdate(uint32_t task);
