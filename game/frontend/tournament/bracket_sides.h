// The battle sides of the coming match: each side's list in gSkillSelection
// and its setting word in the game state, from the player's own list and
// setting or from a character's defaults.
#pragma once

#include <cstdint>

// Side `side` (0 or 1) from the player's list and setting when `from_player`
// is non-zero, else from the default list of `character` with setting 0. A
// character outside the character table gives an empty list (logged).
void BracketMatchSideSet(int32_t side, int32_t from_player, int32_t character);
