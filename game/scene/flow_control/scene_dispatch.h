// The hard scene switch: tears down everything any scene can have running in
// a fixed order (each teardown call a step, game/core/steps/step_watch.h),
// empties the loader, the memory pool and the task range 0x1000-0xEFFF,
// re-initialises the shared services, then starts one of the seven entry
// scenes (0, 3, 5, 6, 7, 12, 25) by storing its entry state into the flow
// task. Runs inside the flow task's update, whose caller returns at once.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Set to -1 by every dispatch.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gSceneDispatchMark);

// How long the dispatch waits for the decompression worker before it goes on
// without freeing the worker's buffer (logged).
inline constexpr uint32_t kDecompressWaitMs = 10000;

// Tears down and starts `scene`; an unlisted scene gets the teardown only.
void SceneDispatch(int32_t scene);
