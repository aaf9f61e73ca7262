// The battle-scene module's stage: stage 0 of the stage and effect system,
// started frozen (no effect-manager tasks of its own), its effect updates and
// draw passes driven by two tasks of the module. No reset step of its own.
#pragma once

#include <cstdint>

void BattleSceneStageLoad();
void BattleSceneStageBind();
// The frozen effect start, then the stage draw task and the layer-pass task.
void BattleSceneStageStart();
void BattleSceneStageStop();
void BattleSceneStageRelease();
// Every frame: the lights measured at the origin go to the light tables; the
// effect objects advance unless the module is paused; the frame begin and the
// main effect pass run in any case.
void BattleSceneStageDrawTask(uint32_t task);
// Every frame: the effect passes of the tasks with pass bits 0x1 and 0x2.
void BattleSceneStageLayersTask(uint32_t task);
