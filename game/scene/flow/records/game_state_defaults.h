// The defaults of the game state: the progress data after a reset and the
// settings block, which FlowInit and the settings reset (SettingsApply) write.
#pragma once

#include <array>
#include <cstdint>

#include "game/scene/flow/records/game_state.h"

// Fighters available after a reset.
inline constexpr std::array<uint32_t, 5> kDefaultFighters = {0, 1, 4, 6, 7};
inline constexpr int32_t kDefaultStageCount = 3;
// Raw progress bytes set to 1 after a reset (+345, +571, +575, +576, +579,
// +581, +582 and +599 of the game state).
inline constexpr std::array<uint32_t, 8> kResetProgressBytes = {5, 231, 235, 236, 239, 241, 242, 259};
// The first further progress bytes that a reset leaves at 0; the rest become 0xFF.
inline constexpr uint32_t kResetExtraZeroBytes = 2;

inline constexpr std::array<int32_t, 3> kDefaultSettingValues = {1, 1, -1};
inline constexpr std::array<uint8_t, kPadMapBytes> kDefaultPadMap = {0, 1, 0, 5, 0, 3, 2, 8, 4, 1};
inline constexpr int32_t kDefaultByteSetting = 51;
inline constexpr int32_t kDefaultOutputMode = 1;
inline constexpr float kDefaultVolume = 1.0f;
inline constexpr int32_t kDefaultArchiveMode = 1;
inline constexpr int32_t kDefaultArchiveFlag = 1;
// The pad flag the settings clear for players 0 and 1 (vibration on).
inline constexpr uint32_t kPadFlagVibrationOffBit = 1;

// Writes the default settings into the block's settings, except the archive
// mode and flag unless `archive_words` is set; both copies of the two pad
// maps take the default map, and the pads of players 0 and 1 vibrate again.
void GameSettingsWriteDefaults(uint32_t block, bool archive_words);
