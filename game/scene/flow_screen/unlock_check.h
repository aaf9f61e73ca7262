// The fighter unlock check: when a fighter has just been made available, a
// complete set of fighters earns one of three rewards, which starts the
// reward's platform operation (FlowSaveOperation).
#pragma once

#include <array>
#include <cstdint>

// The reward group of each fighter (-1: none), the operation kind of each
// group and the fighters each group requires (bit n = fighter n).
inline constexpr int32_t kNoRewardGroup = -1;
inline constexpr std::array<int32_t, 25> kFighterRewardGroup = {-1, -1, 0, 0, -1, 0, -1, -1, 1, 1,  1,  1, 1,
                                                                1,  2,  2, 2, 2,  2, 2,  2,  2, -1, -1, 2};
inline constexpr std::array<int32_t, 3> kRewardKind = {14, 15, 16};
inline constexpr std::array<uint32_t, 3> kRewardMask = {0x0000002C, 0x00003F00, 0x013FC000};

// Checks fighter n (0 to 24) against the availability bytes (25 of them).
void FlowCheckUnlockSet(int32_t fighter, uint32_t available);
