#include "game/frontend/tournament/bracket_view.h"

#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

float BracketLerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

BracketViewMove& BracketViewMoveOf(uint32_t task) { return *rex::GuestPtr<BracketViewMove>(task + 48); }

void BracketFocusTarget(uint32_t out, float scale) {
  BracketWork& w = *gBracketWork;
  BracketView& view = *rex::GuestPtr<BracketView>(out);
  const BracketNode* node = BracketNodeAt(BracketFindPlayerNode(BracketNodeAddress(tn::kFinalNode)));
  if (node == nullptr) {
    rex::log::Get("frontend").error("bracket screen: the player is in no match; the view stays");
    view = BracketCurrentView();
    return;
  }
  const float z = scale >= 0.0f ? scale : w.view_scale.Get();
  float x = tn::kViewCentreX - node->focus_x;
  float y = node->focus_y;
  const float* limits = tn::kBracketViewLimits[BracketSize()];
  if (x < (limits[0] - tn::kViewCentreX) * z + tn::kViewMarginX)
    x = (limits[0] - tn::kViewCentreX) * z + tn::kViewMarginX;
  if (x > (limits[1] - tn::kViewCentreX) * z) x = (limits[1] - tn::kViewCentreX) * z;
  if (y < limits[2] * z + tn::kViewMarginY) y = limits[2] * z + tn::kViewMarginY;
  if (y > limits[3] * z) y = limits[3] * z;
  view = BracketView{x, y, node->focus_scale};
}

void BracketViewAt(const BracketViewMove& move, float t) {
  BracketWork& w = *gBracketWork;
  w.view_x = BracketLerp(move.from.x, move.to.x, t);
  w.view_y = BracketLerp(move.from.y, move.to.y, t);
  w.view_scale = BracketLerp(move.from.scale, move.to.scale, t);
}

BracketView BracketCurrentView() {
  const BracketWork& w = *gBracketWork;
  return BracketView{w.view_x, w.view_y, w.view_scale};
}

void BracketViewMoveStart(uint32_t task, const BracketView& from, const BracketView& to, uint32_t successor) {
  BracketViewMove& move = BracketViewMoveOf(task);
  move.counter = 0;
  move.successor = successor;
  move.from = from;
  move.to = to;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketViewMoveState>());
}

void BracketViewMoveToMatch(uint32_t task, uint32_t successor) {
  BracketViewMoveStart(task, BracketCurrentView(), BracketView{}, successor);
  BracketFocusTarget(rex::GuestAddressOf(&BracketViewMoveOf(task).to), 1.0f);
}

void BracketViewMoveState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  BracketViewMove& move = BracketViewMoveOf(task);
  move.counter = move.counter + 1;
  const float t = static_cast<float>(move.counter.Get()) * tn::kViewMoveStep;
  BracketViewAt(move, t);
  if (t < 1.0f) return;
  w.view_x = move.to.x;
  w.view_y = move.to.y;
  w.view_scale = move.to.scale;
  BracketSwitch(task, move.successor);
}

void BracketSetAlpha(float alpha) {
  BracketWork& w = *gBracketWork;
  if (alpha < tn::kBackdropAlpha) SpriteSetColor(tn::kBackdropElement, 1.0f, 1.0f, 1.0f, alpha);
  w.line_alpha = alpha;
  for (int32_t k = tn::kBackdropElement + 1; k <= tn::kLastFrameElement; ++k)
    SpriteSetVec3A(k, 1.0f, 1.0f, 1.0f, alpha);
  const int32_t entrants = tn::kEntrantCounts[BracketSize()];
  for (int32_t i = 0; i < entrants; ++i) {
    SpriteSetVec3A(tn::kNodePortraitElement + i, 1.0f, 1.0f, 1.0f, alpha);
    SpriteSetVec3AIn(w.entrant_group, i, 1.0f, 1.0f, 1.0f, alpha);
  }
}

REX_FUNC(BracketFocusTarget);
REX_FUNC(BracketViewMoveState);
REX_FUNC(BracketSetAlpha);
