// Screen A's show as the test game data plays it, in the middle of the front
// end's 960 x 448 layout: a picture show of 19 seconds over its music. Pictures of
// the fighters and of scenes fade in at the left or the right while a line of
// text fades in on the other side; one portrait dissolves into the next and
// one line into the next; a shaded panel holds a line that scrolls up through
// the middle; the last line thanks the player. Over it all the layers lie: a
// dark vignette, faint scratches and a thin frame, which shimmer while a
// picture shows. The data: the image words that name the show's files and hold
// its three cue scripts, the show files (slots 0 and 1 the scenes and the
// lines, slot 12 the layers, slot 13 the portraits, 456 x 603 textures that
// the screen draws at 304 x 402; slots 2 to 11 hold a white texture each that
// no cue names) and the music.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The show's ticks: the pictures and lines wait this long, the layers this long, and the layer script ends here.
inline constexpr int32_t kScreenAShowWaitTicks = 60;
inline constexpr int32_t kScreenAShowLayerWaitTicks = 40;
inline constexpr int32_t kScreenAShowTicks = kScreenAShowWaitTicks + 6 * 180;

std::vector<ImageWord> ScreenAShowImageWords();

// Puts the show files of slots 0 to 12 at their entries of a region's archive, slot 13's at its entry of the
// archive every language shares, and the music at its entry of the stream archive (each vector grows as needed).
void PutScreenAShowFiles(std::vector<std::vector<uint8_t>>& entries);
void PutScreenAShowCommonFiles(std::vector<std::vector<uint8_t>>& entries);
void PutScreenAShowStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
