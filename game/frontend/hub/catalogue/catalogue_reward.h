// Sub-screen D's draw: the draw scene (an event script) replaces D's tasks,
// up to three reward skills are picked among the active player's open
// candidates, the player takes one of them, the choice goes into a copy of
// the record that is saved through the hub's save flow, and the closing scene
// plays before the catalogue is rebuilt.
#pragma once

#include <cstdint>

// Picks the rewards of the record into `ids` (ascending) and returns their
// count: every open candidate when there are at most three, else three drawn
// one after the other with RandomBits(32) modulo the candidates left.
int32_t ScreenDRewardPick(uint32_t record, int16_t ids[3]);

void ScreenDStateDrawScript(uint32_t task);
void ScreenDStateRewardDraw(uint32_t task);
void ScreenDStateRewardLoad(uint32_t task);
void ScreenDStateRewardShow(uint32_t task);
void ScreenDStateRewardChoose(uint32_t task);
void ScreenDStateRewardConfirm(uint32_t task);
void ScreenDStateRecordWrite(uint32_t task);
void ScreenDStateSaveResult(uint32_t task);
// After a saved draw: starts the closing scene (script bank 320) and replaces
// D's tasks with a screen task that waits for it to end.
void ScreenDStateScriptStart(uint32_t task);
