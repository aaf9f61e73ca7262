// The computer opponent's constants. Their place in the game image is not
// known, so the values are chosen here (docs/decisions.md, "must match data").
#pragma once

#include <cstdint>

namespace qvr1::com {

// Window widths of the facing tests (in the units ValueWithinWindow takes):
// the swap of the two side-steps, the turn, and the facing of either fighter.
inline constexpr float kSwapWindow = 32.0f;
inline constexpr float kTurnWindow = 96.0f;
inline constexpr float kFacingWindow = 64.0f;
// A jump-in (action 9) closer than this squared distance becomes a dash (action 5).
inline constexpr float kCloseDistanceSq = 400.0f;
// The least time a fighter has spent in its state beyond its hit cool-down.
inline constexpr float kMargin = 10.0f;
// The distance taken off for each fighter in action state 9, and the limit of plan 9.
inline constexpr float kNearDistance = 30.0f;
// The opponent's time in state 1 under which plan 9 takes its near chance.
inline constexpr float kPlan9Limit = 60.0f;
// The share of the maximum health under which a fighter is low.
inline constexpr float kLowFraction = 0.25f;
// The low chance's scale once a plan of 2 or more runs.
inline constexpr float kLowChanceScale = 1.5f;
// From a percentage byte times the maximum energy to energy.
inline constexpr float kPercentScale = 0.01f;
// The share of the maximum health that counts as a lead.
inline constexpr float kLeadFraction = 0.2f;
// The margin added to an attack's reach.
inline constexpr float kReachMargin = 10.0f;
// The hold of a guard against an attack flagged to be guarded; also the time
// in state 1 from which the close-range factor applies.
inline constexpr float kGuardHold = 20.0f;
// The bookkeeping: the least hold of a held jump-in that an opening cuts, and
// the motion frames left under which an attack in progress raises the level;
// the time a raised level lasts; the episode and time limits; the drift.
inline constexpr float kHoldFloor = 2.0f;
inline constexpr float kLevelDecayTime = 600.0f;
inline constexpr float kEpisodeLimit = 2.0f;
inline constexpr float kTimeLimit = 20.0f;
inline constexpr float kDriftLimit = 30.0f;
inline constexpr float kDriftRate = 0.5f;
inline constexpr float kDriftCap = 30.0f;
inline constexpr float kState5Distance = 100.0f;
// A command's energy need byte times this is the energy it needs.
inline constexpr float kEnergyScale = 1.0f;

// The row of the level entry by an action state number (states 0 to 63).
inline constexpr int32_t kRowTableSize = 64;
inline constexpr uint8_t kRowTable[kRowTableSize] = {0, 1, 0, 0, 0, 2, 2, 2, 2, 3, 3, 0, 4, 5, 7, 7, 7, 7, 7, 7, 7, 7,
                                                     6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                                     7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
// Factors by how often the opponent repeated its attack (0 to 5 times).
inline constexpr uint16_t kRepeatFactorA[6] = {256, 320, 384, 448, 512, 576};
inline constexpr uint16_t kRepeatFactorB[6] = {256, 224, 192, 160, 128, 96};
// The least scaled weight of a command's row-7 factor, by the current level.
inline constexpr uint16_t kLevelThreshold[16] = {64,  96,  128, 160, 192, 224, 256, 288,
                                                 320, 352, 384, 416, 448, 480, 512, 544};

}  // namespace qvr1::com
