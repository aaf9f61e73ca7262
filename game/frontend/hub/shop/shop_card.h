// Sub-screen E's card window (the skill card widget): the bought skill's card
// revealed with the restock of the rows, the chime, the window up and its
// close with the board's return; and the special row's details window.
#pragma once

#include <cstdint>

void ScreenEStateCardReveal(uint32_t task);
void ScreenEStateCardChime(uint32_t task);
void ScreenEStateCardView(uint32_t task);
void ScreenEStateCardClose(uint32_t task);
void ScreenEStateBoardRestore(uint32_t task);
// The menu's X on the special row: its skill's card in the window, the board dimmed.
void ScreenEDetailsOpen(uint32_t task);
void ScreenEStateDetails(uint32_t task);
void ScreenEStateDetailsClose(uint32_t task);
