// The effect system: its seven manager tasks on the main task list begin each
// stage frame (fog and clear), draw the effect task list in its main pass and
// passes 1, 2, 4 and 8 and run every effect's update once a frame. Battle
// starts it with the tasks; a scene that shows a stage outside battle starts
// it without them and calls the four direct entries from its own task.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The focus stage's snap request, raised on stage 6 by EffectStageSixFlagSet.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStageSixRequest);

// Starts or restarts the system for the installed stage; the manager tasks
// are made only when `no_manager_tasks` is 0 and only in empty slots.
void EffectSystemStart(int32_t no_manager_tasks);
// Ends the manager tasks and empties the effect task list.
void EffectSystemStop();
// EffectSystemStop, then EffectSystemStart(0).
void EffectSystemRestart();
// Destroys the stage's primitive objects, runs its release hook, stops the
// system and releases the installed stage; the pending stage stays.
void EffectSystemRelease();
// EffectSystemStop, EffectSystemRelease and the pending stage's release, then
// the whole effect work record is 0.
void EffectSystemShutdown();

// The manager tasks (each an update function of the main task list).
void EffectManagerFrameTask(uint32_t task);
void EffectManagerDrawMainTask(uint32_t task);
void EffectManagerDrawPass1Task(uint32_t task);
void EffectManagerDrawPass2Task(uint32_t task);
void EffectManagerDrawPass4Task(uint32_t task);
void EffectManagerDrawPass8Task(uint32_t task);
void EffectManagerUpdateTask(uint32_t task);

// The direct entries of a caller that started without the manager tasks.
void EffectTasksUpdate();
void EffectFrameBegin();
void EffectTasksDrawMain();
void EffectTasksDrawLayers();  // passes 1 and 2

// Ends every effect of the battle's kinds (0x92000000, 0x93000000, 0x94000000, 0x97000000).
void EffectKillBattleKinds();
// A player's list of effect ids: the count is clamped to 7 and the player to 0..1 (logged).
void EffectFighterSlotSet(int16_t count, uint32_t ids, int32_t player);
// On stage 6, raises the request word that stage's object kind reads.
void EffectStageSixFlagSet();
// -1 with no stage request pending, else 1 once its last request is over (done or failed) and 0 before.
int32_t EffectStageRequestState();
// Empties the effect task list and spawns the stage objects again.
void StageObjectsRespawn();
void EffectTaskListReset();
