// Whether a fighter is out of the round, as the judges ask every fight frame.
#pragma once

#include <cstdint>

inline constexpr int32_t kFighterStaysDown = 0;
inline constexpr int32_t kFighterStanding = 1;
inline constexpr int32_t kFighterGettingUp = 2;

// 1 while the fighter is not down, 2 while its get-up counter runs, 0 when it stays down.
int32_t FighterEvaluateRecord(uint32_t fighter);
