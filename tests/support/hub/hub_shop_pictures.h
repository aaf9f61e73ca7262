// The hub's skill shop as the test game data shows it, on the 960 x 448
// layout, drawn by code: its set 2 (the heading, the offer's stand, the board
// with its five rows of card kinds and their prices, the cursor, the prize
// row's plates by card kind, the indicator framing the prize's card and the
// price digits) and its set 3 (the points panel and its digits), and the
// skills' pictures the shop, the catalogue and the loadout editor show (name
// plates in the card kind's colour). The board and the points panel end above
// the caption band, whose rows carry the shop's lines and the buttons' hint.
// Every other image of the sets keeps the plain look of the hub's stored
// sheets over their package's 48 white textures; the pictures follow those.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// Set 2's sheet (file 913) and its data (file 914).
std::vector<uint8_t> HubShopBoardSheet();
std::vector<uint8_t> HubShopBoardPackage();
// Set 3's sheet (file 1103) and its data (file 1104).
std::vector<uint8_t> HubShopPointsSheet();
std::vector<uint8_t> HubShopPointsPackage();
// Skill `skill`'s pictures, of card kind `card_kind` (0 to 4), a package of five (file 2045 + skill): its name
// plate, which the hub's screens show, and the skill card's four lines (its name and kind on either face).
std::vector<uint8_t> HubSkillPicturePackage(int32_t skill, int32_t card_kind);
// The card's lines of that package (120 x 40): the skill's name over its card kind, white.
Canvas HubSkillCardLines(int32_t skill, int32_t card_kind);

}  // namespace qvr1::testing
