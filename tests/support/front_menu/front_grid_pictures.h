// The front menu's character grid as the test game data shows it, on the 960 x
// 448 layout below the two sides' portraits: its sheet's images over a package
// of pictures drawn by code — the grid's frame, a cell per grid position with
// its fighter's face (a locked cell when the fighter is not yet open), the
// random cell, each side's cursor (the computer's in a colour of its own),
// the sides' labels, the status and set panels, the set choice's marks and
// the form pop-up — and the effect module's pictures: each fighter's portrait
// for the two sides' panels, the mask their change wipes through, and the
// name labels that slide in under them.
// The package's textures 0 to 24 are the fighters' faces, which the bracket
// shows too; the sheet's images 34 and 35 are the labels' paths.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// The look every screen gives a fighter: the colour of its scheme (hues around the wheel, fighter by fighter), and
// a head and shoulders over a dark backdrop in that colour.
Rgba FighterScheme(int32_t fighter);
Canvas FighterBust(int width, int height, int32_t fighter);

// Where each side's panels stand, left and right of the grid: the column's middle, the status plate's (which stands
// in for the set plates while the side has no set to choose: it waits its turn, or its cursor is on a locked or the
// random cell) and the mark's (which asks for the set while the side chooses it).
inline constexpr float kFrontGridSideX[2] = {150.0f, 810.0f};
inline constexpr float kFrontGridStatusY = 330.0f;
inline constexpr float kFrontGridMarkY = 432.0f;
inline constexpr int kFrontGridPlateWidth = 140, kFrontGridPlateHeight = 26;
inline constexpr int kFrontGridMarkWidth = 150, kFrontGridMarkHeight = 34;
// The letters of the status plate and of the mark, as wide and high as their pictures.
Canvas FrontGridStatusLetters();
Canvas FrontGridMarkLetters();

// The menu's sheet (file 898) of `images` images, each `frames` long, and its package (file 899).
std::vector<uint8_t> FrontGridSheet(int32_t images, int32_t frames);
std::vector<uint8_t> FrontGridPackage();
// A side's portraits (files 900 and 902), one per id of the effect module, and the name labels (file 903).
std::vector<uint8_t> FrontPortraitPackage();
std::vector<uint8_t> FrontNameLabelPackage();
// The portraits' wipe mask (file 901): a ramp across the panel, so that a new portrait sweeps in from its top left.
std::vector<uint8_t> FrontWipeMask();

}  // namespace qvr1::testing
