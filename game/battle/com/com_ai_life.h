// The computer opponent's life in a battle: its data requested with the
// battle's files, its records filled at every start of a round sequence, its
// data released at the teardown, and its records cleared at a hard scene
// switch. The opponent's data files and records come with the opponent.
#pragma once

#include <cstdint>

// Requests the opponent data of each slot's character.
void ComAiInit(int32_t character0, int32_t character1);
// Fills the opponent records from the loaded data and the battle's COM level.
void ComAiStart();
// Releases the opponent data requests.
void ComAiTerm();
// Clears the first two words of both opponent records.
void ComAiReset();
// The per-frame bookkeeping of the opponent record of the fighter's player.
void ComAiUpdate(uint32_t fighter);
// The control state the computer opponent chooses for the fighter this frame:
// 0 while the fighter's round state (read signed) is 0 or below.
int32_t ComAiThink(uint32_t fighter);
// The computer's answer to a point that reached its fighter: 1 bats it away, 2
// sends it back, anything else takes it; 0 until the computer opponent comes.
int32_t ComAiPickAnswer(uint32_t fighter);
// The computer's press in the fighter's press contest this frame: 0 or 1; 0
// unless the fighter's control level is 2 or above, and 0 until the computer
// opponent's record gives its chance.
int32_t ComPressChance(uint32_t fighter);
