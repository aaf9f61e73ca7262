// The system work block's life: its constructor (every field's start value),
// its destructor (everything the block owns is released; the caller frees
// the block), and its small operations: the sound stop, the message window's
// frame step and the stage effect's shared reference. gSystemWork points to
// the one block from its creation to its release.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSystemWork);

// Start values of the fields that come from the game's read-only data.
inline constexpr float kWorkOverrideColourStart = 1.0f;
inline constexpr float kLightLevelHigh = 0.5f;
inline constexpr float kLightLevelLow = 0.25f;
inline constexpr float kLightLevelMid = 0.375f;

uint32_t SystemWorkInit(uint32_t work);
void SystemWorkDestroy(uint32_t work);
void SystemWorkStopSound(uint32_t work);
void ScreenMessageFrame(uint32_t work);
// The reference at +864 becomes a copy of `reference`, whose own hold is then released.
void SystemWorkSetShared(uint32_t work, uint32_t reference);
