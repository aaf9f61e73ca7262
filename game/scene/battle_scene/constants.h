// Values of the battle-scene module that the game's constant data would
// supply and that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/scene/battle_scene/battle_scene_work.h"

// A file-table id that names no file.
inline constexpr int32_t kBattleSceneNoFile = -1;

// The file table: one row per file entry, one id ((archive slot << 16) |
// entry) per handle word. Each row holds the three files of one sound bank in
// archive slot 1.
inline constexpr int32_t kBattleSceneFileIds[kBattleSceneFileEntries][kBattleSceneFilesPerEntry] = {
    {0x10040, 0x10041, 0x10042},
    {0x10043, 0x10044, 0x10045},
    {0x10046, 0x10047, 0x10048},
    {0x10049, 0x1004A, 0x1004B},
};

// The interface record's values at the start of a battle: each player's gauge
// full, and the time display.
inline constexpr int16_t kBattleSceneFullGauge = 100;
inline constexpr int16_t kBattleSceneTimeDisplay = 900;

// The player number of the first player.
inline constexpr int32_t kBattleScenePlayerZero = 0;

// The names of the module's tasks.
inline constexpr std::string_view kBattleSceneWaitFilesName = "BsWaitFiles";
inline constexpr std::string_view kBattleSceneWaitReadyName = "BsWaitReady";
inline constexpr std::string_view kBattleScenePhaseName = "BsPhase";
inline constexpr std::string_view kBattleSceneViewName = "BsView";
inline constexpr std::string_view kBattleSceneModelFlushName = "BsModelFlush";

// The scene lights made when the game begins: the fourth colour float of
// light A and of light B, light B's float +56, and the scale of the stage
// light's first vector in the render light block.
inline constexpr float kBattleSceneLightAColourW = 1.0f;
inline constexpr float kBattleSceneLightBColourW = 1.0f;
inline constexpr float kBattleSceneLightBFloat56 = 1000.0f;
inline constexpr float kBattleSceneRenderLightScale = 1.0f;
