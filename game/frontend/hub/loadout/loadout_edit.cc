/*
 * Turns pad presses into changes of the shown character's slots, at most one action per run of the
 * task. Editing hands the task to the chooser or the detail list by switching its update function,
 * and both come back through ScreenBStateChooseEnd; going back switches it to browsing instead.
 * The states share the slot cursor, where -1 means no slot, the tint of the slots, and the task's
 * work words.
 */
#include "game/frontend/hub/loadout/loadout_edit.h"

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_browse.h"
#include "game/frontend/hub/loadout/loadout_chooser.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_info.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_slots.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kEditGroupSizes[] = {8, 4, 6, 5};
constexpr int32_t kEditBrowsePanelImage = 11;
constexpr uint32_t kEditBrowsePanelParam = 0x24000;
constexpr int32_t kEditChooserKind = 3;
constexpr uint16_t kEditBackKeys = PadBtnTop | PadBtnStart;
constexpr uint16_t kEditDetailCloseKeys = PadBtnBottom | PadBtnTop;
constexpr uint16_t kEditDetailTurnKeys = PadBtnLeftFace | PadBtnLeft | PadBtnRight;
constexpr int32_t kEditCapacity = 7;

// Whether the slot pictures are still loading after a change of character.
bool EditReloading() { return (*ScreenBFiles)[loadout::kFirstPictureSlot] != 0; }

void EditDimSlots() {
  const float c = loadout::kDimming;
  Vec4& slots = (*ScreenBTints)[1];
  slots = Vec4{c, c, c, slots.w};
}

void EditBack(uint32_t task) {
  MenuSoundPlay(loadout::kSoundBack);
  ScreenBPromptsSet(loadout::kPromptBrowseFirst, loadout::kPromptBrowseSecond, true);
  ScreenBInfoShowImage(kEditBrowsePanelImage, kEditBrowsePanelParam);
  const float c = loadout::kDimming;
  Vec4& browse = (*ScreenBTints)[0];
  Vec4& slots = (*ScreenBTints)[1];
  browse = Vec4{1.0f, 1.0f, 1.0f, browse.w};
  slots = Vec4{c, c, c, slots.w};
  *ScreenBSlotCursor = -1;
  ScreenBSlotsRefresh();
  ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
}

// Taking out the last filled slot walks the cursor back to the nearest filled one, or to slot 0
// when none is left: with slots 0 to 2 filled, removing slot 2 puts it on 1. An empty slot leaves
// the record unmarked.
void EditRemove(int32_t cursor, int32_t skill) {
  if (skill == kLoadoutEmpty) {
    ScreenBInfoRefresh(true);
    return;
  }
  MenuSoundPlay(loadout::kSoundRemove);
  ScreenBSlotSet(cursor, *ScreenBCharacter, kLoadoutEmpty);
  while (cursor > 0 && ScreenBSlotSkill(cursor) == kLoadoutEmpty) --cursor;
  *ScreenBSlotCursor = cursor;
  ScreenBSlotsRefresh();
  *ScreenBDirty = 1;
  ScreenBInfoRefresh(true);
}

void EditChooserOpen(uint32_t task, int32_t skill) {
  MenuSoundPlay(loadout::kSoundConfirm);
  PanelWidgetCreate((*ScreenBSpriteSheets)[0], (*ScreenBDataPtr)[0], (*ScreenBSpriteSheets)[1], (*ScreenBDataPtr)[1],
                    loadout::kElementPriorityBase);
  *gPanelPlacementCheck = rex::GuestAddressOfFunction<&SkillPlacementCheck>();
  int32_t group = 0, member = 0;
  ScreenBCharacterGroup(*ScreenBCharacter, group, member);
  PanelWidgetDraw(kEditChooserKind, *HubPlayerIndex, group, member, skill);
  EditDimSlots();
  // Decided once at opening: ChooserPick reads it after a placed skill to choose between going on
  // to the next slot and closing.
  rex::GuestPtr<TaskRecord>(task)->work[kScreenBAddingWord] = skill == kLoadoutEmpty ? 1u : 0u;
  ScreenBTaskSwitchTo<&ScreenBStateChoose>(task);
  *ScreenBHoldFlag = -1;
  // The flag is -1 here, so this call is not skipped as unchanged even if the last visit left 0;
  // it sets tint and depth for the shoulder not held.
  ScreenBHoldSet(0);
}

// Opens the detail list on the slot's skill once its picture is loaded; false when it is not.
bool EditDetailOpen(uint32_t task, int32_t cursor, int32_t skill) {
  // A nonzero file word means the slot's picture is not taken over yet, and the card needs its
  // data pointer.
  if (skill == kLoadoutEmpty || (*ScreenBFiles)[loadout::kFirstPictureSlot + cursor] != 0) return false;
  const uint32_t record = *gSkillTable + static_cast<uint32_t>(skill) * sizeof(SkillRecord);
  SkillCardCreate(record, (*ScreenBSpriteSheets)[1], (*ScreenBDataPtr)[1],
                  (*ScreenBDataPtr)[loadout::kPtrFirstPicture + cursor], loadout::kElementPriorityBase, 0);
  SkillCardShow();
  EditDimSlots();
  ScreenBTaskSwitchTo<&ScreenBStateDetail>(task);
  return true;
}

// Up and down over the slots; down stops at the first empty slot, and before
// it when the filled slots leave no room.
void EditCursorMove(int32_t cursor, uint16_t directions) {
  // With slots 0 to 2 filled at a cost of 6, down goes from 2 to the empty slot 3; at a cost of 7
  // it stays on 2.
  int32_t next = cursor;
  if (directions == PadBtnUp && cursor > 0) next = cursor - 1;
  if (directions == PadBtnDown && cursor < kLoadoutSlots - 1 && ScreenBSlotSkill(cursor) != kLoadoutEmpty) {
    if (ScreenBSlotSkill(cursor + 1) != kLoadoutEmpty || ScreenBFilledCost() < kEditCapacity) next = cursor + 1;
  }
  if (next == cursor) return;
  *ScreenBSlotCursor = next;
  MenuSoundPlay(loadout::kSoundMove);
  ScreenBInfoRefresh(true);
}

}  // namespace

void ScreenBCharacterGroup(int32_t character, int32_t& group, int32_t& member) {
  group = 0;
  member = character;
  // Character 13 leaves 5 after the group of 8 and 1 after the group of 4, so it is member 1 of
  // group 2. The last group is not bounded: 23 would give member 5 of a group of five, so callers
  // keep to 0 to 22.
  while (group < static_cast<int32_t>(std::size(kEditGroupSizes)) - 1 && member >= kEditGroupSizes[group]) {
    member -= kEditGroupSizes[group];
    ++group;
  }
}

void ScreenBStateEdit(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  const int32_t cursor = *ScreenBSlotCursor;
  // Cursor -1 reads as an empty slot, so no slot is looked up out of range.
  const int32_t skill = cursor >= 0 && cursor < kLoadoutSlots ? ScreenBSlotSkill(cursor) : kLoadoutEmpty;
  if ((pressed & kEditBackKeys) != 0) {
    EditBack(task);
  } else if ((pressed & PadBtnRightFace) != 0) {
    if (!EditReloading()) EditRemove(cursor, skill);
  } else if ((pressed & PadBtnBottom) != 0) {
    if (!EditReloading()) EditChooserOpen(task, skill);
  } else if ((pressed & PadBtnLeftFace) == 0 || !EditDetailOpen(task, cursor, skill)) {
    // Masked to up and down, since EditCursorMove compares for equality: another direction held as
    // well does not block the move, but both together move nothing. A detail press that could not
    // open ends here too.
    EditCursorMove(cursor, static_cast<uint16_t>(pad.repeat & (PadBtnUp | PadBtnDown)));
  }
}

void ScreenBStateDetail(uint32_t task) {
  const uint16_t pressed = PadRecordOfPlayer(0).pressed;
  if ((pressed & kEditDetailCloseKeys) != 0) {
    SkillCardHide();
    // Stored before the switch, as ScreenBStateChooseEnd counts down from it; the card is hidden
    // now and ended there.
    rex::GuestPtr<TaskRecord>(task)->work[kScreenBClosingWord] = static_cast<uint32_t>(loadout::kClosingFrames);
    ScreenBTaskSwitchTo<&ScreenBStateChooseEnd>(task);
  } else if ((pressed & kEditDetailTurnKeys) != 0) {
    SkillCardFlip(-1);
  }
}

REX_FUNC(ScreenBStateEdit);
REX_FUNC(ScreenBStateDetail);
