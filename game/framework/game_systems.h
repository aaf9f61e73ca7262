// The start-up of every game system, between the making of the system work
// block and the first frame: the draw configuration, the game memory pool, the
// loader, streamed sound, save data, ports and pads, the draw scratch block,
// the matrices and the start-up view, the media server, the task manager and
// the scene flow, after which everything runs as tasks.
#pragma once

#include <cstdint>

#include "game/render/work/data_root.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kGamePoolSize = 0xA400000;
inline constexpr int32_t kTaskCapacity = 256;
inline constexpr int32_t kTaskUserSize = 64;

// The data-root record copied into the system work block.
REX_DECLARE_GLOBAL(DataRootRecord, gDataRoot);

// Clears gFrameReady, lets the areas above the scene flow join it, initialises
// the game systems and installs the scene hooks.
void GameSystemsStart(int32_t argc, uint32_t argv);
// The systems in their fixed order; ends by creating the task manager and the scene flow.
void GameSystemsInit(int32_t argc, uint32_t argv);
