// The system work block's life: its constructor (every field's start value),
// its destructor (everything the block owns is released; the caller frees
// the block), and its small operations: the sound stop and the message
// window's frame step. gSystemWork points to the one block from its creation
// to its release.
#pragma once

#include <cstdint>

// Start values of the fields that come from the game's read-only data.
inline constexpr float kWorkOverrideColourStart = 1.0f;
inline constexpr float kLightLevelHigh = 0.5f;
inline constexpr float kLightLevelLow = 0.25f;
inline constexpr float kLightLevelMid = 0.375f;

uint32_t SystemWorkInit(uint32_t work);
void SystemWorkDestroy(uint32_t work);
void SystemWorkStopSound(uint32_t work);
void ScreenMessageFrame(uint32_t work);
