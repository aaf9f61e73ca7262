/*
 * Splits a value into decimal digits, lowest first, and gives each its own sprite element, placed
 * relative to an anchor. The three setters share one routine and differ in their row and in how
 * they treat 0. The calls work on the current element group, so the page's group must be current
 * and hold the anchor element.
 */
#include "game/frontend/screen_m/screen_m_numbers.h"

#include "game/core/math/math_types.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kScreenMNumberColumns = 6;

struct ScreenMNumberRow {
  int32_t anchor;
  int32_t first_slot;
  int32_t image_base;
};

constexpr ScreenMNumberRow kScreenMNumberRowA = {1, 2, 29};
constexpr ScreenMNumberRow kScreenMNumberRowB = {8, 9, 39};
// Same slots and images as row A, so within one group the two replace each other.
constexpr ScreenMNumberRow kScreenMNumberRowC = {40, 2, 29};

Vec4 ScreenMNumberFramePos(int32_t slot) {
  rex::GuestLocal<Vec4> position;
  SpriteGetFramePos(position.address(), slot, -1);
  return *position;
}

void ScreenMNumberShow(const ScreenMNumberRow& row, bool force_ones, int32_t value) {
  if (value < 0) {
    rex::log::Get("frontend").error("screen M: negative points {} are shown as 0", value);
    value = 0;
  }
  const Vec4 anchor = ScreenMNumberFramePos(row.anchor);
  int32_t remaining = value;
  int32_t column = 0;
  // With 305 in row A, slots 2, 3 and 4 show 5, 0 and 3; the inner zero is drawn because remaining
  // is then 30.
  for (; column < kScreenMNumberColumns && (remaining != 0 || (column == 0 && force_ones)); ++column) {
    const int32_t slot = row.first_slot + column;
    SpriteCreate(slot, row.image_base + column, 0, 0);
    const Vec4 offset = ScreenMNumberFramePos(slot);
    SpriteRemove(slot);
    SpriteCreate(slot, row.image_base + remaining % 10, 0, 0);
    SpriteSetValueA(slot, anchor.x + offset.x, anchor.y + offset.y);
    remaining /= 10;
  }
  // Removes digits left by a longer earlier value: going from 1000 to 999 empties column 3.
  for (; column < kScreenMNumberColumns; ++column) SpriteRemove(row.first_slot + column);
}

}  // namespace

void ScreenMNumberSetA(int32_t show_zero, int32_t value) {
  ScreenMNumberShow(kScreenMNumberRowA, show_zero != 0, value);
}
void ScreenMNumberSetB(int32_t value) { ScreenMNumberShow(kScreenMNumberRowB, true, value); }
void ScreenMNumberSetC(int32_t value) { ScreenMNumberShow(kScreenMNumberRowC, true, value); }

REX_FUNC(ScreenMNumberSetA);
REX_FUNC(ScreenMNumberSetB);
REX_FUNC(ScreenMNumberSetC);
