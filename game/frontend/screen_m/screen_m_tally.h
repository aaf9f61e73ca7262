// The tally of pages B and C: the pending points of the series' record go into
// its total, 33 a frame, or all at once when A or Start is pressed; the total
// is held at 999,999 and points above it are dropped (and at 0 should the
// record hold negative points). A tick sounds every tenth frame while points
// remain; both numbers are shown every frame.
#pragma once

#include <cstdint>

// One frame of the tally with frame counter `n` (counted here); true once no
// points remain, after the closing sound has played.
bool ScreenMTallyFrame(uint32_t task);
