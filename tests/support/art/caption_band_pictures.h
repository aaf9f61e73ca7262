// The caption band that the front end's screens share (file 539, its picture
// file 540), as the test game data shows it on the 960 x 448 layout: a pale
// parchment band under a gold rule across the bottom of the screen, light so
// that the text the screens draw in it in black reads well. Image 0 shows the
// band (the start screen plays it as the band's opening, the menu hub holds
// it), image 1 shows it too and its place is the centre of what the band
// carries (the start screen's captions, the top menu's preview, the hub's
// description panel, the shop's captions, the loadout editor's information
// panel), image 2 is its fading close and image 3 the band again; the other
// images, up to 64, draw nothing and stand at the band's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/art/screen_art.h"

namespace qvr1::testing {

// Where the band stands and its size in layout units: the pictures it carries fit inside.
inline constexpr float kCaptionBandX = 480.0f;
inline constexpr float kCaptionBandY = 410.0f;
inline constexpr int kCaptionBandWidth = 600;
inline constexpr int kCaptionBandHeight = 36;
// The band's top and bottom rows: what the screens draw around it leaves these rows to the band.
inline constexpr float kCaptionBandTop = kCaptionBandY - kCaptionBandHeight / 2.0f;
inline constexpr float kCaptionBandBottom = kCaptionBandY + kCaptionBandHeight / 2.0f;
// The ink of the band's text pictures that the screen draws in their own colours (the start screen's
// captions); dark, like the black the other screens draw their band text in.
inline constexpr Rgba kCaptionBandInk{28, 18, 8, 255};

// The band's sheet (file 539) and its picture (file 540).
std::vector<uint8_t> CaptionBandSheet();
std::vector<uint8_t> CaptionBandPackage();

}  // namespace qvr1::testing
