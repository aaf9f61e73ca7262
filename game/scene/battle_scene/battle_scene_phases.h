// The battle scene's phase machine: one task runs the handler of the current
// phase every frame. Phases: 0 intro, 1 play (with the pause menu), 2 cleared,
// 3 failed, 4 retry menu, 5 exit. What differs per game comes from the two
// hook tables the game's bind stores in the work record (six words each,
// index = phase, 0 = no hook): an enter hook runs once as its phase is
// entered, a per-frame hook every frame of its phase (with the task record).
#pragma once

#include <cstdint>

inline constexpr int32_t kBattleScenePhaseCount = 6;
// How the module ends (the work record's exit code).
inline constexpr int32_t kBattleSceneExitWon = -1;
inline constexpr int32_t kBattleSceneExitRetryMenuQuit = 1;
inline constexpr int32_t kBattleSceneExitPauseQuit = 2;
inline constexpr int32_t kBattleSceneExitRetry = 3;
// The scenes a quit leads to.
inline constexpr int32_t kBattleScenePauseMenuScene = 5;
inline constexpr int32_t kBattleSceneRetryMenuScene = 12;

// Enters a phase through the enter-handler table.
void BattleScenePhaseEnter(int32_t phase);
// The phase task: runs the per-frame handler of the current phase.
void BattleScenePhaseTask(uint32_t task);
// The handlers of the two tables, by phase.
void BattleScenePhase0Enter();
void BattleScenePhase1Enter();
void BattleScenePhase2Enter();
void BattleScenePhase3Enter();
void BattleScenePhase4Enter();
void BattleScenePhase5Enter();
void BattleScenePhase0Update(uint32_t task);
void BattleScenePhase1Update(uint32_t task);
void BattleScenePhase2Update(uint32_t task);
void BattleScenePhase3Update(uint32_t task);
void BattleScenePhase4Update(uint32_t task);
void BattleScenePhase5Update(uint32_t task);
// Called once the exit transition has covered the screen: a quit posts the
// flow interrupt for the retry menu (exit code 1) or the pause menu (2).
void BattleSceneExitDone();
// Plays one sound on the module's cue; each play carries the next of 16 tags.
void BattleSceneCuePlay(int32_t sound);
// The empty hook.
void BattleSceneHookNone();
