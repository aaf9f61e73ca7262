/*
 * Builds the hub's sprites as pairs of tasks, one that draws and one that animates it, and
 * restarts the cursor's pair for each change. HubTasks keeps the animation task of a pair, and the
 * draw task is reached through that task's target. Sheets and packages come from the tables that
 * HubFilesTake fills, so it has to run before anything is created here. The panel is a single
 * drawing task that is set up through its work area.
 */
#include "game/frontend/hub/hub_elements.h"

#include <algorithm>
#include <cstring>

#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

namespace {

// slot is the index in HubTasks, set picks both the sprite sheet and the package, and image counts
// within that sheet.
struct HubLayoutRow {
  int8_t slot, set, image;
};
constexpr HubLayoutRow kHubLayout[] = {{10, 1, 12}, {11, 1, 13}, {12, 1, 14}, {13, 1, 15},
                                       {14, 1, 16}, {2, 1, 0},   {7, 3, 0},   {1, 0, 0}};
// This is a row index of kHubLayout, not a task slot: row 7 is {1, 0, 0} and lands in slot 1,
// while slot 7 belongs to row 6.
constexpr int32_t kHubFrozenElement = 7;
constexpr uint32_t kHubFrozenFlag = 0x4;

// The common group and class bits let HubScreenRelease end all these tasks with one call,
// including the draw-list tasks, whose addresses are not kept.
uint32_t HubTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, hub::kGroupBits, hub::kHubClassBits, name);
}

// The image entry of `image` in set `set`, 0 when the set's sheet is missing.
uint32_t HubImageEntry(int32_t set, int32_t image) {
  const uint32_t sheet = (*HubSpriteSets)[set];
  if (sheet == 0) return 0;
  return rex::GuestPtr<SpriteSheet>(sheet)->image_table + static_cast<uint32_t>(image) * sizeof(ShapeEntry);
}

// The first key of the image's first track, 0 when there is none.
uint32_t HubFirstKey(int32_t set, int32_t image) {
  const uint32_t entry = HubImageEntry(set, image);
  return entry == 0 ? 0 : static_cast<uint32_t>(rex::GuestPtr<ShapeEntry>(entry)->frame_keys);
}

SpriteElementWork& HubElementOf(uint32_t draw) {
  return *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
}

// Sets the draw task up as an element of `set` showing `image`.
void HubElementSet(uint32_t draw, int32_t set, int32_t image, uint32_t param) {
  SpriteElementWork& element = HubElementOf(draw);
  element.desc.package = (*HubPackages)[set];
  element.desc.package_param = param;
  // The position goes back to zero on every set-up, so a caller that wants the element elsewhere
  // places it after this call, as HubCursorSet does.
  VecSetZero(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  HubSpriteDescInit(draw + kSpriteTaskWorkOffset, set, image);
  element.desc.tail = 0u;
}

// A draw task and its animation task for one element; the animation task, or 0.
uint32_t HubElementCreate(uint32_t draw_priority, uint32_t anim_priority, int32_t set, int32_t image, uint32_t param) {
  if ((*HubSpriteSets)[set] == 0) return 0;  // the sheet did not load: nothing to show
  const uint32_t draw =
      HubTaskCreate(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(), draw_priority, hub::kElementName);
  if (draw == 0) return 0;
  HubElementSet(draw, set, image, param);
  const uint32_t anim = HubTaskCreate(rex::GuestAddressOfFunction<&HubSpriteAnimTask>(), anim_priority, hub::kAnimName);
  // An element exists as both tasks or not at all: HubTasks stores only the animation task, so a
  // draw task left alone could not be reached through it.
  if (anim == 0) {
    TaskKill(draw);
    return 0;
  }
  SpriteAnimWorkSet(anim, draw, 0, 0, 0);
  return anim;
}

SpriteAnimWork& HubAnimOf(uint32_t anim) { return *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset); }

}  // namespace

HubWork& HubWorkOf(uint32_t task) { return *rex::GuestPtr<HubWork>(task + kSpriteTaskWorkOffset); }

void HubLayoutCreate() {
  for (int32_t k = 0; k < static_cast<int32_t>(std::size(kHubLayout)); ++k) {
    const HubLayoutRow& row = kHubLayout[k];
    // The parameter depends on the set alone: set 3 gives the base plus three steps, and the five
    // rows of set 1 share one value.
    const uint32_t param = hub::kElementParamBase + static_cast<uint32_t>(row.set) * hub::kElementParamStep;
    const uint32_t anim =
        HubElementCreate(hub::kCursorDrawPriority + 1 + k, hub::kCursorAnimPriority + 1 + k, row.set, row.image, param);
    (*HubTasks)[row.slot] = anim;
    // A failed element leaves 0 in its slot and the remaining rows are still created.
    if (anim == 0 || k != kHubFrozenElement) continue;
    SpriteAnimWork& work = HubAnimOf(anim);
    HubElementOf(work.target).desc.flags = HubElementOf(work.target).desc.flags | kHubFrozenFlag;
    work.clock_b = 0.0f;
    work.step_b = 0.0f;
  }
}

void HubCursorCreate() {
  // A creation that failed left 0 here, so a later call tries again.
  if ((*HubTasks)[hub::kCursorSlot] != 0) return;
  (*HubTasks)[hub::kCursorSlot] = HubElementCreate(hub::kCursorDrawPriority, hub::kCursorAnimPriority, hub::kCursorSet,
                                                   hub::kCursorIdle, hub::kCursorParam);
}

void HubCursorPlace(int32_t entry) {
  const uint32_t anim = (*HubTasks)[hub::kCursorSlot];
  if (anim == 0) return;
  // Each entry has its own image in the cursor's set, whose first key marks the place: entry 2
  // reads image kEntryFirstImage + 2. Only x and y are taken over; the other components keep their
  // values.
  const uint32_t key = HubFirstKey(hub::kCursorSet, hub::kEntryFirstImage + entry);
  if (key == 0) return;
  const ShapeFrameKey& first = *rex::GuestPtr<ShapeFrameKey>(key);
  Vec4& position = HubElementOf(HubAnimOf(anim).target).position;
  position.x = first.position.x;
  position.y = first.position.y;
}

int32_t HubCursorSet(HubCursorChange change, int32_t entry) {
  const uint32_t anim = (*HubTasks)[hub::kCursorSlot];
  if (anim == 0) return 0;
  SpriteAnimWork& work = HubAnimOf(anim);
  int32_t image = hub::kCursorIdle, mode = 0;
  int16_t queued_set = 0;
  uint16_t queued_image = 0;
  switch (change) {
    case HubCursorChange::kAppear:
      image = hub::kCursorAppear;
      mode = -1;
      queued_set = hub::kCursorSet;
      queued_image = hub::kCursorIdle;
      break;
    case HubCursorChange::kMove:
      // Keeps the defaults: the idle image, mode 0 and a zero queued pair.
      break;
    case HubCursorChange::kSettle:
      mode = 1;
      // The queued pair is read back and handed to SpriteAnimWorkSet again, so settling keeps what
      // an earlier change queued.
      queued_set = work.queued_set;
      queued_image = work.queued_image;
      break;
    case HubCursorChange::kConfirm:
      image = hub::kCursorConfirm;
      break;
    case HubCursorChange::kRebuild:
      image = hub::kCursorRebuild;
      break;
  }
  const uint32_t draw = work.target;
  HubElementSet(draw, hub::kCursorSet, image, hub::kCursorParam);
  // Has to follow HubElementSet, which zeroes the position.
  HubCursorPlace(entry);
  SpriteAnimWorkSet(anim, draw, mode, queued_set, queued_image);
  // Read after the animation is set up, so the lengths are those of the new run: tracks of 20 and
  // 12 frames give 20.
  return static_cast<int32_t>(std::max(work.length_a.Get(), work.length_b.Get()));
}

void HubPanelSet(int32_t image, int32_t next_image, int32_t fade) {
  // This slot holds the drawing task itself, unlike the element slots, which hold animation tasks.
  if ((*HubTasks)[hub::kPanelSlot] == 0) {
    (*HubTasks)[hub::kPanelSlot] =
        HubTaskCreate(rex::GuestAddressOfFunction<&HubPanelDraw>(), hub::kPanelPriority, hub::kPanelName);
  }
  const uint32_t task = (*HubTasks)[hub::kPanelSlot];
  if (task == 0) return;
  HubPanelWork& panel = HubPanelWorkOf(task);
  panel.package = (*HubPackages)[hub::kPanelPackage];
  panel.package_param = hub::kPanelParam;
  panel.image = image;
  panel.next_image = next_image;
  panel.fade = fade;
  // The centre is the first key of a sprite image; without the sheet or the key it falls back to a
  // zero vector.
  const uint32_t key = HubFirstKey(hub::kPanelCentreSet, hub::kPanelCentreImage);
  panel.centre = key == 0 ? Vec4{} : rex::GuestPtr<ShapeFrameKey>(key)->position;
}

void HubDrawListCreate() {
  HubTaskCreate(rex::GuestAddressOfFunction<&DrawListClearTask>(), hub::kListClearPriority, hub::kListClearName);
  HubTaskCreate(rex::GuestAddressOfFunction<&DrawListDrawTask>(), hub::kListDrawPriority, hub::kListDrawName);
}
