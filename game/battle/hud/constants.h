// Values of the HUD that the game data would supply and nothing fixes: the
// status files of each character, the skill lists whose images the status
// files hold, the special skill of each character, and the HUD's own files.
// The file ids must match data.
#pragma once

#include <cstdint>

#include "game/battle/control/character_table.h"

namespace hud_constants {

// The status files of character c: its status image file, the portrait file
// and the command list file, among the character's files.
inline constexpr int32_t kStatusImageFileOf = 40;
inline constexpr int32_t kPortraitFileOf = 41;
inline constexpr int32_t kCommandListFileOf = 42;
// The common status image file.
inline constexpr int32_t kCommonStatusFile = 211;
// The ids whose images the common status file holds, one image each.
inline constexpr int16_t kStatusCommonIds[4] = {0, 182, 183, 300};
// Each character's special skill.
inline constexpr int16_t kSpecialSkillBase = 200;
// List 1 of a character (images of its own file, after list 2's): its special
// skill and the two skills every character shows; list 2 (the skills whose
// commands come from the command file's placeholder record) is given to the
// characters whose command files carry one.
inline constexpr int32_t kList1Length = 3;
inline constexpr int16_t kList1Shared[2] = {182, 183};
inline constexpr int32_t kList2Length = 3;
inline constexpr int16_t kList2Base = 260;
inline constexpr int32_t kList2Characters[2] = {22, 23};

// The HUD files: sprite sheet, shape file and common HUD data file.
inline constexpr int32_t kHudSpriteSheetFile = 212;
inline constexpr int32_t kHudShapeFile = 213;
inline constexpr int32_t kHudCommonDataFile = 214;

}  // namespace hud_constants
