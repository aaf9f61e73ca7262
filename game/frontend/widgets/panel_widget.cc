/*
 * Holds the panel's shared state and creates, looks up and ends its tasks. A sprite slot is a
 * pair, an item task that runs the animation and a sprite task that draws, linked by the item's
 * target; a plain slot is a single task that draws for itself. Tasks start on StubNoOp, so
 * PanelWidgetCreate has to run before PanelWidgetDraw gives them sprites and states. The states
 * then communicate through the globals: pad input moves the page, line and cursor, and the outcome
 * is left in gPanelResult.
 */
#include "game/frontend/widgets/panel_widget.h"

#include <algorithm>
#include <iterator>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<int16_t>[kPanelGridRows][kPanelGridSlots], gPanelGrid, 0x8249BCF0);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelGridRow, 0x8249BD54);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelGridColumn, 0x8249BD58);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelHighlight, 0x8249BD5C);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelLineCount, 0x8249BD60);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelPage, 0x8249BD64);
REX_GLOBAL_AT(rex::be<uint32_t>, gPanelBasePriority, 0x8249BD68);
// Any nonzero mode makes the page and grid states read no buttons, while drawing and fading go on.
REX_GLOBAL_AT(rex::be<int32_t>, gPanelMode, 0x8249BD6C);
// The main task's fade writes the alpha of both groups; the focus change between page view and
// grid writes only red, green and blue.
REX_GLOBAL_AT(Vec4, gPanelColourA, 0x8249BD70);
REX_GLOBAL_AT(Vec4, gPanelColourB, 0x8249BD80);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelItem15Base, 0x8249BD90);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelSide, 0x8249BD94);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelKind, 0x8249BD98);
REX_GLOBAL_AT(rex::be<uint32_t>[2], gPanelDataBlocks, 0x8249BD9C);
REX_GLOBAL_AT(rex::be<uint32_t>, gPanelCardData, 0x8249BDA4);
// Indexed by slot number, not by creation order; 0 marks a slot without a task.
REX_GLOBAL_AT(rex::be<uint32_t>[kPanelItemCount], gPanelItems, 0x8249BDA8);
REX_GLOBAL_AT(rex::be<uint32_t>[2], gPanelSheets, 0x8249BDE8);
REX_GLOBAL_AT(rex::be<uint32_t>, gPanelCardHandle, 0x8249BDF0);
REX_GLOBAL_AT(rex::be<uint32_t>, gPanelCardRequest, 0x8249BDF4);
// The grid state ignores input until this is kPanelNothing again, so a result has to be cleared
// before the next pick.
REX_GLOBAL_AT(rex::be<int32_t>, gPanelResult, 0x8249BDF8);
REX_GLOBAL_AT(rex::be<int32_t>, gPanelChoice, 0x8249BDFC);
REX_GLOBAL_AT(rex::be<float>[2], gPanelGridX, 0x8230B050);
// Element 0 serves the ordinary pages and element 1 the row page; the row heights below are split
// likewise, one block of kPanelGridRows after the other.
REX_GLOBAL_AT(rex::be<float>[2 * kPanelGridRows], gPanelGridRowY, 0x8230B058);
REX_GLOBAL_AT(rex::be<float>, gPanelGridStep, 0x8230B080);

namespace {

using namespace widgets;

struct PanelSlotRow {
  int32_t slot, set, sprite;
};
// In creation order i: sprite slots 0 to 10, then the plain slots (no sprite).
constexpr PanelSlotRow kPanelSlotRows[] = {
    {1, 0, 6},   {3, 0, 8},   {4, 0, 9},   {5, 0, 4},  {7, 0, 2},  {8, 0, 14}, {10, 0, 16}, {11, 0, 17},
    {12, 0, 18}, {13, 0, 19}, {15, 0, 53}, {2, 0, -1}, {6, 0, -1}, {9, 0, -1}, {14, 0, -1},
};
// Creation tells sprite slots from plain ones by index alone, so this must equal the number of
// leading rows that have a sprite.
constexpr uint32_t kPanelSpriteSlots = 11;

// The shared group and class bits are what let PanelWidgetEnd kill all these tasks with one call.
uint32_t PanelTaskCreate(uint32_t priority, const char* name) {
  return TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, priority, kPanelGroupBits, kPanelClassBits, name);
}

}  // namespace

uint32_t PanelSlotTask(int32_t slot) { return (*gPanelItems)[slot]; }

// Passing 0 through lets callers chain slot, sprite task and PanelSetUpdate without tests. The
// item must belong to a sprite slot, since a plain slot's work has no target.
uint32_t PanelSpriteTaskOf(uint32_t item) {
  return item == 0 ? 0 : static_cast<uint32_t>(rex::GuestPtr<SpriteAnimWork>(item + kSpriteTaskWorkOffset)->target);
}

void PanelSetUpdate(uint32_t task, uint32_t update) {
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = update;
}

PanelMainWork& PanelMain() { return *rex::GuestPtr<PanelMainWork>(PanelSlotTask(0) + kSpriteTaskWorkOffset); }

void PanelSlotShow(uint32_t item, int32_t sprite, int32_t mode, uint16_t queued) {
  const uint32_t target = PanelSpriteTaskOf(item);
  if (target == 0) return;
  PanelSpriteDescInit(target + kSpriteTaskWorkOffset, 0, sprite);
  SpriteAnimWorkSet(item, target, mode, 0, queued);
}

void PanelSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(gPanelSheets.address(), desc, set, image);
}

void PanelWidgetCreate(uint32_t sheet0, uint32_t data0, uint32_t sheet1, uint32_t data1, uint32_t base_priority) {
  (*gPanelSheets)[0] = sheet0;
  (*gPanelSheets)[1] = sheet1;
  (*gPanelDataBlocks)[0] = data0;
  (*gPanelDataBlocks)[1] = data1;
  *gPanelBasePriority = base_priority;
  *gPanelColourA = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  *gPanelColourB = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  *gPanelMode = 0;
  *gPanelResult = kPanelNothing;
  *gPanelChoice = kPanelNothing;

  // Priorities follow the row index: row 0 gets sprite task base + 17 and item task base + 1, row
  // 10 gets base + 27 and base + 11. The two ranges stay apart as long as there are at most 16
  // item tasks.
  for (uint32_t i = 0; i < std::size(kPanelSlotRows); ++i) {
    const PanelSlotRow& row = kPanelSlotRows[i];
    const uint32_t task = PanelTaskCreate(base_priority + 17 + i, kPanelSpriteName);
    if (task == 0) continue;  // refused and logged by the task manager: the slot stays empty
    SpriteElementWork& sprite = *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
    // Plain slots leave the loop before any descriptor is built, so the data block they later
    // select has to be stored here.
    sprite.desc.package = (*gPanelDataBlocks)[row.set];
    sprite.desc.package_param = kPanelDataParam + static_cast<uint32_t>(row.set) * kPanelDataParamSet;
    if (i >= kPanelSpriteSlots) {
      (*gPanelItems)[row.slot] = task;
      continue;
    }
    sprite.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    PanelSpriteDescInit(task + kSpriteTaskWorkOffset, row.set, row.sprite);
    const uint32_t item = PanelTaskCreate(base_priority + 1 + i, kPanelItemName);
    if (item == 0) {
      // A sprite task is reached only through its item, so without one it would be left with no
      // slot leading to it.
      TaskKill(task);
      continue;
    }
    (*gPanelItems)[row.slot] = item;
    SpriteAnimWorkSet(item, task, 0, 0, 0);
    rex::GuestPtr<SpriteAnimWork>(item + kSpriteTaskWorkOffset)->word = 0;
  }

  const uint32_t main = PanelTaskCreate(base_priority, kPanelMainName);
  (*gPanelItems)[0] = main;
  if (main == 0) return;
  // next_state is not set here; PanelWidgetDraw fills it before it starts the fade that installs
  // it.
  PanelMainWork& m = PanelMain();
  m.kind = 0;
  m.word = 0;
  m.fade_level = 0.0f;
  m.fade_step = 0.0f;
}

void PanelWidgetEnd() {
  TaskKillGroup(kPanelGroupBits, kPanelClassBits, 0);
  // The slots are cleared along with the kill so that later calls find 0 instead of a dead task.
  std::fill(std::begin(*gPanelItems), std::end(*gPanelItems), 0u);
  if (*gPanelCardRequest != 0) {
    LoaderClose(*gPanelCardRequest, 0);
    *gPanelCardRequest = 0;
  }
  if (*gPanelCardHandle != 0) {
    LoaderReleaseData(*gPanelCardHandle);
    *gPanelCardHandle = 0;
  }
}

// Forgets tasks and card loads without ending them, so it suits only a state in which they are
// already gone; otherwise PanelWidgetEnd is the one to call.
void PanelWidgetReset() {
  std::fill(std::begin(*gPanelItems), std::end(*gPanelItems), 0u);
  *gPanelCardRequest = 0;
  *gPanelCardHandle = 0;
}

void PanelWidgetModeSet(int32_t mode) { *gPanelMode = mode; }

// Stops the cursor's drawing and the main task, and with it input and fading; the other slots keep
// their states.
void PanelWidgetIdle() {
  PanelSetState<&StubNoOp>(PanelSpriteTaskOf(PanelSlotTask(kPanelSlotCursor)));
  PanelSetState<&StubNoOp>(PanelSlotTask(0));
}

void PanelWidgetItemSet() {
  const uint32_t item = PanelSlotTask(kPanelSlotItem);
  if (item == 0) return;
  const uint32_t sprite = PanelSpriteTaskOf(item);
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(item + kSpriteTaskWorkOffset);
  // The mode has to be tested before SpriteAnimWorkSet below replaces it with 0.
  if (w.mode == -1) PanelSetState<&StubNoOp>(sprite);
  // With base 53 this is sprite 55, the one after the pair 53 and 54 that PanelWidgetItemRefresh
  // uses.
  PanelSpriteDescInit(sprite + kSpriteTaskWorkOffset, 0, *gPanelItem15Base + 2);
  SpriteAnimWorkSet(item, sprite, 0, w.queued_set, w.queued_image);  // played once; the queued sprite stays
}

void PanelWidgetItemRefresh() {
  const uint32_t item = PanelSlotTask(kPanelSlotItem);
  if (item == 0) return;
  const int32_t base = *gPanelItem15Base;
  // Base 56 shows sprite 56 with 57 queued, so PanelWidgetDraw must have chosen the base first.
  PanelSlotShow(item, base, -1, static_cast<uint16_t>(base + 1));
  PanelSetState<&PanelItemStateAnimate>(item);
  PanelSetState<&PanelSpriteStateDrawA>(PanelSpriteTaskOf(item));
}

REX_FUNC(PanelWidgetCreate);
REX_FUNC(PanelWidgetEnd);
REX_FUNC(PanelWidgetReset);
REX_FUNC(PanelWidgetModeSet);
REX_FUNC(PanelWidgetIdle);
REX_FUNC(PanelWidgetItemSet);
REX_FUNC(PanelWidgetItemRefresh);
REX_FUNC(PanelSpriteDescInit);
