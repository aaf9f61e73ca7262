// The stored settings: the settings block of a game-state record (GameSettings
// and the active pad configurations before it, game_state.h), their defaults,
// and their application to the sound driver, the pads and the renderer.
#pragma once

#include <array>
#include <cstdint>

#include "game/scene/flow/records/game_state.h"

// A pad configuration's bytes: control type, vibration, eight assignments.
inline constexpr uint32_t kPadConfigType = 0;
inline constexpr uint32_t kPadConfigVibration = 1;
inline constexpr uint32_t kPadConfigAssign = 2;
inline constexpr uint32_t kPadAssignCount = 8;
inline constexpr uint8_t kPadTypeCustom = 2;
using PadAssignBytes = std::array<uint8_t, kPadAssignCount>;
// The fixed layouts of control types 0 and 1.
inline constexpr std::array<PadAssignBytes, 2> kPadFixedLayouts = {
    {{0, 5, 0, 3, 2, 8, 4, 1}, {0, 5, 0, 3, 1, 2, 8, 4}}};
// The action values an assignment takes, in the order editing cycles through them.
inline constexpr std::array<uint8_t, 10> kPadActionCycle = {0, 1, 2, 4, 8, 3, 5, 6, 7, 15};

// Resets the settings of the game-state record `block` to their defaults and
// applies them; for another record than gGameState, gGameState's volumes
// become full as well.
void SettingsApply(uint32_t block);
// Applies the settings now in gGameState after a load; what the record
// brought outside the ranges the game uses is brought inside them first (logged).
void SettingsApplyLoaded();
// Derives both active pad configurations from the stored ones and sets the
// pads' vibration-off bits.
void BigMenuPadConfigApply();
