// The neighbours above the scene flow that the battle-scene module calls: the
// battle set-up, HUD, scene players, the fighter's attached task, battle
// events and menu, and the light-set routine. One guest function word each,
// which the battle fills when the game starts (BattleJoinSceneFlow,
// game/battle/scene_join.cc). The module calls an entry with CallBattleScene: a
// word of 0 then names no function, and the call logs an error naming the
// entry and does nothing.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// The entries in slot order, CALLED(name, signature) each, with the signature
// the module calls it by. Each use expands the list with a macro of its own.
#define QVR1_BATTLE_SCENE_CALLS(CALLED)                                                                       \
  /* Battle set-up, HUD and scene players. */                                                                 \
  CALLED(BattleSceneLoadCommon, uint32_t())                                                                   \
  CALLED(BattleSceneBindData, void())                                                                         \
  CALLED(BattleSceneStep, void())                                                                             \
  CALLED(BattleSceneCloseFiles, void())                                                                       \
  CALLED(BattleInterfaceInit, void(int32_t battle_mode, uint32_t interface_record))                           \
  CALLED(BattleInterfaceTerm, void())                                                                         \
  CALLED(HudLoadResources, int32_t(uint32_t task)) /* also a start step; the task is not read */              \
  CALLED(HudStart, void())                                                                                    \
  CALLED(HudKillTasks, void())                                                                                \
  CALLED(ScenePlayersInit, void(uint32_t model_instance, uint32_t zero))                                      \
  CALLED(ScenePlayersReset, void())                                                                           \
  CALLED(ScenePlayerSetObjectWord, void(int32_t player, uint32_t value))                                      \
  CALLED(ScenePlayerStartTask, void(int32_t player, uint32_t one, uint32_t parameter_block, uint32_t object)) \
  CALLED(ScenePlayerApply, void(int32_t player, uint32_t object, uint32_t vector_a, uint32_t vector_b))       \
  CALLED(ScenePlayersSetFlag, void(uint32_t paused))                                                          \
  CALLED(ScenePlayerSpawn, void(int32_t player, uint32_t flag)) /* the charge effects */                      \
  CALLED(ScenePlayerSetFloat, void(int32_t player, float value))                                              \
  CALLED(ScenePlayerKillTask, void(int32_t player, uint32_t how))                                             \
  CALLED(FighterExtraStop, void(int32_t player, uint32_t how)) /* how 0: the attached task ends */            \
  CALLED(BattleRaiseEvent, void(int32_t event, uint32_t argument))                                            \
  /* The in-battle menu's result: -1 open, 0 resume, 1 quit, 2 retry. */                                      \
  CALLED(BattleGetSubMode, int32_t())                                                                         \
  /* Lights. */                                                                                               \
  CALLED(LightSetApply, void(uint32_t light_description, float span_x, float span_y))

#define QVR1_BATTLE_SCENE_CALL_SLOT(name, ...) kCall##name,
enum BattleSceneCall : uint32_t { QVR1_BATTLE_SCENE_CALLS(QVR1_BATTLE_SCENE_CALL_SLOT) kBattleSceneCallCount };
#undef QVR1_BATTLE_SCENE_CALL_SLOT

using BattleSceneCallTable = rex::OperationTable<kBattleSceneCallCount>;
REX_DECLARE_GLOBAL(BattleSceneCallTable, gBattleSceneCalls);

#define QVR1_BATTLE_SCENE_CALL_NAME(name, ...) #name,
inline constexpr const char* kBattleSceneCallNames[] = {QVR1_BATTLE_SCENE_CALLS(QVR1_BATTLE_SCENE_CALL_NAME)};
#undef QVR1_BATTLE_SCENE_CALL_NAME

// The signature the module calls each entry by.
template <BattleSceneCall entry>
struct BattleSceneCallSignature;
#define QVR1_BATTLE_SCENE_CALL_SIGNATURE(name, ...) \
  template <>                                       \
  struct BattleSceneCallSignature<kCall##name> {    \
    using Type = __VA_ARGS__;                       \
  };
QVR1_BATTLE_SCENE_CALLS(QVR1_BATTLE_SCENE_CALL_SIGNATURE)
#undef QVR1_BATTLE_SCENE_CALL_SIGNATURE

// Calls the entry through its word with the arguments of the entry's signature
// and gives the signature's result; other arguments do not build.
template <BattleSceneCall entry, typename... Args>
inline auto CallBattleScene(Args... args) {
  return rex::JoinedEntry<typename BattleSceneCallSignature<entry>::Type>::Call(
      gBattleSceneCalls->slots[entry], "battle scene call", kBattleSceneCallNames[entry], args...);
}

// The slot of the entry holding Function, which the battle's join writes; a
// function whose type is not the entry's signature does not build.
template <BattleSceneCall entry, auto Function>
rex::OperationSlot BattleSceneCallSlot() {
  return rex::JoinedOperation<typename BattleSceneCallSignature<entry>::Type, Function>(entry);
}
