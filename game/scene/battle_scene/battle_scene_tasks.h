// The battle-scene module's own tasks: the waits for its files and its sound
// banks, the sound-bank loader, the start delay, the view and the model flush.
// All have group bits 32 and class bits 0x80001.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/scene/battle_scene/sub_module_task.h"

inline constexpr uint32_t kBattleSceneViewPriority = 0x2000;
inline constexpr uint32_t kBattleSceneModelFlushPriority = 0x2400;
inline constexpr uint32_t kBattleScenePhasePriority = 0x5600;
inline constexpr uint32_t kBattleSceneLoaderPriority = 0x6000;
inline constexpr uint32_t kBattleSceneClassBits = 0x80001;
// Frames between the sound banks being ready and the start.
inline constexpr int32_t kBattleSceneStartDelay = 30;

// Creates one of the module's tasks (no exit function).
uint32_t BattleSceneCreateTask(uint32_t update, uint32_t priority, std::string_view name);

// Waits until the last file request is no longer loading (a failed one is
// logged), begins the module, ends itself.
void BattleSceneWaitFilesTask(uint32_t task);
// Waits for the sound banks, then counts 30 frames down as the start delay.
void BattleSceneWaitReadyTask(uint32_t task);
// Counts its frames down and starts the module when they run out; ends itself.
void BattleSceneStartDelayTask(uint32_t task);
// Loads the sound bank of each file entry, one a frame, waits a frame per
// entry, releases the files and sets ready; ends itself. Made by the battle
// set-up's step.
void BattleSceneSoundBankTask(uint32_t task);
// Applies the camera player's lights and view, and points light B along the camera.
void BattleSceneViewTask(uint32_t task);
// Draws the deferred model parts.
void BattleSceneModelFlushTask(uint32_t task);
