// The scene flow's start: the flow words, the flow task (priority 0, so it
// runs first in every frame), the game state with its default settings, the
// transitions, scene lights, battle platform set-up, script contexts and
// archives, then the boot state.
#pragma once

#include <cstdint>

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

// The scene flow's projection description, which the main function fills.
REX_DECLARE_GLOBAL(ViewParams, gFlowViewParams);

inline constexpr uint32_t kFlowTaskPriority = 0;
inline constexpr uint32_t kFlowTaskClassBits = 1;
// The archive mode FlowInit opens the archives with.
inline constexpr int32_t kFlowArchiveMode = 1;

// Runs once from the game systems' start-up, after the task manager exists.
void FlowInit();
