/*
 * Puts a picture, a hint or nothing on the information panel by rewriting the work area of one
 * image task; the task's state is not touched here. Both show functions fill mode, flags, package,
 * image and data parameter, then copy a position read from the sprite sheet at each call. The
 * refresh reads the slot cursor and picks one of the two.
 */
#include "game/frontend/hub/loadout/loadout_info.h"

#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/ui/draw_list/sprite_sheet.h"

namespace {

constexpr int32_t kScreenBInfoPlaceSet = 3;
constexpr int32_t kScreenBInfoPlaceSprite = 1;
constexpr int32_t kScreenBFirstHint = 15;
constexpr uint32_t kScreenBHints = 3;
constexpr uint32_t kScreenBSkillParamStep = 6;

// The information panel's work; null while the task could not be had.
ScreenBImageWork* ScreenBInfoWork() {
  const uint32_t task = (*ScreenBTasks)[loadout::kTaskInfoPanel];
  return task != 0 ? &ScreenBImageOf(task) : nullptr;
}

void ScreenBInfoPlace(ScreenBImageWork& w, float x_shift) {
  const Vec4 at = ScreenBInfoPanelPlace();
  w.x = at.x - x_shift;
  w.y = at.y;
  w.z = at.z;
}

}  // namespace

Vec4 ScreenBFirstPosition(int32_t set, int32_t sprite) {
  // The lines below index the sheet table by `set` and follow the address found there, so this
  // check has to come first.
  if (!ScreenBSpriteHas(set, sprite)) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  const SpriteSheet& sheet = *rex::GuestPtr<SpriteSheet>((*ScreenBSpriteSheets)[set]);
  const ShapeEntry& entry = rex::GuestPtr<ShapeEntry>(sheet.image_table)[sprite];
  if (entry.frame_key_count <= 0 || entry.frame_keys == 0) return Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  return rex::GuestPtr<ShapeFrameKey>(entry.frame_keys)->position;
}

Vec4 ScreenBInfoPanelPlace() { return ScreenBFirstPosition(kScreenBInfoPlaceSet, kScreenBInfoPlaceSprite); }

void ScreenBInfoShowImage(int32_t image, uint32_t data_param) {
  ScreenBImageWork* w = ScreenBInfoWork();
  if (w == nullptr) return;
  w->mode = kScreenBImagePlain;
  w->flags = kScreenBImageCentred;
  w->tint = -1;
  w->data_param = data_param;
  w->package = (*ScreenBDataPtr)[loadout::kPtrPanelPackage];
  w->image = static_cast<uint32_t>(image);
  ScreenBInfoPlace(*w, 0.0f);
}

void ScreenBInfoShowSkill(uint32_t package, int32_t skill) {
  ScreenBImageWork* w = ScreenBInfoWork();
  if (w == nullptr) return;
  w->mode = kScreenBImageWithStock;
  w->flags = 0u;
  w->package = package;
  w->image = 0u;
  // Skills lie six apart in the data parameter: skill 10 gets the base plus 60.
  w->data_param = loadout::kInfoPanelParam + kScreenBSkillParamStep * static_cast<uint32_t>(skill);
  ScreenBInfoPlace(*w, loadout::kInfoSkillShift);
}

void ScreenBInfoHide() {
  ScreenBImageWork* w = ScreenBInfoWork();
  if (w != nullptr) w->mode = kScreenBImageHidden;
}

void ScreenBInfoRefresh(bool slots_too) {
  const int32_t cursor = *ScreenBSlotCursor;
  // ScreenBSlotSkill indexes by slot without a range check, so a cursor outside the slots is
  // turned into the empty case here.
  const int32_t skill = cursor >= 0 && cursor < kLoadoutSlots ? ScreenBSlotSkill(cursor) : kLoadoutEmpty;
  if (skill == kLoadoutEmpty) {
    // The remainder is 0, 1 or 2, which gives image 15, 16 or 17.
    const int32_t hint = kScreenBFirstHint + static_cast<int32_t>(RandomBits(32) % kScreenBHints);
    ScreenBInfoShowImage(hint, loadout::kInfoPanelParam);
  } else {
    *ScreenBShownSkill = skill;
    // The stock overlay takes its skill from ScreenBShownSkill and not from the work area, so the
    // word has to be written together with the picture.
    ScreenBInfoShowSkill((*ScreenBDataPtr)[loadout::kPtrFirstPicture + cursor], skill);
  }
  // The highlight is chosen while the slots are rebuilt, so a moved cursor shows there only after
  // this call.
  if (slots_too) ScreenBSlotsRefresh();
}
