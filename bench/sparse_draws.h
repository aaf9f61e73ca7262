// Screen fuzzers draw only some of their frames: a frame the renderer need not
// draw runs with the draw scratch area full, so the elements queue nothing and
// the draw list draws nothing, while every task runs as in a drawn frame. The
// drawing is most of a frame's work, and a screen's opening alone takes a
// hundred frames or more.
#pragma once

#include "game/render/state/draw_setup.h"

inline constexpr int kFuzzFramesPerDraw = 8;

// Runs one frame through `frame`, drawn when `index` is a multiple of kFuzzFramesPerDraw.
template <typename Frame>
void FuzzSparseFrame(int index, Frame&& frame) {
  if (index % kFuzzFramesPerDraw == 0) {
    frame();
    return;
  }
  const uint32_t limit = gDrawScratch->limit;
  gDrawScratch->cursor = gDrawScratch->start;
  gDrawScratch->limit = gDrawScratch->start;
  frame();
  gDrawScratch->limit = limit;
}
