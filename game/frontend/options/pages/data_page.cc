/*
 * Runs the page that saves and loads the player's data. The start state draws three rows and
 * passes control to the update state, which moves the cursor, opens a save or load dialog, or
 * leaves. Each dialog has its own wait state, which closes it and returns to the update state. The
 * save record is allocated for one dialog and freed after it, and the flow flag is cleared for as
 * long as a dialog is open. On leaving, the shared cursor is set back to the top menu's data item.
 */
#include "game/frontend/options/pages/data_page.h"

#include "game/frontend/options/pages/settings_page.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options/shared/big_menu_screens.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/save/save_services.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kDataRows = 3;
constexpr int32_t kDataSaveRow = 0;
constexpr int32_t kDataLoadRow = 1;
constexpr int32_t kDataExitRow = 2;
constexpr int32_t kDataInfo = 27;
constexpr int32_t kDataSaveKind = 2;
constexpr int32_t kDataLoadKind = 3;
constexpr uint32_t kDataRecordLine = 2520;

// A negative image, as in kDataRemoved, stands for no overlay.
struct DataImage {
  int32_t image;
  int32_t mode;
  int32_t frame;
};
constexpr DataImage kDataRemoved = {-1, 0, 0};

// Rows 0 and 1 use textures 15 and 16, the exit row 11. The anchors run from 110 to 112, and a
// row's overlay is the element right after its plate.
void DataPlate(int32_t row, DataImage plate, DataImage overlay) {
  const int32_t texture = row == kDataExitRow ? 11 : 15 + row;
  BigMenuPlaceElement(0, SettingsPlate(row), 77, 110 + row, plate.image, texture, plate.mode, plate.frame);
  if (overlay.image < 0)
    SpriteRemove(SettingsPlate(row) + 1);
  else
    BigMenuPlaceElement(0, SettingsPlate(row) + 1, 77, 110 + row, overlay.image, texture, overlay.mode, overlay.frame);
}

void BigMenuDataPlateNormal(int32_t row) { DataPlate(row, {76, 3, 77}, kDataRemoved); }
void BigMenuDataPlateHighlight(int32_t row) { DataPlate(row, {81, 3, 79}, {82, 3, 80}); }
void BigMenuDataPlateLeave(int32_t row) { DataPlate(row, {83, 3, 77}, {84, -1, 0}); }
void BigMenuDataPlateChosen(int32_t row) { DataPlate(row, {83, 4, 78}, {84, -1, 0}); }
void BigMenuDataPlateDim(int32_t row) { DataPlate(row, {78, -1, 0}, kDataRemoved); }

// Each row's info has three consecutive numbers: image, follow-up frame and still image. Row 0 has
// 24, 25 and 26, row 1 has 27, 28 and 29; the exit row has none, so callers skip it.
void BigMenuDataInfoShow(int32_t row) { BigMenuCreateImage(kDataInfo, 3 * row + 24, 3, 3 * row + 25); }
void DataInfoStill(int32_t row) {
  if (row != kDataExitRow) SpriteCreate(kDataInfo, 3 * row + 26, -1, 0);
}

void DataTitle(bool leaving) {
  if (leaving)
    BigMenuPlaceElement(0, 4, 68, 72, 69, 2, -1, 0);
  else
    BigMenuPlaceElement(0, 4, 68, 72, 67, 2, 3, 68);
}

// Row 0 plays animation 10, row 1 plays 11 and the exit row 9.
void DataAnimation(int32_t row) { BigMenuAnimSpritePlay(0, row == kDataExitRow ? 9 : 10 + row); }

// Clearing the word makes a repeated call harmless, which DataSave relies on when it frees any
// earlier record first.
void DataFreeRecord() {
  BigMenuWork& w = *gBigMenuWork;
  if (w.save_record != 0) PoolFree(w.save_record);
  w.save_record = 0u;
}

// Save and load share this call; a load passes 0 for both the record and the target.
int32_t DataDialog(int32_t kind, uint32_t record, uint32_t target) {
  const BigMenuWork& w = *gBigMenuWork;
  return ScreenCalls().DialogOpen(kind, w.dialog_sheet_a.Get(), w.dialog_sheet_b.Get(), SaveGetActiveUser(), record,
                                  w.data_1277.Get(), w.data_1278.Get(), w.size_1278.Get(), target,
                                  options::kDialogQuestion);
}

// Builds the record completely before the dialog receives it. From then on save_record owns the
// block, and BigMenuDataPageSaveWait frees it when the dialog ends.
void DataSave(uint32_t task) {
  BigMenuSound(options::kSoundConfirm);
  DataFreeRecord();
  const uint32_t record = PoolAllocTagged(kSaveRecordSize, 0, "big menu data page", kDataRecordLine);
  // This return comes before the flow flag is cleared, so there is nothing to restore and the page
  // simply carries on.
  if (record == 0) {
    rex::log::Get("frontend").error("large menu: no pool block for the save record; nothing is saved");
    return;
  }
  gBigMenuWork->save_record = record;
  FlowRandomRecordA(record, gGameState.address());
  FlowRandomRecordB(record, rex::GuestAddressOf(gBigMenuWork->save_descriptor));
  FlowRandomRecordC(record);
  FlowFlagClear();
  const uint32_t target = gGameState.address() + static_cast<uint32_t>(offsetof(GameState, identity));
  if (DataDialog(kDataSaveKind, record, target) > 0) {
    BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageSaveWait>());
    // 26 is row 0's still info image, 3 * 0 + 26; it stays up while the dialog runs.
    SpriteCreate(kDataInfo, 26, -1, 0);
    return;
  }
  // No dialog opened, so no wait state will follow: the record and the flow flag are put back here
  // and the page keeps running.
  DataFreeRecord();
  FlowFlagSet();
}

// Works like DataSave without a record; when the dialog is refused, the flag alone needs
// restoring.
void DataLoad(uint32_t task) {
  BigMenuSound(options::kSoundConfirm);
  FlowFlagClear();
  if (DataDialog(kDataLoadKind, 0, 0) > 0) {
    BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageLoadWait>());
    SpriteCreate(kDataInfo, 29, -1, 0);
    return;
  }
  FlowFlagSet();
}

// Leaves the cursor untouched, because BigMenuDataPageLeave uses it to find the chosen plate it
// waits on.
void DataLeave(uint32_t task) {
  const int32_t cursor = gBigMenuWork->cursor;
  DataTitle(true);
  for (int32_t row = 0; row < kDataRows; ++row) {
    if (row == cursor)
      BigMenuDataPlateChosen(row);
    else
      BigMenuDataPlateDim(row);
  }
  DataInfoStill(cursor);
  BigMenuSound(options::kSoundBack);
  BigMenuAnimSpritePlay(0, kAnimSpriteNone);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageLeave>());
}

// The dialog's end: the flow flag back, the dialog closed; its outcome.
int32_t DataDialogEnd() {
  // Read before the dialog is closed, so that closing cannot affect the result.
  const int32_t outcome = gDialog->outcome;
  FlowFlagSet();
  ScreenCalls().DialogClose();
  // Outcome 1 of either dialog clears the unsaved mark, so leaving the menu afterwards goes
  // straight to the exit unless something sets it again.
  if (outcome == 1) gBigMenuWork->unsaved = 0;
  return outcome;
}

}  // namespace

// Called again until the dialog files are installed, as both dialogs need them. From the top menu
// the cursor arrives as 0, so the save row is highlighted first.
void BigMenuDataPageStart(uint32_t task) {
  if (!BigMenuSaveDialogFilesInstall()) return;
  const int32_t cursor = gBigMenuWork->cursor;
  DataTitle(false);
  for (int32_t row = 0; row < kDataRows; ++row) {
    if (row == cursor)
      BigMenuDataPlateHighlight(row);
    else
      BigMenuDataPlateNormal(row);
  }
  if (cursor != kDataExitRow) BigMenuDataInfoShow(cursor);
  DataAnimation(cursor);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageUpdate>());
}

void BigMenuDataPageUpdate(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  const uint16_t pressed = SettingsPressed();
  const uint16_t navigation = SettingsNavigation();
  const int32_t cursor = w.cursor;
  // The bottom button acts on the exit row alone; saving and loading answer to the start button
  // below.
  if ((pressed & PadBtnTop) != 0 || ((pressed & PadBtnBottom) != 0 && cursor == kDataExitRow)) return DataLeave(task);
  if ((pressed & PadBtnStart) != 0) {
    if (cursor == kDataSaveRow) return DataSave(task);
    if (cursor == kDataLoadRow) return DataLoad(task);
    FlowFlagSet();
    return;
  }
  // Wraps over three rows: down from 2 gives 0, up from 0 gives 2.
  int32_t next;
  if ((navigation & PadBtnDown) != 0)
    next = cursor == kDataRows - 1 ? 0 : cursor + 1;
  else if ((navigation & PadBtnUp) != 0)
    next = cursor == 0 ? kDataRows - 1 : cursor - 1;
  else
    return;
  // The row being left is redrawn with the old cursor, and its info becomes a still image. When
  // the next row is the exit row no new info replaces it.
  BigMenuDataPlateLeave(cursor);
  DataInfoStill(cursor);
  w.cursor = next;
  BigMenuDataPlateHighlight(next);
  if (next != kDataExitRow) BigMenuDataInfoShow(next);
  BigMenuSound(options::kSoundMove);
  DataAnimation(next);
}

void BigMenuDataPageSaveWait(uint32_t task) {
  if (gDialog->outcome == 0) return;
  DataDialogEnd();
  // The record was handed to the dialog, so it is freed after the dialog has been closed.
  DataFreeRecord();
  BigMenuDataInfoShow(kDataSaveRow);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageUpdate>());
}

void BigMenuDataPageLoadWait(uint32_t task) {
  if (gDialog->outcome == 0) return;
  DataDialogEnd();
  BigMenuDataInfoShow(kDataLoadRow);
  // A load may bring in other settings, so the running music takes its volume from them again.
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[options::kMusicVolume].Get());
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuDataPageUpdate>());
}

// Waits for bit 0x8 in the chosen plate's state. The plate is looked up before the cursor is
// overwritten with the data item, which BigMenuReturnToTop expects to find there.
void BigMenuDataPageLeave(uint32_t task) {
  if ((SpriteGetState(SettingsPlate(gBigMenuWork->cursor)) & 0x8) == 0) return;
  gBigMenuWork->cursor = options::kDataItem;
  BigMenuSwitch(task, BigMenuTopReturn());
}

REX_FUNC(BigMenuDataPageStart);
REX_FUNC(BigMenuDataPageUpdate);
REX_FUNC(BigMenuDataPageSaveWait);
REX_FUNC(BigMenuDataPageLoadWait);
REX_FUNC(BigMenuDataPageLeave);
