/*
 * Draws the lines of the matches below the root and creates the fixed sprites of the frame. For a
 * match, BracketNodeColours turns its state into four colours and depths, and BracketDrawNodeLines
 * pairs them with four stretches between the node's points, then goes on to the children. The
 * lines are rebuilt on each pass from the shared view, while the sprites are created once and
 * moved afterwards by BracketLayout. The caller must have opened the primitive batch for the lines
 * and made the screen's sprite group current for the sprites.
 */
#include "game/frontend/tournament/bracket_lines.h"

#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/render/batch/prim_vertex.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

constexpr int32_t kSegments = 4;

// Which segments of a match are coloured: by state, left leg to right leg.
enum class BracketPaint { kBlack, kRed, kPulse };

// Segments 0 and 1 are side A's leg and half of the bar, 2 and 3 are side B's. A match being
// played colours the two legs alone; a decided one colours the winner's leg and its half bar, up
// to the point where the match joins its parent.
void BracketSegmentPaints(uint8_t state, BracketPaint (&paint)[kSegments]) {
  // Black is the base, so a state without a case leaves the whole match black.
  for (BracketPaint& p : paint) p = BracketPaint::kBlack;
  switch (state) {
    case kBracketChosen:
      paint[0] = paint[3] = BracketPaint::kPulse;
      break;
    case kBracketDeciding:
      paint[0] = paint[3] = BracketPaint::kRed;
      break;
    case kBracketPlayerAWon:
    case kBracketSideAWon:
      paint[0] = paint[1] = BracketPaint::kRed;
      break;
    case kBracketPlayerBWon:
    case kBracketSideBWon:
      paint[2] = paint[3] = BracketPaint::kRed;
      break;
    default:
      break;
  }
}

}  // namespace

BracketSegmentColours BracketNodeColours(uint8_t state, float alpha, float phase) {
  BracketPaint paint[kSegments];
  BracketSegmentPaints(state, paint);
  // A triangle wave from 0 up to 1 and back over the phase's period.
  const float pulse = phase <= 1.0f ? phase : tn::kLinePhasePeriod - phase;
  BracketSegmentColours colours{};
  for (int32_t s = 0; s < kSegments; ++s) {
    const float red = paint[s] == BracketPaint::kRed ? 1.0f : paint[s] == BracketPaint::kPulse ? pulse : 0.0f;
    colours.colour[s] = Vec4{red, 0.0f, 0.0f, alpha};
    // Coloured and black segments meet at shared corners, so they get separate depths and the
    // overlap does not rest on the order of drawing.
    colours.depth[s] = paint[s] == BracketPaint::kBlack ? tn::kBlackLineDepth : tn::kColourLineDepth;
  }
  return colours;
}

void BracketDrawNodeLines(uint32_t node_address, uint32_t entry_address) {
  const BracketWork& w = *gBracketWork;
  const BracketNode& node = *rex::GuestPtr<BracketNode>(node_address);
  const BracketPoint& entry = *rex::GuestPtr<BracketPoint>(entry_address);
  const BracketSegmentColours colours = BracketNodeColours(node.state, w.line_alpha, w.line_phase);
  // The order of the ends matters: the first is moved by -d and the second by +d, so the first has
  // to be the upper or left one for the rectangle to cover both ends. The entry point splits the
  // bar into its two halves.
  const BracketPoint* const ends[kSegments][2] = {{&node.bar_end_a, &node.anchor_a},
                                                  {&node.bar_end_a, &entry},
                                                  {&entry, &node.bar_end_b},
                                                  {&node.bar_end_b, &node.anchor_b}};
  const float s = w.view_scale;
  const float vx = w.view_x;
  const float vy = w.view_y;
  constexpr float d = tn::kLineHalfWidth;
  rex::GuestLocal<Vec4> first, second, colour;
  for (int32_t k = 0; k < kSegments; ++k) {
    const float z = colours.depth[k];
    const BracketPoint& p = *ends[k][0];
    const BracketPoint& q = *ends[k][1];
    *first = Vec4{(p.x - d) * s + vx, (p.y - d) * s + vy, z, 1.0f};
    *second = Vec4{(q.x + d) * s + vx, (q.y + d) * s + vy, z, 1.0f};
    *colour = colours.colour[k];
    PrimVertexColor2(first.address(), colour.address(), second.address(), colour.address());
  }
  // A child's entry is this match's anchor on the same side, so its bar meets the foot of this
  // match's leg.
  if (node.left != 0) BracketDrawNodeLines(node.left, rex::GuestAddressOf(&node.anchor_a));
  if (node.right != 0) BracketDrawNodeLines(node.right, rex::GuestAddressOf(&node.anchor_b));
}

// The positions use the view's offset but not its scale; BracketLayout applies the scale when the
// draw task runs. The view therefore has to be set before this call.
void BracketCreateFrameSprites() {
  const BracketWork& w = *gBracketWork;
  const int32_t size = BracketSize();
  const tn::LayoutPoint* row = tn::kBracketFrameLayout[size];
  const float vx = w.view_x;
  const float vy = w.view_y;
  rex::GuestLocal<Vec4> near_corner, far_corner, colour;
  *near_corner = Vec4{vx + row[tn::kBackdropCorner].x, vy + row[tn::kBackdropCorner].y, tn::kBackdropDepth, 1.0f};
  *far_corner =
      Vec4{vx + row[tn::kBackdropCorner + 1].x, vy + row[tn::kBackdropCorner + 1].y, tn::kBackdropDepth, 1.0f};
  *colour = Vec4{1.0f, 1.0f, 1.0f, tn::kBackdropAlpha};
  SpriteCreateLine(tn::kBackdropElement, near_corner.address(), far_corner.address(), colour.address(),
                   tn::kBackdropWord);
  for (int32_t j = 0; j < tn::kFrameHeaders; ++j) {
    SpriteCreate(tn::kFirstHeaderElement + j, 0, 0, tn::kFrameFlags);
    SpriteSetValueB(tn::kFirstHeaderElement + j, vx + row[j].x, vy + row[j].y);
    SpriteSetScale(tn::kFirstHeaderElement + j, 1.0f, tn::kHeaderScale[size]);
  }
  // The layers take consecutive images and share one position, the view's origin.
  for (int32_t j = 0; j < tn::kLayerCount; ++j) {
    SpriteCreate(tn::kFirstLayerElement + j, tn::kFirstLayerImage + j, tn::kLayerMode, tn::kFrameFlags);
    SpriteSetValueB(tn::kFirstLayerElement + j, vx, vy);
  }
}

REX_FUNC(BracketDrawNodeLines);
REX_FUNC(BracketCreateFrameSprites);
