// The menu hub's files and those of the sub-screens it starts (the page
// viewer, the loadout editor, the skill catalogue and the skill shop) as the
// test game data holds them: every sprite sheet a stored sheet of 64 images,
// every data pack a texture package of 48 textures (the screens draw images
// up to 39 of them); the hub's sets 0 and 1 (files 910 and 906, their data
// 911 and 907), the page viewer's set 1 and its eight pages, the shop's board
// and points and the loadout editor's set 2 show pictures drawn by code
// (hub_pictures.h, hub_page_pictures.h, hub_shop_pictures.h,
// hub_loadout_pictures.h), and so do the pictures of the skills the draws can
// pick; the model files and motions (the shop's, and those of the loadout
// editor's characters, one costume each) are the synthetic fighter's; their music and
// voices are short silent waves. The files they share with other screens (the
// caption band, the skill card, the dialog's sets, the skill table and
// pictures, the shop's second model and the shop's music) are
// shared_screen_files.h's, which takes the skill table and pictures from here;
// the loadout editor's first character's textures are the large menu's
// (options_files.h). The skill table is a table in which skills 1 to 8 can be
// drawn, of card kinds 0 to 2, each in the category of one of a new record's
// fighters (the catalogue's lines) and placeable once in that fighter's
// loadout (skill 5, which a new record owns, in the first fighter's), and so
// can, far more often, the catalogue's seven cells (its draw entry, skill 228,
// and the six parts a draw needs in stock, 229 to 234; the only skills of kind
// 3, which the cell page lists in id order); skills 9
// to 11 in the first page's categories that a new
// record does not know (2, 3 and 5), which the catalogue lists as not found,
// and the shop's flagged prize (skill
// 258, which a record with fighter 21 unlocked is offered on the shop's last
// row) can be bought once; skill 235, which a new record owns, is the one of
// kind 4 that the panel's row page lists.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The skills of the table that the draws can pick.
inline constexpr int32_t kHubFirstSkill = 1;
inline constexpr int32_t kHubSkills = 8;
// The skills of the first page's categories that a new record does not know (its fighters' categories hold skills
// 1 to 8), one each from skill 9, of kind 0: the catalogue's lines of those categories list them as not found.
inline constexpr int32_t kHubUnknownCategories[] = {2, 3, 5};
inline constexpr int32_t kHubFirstUnknownCategorySkill = kHubFirstSkill + kHubSkills;
// The skill the panel's row page lists, of kind 4: one that a new record owns (a reset's stock bytes).
inline constexpr int32_t kHubRowPageSkill = 235;
// The catalogue's seven cells, skills 228 to 234 of kind 3: the draw entry, which the cell page lists as the first
// cell, and the six parts a draw needs in stock. A draw is offered on the draw entry once all seven are owned: the
// cell page lists a skill not owned as not found. They are the draws' favourites, one of each to own; once the
// flagged prize is bought, the shop's special row offers them (a new record owns skill 231, a reset's stock byte).
inline constexpr int32_t kHubDrawEntrySkill = 228;
inline constexpr int32_t kHubCells = 7;
// What the special row asks for a skill that the draws pick (a cell's or one of skills 1 to 8).
inline constexpr int32_t kHubSpecialOfferPrice = 200;

// The skill table: 320 records, skill s of 1 to 8 of card kind (s - 1) % 4 (0 for 4 and 8), in the category of a
// new record's fighter s % 5 (fighters 0, 1, 4, 6 and 7), draw weight 1 and a cap of 3, in a loadout a cost of
// 1 + (s - 1) % 3 and one copy; the cells 228 to 234 of card kind 3 in no category, draw weight 255 and a cap of 1
// (these and skills 1 to 8 at the special offer's price on the shop's special row); skills 9 to 11 of card kind 0 in
// categories 2, 3 and 5, skill 258 of card kind 0 and skill 235 of kind 4 in no category, each of weight 0 (never
// drawn) and a cap of 1; the catalogue's reward skills 205 to 227, skill 205 + j in the category of the fighter
// whose unlock opens it (fighter j, the last one's fighter 24), of the card kind skill 1 to 8's rule gives, weight 0
// and a cap of 1: the seven cells are the only skills of kind 3.
std::vector<uint8_t> HubSkillTableFile();
// Skill `skill`'s picture (file 2045 + skill): those the draws pick, the prize's, the catalogue's cells', its reward
// skills' and the row page's skill's show their card kind, any other card kind 0.
std::vector<uint8_t> HubSkillPicture(int32_t skill);

// Puts the files at their entries of the data archive (the vector grows as needed).
void PutHubFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the screens' music and voices, short silent waves, at their entries of the stream archive.
void PutHubStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
