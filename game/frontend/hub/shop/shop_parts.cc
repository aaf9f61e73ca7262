/*
 * Small steps that work on a task by rewriting its record: the update word decides what runs, and
 * the work area behind it holds an element's description or a driver's animation state. A driver's
 * `target` leads to its element, so the calls that place, re-image, park or wake a pair take the
 * driver alone. Images, anchors and packs come from ScreenEGlobals, so the set-up has to take the
 * files over before these lookups find anything.
 */
#include "game/frontend/hub/shop/shop_parts.h"

#include <iterator>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/skill_draw.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "rex/logging/log.h"

uint32_t ScreenETaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, shop::kGroupBits, shop::kClassBits, name);
}

// Only the update word changes, so the work area survives the rest and can still be written
// meanwhile.
void ScreenEPark(uint32_t task) { ScreenEWake(task, rex::GuestAddressOfFunction<&StubNoOp>()); }

void ScreenEWake(uint32_t task, uint32_t state) {
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = state;
}

uint32_t ScreenEElementParam(int32_t set) {
  return shop::kElementParamBase + static_cast<uint32_t>(set) * shop::kSetParamStep;
}

// The data pack paired with `set` (0 for a set outside E's buffers).
uint32_t ScreenEPackOf(int32_t set) {
  // Packs lie in `buffers` in set order from kFirstPackBuffer. The test covers the whole array and
  // not the packs alone, so callers pass a set that has a pack.
  const int32_t buffer = shop::kFirstPackBuffer + set;
  return buffer >= 0 && buffer < shop::kBuffers ? static_cast<uint32_t>(ScreenEGlobals->buffers[buffer]) : 0u;
}

// The position in the first frame key of image `image` of set `set`; (0, 0, 0, 1) when the sheet lacks it.
Vec4 ScreenEAnchor(int32_t set, int32_t image) {
  const uint32_t sheet =
      set >= 0 && set < shop::kSpriteSets ? static_cast<uint32_t>(ScreenEGlobals->sprite_sets[set]) : 0;
  const uint32_t at = SpriteSheetImageEntryOf(sheet, image);
  if (at == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(at);
  // An entry without frame keys has no position to read and gets the same default as a missing
  // image.
  if (entry.frame_key_count <= 0 || entry.frame_keys == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)->position;
}

// The element a driver drives.
uint32_t ScreenEElementOf(uint32_t driver) { return ScreenEWork<SpriteAnimWork>(driver).target; }

// Shows image `image` of `set` on the driver's element, the driver reset from it in `mode`.
void ScreenEReimage(uint32_t driver, int32_t set, int32_t image, int32_t mode) {
  // `set` indexes sprite_sets directly here, so it must lie below kSpriteSets.
  if (SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[set], image) == 0) {
    rex::log::Get("frontend")
        .error("shop: sprite {} of set {} is not in its sheet; the element keeps its image", image, set);
    return;
  }
  const uint32_t element = ScreenEElementOf(driver);
  // The description has to change first, because the driver is then reset from it.
  ScreenESpriteDescInit(element + kSpriteTaskWorkOffset, set, image);
  SpriteAnimWorkSet(driver, element, mode, 0, 0);
}

void ScreenEQueue(uint32_t driver, int32_t mode, int16_t set, uint16_t image) {
  SpriteAnimWork& w = ScreenEWork<SpriteAnimWork>(driver);
  // Only the driver's work is written; this call leaves the element's present image alone.
  w.mode = mode;
  w.queued_set = set;
  w.queued_image = image;
}

Vec4 ScreenEFlat(const Vec4& v) { return Vec4{v.x, v.y, 0.0f, v.w}; }

void ScreenEPlace(uint32_t driver, const Vec4& at) {
  ScreenEWork<SpriteElementWork>(ScreenEElementOf(driver)).position = ScreenEFlat(at);
}

// The special row's category icon (highlighted or not) for the offered skill;
// the row's own image for no skill or a category past the icon table (logged).
int32_t ScreenESpecialIcon(bool highlighted) {
  const int32_t skill = ScreenEGlobals->draws[shop::kSpecialRow];
  // These tests come before the indexing: no skill, a number past the table, or no skill table in
  // memory all end here.
  if (skill < 0 || skill >= kSkillDrawSkills || *gSkillTable == 0) return shop::kSpecialRowImage;
  const uint32_t category = rex::GuestPtr<SkillRecord>(*gSkillTable)[skill].card_kind;
  if (category >= std::size(shop::kCategoryIcons)) {
    rex::log::Get("frontend")
        .error("shop: skill {}'s category {} has no icon; the row keeps its image", skill, category);
    return shop::kSpecialRowImage;
  }
  return shop::kCategoryIcons[category][highlighted ? 1 : 0];
}

void ScreenESpecialRowShow(uint32_t driver, int32_t icon, const Vec4& base) {
  ScreenEReimage(driver, 2, icon, 1);
  // The difference of the two anchors makes up for icons that lie at different places in the
  // sheet. With x 40 for the anchor image, 10 for the icon and 5 for the base, the element goes to
  // 35, and 35 + 10 is again 40 + 5.
  const Vec4 a = ScreenEAnchor(2, shop::kIconAnchorImage), b = ScreenEAnchor(2, icon);
  ScreenEPlace(driver, Vec4{a.x - b.x + base.x, a.y - b.y + base.y, 0.0f, base.w});
}

// Both tasks have to stop: with only the driver parked, the element would go on drawing without
// being animated.
void ScreenEPairPark(uint32_t driver) {
  if (driver == 0) return;
  ScreenEPark(ScreenEElementOf(driver));
  ScreenEPark(driver);
}

// The two updates stored are fixed, so this suits only sprite pairs, not the model or number
// tasks.
void ScreenEPairWake(uint32_t driver) {
  if (driver == 0) return;
  ScreenEWake(driver, rex::GuestAddressOfFunction<&ScreenEElementAnimate>());
  ScreenEWake(ScreenEElementOf(driver), rex::GuestAddressOfFunction<&ScreenEElementDraw>());
}

void ScreenECaptionShow(int16_t line) {
  const uint32_t caption = ScreenEGlobals->tasks[shop::kCaptionTask];
  if (caption == 0) return;
  ScreenECaptionWork& c = ScreenEWork<ScreenECaptionWork>(caption);
  c.line = line;
  // The fade restarts from 15 even when the same line is shown again.
  c.fade = 15;
}

// ScreenEAnimateBoard writes the whole tint from the board's colour track, so a level set here
// lasts only until that next happens.
void ScreenETintLevel(float level) {
  Vec4& tint = ScreenEGlobals->tint;
  tint = Vec4{level, level, level, tint.w};
}

int32_t ScreenESpecialPrice(int32_t skill) {
  if (skill < 0 || skill >= kSkillDrawSkills || *gSkillTable == 0) return 0;
  const SkillRecord& r = rex::GuestPtr<SkillRecord>(*gSkillTable)[skill];
  // A price of its own wins over the class: a skill priced 500 costs 500, while one priced 0 in
  // class 2 costs kClassPrices[2].
  if (r.price != 0u) return static_cast<int32_t>(r.price.Get());
  return shop::kClassPrices[SkillCardColour(r)];
}
