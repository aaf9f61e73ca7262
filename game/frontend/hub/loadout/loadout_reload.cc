/*
 * Swaps the files behind the shown character and steers the loader task through the wait. A reload
 * parks the tasks that draw the old data, drops the old files, requests the new ones and then
 * picks the loader's state. With slot pictures due, the loader waits in ScreenBStateSlotFiles,
 * which publishes the pictures, refreshes the panel and passes on to ScreenBStateModelFiles.
 * Without them it goes to the model files directly. The number of pictures due travels in the
 * loader's own work area.
 */
#include "game/frontend/hub/loadout/loadout_reload.h"

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_gauge.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kScreenBSlotCountWord = 2;

uint32_t ScreenBTaskState(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }

rex::be<uint32_t>& ScreenBSlotCount(uint32_t task) {
  return rex::GuestPtr<TaskRecord>(task)->work[kScreenBSlotCountWord];
}

// The task an animator or holder drives (the word at +48 of its work area for an animator, +12 for the holder).
uint32_t ScreenBPartner(int32_t role) {
  const uint32_t task = (*ScreenBTasks)[role];
  if (task == 0) return 0;
  if (role == loadout::kTaskModelHolder) return ScreenBModelTask();
  return rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset)->target;
}

// Parks the model holder, the slot elements and the gauge (the character's view disappears until rebuilt).
void ScreenBCharacterHide() {
  // The roles before the first picture drive a second task, which has to be parked too. Pictures
  // and the gauge have no partner, and their work areas hold no target to read, hence the second
  // loop.
  for (int32_t role = loadout::kTaskModelHolder; role < loadout::kTaskFirstPicture; ++role) {
    ScreenBTaskSwitchTo<&StubNoOp>(ScreenBPartner(role));
    ScreenBTaskSwitchTo<&StubNoOp>((*ScreenBTasks)[role]);
  }
  for (int32_t role = loadout::kTaskFirstPicture; role <= loadout::kTaskGauge; ++role) {
    ScreenBTaskSwitchTo<&StubNoOp>((*ScreenBTasks)[role]);
  }
}

// Drops the slot pictures and requests those of the character's skills; how many were asked for.
int32_t ScreenBPicturesRequest() {
  int32_t n = 0;
  bool filled = true;
  for (int32_t j = 0; j < kLoadoutSlots; ++j) {
    // File and pointer are cleared for every slot, even those not requested again, so no image
    // task is handed a package that was dropped.
    ScreenBFileDrop(loadout::kFirstPictureSlot + j);
    (*ScreenBDataPtr)[loadout::kPtrFirstPicture + j] = 0u;
    const int32_t skill = ScreenBSlotSkill(j);
    // Once false, `filled` stays false. With slots 0 and 1 filled, 2 empty and 3 filled, two
    // pictures are requested, so the files due are always the first n slots.
    filled = filled && skill != kLoadoutEmpty;
    if (!filled) continue;
    ScreenBFileRequest(loadout::kFirstPictureSlot + j, loadout::kSkillPictureBase + skill);
    ++n;
  }
  return n;
}

void ScreenBPromptsRestart() {
  for (int32_t role = loadout::kTaskFirstPrompt; role <= loadout::kTaskLastPrompt; ++role) {
    const uint32_t anim = (*ScreenBTasks)[role];
    if (anim == 0) continue;
    SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset);
    w.clock_a = 0.0f;
    w.clock_b = 0.0f;
  }
}

void ScreenBModelDrop() {
  for (const int32_t slot : {loadout::kModelSlot, loadout::kPackageSlot, loadout::kMotionSlot}) ScreenBFileDrop(slot);
  for (auto* word : {&ScreenBModelHandle, &ScreenBModelInstance}) {
    // The word is zeroed after the block is freed, so a second drop does not free it again.
    if (**word != 0) PoolFree(**word);
    **word = 0u;
  }
  (*ScreenBDataPtr)[loadout::kPtrModelPackage] = 0u;
  *ScreenBModelData = 0u;
  *ScreenBMotionData = 0u;
}

void ScreenBModelRequest() {
  const LoadoutCharacter& row = ScreenBCharacterRow(*ScreenBCharacter);
  // The mask keeps bits 0 to 2, which is always a valid index into the eight costume entries: 13
  // becomes 5.
  const int32_t costume = *ScreenBCostume & (kScreenBCostumes - 1);
  ScreenBFileRequest(loadout::kModelSlot, row.models[costume]);
  ScreenBFileRequest(loadout::kPackageSlot, row.packages[costume]);
  ScreenBFileRequest(loadout::kMotionSlot, row.motion);
}

void ScreenBGaugeShow() { ScreenBTaskSwitchTo<&ScreenBGaugePost>((*ScreenBTasks)[loadout::kTaskGauge]); }

}  // namespace

void ScreenBCharacterReload(int32_t costume_only) {
  int32_t n = 0;
  if (costume_only != 0) {
    // Parked before ScreenBModelDrop frees the model's blocks and drops its files, so neither task
    // runs on them afterwards.
    ScreenBTaskSwitchTo<&StubNoOp>(ScreenBModelTask());
    ScreenBTaskSwitchTo<&StubNoOp>((*ScreenBTasks)[loadout::kTaskModelHolder]);
  } else {
    ScreenBCharacterHide();
    n = ScreenBPicturesRequest();
  }
  // Tested before ScreenBModelDrop drops this slot, so it tells whether a motion file was held
  // when the reload began. If one was, the prompts and the fade are left as they are.
  if ((*ScreenBFiles)[loadout::kMotionSlot] == 0) {
    ScreenBPromptsRestart();
    *ScreenBFadeSpeed = loadout::kFadeSpeedReload;
  }
  ScreenBModelDrop();
  ScreenBModelRequest();
  // A reference into the task table: the assignment below also stores the new task there.
  rex::be<uint32_t>& loader = (*ScreenBTasks)[loadout::kTaskLoader];
  const uint32_t slot_files = rex::GuestAddressOfFunction<&ScreenBStateSlotFiles>();
  if (loader == 0) {
    loader = ScreenBTaskCreate(n > 0 ? slot_files : rex::GuestAddressOfFunction<&ScreenBStateModelFiles>(),
                               loadout::kLoaderPriority, loadout::kLoaderName);
    // With no pictures due, ScreenBStateSlotFiles is skipped, and the gauge it would have shown is
    // shown here.
    if (n == 0) ScreenBGaugeShow();
  } else if (n > 0) {
    ScreenBTaskSwitch(loader, slot_files);
  } else if (ScreenBTaskState(loader) != slot_files) {
    ScreenBTaskSwitchTo<&ScreenBStateModelFiles>(loader);
    ScreenBGaugeShow();
  }
  // A change of costume keeps the old count, since pictures from an earlier change of character
  // may still be due. A character without skills writes 0, which lets a waiting loader finish with
  // no pictures to take.
  if (loader != 0 && (costume_only == 0 || n > 0)) ScreenBSlotCount(loader) = static_cast<uint32_t>(n);
}

void ScreenBStateSlotFiles(uint32_t task) {
  const int32_t n = static_cast<int32_t>(ScreenBSlotCount(task).Get());
  // Until this slot is done the state returns and tries again on its next run. With n 3 it tests
  // kMotionSlot + 3, with n 0 the motion file's own slot.
  if (!ScreenBFileOver(loadout::kMotionSlot + n)) return;
  for (int32_t j = 0; j < n; ++j) {
    (*ScreenBDataPtr)[loadout::kPtrFirstPicture + j] = ScreenBFileTake(loadout::kFirstPictureSlot + j);
  }
  // Comes after the loop because the refresh copies the picture pointers into the image tasks.
  ScreenBSlotsRefresh();
  ScreenBGaugeShow();
  ScreenBTaskSwitchTo<&ScreenBStateModelFiles>(task);
}

REX_FUNC(ScreenBCharacterReload);
REX_FUNC(ScreenBStateSlotFiles);
