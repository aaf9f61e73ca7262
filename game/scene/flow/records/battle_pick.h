// The random battle: two different fighters and a stage drawn from the game
// state's availability bytes and stage count.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/scene/flow/records/game_state.h"

// Fighters that share one place: once one of them is chosen, none of the others can be.
inline constexpr std::array<uint32_t, 3> kLinkedFighters = {1, 2, 24};
// Fighters never chosen at random.
inline constexpr std::array<uint32_t, 2> kUnpickedFighters = {22, 23};
// The stages in play, in order: the stage count takes the first entries.
inline constexpr std::array<int8_t, 9> kStageOrder = {0, 8, 6, 1, 2, 3, 4, 5, 7};

// How many fighters a random battle can give different players: the
// available fighters other than 22 and 23, the linked ones counted once.
int32_t SelectableFighters(std::span<const uint8_t, kFighterCount> available);

// Chooses the two fighters (and, with variants enabled, their variants) and
// the stage of the next battle, then loads the battle. With fewer than two
// selectable fighters nothing is chosen (logged); a stage count outside 1 to
// 9 is taken as the nearest of them (logged).
void SceneGoBattle();
