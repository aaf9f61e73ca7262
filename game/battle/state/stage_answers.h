// What the battle asks of the stage through the scene flow's module words. A
// word of 0 answers as an inactive stage does: its data is in, and it has no
// fog preset.
#pragma once

#include <cstdint>

// 1 once the stage data is installed or its last request is complete.
int32_t BattleStageLoadCheck();
// The address of the stage's 20-byte fog preset; 0 for none.
uint32_t BattleStageFogPreset();
