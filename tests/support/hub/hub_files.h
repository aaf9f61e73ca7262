// The menu hub's files and those of the sub-screens it starts (the page
// viewer, the loadout editor, the skill catalogue and the skill shop) as the
// test game data holds them: every sprite sheet a stored sheet of 64 images,
// every data pack a texture package of 48 textures (the screens draw images
// up to 39 of them); the hub's sets 0 and 1 (files 910 and 906, their data
// 911 and 907), the page viewer's set 1 and its eight pages, the shop's board
// and points and the loadout editor's set 2 show pictures drawn by code
// (hub_pictures.h, hub_page_pictures.h, hub_shop_pictures.h,
// hub_loadout_pictures.h), and so do the pictures of the skills the draws can
// pick; the model files and motions (the shop's, and the loadout editor's
// character 0 in costume 0) are the synthetic fighter's; their music and
// voices are short silent waves. The files they share with other screens (the
// caption band, the skill card, the dialog's sets, the skill table and
// pictures, the shop's second model and the shop's music) are
// shared_screen_files.h's, which takes the skill table and pictures from here;
// the loadout editor's first character's textures are the large menu's
// (options_files.h). The skill table is a table in which skills 1 to 8 can be
// drawn, two of each card kind 0 to 3, each in the category of one of a new
// record's fighters (the catalogue's lines) and placeable once in that
// fighter's loadout (skill 5, which a new record owns, in the first
// fighter's), and the shop's flagged prize (skill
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
// The skill the panel's row page lists, of kind 4: one that a new record owns (a reset's stock bytes).
inline constexpr int32_t kHubRowPageSkill = 235;

// The skill table: 320 records, skill s of 1 to 8 of card kind (s - 1) % 4, in the category of a new record's
// fighter s % 5 (fighters 0, 1, 4, 6 and 7), draw weight 1 and a cap of 3, in a loadout a cost of 1 + (s - 1) % 3
// and one copy; skill 258 of card kind 3 and skill 235 of kind 4, in no category, weight 0 (never drawn) and a cap
// of 1.
std::vector<uint8_t> HubSkillTableFile();
// Skill `skill`'s picture (file 2045 + skill): those the draws pick, the prize's and the row page's skill's show
// their card kind, any other is plain.
std::vector<uint8_t> HubSkillPicture(int32_t skill);

// Puts the files at their entries of the data archive (the vector grows as needed).
void PutHubFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the screens' music and voices, short silent waves, at their entries of the stream archive.
void PutHubStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
