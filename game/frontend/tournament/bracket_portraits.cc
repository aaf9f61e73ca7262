/*
 * Places, scales and tints the entrants' sprites, either from a node's state as the bracket is
 * drawn or through two short-lived tasks that run the reveal. The placers turn bracket points into
 * view positions and store them in the entrant records; the decided-match animations continue from
 * those stored positions, so a portrait must have been placed before they run. Progress is kept in
 * guest memory, in the node for the approach and in the task's words for the flip, pop, pulse and
 * fade, so a call moves its animation on by one step.
 */
#include "game/frontend/tournament/bracket_portraits.h"

#include <algorithm>
#include <cmath>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

struct BracketScreenPoint {
  float x, y;
};

// Where bracket point `p` shows on the view.
BracketScreenPoint BracketOnView(const BracketPoint& p) {
  const BracketWork& w = *gBracketWork;
  // Scale first, then offset: with view_scale 0.5 and view_x 30, a bracket x of 200 shows at 130.
  return {p.x * w.view_scale + w.view_x, p.y * w.view_scale + w.view_y};
}

// Checked before a slot indexes the entrants or the sprite group, so a side without an entrant is
// simply skipped.
bool BracketSlotValid(int8_t slot) { return slot >= 0 && slot < kBracketEntrants; }

// Entrant `slot`'s portrait at `q`, its record following.
void BracketPortraitAt(int8_t slot, const BracketScreenPoint& q) {
  BracketWork& w = *gBracketWork;
  // The record takes the transformed position, because the slide and the drop of a decided match
  // start from these values and not from the node's points.
  w.entrants[slot].x = q.x;
  w.entrants[slot].y = q.y;
  SpriteSetValueAIn(w.entrant_group, slot, q.x, q.y);
}

void BracketPlacePortrait(int8_t slot, const BracketPoint& p) {
  if (!BracketSlotValid(slot)) return;
  const BracketWork& w = *gBracketWork;
  BracketPortraitAt(slot, BracketOnView(p));
  SpriteSetDepthIn(w.entrant_group, slot, tn::kPortraitDepth);
  SpriteSetScaleIn(w.entrant_group, slot, w.view_scale, w.view_scale);
}

// A portrait climbing from `from` to `to` at progress `u`.
void BracketApproachSide(int8_t slot, const BracketPoint& from, const BracketPoint& to, float u) {
  if (!BracketSlotValid(slot)) return;
  const BracketWork& w = *gBracketWork;
  // Both ends go through the current view on every call, so the climb stays on the legs while the
  // view moves. With ends at 100 and 140, u = 0.25 gives 110.
  const BracketScreenPoint a = BracketOnView(from);
  const BracketScreenPoint b = BracketOnView(to);
  BracketPortraitAt(slot, {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
  SpriteSetScaleIn(w.entrant_group, slot, w.view_scale, w.view_scale);
}

// The task's words start 48 bytes in and are 4 bytes each, so word 2 lies at 56. The float
// accessor below views the same storage, so a word must be read with the type it was written with.
// The reference points into the task, and a write lasts to the next call.
rex::be<int32_t>& BracketTaskInt(uint32_t task, int32_t word) {
  return *rex::GuestPtr<rex::be<int32_t>>(task + 48 + 4 * static_cast<uint32_t>(word));
}
rex::be<float>& BracketTaskFloat(uint32_t task, int32_t word) {
  return *rex::GuestPtr<rex::be<float>>(task + 48 + 4 * static_cast<uint32_t>(word));
}

// One step of a decided match's pulse and fade (the draw task's W0 and W1).
struct BracketLoserLook {
  // c is the cosine that squashes the height, drop the fall speed for the side showing, shade the
  // grey level, alpha the opacity.
  float c, drop, shade, alpha;
};
BracketLoserLook BracketLoserStep(uint32_t task) {
  rex::be<int32_t>& pulse = BracketTaskInt(task, 0);
  // Both counters step on each call, so this must run once per draw of a match, however many
  // portraits use the result.
  pulse = pulse + 1;
  const float c = std::cos(static_cast<float>(pulse % tn::kPulsePeriod) * tn::kPulseStep);
  rex::be<int32_t>& fade = BracketTaskInt(task, 1);
  fade = fade + 1;
  // The clamp holds alpha at 0 once the fade has run out: a fade step of 0.01 would give 0.5 on
  // call 50 and 0 from call 100 on.
  const float alpha = std::clamp(1.0f - static_cast<float>(fade.Get()) * tn::kLoserFade, 0.0f, 1.0f);
  const bool front = c > 0.0f;
  return {c, front ? tn::kDropFront : tn::kDropBack, front ? 1.0f : 0.0f, alpha};
}

void BracketLoserAnimate(int8_t slot, const BracketLoserLook& look) {
  if (!BracketSlotValid(slot)) return;
  BracketWork& w = *gBracketWork;
  BracketEntrant& r = w.entrants[slot];
  const float s = w.view_scale;
  // The fall ends exactly on kDropLimit; after that the portrait stays there and only turns and
  // fades.
  if (r.y < tn::kDropLimit) {
    r.y = r.y + s * look.drop * look.c;
    if (r.y >= tn::kDropLimit) r.y = tn::kDropLimit;
  }
  SpriteSetValueAIn(w.entrant_group, slot, r.x, r.y);
  SpriteSetDepthIn(w.entrant_group, slot, tn::kLoserDepth);
  // Only the height follows the cosine, so the portrait turns over top to bottom; a negative c
  // draws it upside down, black through the zero shade.
  SpriteSetScaleIn(w.entrant_group, slot, s, s * look.c);
  SpriteSetVec3AIn(w.entrant_group, slot, look.shade, look.shade, look.shade, look.alpha);
}

}  // namespace

void BracketPlaceNodePortraits(uint32_t /*task*/, uint32_t address) {
  const BracketNode& node = *rex::GuestPtr<BracketNode>(address);
  // An entrant has a single sprite element, so a match that a side has won places only the loser
  // here; the winner's portrait belongs to the next match. Other states leave the portraits
  // untouched.
  switch (node.state) {
    case kBracketSideAKnown:
    case kBracketSideBWon:
      BracketPlacePortrait(node.entrant_a, node.anchor_a);
      break;
    case kBracketSideBKnown:
    case kBracketSideAWon:
      BracketPlacePortrait(node.entrant_b, node.anchor_b);
      break;
    case kBracketReady:
      BracketPlacePortrait(node.entrant_a, node.anchor_a);
      BracketPlacePortrait(node.entrant_b, node.anchor_b);
      break;
    // These are the points where the approach ends, so the portraits do not jump when the match
    // goes from approaching to deciding.
    case kBracketDeciding:
      BracketPlacePortrait(node.entrant_a, node.bar_end_a);
      BracketPlacePortrait(node.entrant_b, node.bar_end_b);
      break;
    default:
      break;
  }
}

void BracketNodeAnimApproach(uint32_t /*task*/, uint32_t address) {
  BracketNode& node = *rex::GuestPtr<BracketNode>(address);
  // Drawing uses the progress from before the step, so the first call after a restart shows both
  // portraits at their anchors. The cap at 1 keeps them at the bar's ends.
  const float u = node.approach;
  if (u < 1.0f) node.approach = std::min(u + tn::kApproachStep, 1.0f);
  BracketApproachSide(node.entrant_a, node.anchor_a, node.bar_end_a, u);
  BracketApproachSide(node.entrant_b, node.anchor_b, node.bar_end_b, u);
}

void BracketPortraitFlipTask(uint32_t task) {
  const BracketWork& w = *gBracketWork;
  const int32_t slot = BracketTaskInt(task, 0);
  rex::be<int32_t>& turns = BracketTaskInt(task, 1);
  rex::be<float>& v = BracketTaskFloat(task, 2);
  // An even turn count widens the portrait and an odd one narrows it. From 0 with a step of 0.25,
  // v reaches 1.0 on the fourth call, turns becomes 1 and the next call goes back to 0.75.
  v = turns % 2 == 0 ? v + tn::kFlipStep : v - tn::kFlipStep;
  if (!(v > tn::kFlipLow && v < 1.0f)) turns = turns + 1;
  // A negative width mirrors the portrait, which is its back and is drawn black.
  const float c = v >= 0.0f ? 1.0f : 0.0f;
  SpriteSetVec3AIn(w.entrant_group, slot, c, c, c, 1.0f);
  SpriteSetScaleIn(w.entrant_group, slot, v * w.view_scale, w.view_scale);
  // The last step may leave v anywhere near a turning point, so full width and colour are set
  // outright before the task ends.
  if (turns < tn::kFlipTurns) return;
  SpriteSetScaleIn(w.entrant_group, slot, w.view_scale, w.view_scale);
  SpriteSetVec3AIn(w.entrant_group, slot, 1.0f, 1.0f, 1.0f, 1.0f);
  TaskKill(task);
}

void BracketPortraitPopTask(uint32_t task) {
  const BracketWork& w = *gBracketWork;
  const int32_t slot = BracketTaskInt(task, 0);
  rex::be<float>& v = BracketTaskFloat(task, 2);
  // Drawn before v steps: at v = kPopStart the portrait is fully transparent, and it grows more
  // opaque as it shrinks towards normal size.
  SpriteSetVec3AIn(w.entrant_group, slot, 1.0f, 1.0f, 1.0f, tn::kPopFade * (tn::kPopStart - v));
  SpriteSetScaleIn(w.entrant_group, slot, v * w.view_scale, v * w.view_scale);
  v = v - tn::kPopStep;
  if (v > 1.0f) return;
  SpriteSetScaleIn(w.entrant_group, slot, w.view_scale, w.view_scale);
  SpriteSetVec3AIn(w.entrant_group, slot, 1.0f, 1.0f, 1.0f, 1.0f);
  TaskKill(task);
}

void BracketNodeAnimDecided(uint32_t task, uint32_t address, uint32_t anchor_address) {
  BracketWork& w = *gBracketWork;
  const BracketNode& node = *rex::GuestPtr<BracketNode>(address);
  const BracketPoint& anchor = *rex::GuestPtr<BracketPoint>(anchor_address);
  // Any state other than kBracketPlayerAWon counts as a win for side B, so callers must pass
  // decided matches only.
  const bool a_won = node.state == kBracketPlayerAWon;
  const int8_t winner = a_won ? node.entrant_a : node.entrant_b;
  const int8_t loser = a_won ? node.entrant_b : node.entrant_a;
  if (BracketSlotValid(winner)) {
    BracketEntrant& r = w.entrants[winner];
    const float s = w.view_scale;
    const float target = anchor.x * s + w.view_x;
    if (a_won) {
      // Side A's winner slides right and side B's left, stopping on the target without overshoot:
      // from 98 with a step of 4 and a target of 100, x becomes 102 and is set back to 100.
      if (target > r.x) r.x = r.x + s * tn::kWinnerSlide;
      if (r.x >= target) r.x = target;
    } else {
      if (r.x > target) r.x = r.x - s * tn::kWinnerSlide;
      if (r.x <= target) r.x = target;
    }
    SpriteSetValueAIn(w.entrant_group, winner, r.x, r.y);
    SpriteSetScaleIn(w.entrant_group, winner, s, s);
    SpriteSetVec3AIn(w.entrant_group, winner, 1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The winner reads neither the pulse nor the fade, so both step here.
  BracketLoserAnimate(loser, BracketLoserStep(task));
}

void BracketNodeAnimBothOut(uint32_t task, uint32_t address) {
  const BracketNode& node = *rex::GuestPtr<BracketNode>(address);
  // Stepped once and shared, so both portraits turn and fade together at the normal speed.
  const BracketLoserLook look = BracketLoserStep(task);
  BracketLoserAnimate(node.entrant_a, look);
  BracketLoserAnimate(node.entrant_b, look);
}

void BracketZoomPrepare(uint32_t record) {
  BracketViewMove& move = *rex::GuestPtr<BracketViewMove>(record);
  // The counter restarts with the new end points, as progress along the move is worked out from
  // it.
  move.counter = 0;
  move.from = BracketCurrentView();
  BracketFocusTarget(rex::GuestAddressOf(&move.to), tn::kCloseUpScale);
}

REX_FUNC(BracketPlaceNodePortraits);
REX_FUNC(BracketNodeAnimApproach);
REX_FUNC(BracketPortraitFlipTask);
REX_FUNC(BracketPortraitPopTask);
REX_FUNC(BracketNodeAnimDecided);
REX_FUNC(BracketNodeAnimBothOut);
REX_FUNC(BracketZoomPrepare);
