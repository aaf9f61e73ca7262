// The tournament bracket screen and its match announcement as the test game
// data shows them, drawn by code: the bracket on the 640 x 480 area its
// screen lays it out on, the announcement on the 960 x 448 layout. The
// screen's sheet places its frame in the bracket's own coordinates (a pale
// panel under the bracket's dark lines, the frame's two plates above the
// root), the falling header's caps and band at the foot of the view, each
// size's title, each round's banner below it, the plate a beaten entrant
// leaves at its place, the browse's hints and scroll arrows, and the banner
// of a tournament lost before its final over the curtain. The announcement's
// sheet shows the "VS" plate between the two fighters; its package's first
// texture is the sparks' glow.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

inline constexpr int32_t kBracketSheetImages = 90;

// The screen's sheet (file 926), each image `frames` long, and its package (file 927).
std::vector<uint8_t> BracketScreenSheet(int32_t frames);
std::vector<uint8_t> BracketScreenPackage();
// The announcement's sheet (file 930), each image `frames` long, and its package (file 931).
std::vector<uint8_t> AnnounceSheet(int32_t frames);
std::vector<uint8_t> AnnouncePackage();

}  // namespace qvr1::testing
