// The neighbours above the scene flow that the battle-scene module calls: the
// battle set-up, HUD, scene players, the fighter's attached task, battle
// events and menu, and the light-set routine. One guest function word each,
// which the battle fills when the game starts (BattleJoinSceneFlow,
// game/battle/scene_join.cc). The module calls an entry through its word with
// rex::GuestCallIfSet: a word of 0 names no function and the call does nothing.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

enum BattleSceneCall : uint32_t {
  // Battle set-up, HUD and scene players.
  kCallBattleSceneLoadCommon,
  kCallBattleSceneBindData,
  kCallBattleSceneStep,
  kCallBattleSceneCloseFiles,
  kCallBattleInterfaceInit,  // (battle mode, interface record)
  kCallBattleInterfaceTerm,
  kCallHudLoadResources,
  kCallHudStart,
  kCallHudKillTasks,
  kCallScenePlayersInit,  // (model instance, 0)
  kCallScenePlayersReset,
  kCallScenePlayerSetObjectWord,  // (player, value)
  kCallScenePlayerStartTask,      // (player, 1, parameter block, object)
  kCallScenePlayerApply,          // (player, object, vector A, vector B)
  kCallScenePlayersSetFlag,       // (byte) 1 while paused
  kCallScenePlayerSpawn,          // (player, flag) the charge effects
  kCallScenePlayerSetFloat,       // (player, value)
  kCallScenePlayerKillTask,       // (player, how)
  kCallFighterExtraStop,          // (player, how) 0: the attached task ends
  kCallBattleRaiseEvent,          // (event, argument)
  kCallBattleGetSubMode,          // () -> the in-battle menu's result: -1 open, 0 resume, 1 quit, 2 retry
  // Lights.
  kCallLightSetApply,  // (light description, float, float)
  kBattleSceneCallCount
};

using BattleSceneCallTable = rex::OperationTable<kBattleSceneCallCount>;
REX_DECLARE_GLOBAL(BattleSceneCallTable, gBattleSceneCalls);
