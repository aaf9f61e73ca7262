// The yes/no confirmation of the battle menu's confirmed items: a small
// window grows out of the menu, and in game modes 1, 3 and 5 a yes is asked
// once more in the message window. A final yes closes the menu with the
// item's choice; a no returns to the list with the cursor on the item.
#pragma once

#include <cstdint>

void BattleMenuStateConfirmOpen(uint32_t task);
void BattleMenuStateConfirm(uint32_t task);
void BattleMenuStateMessageWait(uint32_t task);
void BattleMenuStateMessageAnswer(uint32_t task);
void BattleMenuStateMessageAccepted(uint32_t task);
void BattleMenuStateMessageDeclined(uint32_t task);
void BattleMenuStateConfirmClose(uint32_t task);
