// The flow's own screen as the test game data shows it after a save, on the
// 960 x 448 layout: its sheet (file 2370) holds the window of the question in
// image 0 and the two answers, play on above back to the top menu, in images 2
// (the first, back to the top menu, chosen) and 3 (the second, play on,
// chosen); its picture set (file 2371) holds the line the prompt draws on
// the caption band, where the band's image 1 places it, naming the keys
// (texture 0), and the sheet's pictures after it. The band's strip is the caption band's
// own (file 539, caption_band_pictures.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

std::vector<uint8_t> FlowScreenStripSheet();
std::vector<uint8_t> FlowScreenPicturePackage();

}  // namespace qvr1::testing
