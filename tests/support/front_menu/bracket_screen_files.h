// The tournament bracket screen's files for the test game data: the screen's
// own images and sheet and the match announcement's, drawn by code
// (tests/support/front_menu/bracket_screen_pictures.h; the bracket's own pair, whose
// images are the entrants' portraits, is the front-end menu's, in
// tests/support/front_menu/front_menu_files.h), and the announcer's lines.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Puts the files at their entries (the vector grows as needed).
void PutBracketScreenFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the announcer's lines of the bracket and the match announcement, each
// a tune as long as a spoken line, and the tunes of the tournament's closing
// and of its ceremony, at their entries of the stream archive.
void PutBracketScreenStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
