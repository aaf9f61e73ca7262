// The tournament bracket screen's files as small synthetic data, for the test
// game data: the screen's own images and sheet and the match announcement's
// (the bracket's own pair is the front-end menu's, in
// tests/support/front_menu_files.h). Sheets are stored sprite sheets of
// kBracketSheetImages images; image sets resource packages of 16 x 16 entries.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

inline constexpr int32_t kBracketSheetImages = 90;
inline constexpr int32_t kBracketImages = 80;

// Puts the files at their entries (the vector grows as needed).
void PutBracketScreenFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the announcer's lines of the bracket and the match announcement, each
// a short silent stream, and the tunes of the tournament's closing and of
// its ceremony, at their entries of the stream archive.
void PutBracketScreenStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
