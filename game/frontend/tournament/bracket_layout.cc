/*
 * Places the bracket on the screen again on each run of its draw task. BracketDrawState first lays
 * out the sprites from the shared view in BracketWork, then posts BracketDrawLines to the draw
 * list, so the lines are drawn later from the same view and nodes. The layout starts at the root
 * and follows the tree downwards, and a match's state picks between plain portraits and an
 * animation. Panning and zooming need no code here: other states change view_x, view_y and
 * view_scale, and the next layout follows.
 */
#include "game/frontend/tournament/bracket_layout.h"

#include "game/frontend/tournament/bracket_lines.h"
#include "game/frontend/tournament/bracket_portraits.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/view/view_setup.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

struct BracketOnViewPoint {
  float x, y;
};
BracketOnViewPoint BracketLayoutPoint(float x, float y) {
  const BracketWork& w = *gBracketWork;
  // Layout points are scaled first and moved second: x 200 at scale 0.5 with view_x 100 lands at
  // 200.
  return {x * w.view_scale + w.view_x, y * w.view_scale + w.view_y};
}

void BracketRestLoser(int8_t slot, const BracketPoint& foot) {
  // The slot is added to an element base, so an empty or out-of-range slot would move some other
  // element.
  if (slot < 0 || slot >= kBracketEntrants) return;
  const float s = gBracketWork->view_scale;
  const BracketOnViewPoint q = BracketLayoutPoint(foot.x, foot.y);
  const int32_t element = tn::kNodePortraitElement + slot;
  // The loser's portrait stays at the foot of its own leg, at the view's scale.
  SpriteSetValueA(element, q.x, q.y);
  SpriteSetDepth(element, tn::kNodeDepth);
  SpriteSetScale(element, s, s);
}

}  // namespace

void BracketDrawState(uint32_t task) {
  BracketLayout(task);
  DrawListAdd(rex::GuestAddressOfFunction<&BracketDrawLines>(), gBracketWork->size_index, 0, tn::kLineDepth);
}

void BracketLayout(uint32_t task) {
  BracketWork& w = *gBracketWork;
  const float s = w.view_scale;
  const int32_t size = BracketSize();
  const tn::LayoutPoint* row = tn::kBracketFrameLayout[size];
  for (int32_t k = tn::kFirstLayerElement; k < tn::kFirstLayerElement + tn::kLayerCount; ++k) {
    SpriteSetValueB(k, w.view_x, w.view_y);
    SpriteSetScale(k, s, s);
  }
  for (int32_t j = 0; j < tn::kAllHeaders; ++j) {
    const BracketOnViewPoint p = BracketLayoutPoint(row[j].x, row[j].y);
    if (j < tn::kFrameHeaders) {
      SpriteSetValueB(tn::kFirstHeaderElement + j, p.x, p.y);
      // The size's own header scale applies to the height alone; the width follows the view.
      SpriteSetScale(tn::kFirstHeaderElement + j, s, s * tn::kHeaderScale[size]);
    } else if (w.player_slot != kBracketNoPlayerSlot) {
      SpriteSetValueA(tn::kFirstHeaderElement + j, p.x, p.y);
      SpriteSetScale(tn::kFirstHeaderElement + j, s, s * tn::kOpeningHeaderScale);
    }
  }
  const BracketOnViewPoint a = BracketLayoutPoint(row[tn::kBackdropCorner].x, row[tn::kBackdropCorner].y);
  const BracketOnViewPoint b = BracketLayoutPoint(row[tn::kBackdropCorner + 1].x, row[tn::kBackdropCorner + 1].y);
  SpriteSetLinePoints(tn::kBackdropElement, a.x, a.y, b.x, b.y);
  BracketNode& root = w.nodes[tn::kRootNode];
  // With the root won, the root's approach animation replaces the walk over the matches, and the
  // player's portrait gets its own depth.
  if (root.state == kBracketRootWon) {
    BracketNodeAnimApproach(task, BracketNodeAddress(tn::kRootNode));
    SpriteSetDepthIn(w.entrant_group, w.player_slot, tn::kPlayerDepth);
    return;
  }
  BracketLayoutNodes(task, BracketNodeAddress(tn::kFinalNode), rex::GuestAddressOf(&root.anchor_a));
}

void BracketLayoutNodes(uint32_t task, uint32_t address, uint32_t anchor) {
  // The left child is handled by recursion and the right child by the next turn of the loop. A
  // child hangs from its parent's anchor on that side, and address 0 ends the chain.
  for (; address != 0;) {
    const BracketNode& node = *rex::GuestPtr<BracketNode>(address);
    switch (node.state) {
      case kBracketSideAKnown:
      case kBracketSideBKnown:
      case kBracketReady:
      case kBracketSideAWon:
      case kBracketSideBWon:
        BracketPlaceNodePortraits(task, address);
        break;
      case kBracketChosen:
        BracketNodeAnimApproach(task, address);
        break;
      case kBracketDeciding:
        // The draw task's first two work words go back to 0 on each pass over a deciding match,
        // before its portraits are placed.
        rex::Store<int32_t>(task + 48, 0);
        rex::Store<int32_t>(task + 52, 0);
        BracketPlaceNodePortraits(task, address);
        break;
      case kBracketPlayerAWon:
      case kBracketPlayerBWon:
        BracketNodeAnimDecided(task, address, anchor);
        break;
      case kBracketBothOut:
        BracketNodeAnimBothOut(task, address);
        break;
      // A state without a case draws no portraits, but its children are still visited below.
      default:
        break;
    }
    // The state is read again from the node itself, so a change made by a call above already
    // counts here.
    if (node.state == kBracketSideAWon) BracketRestLoser(node.entrant_b, node.anchor_b);
    if (node.state == kBracketSideBWon) BracketRestLoser(node.entrant_a, node.anchor_a);
    if (node.left != 0) BracketLayoutNodes(task, node.left, rex::GuestAddressOf(&node.anchor_a));
    anchor = rex::GuestAddressOf(&node.anchor_b);
    address = node.right;
  }
}

void BracketDrawLines(uint32_t /*size*/, uint32_t /*unused*/) {
  BracketWork& w = *gBracketWork;
  ViewSetViewport(rex::GuestAddressOf(&*gSpriteViewRect), 0);
  const BracketNode& root = w.nodes[tn::kRootNode];
  const float alpha = w.line_alpha;
  rex::GuestLocal<Vec4> colour, first, second;
  *colour = root.state == kBracketRoot ? Vec4{0.0f, 0.0f, 0.0f, alpha} : Vec4{1.0f, 0.0f, 0.0f, alpha};
  // The phase moves on once per call, before the tree is drawn, so the pulsing segments of one
  // pass share a value. At the period it restarts from 0 and drops the remainder.
  float phase = w.line_phase + tn::kLinePhaseStep;
  if (phase >= tn::kLinePhasePeriod) phase = 0.0f;
  w.line_phase = phase;
  PrimBeginKind4(tn::kLineBatchFlags, 0, 0, tn::kLineBatchState, 0);
  constexpr float d = tn::kLineHalfWidth;
  // Half the line width is taken off the first corner and added to the second, which turns a line
  // into a rectangle: with d = 2, a leg from (100, 50) to (100, 90) covers 98 to 102 by 48 to 92.
  const BracketOnViewPoint a = BracketLayoutPoint(root.bar_end_a.x - d, root.bar_end_a.y - d);
  const BracketOnViewPoint b = BracketLayoutPoint(root.anchor_a.x + d, root.anchor_a.y + d);
  *first = Vec4{a.x, a.y, tn::kLineDepth, 1.0f};
  *second = Vec4{b.x, b.y, tn::kLineDepth, 1.0f};
  PrimVertexColor2(first.address(), colour.address(), second.address(), colour.address());
  BracketDrawNodeLines(BracketNodeAddress(tn::kFinalNode), rex::GuestAddressOf(&root.anchor_a));
  // The batch is flushed while the sprites' viewport is still set; the viewport is put back
  // afterwards.
  PrimFlush();
  ViewSetViewport(0, 0);
}

REX_FUNC(BracketDrawState);
REX_FUNC(BracketLayout);
REX_FUNC(BracketLayoutNodes);
REX_FUNC(BracketDrawLines);
