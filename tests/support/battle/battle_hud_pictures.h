// The battle's HUD and effect pictures of the test game data, drawn by code:
// the HUD sheet's status atlas (the life gauges' frames in each side's colour,
// their fill and back, the timer's digits and panel, the player counter's
// icons) and plate atlas (the name plates' pieces, the meter's, the skill
// wheel's icons, badges and ring), battle mode 4's statistics sheet and
// command mark, each character's name plate, portraits and skill names, the
// demo battle's banner and prompt, and the effects' soft glow and burst ring.
// The atlas regions are those the HUD's layout names.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/art/screen_art.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

// The HUD sprite sheet's images 19 (status atlas) and 20 (plate atlas).
PackageTexture HudStatusAtlas();
PackageTexture HudPlateAtlas();
// A digit atlas of the HUD sprite sheet (256 x 128): the grids of the number
// styles on `image` (five a row from each style's origin).
PackageTexture HudDigitAtlas(int32_t image);
// The command page's header caption (256 x 128, `caption` on a framed plate in
// the right half, the left half clear), since the page shows the whole image
// as its header; and image 26, the input code panels (a framed plate at each
// panel's rectangle that the input icon table places, naming its input: an
// arrow for its direction, forward to the right and back to the left, and
// its command buttons 1, 2, 4 and 8 as the numbers 1 to 4 joined by "+").
PackageTexture HudHeaderCaption(std::string_view caption);
// The caption's letters alone, as its plate (128 x 48) holds them.
Canvas HudHeaderLetters(std::string_view caption);
PackageTexture HudCodePanelAtlas();
// The label of input panel `panel` alone (its arrow and numbers, the panel's size).
Canvas HudInputPanelLetters(int32_t panel);
// Battle mode 4's images 65 and 66 of the HUD sprite sheet: the statistics
// sheet (256 x 256: the digits and the percent sign along the top row, the
// six rows' labels under them, the rising and falling arrows' three frames
// from the arrow cells), white glyphs on dark plates for the rows' tints; and
// the command mark (32 x 16, a gold "OK" plate) that lights after a command's icons.
PackageTexture HudStatsAtlas();
PackageTexture HudCommandMark();
// An image of the common status file (160 x 24, `caption` in pale grey): the
// command page shows it as an id's name and as the note under the id before it.
PackageTexture StatusCommonCaption(std::string_view caption);
// A character's name plate (160 x 24, its name in white: the letters alone) and a 64 x 64 portrait in its
// scheme's colour.
Canvas CharacterNameLetters(int32_t character);
PackageTexture CharacterNamePlate(int32_t character);
PackageTexture CharacterPortrait(int32_t character);
// A character's status image pair for a skill: its name (160 x 24, "SKILL n"
// in white; also as the letters alone), which the skill banner and the command page show, and the line
// under it on the command page (240 x 20, `note` in grey).
Canvas SkillNameLetters(int32_t skill);
PackageTexture StatusSkillName(int32_t skill);
PackageTexture StatusSkillNote(std::string_view note);
// The demo battle's two HUD shapes: its title banner and its prompt.
PackageTexture DemoBattleBanner();
PackageTexture DemoBattlePrompt();
// A white glow fading to the edge, and a ring of light: the particles' and sparks' textures, the bursts'.
TextureImage SoftGlow();
TextureImage BurstRing();

}  // namespace qvr1::testing
