// Screen K's files (the top menu) as the test game data and the screen's suite
// make them. Set 0 (file 541) a stored sheet of 27 images, image i placed at
// (4i, 2i, 5 + i) and 6 frames long, but for the template (image 20) at
// (320, 300), the first closing sprite (image 23) 9 frames long and the
// timeline (image 26) 40 frames long with the timeline's keys (frame, event):
// the suite's plan. The test game data's set 0 keeps its lengths but its
// timeline brings set 1 in as the ring settles, and it draws the pictures of
// screen_k_pictures.h (file 542 their package); the previews (file 545) are
// that file's too. Set 1's sheet and data (files 539
// and 540) are the caption band the front end's screens share
// (caption_band_pictures.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/files/stored_sheet_file.h"

namespace qvr1::testing {

inline constexpr int32_t kScreenKSet0Images = 27;
inline constexpr int32_t kScreenKImageFrames = 6;
inline constexpr int32_t kScreenKClosingFrames = 9;
inline constexpr int32_t kScreenKTimelineFrames = 40;
inline constexpr float kScreenKCentreX = 320.0f;
inline constexpr float kScreenKCentreY = 300.0f;

// The timeline's keys: set 1 comes at frame 3, the ring at 10, the template at
// 30; the events of the first and last keys (-1) are none.
inline const SheetKeys kScreenKTimeline = {{0, -1.0f}, {3, 0.0f}, {10, 1.0f}, {30, 2.0f}, {40, -1.0f}};
// The test game data's timeline: set 1, the caption band, comes at frame 38, after the template has come and two
// frames before the intro ends and the preview that the band carries fades in, so that the band does not stand
// empty through the intro.
inline const SheetKeys kScreenKGameTimeline = {{0, -1.0f}, {10, 1.0f}, {30, 2.0f}, {38, 0.0f}, {40, -1.0f}};

// The plan of set 0's images with the timeline's keys given.
std::vector<SheetImagePlan> ScreenKSet0Images(const SheetKeys& timeline = kScreenKTimeline);

// Puts files 541 and 542, the plan's images drawing the pictures of
// screen_k_pictures.h, and the previews (545) at their entries.
void PutScreenKFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the screen's intro music, a short silent wave, at its entry of the stream archive.
void PutScreenKStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
