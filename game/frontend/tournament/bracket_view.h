// The bracket's view: a bracket point p shows at p x viewScale + (viewX,
// viewY). The focus on the player's current match within the bracket's
// extent, the task state that moves the view from one view to another over a
// fixed number of frames, and the alpha of the whole bracket.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

struct BracketView {
  rex::be<float> x;
  rex::be<float> y;
  rex::be<float> scale;
};

// The view move of a task's work words (task +48): W0 the frame counter, W1
// the state installed when the move ends, W2 to W4 the start view, W5 to W7
// the target view.
struct BracketViewMove {
  rex::be<int32_t> counter;     // +48
  rex::be<uint32_t> successor;  // +52
  BracketView from;             // +56
  BracketView to;               // +68
};
REX_CHECK_SIZE(BracketViewMove, 32);

BracketViewMove& BracketViewMoveOf(uint32_t task);

// The view that shows the player's current match, its x and y kept within
// the bracket's extent at scale `scale` (the current view's scale when
// `scale` is negative or not a number); `out` a guest BracketView. With no
// player in the bracket the current view (logged).
void BracketFocusTarget(uint32_t out, float scale);
// Sets the view to fraction t of the way of `move`.
void BracketViewAt(const BracketViewMove& move, float t);
// The view as it is.
BracketView BracketCurrentView();
// Starts a move of the view from `from` to `to`, then `successor`.
void BracketViewMoveStart(uint32_t task, const BracketView& from, const BracketView& to, uint32_t successor);
// Starts a move from the view as it is to the player's current match at scale 1, then `successor`.
void BracketViewMoveToMatch(uint32_t task, uint32_t successor);
// The task state of a move; the successor runs from the frame after the last.
void BracketViewMoveState(uint32_t task);
// Fades the bracket: the lines, the frame's elements, the portraits on the
// nodes and the entrants' portraits; the backdrop only below its own alpha.
void BracketSetAlpha(float alpha);
