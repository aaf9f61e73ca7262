// The scene that follows a battle or a screen, by game mode: the battle
// control reports a battle's result, two screens report that they are done.
#pragma once

#include <cstdint>

// The result codes a battle ends with.
inline constexpr int32_t kBattleResultWon = 2;
inline constexpr int32_t kBattleResultNext = -1;
inline constexpr int32_t kBattleResultReturn = 3;
// Game mode 5's wins in a row from which its end scene follows.
inline constexpr int32_t kMode5WinsForEnd = 11;

// Posts the scene that follows a battle with this result; nothing in game mode 0.
void FlowRequestAfterBattle(int32_t result);
// Posts the scene that follows the screens of game modes 1 and 6.
void FlowRequestAfterScreen();
