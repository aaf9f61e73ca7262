// The hub's loadout editor as the test game data shows it, on the 960 x 448
// layout, drawn by code: its set 2 (the heading, the fighter's, the slots'
// and the details' panels, the player's tag, the floor the fighter's portrait
// stands on, the prompts while browsing and while editing, and the slots'
// frames, plain and under the cursor), which leave the caption band's rows to
// the band and what it carries. Every other image keeps the plain look
// of the hub's stored sheets over the package's 48 white textures; the
// pictures follow those.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Set 2's sheet (file 904) and its data (file 905).
std::vector<uint8_t> HubLoadoutSheet();
std::vector<uint8_t> HubLoadoutPackage();

}  // namespace qvr1::testing
