// The judgement of a fighter under script control against its three targets,
// as the round tasks ask it, and the exchange of the fighters' controllers and
// sides.
#pragma once

#include <cstdint>

inline constexpr int32_t kFighterStaysDown = 0;
inline constexpr int32_t kFighterStanding = 1;
inline constexpr int32_t kFighterGettingUp = 2;

// 1 while the fighter is not under script control; 2 while an evaluation
// outcome is pending or a target not yet reached gives one (code 10 + target,
// or 13 when the opponent's evaluation goes on); 0 when the fighter stays out.
int32_t FighterEvaluateRecord(uint32_t fighter);
// Exchanges the two fighters' pad ports and sides and flips the side words.
void BattleSwapFighterSides();
