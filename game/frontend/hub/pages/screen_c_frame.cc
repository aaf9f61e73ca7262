/*
 * Opens and closes the page viewer. ScreenCLoad queues the files and ScreenCStart creates the main
 * task, whose setup state waits for the requests, turns the loaded files into the role table
 * ScreenCContent and builds the element, number, page and draw-list tasks from it. The opening
 * state then counts down and hands the task to ScreenCStateBrowse. Task ids go into ScreenCTasks,
 * where 0 marks a task that could not be made. ScreenCRelease undoes all this.
 */
#include "game/frontend/hub/pages/screen_c_frame.h"

#include <algorithm>
#include <iterator>

#include "game/core/data/run_once.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/pages/screen_c_browse.h"
#include "game/frontend/hub/pages/screen_c_draws.h"
#include "game/frontend/hub/pages/screen_c_files.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// A sprite element: the task slot of its animation task, its set and image,
// and the image it queues (unused while it loops).
struct ScreenCElementRow {
  int8_t slot, set, image, queued_image;
};
// A row's index sets its priorities, while its slot sets where the animation task is stored, so
// the order of rows matters: row 3 goes to slot 5 and draws at 0xA103. kScreenCFrozenRow also
// names its row by index.
constexpr ScreenCElementRow kScreenCElements[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 1, 0}, {5, 1, 2, 1},
                                                  {7, 1, 3, 1}, {6, 1, 4, 1}, {8, 1, 5, 1}};
constexpr int32_t kScreenCFrozenRow = 0;
constexpr uint32_t kScreenCOwnerMark = 0xFFFF;  // the second halfword of the descriptor's owner word
constexpr int32_t kScreenCLoopMode = 1;

uint32_t ScreenCTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, hub::kGroupBits, hub::kSubScreenClassBits, name);
}

// Roles 5 and 6 lie next to each other, so the address of role 5 serves as a table of two sheets
// indexed by set.
uint32_t ScreenCSpriteSets() { return rex::GuestAddressOf(&(*ScreenCContent)[pages::kSheetRole]); }

bool ScreenCPreviousArrowSlot(int32_t slot) {
  return slot == pages::kPreviousArrowSlots[0] || slot == pages::kPreviousArrowSlots[1];
}

// Takes the files over once every request is over and prepares them.
void ScreenCFilesTake() {
  // Slot 4 has no request at the opening and yields 0. Role 2, the page behind, is not filled
  // below: turning back from page 0 is refused, and the first turn forward writes it.
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) ScreenCFileTake(slot);
  (*ScreenCContent)[pages::kSheetRole] = ScreenCSlotData(0);
  (*ScreenCContent)[0] = ScreenCSlotData(1);
  (*ScreenCContent)[pages::kSheetRole + 1] = ScreenCSlotData(2);
  (*ScreenCContent)[1] = ScreenCSlotData(3);
  (*ScreenCContent)[pages::kCurrentPageRole] = ScreenCSlotData(pages::kRingCurrentSlot);
  (*ScreenCContent)[pages::kCurrentPageRole + 1] = ScreenCSlotData(pages::kRingAheadSlot);
  // Packages and page files go through RunOnce, the two sheets through SpriteSheetRelocate; a file
  // that failed to load is 0 and is skipped.
  for (int32_t role : {0, 1, pages::kCurrentPageRole, pages::kCurrentPageRole + 1}) {
    if ((*ScreenCContent)[role] != 0) RunOnce((*ScreenCContent)[role]);
  }
  for (int32_t set = 0; set < 2; ++set) {
    const uint32_t sheet = (*ScreenCContent)[pages::kSheetRole + set];
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
}

// One sprite element: its draw task and its looping animation task; the
// animation task, or 0 when its image is not in its set's sheet.
uint32_t ScreenCElementCreate(int32_t row_index) {
  const ScreenCElementRow& row = kScreenCElements[row_index];
  // Checked before any task is created, so a missing image leaves nothing to undo.
  if (ScreenCImageEntry(row.set, row.image) == 0) return 0;
  const uint32_t draw = ScreenCTaskCreate(rex::GuestAddressOfFunction<&SpriteDescDrawTask>(),
                                          pages::kElementPriority + row_index, pages::kElementName);
  if (draw == 0) return 0;
  SpriteElementWork& element = *rex::GuestPtr<SpriteElementWork>(draw + kSpriteTaskWorkOffset);
  element.desc.owner_word = kScreenCOwnerMark;
  element.desc.package = (*ScreenCContent)[row.set];
  // Set 0 gives 0x120000 and set 1 gives 0x121000, the value the page number also uses for set 1's
  // package.
  element.desc.package_param = pages::kElementParamBase + pages::kElementParamStep * static_cast<uint32_t>(row.set);
  VecSetZero(draw + kSpriteTaskWorkOffset + offsetof(SpriteElementWork, position));
  ScreenCSpriteDescInit(draw + kSpriteTaskWorkOffset, row.set, row.image);
  const uint32_t anim = ScreenCTaskCreate(rex::GuestAddressOfFunction<&ScreenCSpriteAnimTask>(),
                                          pages::kAnimPriority + row_index, pages::kAnimName);
  if (anim == 0) {
    // Only the animation task's id is returned and stored, so a draw task without one could not be
    // reached through the table later.
    TaskKill(draw);
    return 0;
  }
  SpriteAnimWorkSet(anim, draw, kScreenCLoopMode, 0, static_cast<uint16_t>(row.queued_image));
  if (row_index == kScreenCFrozenRow) {
    element.desc.flags = element.desc.flags | pages::kFrozenFlag;
    SpriteAnimWork& work = *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset);
    // A step of 0 holds the second track at the clock given next.
    work.step_b = 0.0f;
    work.clock_b = pages::kFrozenClock;
  }
  // The viewer opens on page 0, which has no previous page; ScreenCArrowsSet gives these draws
  // their update back on the first turn.
  if (ScreenCPreviousArrowSlot(row.slot))
    rex::GuestPtr<TaskRecord>(draw)->update = rex::GuestAddressOfFunction<&StubNoOp>();
  return anim;
}

// Where the page number stands: the first frame of set 1 image 1; the origin without it.
Vec4 ScreenCPageNumberPlacement() {
  const uint32_t entry = ScreenCImageEntry(pages::kPlacementSet, pages::kPlacementImage);
  // The key count is checked before the first key is read, so an image without frames also falls
  // back to the origin.
  if (entry == 0 || rex::GuestPtr<ShapeEntry>(entry)->frame_key_count <= 0) return Vec4{};
  return rex::GuestPtr<ShapeFrameKey>(rex::GuestPtr<ShapeEntry>(entry)->frame_keys)->position;
}

void ScreenCPageNumberCreate() {
  const uint32_t task = ScreenCTaskCreate(rex::GuestAddressOfFunction<&ScreenCPageNumberDraw>(),
                                          pages::kPageNumberPriority, pages::kPageNumberName);
  (*ScreenCTasks)[pages::kPageNumberSlot] = task;
  // The slot has been written even on failure, and its 0 tells ScreenCTurnStart to skip the
  // number.
  if (task == 0) return;
  ScreenCPageNumberWork& number = ScreenCPageNumberWorkOf(task);
  number.visible = pages::kPageNumberVisible;
  number.flags = pages::kPageNumberCentred;
  number.package = (*ScreenCContent)[pages::kPlacementSet];
  number.package_param = pages::kPageNumberParam;
  number.image = *ScreenCPage + pages::kPageNumberFirstImage;
  number.placement = ScreenCPageNumberPlacement();
}

}  // namespace

void ScreenCLoad(int32_t mode) {
  // Releases what an earlier showing may still hold before the request words are overwritten.
  ScreenCFilesDrop();
  *ScreenCOpenMode = mode;
  *ScreenCPage = 0;
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) {
    // Page 0 has no page behind it, so slot 4 stays empty; slots 5 and 6 get pages 0 and 1, files
    // 1279 and 1280.
    if (slot != pages::kRingBehindSlot) ScreenCFileRequest(slot, pages::kFileIds[slot]);
  }
}

void ScreenCStart() {
  ScreenCTaskCreate(rex::GuestAddressOfFunction<&ScreenCStateSetup>(), pages::kMainPriority, pages::kMainName);
}

void ScreenCRelease() {
  // The viewer's tasks, the main one included, are created with these group and class bits, so one
  // call covers them. They go before the files they draw from, and the table is cleared so that no
  // id of an ended task remains.
  TaskKillGroup(hub::kGroupBits, hub::kSubScreenClassBits, 0);
  std::fill(std::begin(*ScreenCTasks), std::end(*ScreenCTasks), 0u);
  ScreenCFilesDrop();
}

// Only zeroes the words: unlike ScreenCRelease, it ends no task and releases no file they may
// still name.
void ScreenCReset() {
  std::fill(std::begin(*ScreenCTasks), std::end(*ScreenCTasks), 0u);
  std::fill(std::begin(*ScreenCData), std::end(*ScreenCData), 0u);
  std::fill(std::begin(*ScreenCRequests), std::end(*ScreenCRequests), 0u);
}

void ScreenCSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(ScreenCSpriteSets(), desc, set, image);
}

void ScreenCSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(ScreenCSpriteSets(), task); }

uint32_t ScreenCImageEntry(int32_t set, int32_t image) {
  // The set must be 0 or 1, as role 6 is the last entry of the table.
  const uint32_t sheet = (*ScreenCContent)[pages::kSheetRole + set];
  return sheet == 0 ? 0 : SpriteSheetImageEntryOf(sheet, image);
}

void ScreenCStateSetup(uint32_t task) {
  // Every request over: as the loader serves them in order, the wait for the
  // last one queued, whichever slots the loader refused.
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) {
    // Returning keeps this state as the update, so the test repeats next frame with nothing built
    // and the hub untouched.
    if (!ScreenCFileOver(slot)) return;
  }
  ScreenCFilesTake();
  ScreenCWork& work = ScreenCWorkOf(task);
  // Only the opening from the menu suspends the hub and starts a cover here; the first-visit
  // showing just gets the longer count.
  if (*ScreenCOpenMode == 0) {
    HubSuspend();
    ScreenCalls().TransitionStartCover(pages::kCoverType, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
    work.countdown = pages::kMenuOpeningFrames;
  } else {
    work.countdown = pages::kFirstVisitOpeningFrames;
  }
  // An element that could not be made stores 0, which the functions using its slot test for.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kScreenCElements)); ++i) {
    (*ScreenCTasks)[kScreenCElements[i].slot] = ScreenCElementCreate(i);
  }
  ScreenCPageNumberCreate();
  // This page task stays for as long as the viewer is open and is reused by each turn. Its steady
  // role ignores ScreenCTurnProgress, which has no value of its own until the first turn sets it.
  const uint32_t page = ScreenCPageTaskCreate(kPageSteady, (*ScreenCContent)[pages::kCurrentPageRole]);
  (*ScreenCTasks)[pages::kPageSlot] = page;
  // The clear's priority 0xA010 and the list draw's 0xA300 enclose those of the tasks that queue
  // records, 0xA100 to 0xA106.
  ScreenCTaskCreate(rex::GuestAddressOfFunction<&DrawListClearTask>(), pages::kListClearPriority,
                    pages::kListClearName);
  ScreenCTaskCreate(rex::GuestAddressOfFunction<&DrawListDrawTask>(), pages::kListDrawPriority, pages::kListDrawName);
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenCStateOpen>();
}

void ScreenCStateOpen(uint32_t task) {
  ScreenCWork& work = ScreenCWorkOf(task);
  // Counting down from 104, the value is 100 on the fifth call; from 50 it is never reached, so
  // the menu opening starts no music here.
  if (work.countdown == pages::kUncoverAt) {
    ScreenCalls().TransitionStartUncover(pages::kUncoverType, 0u, 0u);
    HubMusicPlay();
  }
  work.countdown = work.countdown - 1;
  // Both openings end here, after 50 or 104 calls, and input is read from the next update on.
  if (work.countdown != 0) return;
  ScreenCalls().TransitionStartUncoverFull(pages::kKeepTransitionType, 0u);
  rex::log::Get("frontend").info("pages: takes input");
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenCStateBrowse>();
}

REX_FUNC(ScreenCLoad);
REX_FUNC(ScreenCStart);
REX_FUNC(ScreenCRelease);
REX_FUNC(ScreenCReset);
REX_FUNC(ScreenCSpriteDescInit);
REX_FUNC(ScreenCSpriteAnimTask);
REX_FUNC(ScreenCStateSetup);
REX_FUNC(ScreenCStateOpen);
