// The menu hub as the test game data shows it, on the 960 x 448 layout: set
// 0's first image a backdrop over the whole screen, set 1's heading, the five
// entries' plates in a row and the cursor's highlight around the chosen
// one, drawn by code. Set 0 also holds what the sub-screens draw of it: the
// catalogue's heading, the loadout editor's slot icons by card kind and the
// fighter's portrait (texture 39, in place of a white one), and the question
// the shop and the catalogue ask with its answers. Every other image keeps the
// plain look of the hub's stored sheets (64 images of 6 frames) and its
// texture of the package's 48 white ones; the pictures follow those in each
// package (in set 0's after the panel widget's captions, hub_panel_pictures.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Set 0's sheet (file 910) and its data (file 911).
std::vector<uint8_t> HubBackdropSheet();
std::vector<uint8_t> HubBackdropPackage();
// Set 1's sheet (file 906) and its data (file 907).
std::vector<uint8_t> HubMenuSheet();
std::vector<uint8_t> HubMenuPackage();

}  // namespace qvr1::testing
