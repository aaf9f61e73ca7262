// Sub-screen E's purchase: the effect and the yes/no choice, the working copy
// of the player record with the price taken, the skill counted and the prize
// bytes written, saved through the hub's save flow; the outcome commits or
// drops it; a saved purchase clears the board, turns the card model and loads
// the bought skill's card. The menu comes back through ScreenEStateMenuReturn.
#pragma once

#include <cstdint>

// The menu's A on a row that can be bought: the effect plays, the purchase asks.
void ScreenEBuyStart(uint32_t task);
void ScreenEStateBuyAsk(uint32_t task);
void ScreenEStateBuyConfirm(uint32_t task);
void ScreenEStateBuySave(uint32_t task);
void ScreenEStateCardTurn(uint32_t task);
void ScreenEStateCardLoad(uint32_t task);
void ScreenEStateMenuReturn(uint32_t task);
