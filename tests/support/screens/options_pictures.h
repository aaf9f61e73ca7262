// The large menu module as the test game data shows it, drawn by code. On
// the screens' 960-wide layout (a 16:9 output shows 82 to 878 and 448 rows):
// a backdrop with a heading band, a help box, the top menu's heading and
// item plates in a column, the pages' panels with their rows' plates, values
// between arrows and volume gauges, the data page's notes and the controller
// page's side panels, the display page's views' test picture and level
// gauge, and the screen position view's preview of the picture's edge and
// the layout items. The animated
// sprites' pictures are the help line under the chosen item; the controller
// picture is a drawing of a controller above each side's rows.
//
// The layout sheet's images play three parts. An anchor only lends its
// position: the module places an element at the offset between two anchors.
// A look is the element's image while its texture (a caption of the
// package) and size come from the module; it sits at the origin of its
// anchors so that the offset alone places it. The rest draw a picture of
// their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// A page's row plates: their left edge, the middle of row 0's and the step to the next row's, and their size.
inline constexpr float kOptionsPlateLeft = 240.0f, kOptionsRowY = 128.0f, kOptionsRowStep = 44.0f;
inline constexpr int kOptionsPlateWidth = 240, kOptionsPlateHeight = 34;
// The rules and sound pages' values: their boxes centred between the arrows, the left one's middle, their size.
inline constexpr float kOptionsValueX = 600.0f, kOptionsLeftArrowX = 518.0f;
inline constexpr int kOptionsValueWidth = 130, kOptionsValueHeight = 30;
// The display views' test picture (as wide as the layout): its grey steps side by side from its left edge, their
// top and height, on a black ground.
inline constexpr int kOptionsChartSteps = 8, kOptionsChartStepWidth = 120;
inline constexpr int kOptionsChartTop = 96, kOptionsChartHeight = 180;
// The screen position view's layout items, each drawn in a colour of its own (its badge and its sample): the centre
// panel, which Y moves, at the top of the layout, and player 1's and player 2's panels, which X and B move, in its
// bottom left and right corners.
inline constexpr Rgba kOptionsPreviewCentre{70, 210, 90, 255};
inline constexpr Rgba kOptionsPreviewPlayer1{225, 60, 50, 255};
inline constexpr Rgba kOptionsPreviewPlayer2{60, 110, 240, 255};

std::vector<uint8_t> OptionsLayoutSheet();        // the layout sheet (file 1696)
std::vector<uint8_t> OptionsCaptionPackage();     // the group's textures (file 1697)
std::vector<uint8_t> OptionsHelpPackage();        // the animated sprites' pictures (file 1700)
std::vector<uint8_t> OptionsDisplayPackage();     // the display page's preview sheet (file 1698)
std::vector<uint8_t> OptionsControllerPackage();  // the controller picture (file 0x20005)
std::vector<uint8_t> OptionsBackgroundPackage();  // the background (file 1695)

// The help line that the animated sprites' picture `picture` shows (a newline splits one of two lines), and the
// picture drawn from it, which the module centres on the help box.
std::string OptionsHelpLine(int32_t picture);
Canvas OptionsHelpPicture(const std::string& line);

}  // namespace qvr1::testing
