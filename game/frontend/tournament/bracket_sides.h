// The battle sides of the coming match: each side's list in gSkillSelection
// and its setting word in the game state, from the player's own list and
// setting or from a character's defaults; and the closing sequence's row of
// markers, as long as the tournament is large.
#pragma once

#include <cstdint>

// Side `side` (0 or 1) from the player's list and setting when `from_player`
// is non-zero, else from the default list of `character` with setting 0. A
// character outside the character table gives an empty list (logged).
void BracketMatchSideSet(int32_t side, int32_t from_player, int32_t character);
// Elements 34 to 39 of the current sprite group: the row's head and end and
// three markers, a fourth beyond 8 entrants, each in the colour and texture
// rectangle of a part of the screen's sheet.
void BracketMarkerRowCreate(int32_t size);
// Gives `element` of the current group the texture and texture rectangle of
// part 0 of `image` of `sheet` (the sheet of `group`); nothing when the sheet
// lacks the image (logged under `what`).
void BracketWearPart(uint32_t group, uint32_t sheet, int32_t element, int32_t image, const char* what);
