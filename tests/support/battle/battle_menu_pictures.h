// The battle menu's pictures of the test game data, drawn by code: the cursor
// bar's four colour rows, the items' labels and the option values in white
// (the menu tints them by state), the confirmation's yes and no, the missing
// controller's notice, and the common file's questions and answers that the
// message window shows (the battle's question asked again, the large menu's reset). Sizes follow the menu's layout: its
// rows are one 32-unit frame cell apart, and the window grows around the widest label.
#pragma once

#include <string_view>
#include <vector>

#include "tests/support/art/screen_art.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

// Puts the menu's pictures in the HUD sprite sheet's images: the cursor bar
// (22), the labels (30 to 46), the option values (50 to 64, and 67 the overlays' BOTH), yes and no (69,
// 70) and each player's notice of a missing controller (71, 72). `sheet` must
// hold image 72.
void PutBattleMenuPictures(std::vector<PackageTexture>& sheet);

// The letters of `text` as an option value's picture holds them in its box, without its shadow.
Canvas BattleMenuValueLetters(std::string_view text);

// The message window's question once a confirmed item (QUIT, RESTART, END BATTLE, QUIT BATTLE) is answered yes:
// one picture asks again for every one of them, so it names none of them.
inline constexpr std::string_view kBattleMenuAgainQuestion = "ARE YOU REALLY SURE?";
inline constexpr std::string_view kBattleMenuAgainConsequence = "THE FIGHT SO FAR IS LOST";

// The common file's textures: the question asked again in the battle (0) and whether to reset a
// page of the large menu (1), and their two answers (3); texture 2 is empty.
std::vector<PackageTexture> BattleMenuCommonPictures();

// The letters of the question asked again, as its picture holds them (424 by 70), without its plate.
Canvas BattleMenuAgainQuestionLetters();

}  // namespace qvr1::testing
