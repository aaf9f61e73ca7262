// Screen fuzzers draw only some of their frames: a frame the renderer need not
// draw runs with the draw scratch area full, so the elements queue nothing,
// and with the draw list full of requests of the empty routine, so the
// elements' own requests are dropped and the list's pass draws nothing, while
// every task runs as in a drawn frame. The drawing is most of a frame's work,
// and a screen's opening alone takes a hundred frames or more.
#pragma once

#include "game/core/tasks/stub_no_op.h"
#include "game/render/state/draw_setup.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"

inline constexpr int kFuzzFramesPerDraw = 32;

// Runs one frame through `frame`, drawn when `index` is a multiple of kFuzzFramesPerDraw.
template <typename Frame>
void FuzzSparseFrame(int index, Frame&& frame) {
  if (index % kFuzzFramesPerDraw == 0) {
    frame();
    return;
  }
  DrawList& list = *gDrawList;
  for (DrawListEntry& entry : list.entries) entry = {0, rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0};
  list.count = kDrawListCapacity;
  const uint32_t limit = gDrawScratch->limit;
  gDrawScratch->cursor = gDrawScratch->start;
  gDrawScratch->limit = gDrawScratch->start;
  frame();
  gDrawScratch->limit = limit;
  list.count = 0;
}
