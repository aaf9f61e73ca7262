// The tasks of the battle-scene module: group bits kBattleSceneGroupBits and
// class bits kBattleSceneClassAll plus one sub-module bit, so that one group
// kill ends every task of the module.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_manager.h"  // kKillAllClassBits

inline constexpr uint32_t kBattleSceneGroupBits = 0x20;
inline constexpr uint32_t kBattleSceneClassAll = 0x80000;
// Per-frame updates: the camera player and the model slots.
inline constexpr uint32_t kBattleSceneClassUpdate = 0x80002;
// Draws: the stage and the model slots.
inline constexpr uint32_t kBattleSceneClassDraw = 0x80004;
inline constexpr uint32_t kBattleSceneClassObjectSet = 0x80008;
// The games' own tasks.
inline constexpr uint32_t kBattleSceneClassGame = 0x80010;

// A task of the module without an exit function; 0 when TaskCreate refuses it.
uint32_t BattleSceneSubTaskCreate(uint32_t update, uint32_t priority, uint32_t class_bits, std::string_view name);
