// Screen I's carousel items: one task per item places its element from the
// sheet's place table, moves it one place along the circle on a turn, slides
// it to the centre after a choice and then shows the decision image.
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/render/shapes/shape_data.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Moves the three carousel items, each through its own small task that idles between jobs.
// ScreenIItemStateInit puts an item in its place; after that the main task drives it from outside,
// by ScreenIRotateItems for a turn and by writing the update word for the slide and the decision
// image. The work area carries an item from one state to the next: place and current describe
// where it last settled, target_place and target where it is going. The selection decides the
// place, so place 0 belongs to the selected item.
int32_t ScreenIPlaceOfItem(int32_t item, int32_t selection) { return (item - selection + 3) % 3; }

// Place `place` of the table: scale, position and depth of its frame record, brightness of its part record
// (all 0 without a table, which the carousel then never asks for: it makes no items).
ScreenIPlacement ScreenIPlaceValues(int32_t place) {
  const uint32_t entry = ScreenIPlaceTable();
  if (entry == 0) return ScreenIPlacement{};
  const ShapeEntry& table = *rex::GuestPtr<ShapeEntry>(entry);
  // The place is used as an index unchecked; it comes from a remainder by 3, and ScreenIPlaceTable
  // has made sure of three records.
  const ShapeFrameKey& frame = rex::GuestPtr<ShapeFrameKey>(table.frame_keys)[place];
  const ShapePartKey& part = rex::GuestPtr<ShapePartKey>(table.part_keys)[place];
  return ScreenIPlacement{frame.position.x, frame.position.y, frame.position.z,
                          frame.scale_x,    frame.scale_y,    part.colour.x};
}

// The element follows the item number and not the place, so an item keeps its element while it
// travels round the circle.
int32_t ScreenIItemElement(const ScreenIItemWork& work) { return screen_i::kFirstItemElement + work.item; }

void ScreenIApply(const ScreenIItemWork& work, float x, float y, float depth, float scale_x, float scale_y,
                  float brightness) {
  const int32_t element = ScreenIItemElement(work);
  SpriteSetValueA(element, x, y);
  SpriteSetDepth(element, depth);
  SpriteSetScale(element, scale_x, scale_y);
  // The three colour parts get the same brightness, which darkens the image without tinting it.
  // The alpha comes from the lock: 0.4 for a locked item, 1.0 for a free one.
  SpriteSetRgba(element, brightness, brightness, brightness, ScreenIItemAlpha(work.item));
}

void ScreenIApply(const ScreenIItemWork& work, const ScreenIPlacement& at) {
  ScreenIApply(work, at.x, at.y, at.depth, at.scale_x, at.scale_y, at.brightness);
}

}  // namespace

void ScreenIItemStateInit(uint32_t task) {
  ScreenIItemWork& work = ScreenIItemWorkOf(task);
  // With selection 2, item 2 gets place 0, item 0 gets (0 - 2 + 3) % 3 = 1 and item 1 gets 2. The
  // added 3 matters because the remainder of a negative number is not positive in C++.
  work.place = ScreenIPlaceOfItem(work.item, *gScreenISelection);
  work.step = 0;
  work.current = ScreenIPlaceValues(work.place);
  // The intro left another image in this element, so it is made anew with the item's rest image
  // before the placement is applied.
  SpriteCreate(ScreenIItemElement(work), screen_i::kRestItemImages[static_cast<size_t>(work.item.Get())],
               screen_i::kModeOnceHold, 0);
  ScreenIApply(work, work.current);
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
}

void ScreenIRotateItems(int32_t selection) {
  for (int32_t i = 0; i < screen_i::kItems; ++i) {
    const uint32_t task = (*gScreenITasks)[screen_i::kFirstItemTask + i];
    if (task == 0) continue;
    ScreenIItemWork& work = ScreenIItemWorkOf(task);
    // Only the target is set. The place stays the old one until the move ends, because the move
    // reads its direction from the two. Going from selection 0 to 1 sends item 0 to place 2, item
    // 1 to 0 and item 2 to 1.
    work.target_place = ScreenIPlaceOfItem(work.item, selection);
    ScreenIGoTo<&ScreenIItemStateMoveStart>(task);
  }
}

void ScreenIItemStateMoveStart(uint32_t task) {
  ScreenIItemWork& work = ScreenIItemWorkOf(task);
  work.step = 0;
  work.target = ScreenIPlaceValues(work.target_place);
  ScreenIApply(work, work.current);
  ScreenIGoTo<&ScreenIItemStateMove>(task);
}

void ScreenIItemStateMove(uint32_t task) {
  ScreenIItemWork& work = ScreenIItemWorkOf(task);
  const int32_t step = work.step + 1;
  work.step = step;
  // Steps 1 to 29 are computed; step 30 takes the table's own values, so rounding and any gap
  // between circle and table do not add up over many turns.
  if (step >= screen_i::kMoveSteps) {
    work.place = work.target_place;
    work.current = work.target;
    ScreenIApply(work, work.target);
    rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
    return;
  }
  const float f = static_cast<float>(step) * screen_i::kStepFraction;
  const int32_t p = work.place;
  // Going one place down (2 -> 1, 1 -> 0, 0 -> 2) the place coordinate falls from p, else it rises.
  const float t = p == (work.target_place + 1) % 3 ? static_cast<float>(p) - f : static_cast<float>(p) + f;
  // At step 15 of a move from place 1 to 0, f is 0.5 and t is 1 - 0.5 = 0.5, a sixth of a turn or
  // 60 degrees. That gives x = 480 + 200 x 0.866 = 653.2, scale 0.75 + 0.25 x 0.5 = 0.875 and
  // brightness 0.6 + 0.4 x 0.5 = 0.8. A move from 0 to 2 ends at t = -1, which is the same angle
  // as 2.
  const float theta = t * screen_i::kAngleTurns * screen_i::kAngleTurn;
  const float sine = qvr1::gf::Single(std::sin(static_cast<double>(theta)));
  const float cosine = qvr1::gf::Single(std::cos(static_cast<double>(theta)));
  const float x = qvr1::gf::Fma(sine, screen_i::kRadiusX, screen_i::kCentreX);
  const float scale = qvr1::gf::Fma(cosine, screen_i::kScaleAmplitude, screen_i::kScaleCentre);
  const float brightness = qvr1::gf::Fma(cosine, screen_i::kDim, screen_i::kBrightnessCentre);
  // Height and depth do not follow the circle; they run in a straight line between the two table
  // entries.
  const float y = qvr1::gf::Fma(work.target.y - work.current.y, f, work.current.y);
  const float depth = qvr1::gf::Fma(work.target.depth - work.current.depth, f, work.current.depth);
  ScreenIApply(work, x, y, depth, scale, scale, brightness);
}

void ScreenIItemStateConverge(uint32_t task) {
  ScreenIItemWork& work = ScreenIItemWorkOf(task);
  const int32_t step = work.step + 1;
  work.step = step;
  const float f = static_cast<float>(step) * screen_i::kStepFraction;
  // An item at x = 680 is at 580 after 15 steps and at 480 after 30. The work area keeps the old
  // x, which each step needs as its starting point.
  const float x = qvr1::gf::Fma(screen_i::kCentreX - work.current.x, f, work.current.x);
  SpriteSetValueA(ScreenIItemElement(work), x, work.current.y);
  if (step >= screen_i::kMoveSteps) rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
}

void ScreenIItemStateDecided(uint32_t task) {
  const ScreenIItemWork& work = ScreenIItemWorkOf(task);
  const int32_t element = ScreenIItemElement(work);
  SpriteCreate(element, screen_i::kDecidedItemImage, screen_i::kModeOnceRemove, 0);
  // All item elements take the draw value of the chosen item and not their own: with selection 1
  // each of them draws with 1 + 3 = 4.
  SpriteSetTexture(element, *gScreenISelection + screen_i::kItemDrawValueBase);
  // The new element gets the depth and scale of the place the item last settled in; the slide left
  // both unchanged in the work area.
  SpriteSetDepth(element, work.current.depth);
  SpriteSetScale(element, work.current.scale_x, work.current.scale_y);
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
}

REX_FUNC(ScreenIItemStateInit);
REX_FUNC(ScreenIRotateItems);
REX_FUNC(ScreenIItemStateMoveStart);
REX_FUNC(ScreenIItemStateMove);
REX_FUNC(ScreenIItemStateConverge);
REX_FUNC(ScreenIItemStateDecided);
