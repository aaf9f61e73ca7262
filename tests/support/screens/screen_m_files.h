// Screen file M's files (game mode 5's pages) as the test game data holds
// them: page A's layout sheet (file 665) and its pictures (666), and pages B,
// C and D's sheet (667), pictures (668) and page C's picture pairs (669), all
// drawn by code (screen_m_pictures.h); the pages' music, looping tunes, and
// page D's lines, short tunes (stream_tunes.h); and the mode's event scene 0,
// which page D prepares: it queues page B, whose tally leads back to page A.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The bank of game mode 5's event scene 0.
inline constexpr int32_t kMode5EventBankFile = 525;

// The image words that name the event's bank, and those of page D's opening
// run: the panel's size, texels and run, the fog's end and the lens.
std::vector<ImageWord> ScreenMImageWords();
// Puts the files at their entries of the data archive (the vector grows as needed).
void PutScreenMFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the pages' streams at their entries of the stream archive (the vector grows as needed).
void PutScreenMStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
