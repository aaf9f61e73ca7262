// Screen M (game mode 5's pages) as the test game data shows it, on the
// 960 x 448 layout: sheets whose images draw pictures drawn by code.
// Page A's sheet (file 665 over package 666): the backdrop and its bands, the
// title and its line, the PRESS START banner, the menu's frame and each of its
// three items in its looks (plain, highlighted, chosen, leaving). Pages B, C
// and D's sheet (file 667 over package 668): the points' labels and the
// numbers' digits (one atlas), the series total's panel, page C's heading,
// progress row, its marks, the ring on the next fight and the prompt, and
// page D's backdrop, heading, line and the four rules its show steps size from the
// package; package 669 holds page C's picture pair of each series position.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// Sheets of `images` images (at least the pages read), those without a length of their own `frames` frames long.
std::vector<uint8_t> ScreenMTitleSheet(int32_t images, int32_t frames);
std::vector<uint8_t> ScreenMTitlePackage();
std::vector<uint8_t> ScreenMPagesSheet(int32_t images, int32_t frames);
std::vector<uint8_t> ScreenMPagesPackage();
std::vector<uint8_t> ScreenMPairPackage();

// The images the pages' sheet must hold: page C's row reads up to image 81.
inline constexpr int32_t kScreenMPagesImages = 82;

}  // namespace qvr1::testing
