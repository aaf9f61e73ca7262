// The large menu module as the test game data shows it, drawn by code: on
// the screens' 960-wide layout a backdrop with a heading band, a help box, the top
// menu's heading and item plates in a column, the pages' panels with their
// rows' plates, values, arrows and volume gauges, the data page's notes, the
// display page's test picture and level gauge (on the 640-wide layout of its
// views), the controller page's two
// sides, and the help line under the chosen item (the animated sprites'
// pictures).
//
// The layout sheet's images play three parts. An anchor only lends its
// position: the module places an element at the offset between two anchors.
// A look is the element's image while its texture (a caption of the
// package) and size come from the module; it sits at the origin of its
// anchors so that the offset alone places it. The rest draw a picture of
// their own. The top menu's item anchors are the looks of the pages' rows
// too: their first key holds the item's place, their later keys the place
// of the rows' origin.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

std::vector<uint8_t> OptionsLayoutSheet();        // the layout sheet (file 1696)
std::vector<uint8_t> OptionsCaptionPackage();     // the group's textures (file 1697)
std::vector<uint8_t> OptionsHelpPackage();        // the animated sprites' pictures (file 1700)
std::vector<uint8_t> OptionsBackgroundPackage();  // the background (file 1695)

}  // namespace qvr1::testing
