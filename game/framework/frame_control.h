// The frame-control words of the game's main function.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// 0 during start-up, 1 from its end; set again by every frame's sync step.
REX_DECLARE_GLOBAL(uint8_t, gFrameReady);
// A frame-sync request; the sync step clears it. Nothing in this program sets it.
REX_DECLARE_GLOBAL(uint8_t, gFramePending);
// Bit 13 of gPlatformStatus, copied at start-up and whenever a pending
// frame-sync request is taken; the stage's effect objects read it at its
// address (game/stage/records/constants.h).
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStageFieldFlag);
// A status word of the image that no code writes; 0 here.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPlatformStatus);
// 0 during start-up, toggled whenever a pending frame-sync request is found after the sync step.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFrameParity);

inline constexpr uint32_t kPlatformStatusStageFieldBit = 13;
