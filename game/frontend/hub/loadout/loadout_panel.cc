/*
 * Lays out the slot panel and draws its elements and images. A refresh walks the slots from the
 * first one, writes each one's sprite, position, tint and package into the work areas of its tasks
 * and switches those tasks to a drawing state. From then on the tasks draw by themselves from what
 * the work areas hold, so a change of cursor, loadout or depth needs another refresh. Sprites or
 * images that cannot be found are left out and logged once per visit.
 */
#include "game/frontend/hub/loadout/loadout_panel.h"

#include <cmath>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_picture.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The tint record of an index, 0 for -1 and for an index outside the table.
uint32_t ScreenBTintAddress(int32_t tint) {
  if (tint < 0 || tint >= kScreenBTints) return 0;
  return ScreenBTints.address() + static_cast<uint32_t>(tint) * sizeof(Vec4);
}

// Reads the work area behind `anim`, so callers rule out 0 first.
uint32_t ScreenBAnimTarget(uint32_t anim) {
  return rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
}

// An animator and its element are two tasks. Parking the animator alone would leave the element
// drawing its last sprite.
void ScreenBPartnersIdle(uint32_t anim) {
  if (anim == 0) return;
  ScreenBTaskSwitchTo<&StubNoOp>(anim);
  ScreenBTaskSwitchTo<&StubNoOp>(ScreenBAnimTarget(anim));
}

// Shows sprite `image` of `set` on the animator's element, looping, at (X, y, depth).
void ScreenBSlotSprite(uint32_t anim, int32_t set, int32_t image, uint32_t param, float y, float depth) {
  const uint32_t element = anim == 0 ? 0 : ScreenBAnimTarget(anim);
  if (element == 0 || !ScreenBSpriteHas(set, image)) {
    // The pair is parked rather than left as it was, so a sprite from an earlier refresh does not
    // stay on screen.
    ScreenBPartnersIdle(anim);
    return;
  }
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset);
  work.desc.package = (*ScreenBDataPtr)[set];
  work.desc.package_param = param;
  ScreenBElementTint(element) = loadout::kPanelTint;
  work.position = Vec4{loadout::kPanelX, y, depth, 1.0f};
  ScreenBSpriteDescInit(element + kSpriteTaskWorkOffset, set, image);
  SpriteAnimWorkSet(anim, element, 1, 0, 0);
  // The work areas are complete before either task is switched on. The switch is needed at every
  // refresh because an earlier one may have parked the pair.
  ScreenBTaskSwitchTo<&ScreenBSpriteAnimTask>(anim);
  ScreenBTaskSwitchTo<&ScreenBElementDraw>(element);
}

// Hides the elements of slots `from` to 6.
void ScreenBSlotsHideFrom(int32_t from) {
  for (int32_t k = from; k < kLoadoutSlots; ++k) {
    ScreenBPartnersIdle((*ScreenBTasks)[loadout::kTaskFirstIcon + k]);
    ScreenBPartnersIdle((*ScreenBTasks)[loadout::kTaskFirstFrame + k]);
    // A slot picture is a single image task with no partner, so one switch is enough.
    ScreenBTaskSwitchTo<&StubNoOp>((*ScreenBTasks)[loadout::kTaskFirstPicture + k]);
  }
}

// The stock overlay of the shown skill beside the image, when its image lies in the package.
void ScreenBStockOverlay(const ScreenBImageWork& w, float half_height) {
  int32_t image = 0;
  // The function returns when the badge was added, or when this image's fault was already
  // reported. The cast to 16 bits keeps the key inside the image range of the report keys.
  if (HubStockBadgeAdd((*ScreenBDataPtr)[0], ScreenBRecord(), *ScreenBShownSkill,
                       Vec4{w.x + loadout::kOverlayOffset, w.y, w.z, 1.0f}, half_height, image) ||
      !ScreenBFirstReport(kScreenBReportImage + static_cast<uint16_t>(image))) {
    return;
  }
  rex::log::Get("frontend").error("loadout: stock image {} lies outside its package; nothing is drawn", image);
}

}  // namespace

ScreenBImageWork& ScreenBImageOf(uint32_t task) {
  return *rex::GuestPtr<ScreenBImageWork>(task + kSpriteTaskWorkOffset);
}

rex::be<int16_t>& ScreenBElementTint(uint32_t element) {
  return *rex::GuestPtr<rex::be<int16_t>>(element + kSpriteTaskWorkOffset + 2);
}

void ScreenBSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(ScreenBSpriteSheets.address(), desc, set, image);
}

void ScreenBSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(ScreenBSpriteSheets.address(), task); }

bool ScreenBSpriteHas(int32_t set, int32_t image) {
  // A set outside the table becomes sheet 0, so the table is never read out of range.
  const uint32_t sheet = set >= 0 && set < kScreenBSpriteSets ? static_cast<uint32_t>((*ScreenBSpriteSheets)[set]) : 0;
  if (SpriteSheetImageEntryOf(sheet, image) != 0) return true;
  // The key joins set and image: set 2, image 5 gives 0x10000 + 0x2000 + 5 = 0x12005. Only the low
  // 12 bits of the image count, so the sets' key ranges do not overlap.
  if (ScreenBFirstReport(kScreenBReportSprite + static_cast<uint32_t>(set) * 0x1000 +
                         (static_cast<uint32_t>(image) & 0xFFF))) {
    rex::log::Get("frontend").error("loadout: sprite {} of set {} is not in its sheet; it is not shown", image, set);
  }
  return false;
}

void ScreenBSlotsRefresh() {
  // `p` is the running start of the next slot along the stack. It advances by each slot's cost, so
  // a slot's place depends on all the slots before it.
  float p = loadout::kPanelStart;
  const float depth = *ScreenBDepthShift + loadout::kPanelDepth;
  for (int32_t k = 0; k < kLoadoutSlots; ++k) {
    const int32_t s = ScreenBSlotSkill(k);
    // The first empty slot ends the panel: filled slots behind it are hidden as well, the same
    // rule ScreenBFilledSlots counts by.
    if (s == kLoadoutEmpty) {
      ScreenBSlotsHideFrom(k);
      return;
    }
    const SkillRecord& skill = *ScreenBSkill(s);
    const auto cost = static_cast<float>(ScreenBSkillCost(skill));
    // Must be worked out before `p` moves on. A skill of cost 1 stands exactly at `p`; one of cost
    // 3 stands two cost steps further, and the next slot then starts three cost units after the
    // old `p`.
    const float y = std::fma(cost - 1.0f, loadout::kCostStep, p);
    p = std::fma(cost, loadout::kCostUnit, p);
    const bool cursor = k == *ScreenBSlotCursor;
    // Sprites come in pairs, plain then highlighted: card kind 3 under the cursor is the first
    // sprite plus 7.
    const int32_t icon = loadout::kIconFirstSprite + 2 * skill.card_kind + (cursor ? 1 : 0);
    ScreenBSlotSprite((*ScreenBTasks)[loadout::kTaskFirstIcon + k], loadout::kIconSet, icon, loadout::kIconParam, y,
                      depth);
    // The frame goes by slot number and not by skill: slot 2 under the cursor is the first frame
    // plus 5.
    const int32_t frame = loadout::kFrameFirstSprite + 2 * k + (cursor ? 1 : 0);
    ScreenBSlotSprite((*ScreenBTasks)[loadout::kTaskFirstFrame + k], loadout::kFrameSet, frame, loadout::kFrameParam, y,
                      depth - loadout::kFrameDepthOffset);
    const uint32_t picture = (*ScreenBTasks)[loadout::kTaskFirstPicture + k];
    // Without a picture task only the picture is lost. `p` has already advanced, so the slots
    // after it keep their places.
    if (picture == 0) continue;
    ScreenBImageWork& w = ScreenBImageOf(picture);
    w.y = y;
    w.data_param = loadout::kPictureParamBase + loadout::kSetParamStep * static_cast<uint32_t>(k);
    // The package address is copied, so the data pointers must be filled before the refresh;
    // ScreenBStateSlotFiles keeps that order. A package of 0 makes ScreenBBankDraw draw nothing.
    w.package = (*ScreenBDataPtr)[loadout::kPtrFirstPicture + k];
    w.mode = kScreenBImagePlain;
    w.flags = 0u;
    w.tint = loadout::kPanelTint;
    w.image = 0u;
    w.z = depth;
    ScreenBTaskSwitchTo<&ScreenBBankDraw>(picture);
  }
}

void ScreenBElementDraw(uint32_t task) {
  const uint32_t work = task + kSpriteTaskWorkOffset;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(work);
  TaskSetCurrentData(d.package, d.package_param);
  DrawListAddByPosition(d.entry, d.track_a, d.clock_a, d.length_a, d.track_b, d.clock_b, d.length_b, d.tail,
                        work + offsetof(SpriteElementWork, position), d.flags,
                        ScreenBTintAddress(ScreenBElementTint(task)), 0);
}

void ScreenBBankDraw(uint32_t task) {
  const ScreenBImageWork& w = ScreenBImageOf(task);
  if (w.mode == kScreenBImageHidden || w.package == 0) return;
  RunOnce(w.package);
  const auto image = static_cast<int32_t>(w.image.Get());
  int16_t width = 0, height = 0;
  // The size is needed to place the image, and a failed lookup means the image is not in the
  // package. This runs at each draw, so the report key keeps the log to one line per image and
  // visit.
  if (!HubPictureSize(w.package, image, width, height)) {
    if (ScreenBFirstReport(kScreenBReportImage + (w.image & 0xFFFF))) {
      rex::log::Get("frontend").error("loadout: image {} lies outside its package; nothing is drawn", w.image.Get());
    }
    return;
  }
  const bool centred = (w.flags & kScreenBImageCentred) != 0;
  // Flags are 0 only for a centred image without the stock overlay, such as a hint; a skill
  // picture gets the plain flags in either mode.
  const uint32_t flags = w.mode == kScreenBImageWithStock || !centred ? loadout::kImageFlagsPlain : 0u;
  const HubPicture picture = HubPictureWhole(w.package, w.data_param, image, flags, ScreenBTintAddress(w.tint),
                                             Vec4{w.x, w.y, w.z, 1.0f}, centred, width, height, loadout::kImageHalf);
  // The overlay is added only once the picture itself was accepted, and takes its half height from
  // the picture's y1.
  if (HubPictureAdd(picture) && w.mode == kScreenBImageWithStock) ScreenBStockOverlay(w, picture.y1);
}

REX_FUNC(ScreenBSpriteDescInit);
REX_FUNC(ScreenBSpriteAnimTask);
REX_FUNC(ScreenBElementDraw);
REX_FUNC(ScreenBBankDraw);
