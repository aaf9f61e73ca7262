// The battle-scene module's life cycle: reset by every scene switch, loaded by
// the battle entry in place of a battle, begun once its files are loaded,
// started (and restarted by a retry), stopped and released by the battle
// teardown.
#pragma once

#include <cstdint>

// Leaves the module unloaded: gBattleSceneActive 0, the work record cleared
// with variant and phase -1 and exit code 2, the parts reset and the file
// handles cleared.
void BattleSceneReset();
// Loads variant argument + 2 (the battle entry's -2 or -1).
void BattleSceneLoadFromBattle(int32_t argument);
// Loads the module's variant 0 or 1: its parts, the battle interface and its files.
void BattleSceneLoad(int32_t variant);
// From the battle start: waits for the module's files when it is loaded.
void BattleSceneOnBattleStart();
// From the battle teardown: stops and releases the module when it is loaded.
void SceneDispatchIfActive();
// Binds the loaded files, lights the scene and waits for the sound banks.
void BattleSceneBegin();
// Starts (or restarts) the game: work defaults, parts, scene players, HUD,
// the variant's start, phase 0, the phase, view and model tasks, the streamed
// music and the cue.
void BattleSceneStart();
// Counts the retry (at most 5), stops and starts again.
void BattleSceneRetry();
// Ends the module's tasks and the streamed music.
void BattleSceneStop();
// Releases the parts, the files and the lights; the module reads as unloaded
// (variant and phase -1) while gBattleSceneActive keeps its value.
void BattleSceneRelease();
// Ends the camera player's and the model slots' tasks (class 0x80002).
void BattleSceneKillAnimTasks();
