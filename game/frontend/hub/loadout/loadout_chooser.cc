/*
 * Runs the skill chooser from the task's update: each run shows a picture that has finished
 * loading, then answers what the panel widget left in gPanelResult and gPanelChoice, and sets the
 * handled word back to -1. A pick goes through ScreenBSlotPlace, which asks the placement check
 * before it writes the slot. Closing takes two steps: ChooserClose starts the fade and a
 * countdown, and ScreenBStateChooseEnd ends the widgets when it runs out. The slots' tint and
 * depth shift are shared with the editing states and the gauge, so they are put back on the way
 * out.
 */
#include "game/frontend/hub/loadout/loadout_chooser.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_edit.h"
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
#include "game/frontend/widgets/sprite_desc.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kChooserNothing = -1;
constexpr int32_t kChooserCancelled = -3;
constexpr int32_t kChooserNoSkillEntry = -2;
constexpr int32_t kChooserNoSkillImage = 40;
constexpr uint32_t kChooserNoSkillParam = 0x24000;
constexpr int32_t kChooserCapacity = 7;
constexpr int32_t kChooserHeldElements[] = {5, 7};

// The refusal image of each placement check answer.
int32_t ChooserRefusalImage(int32_t check) {
  switch (check) {
    case kPlacementNoneLeft:
      return 18;
    case kPlacementNoRoom:
      return 41;
    case kPlacementNeedsPrerequisite:
      return 42;
    default:
      return -1;
  }
}

// The panel only fades here; it has to live until the countdown ends, so ending it is left to
// ScreenBStateChooseEnd.
void ChooserClose(uint32_t task) {
  ScreenBHoldSet(0);
  PanelWidgetFadeSet();
  rex::GuestPtr<TaskRecord>(task)->work[kScreenBClosingWord] = static_cast<uint32_t>(loadout::kClosingFrames);
  ScreenBTaskSwitchTo<&ScreenBStateChooseEnd>(task);
}

// Takes the highlighted skill's picture over once it has loaded and shows it.
void ChooserPictureArrive() {
  const uint32_t request = (*ScreenBFiles)[loadout::kCandidateSlot];
  if (request == 0 || LoadRequestAt(request).state != kLoadDone) return;
  rex::be<uint32_t>& held = (*ScreenBData)[loadout::kCandidateSlot];
  if (held != 0) LoaderReleaseData(held);
  held = 0u;
  const uint32_t data = ScreenBFileTake(loadout::kCandidateSlot);
  (*ScreenBDataPtr)[loadout::kPtrCandidate] = data;
  ScreenBInfoShowSkill(data, *ScreenBShownSkill);
}

// The highlight moved to `skill` (or to the entry without a skill).
void ChooserHighlight(int32_t skill) {
  // The old request and data go first, so a picture still loading for the skill left behind cannot
  // arrive under the new one; the panel stays hidden until ChooserPictureArrive shows the new
  // picture.
  ScreenBFileDrop(loadout::kCandidateSlot);
  (*ScreenBDataPtr)[loadout::kPtrCandidate] = 0u;
  *ScreenBShownSkill = skill;
  ScreenBInfoHide();
  if (skill == kChooserNoSkillEntry) {
    ScreenBInfoShowImage(kChooserNoSkillImage, kChooserNoSkillParam);
  } else {
    ScreenBFileRequest(loadout::kCandidateSlot, loadout::kSkillPictureBase + skill);
  }
}

void ChooserPick(uint32_t task, int32_t skill) {
  // While the picture is loading the pick stays in gPanelResult uncleared, so a later run takes it
  // up again.
  if (!ScreenBFileOver(loadout::kCandidateSlot)) return;
  *gPanelResult = kChooserNothing;
  if (ScreenBSlotPlace(*ScreenBSlotCursor, skill) == 0) {
    MenuSoundPlay(loadout::kSoundRefused);
    return;
  }
  MenuSoundPlay(loadout::kSoundConfirm);
  *ScreenBDirty = 1;
  const bool adding = rex::GuestPtr<TaskRecord>(task)->work[kScreenBAddingWord] != 0;
  // Filling goes on only if the chooser was opened on an empty slot, a slot follows and cost is
  // left: with seven slots cursor 5 moves on to 6, while 6 closes, and so does a filled cost of 7.
  if (!adding || *ScreenBSlotCursor > kLoadoutSlots - 2 || ScreenBFilledCost() >= kChooserCapacity) {
    ChooserClose(task);
    return;
  }
  // The panel's highlight goes on with the cursor to the slot the next skill fills.
  *ScreenBSlotCursor = *ScreenBSlotCursor + 1;
  ScreenBSlotsRefresh();
}

}  // namespace

void ScreenBStateChoose(uint32_t task) {
  ChooserPictureArrive();
  ScreenBHoldSet((PadRecordOfPlayer(0).held & PadBtnRightShoulder) != 0 ? 1 : 0);
  const int32_t choice = *gPanelResult;
  if (choice == kChooserCancelled) {
    *gPanelResult = kChooserNothing;
    ChooserClose(task);
  } else if (choice == kChooserNothing) {
    const int32_t highlighted = *gPanelChoice;
    if (highlighted == kChooserNothing) return;
    ChooserHighlight(highlighted);
    *gPanelChoice = kChooserNothing;
  } else if (choice >= 0) {
    ChooserPick(task, choice);
  }
}

int32_t ScreenBSlotPlace(int32_t slot, int32_t skill) {
  const int32_t held = ScreenBSlotSkill(slot);
  // The skill already there counts as placed without asking the check.
  if (held == skill) return 1;
  const int32_t check = SkillPlacementCheck(slot, skill);
  if (check != kPlacementAllowed) {
    rex::log::Get("frontend").info("loadout: skill {} cannot go into slot {} (placement check {})", skill, slot, check);
    const int32_t image = ChooserRefusalImage(check);
    if (image >= 0) ScreenBInfoShowImage(image, loadout::kInfoPanelParam);
    return 0;
  }
  ScreenBSlotSet(slot, *ScreenBCharacter, skill);
  ScreenBSlotsRefresh();
  rex::log::Get("frontend").info("loadout: slot {} holds skill {}", slot, skill);
  return 1;
}

void ScreenBStateChooseEnd(uint32_t task) {
  *ScreenBDepthShift = 0.0f;
  // Both ways in store the frame count before switching here, as the word is unsigned and a 0
  // would wrap instead of ending. From 3 the runs leave 2, 1 and 0, and the third one closes.
  rex::be<uint32_t>& frames = rex::GuestPtr<TaskRecord>(task)->work[kScreenBClosingWord];
  frames = frames - 1;
  if (frames != 0) return;
  PanelWidgetEnd();
  SkillCardEnd();
  ScreenBInfoRefresh(false);
  (*ScreenBTints)[1] = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  ScreenBTaskSwitchTo<&ScreenBStateEdit>(task);
  rex::log::Get("frontend").info("loadout: edits the slots of character {}", *ScreenBCharacter);
}

void ScreenBHoldSet(int32_t flag) {
  // EditChooserOpen stores -1 in the flag first to get past this test.
  if (flag == *ScreenBHoldFlag) return;
  *ScreenBHoldFlag = flag;
  const float c = loadout::kDimming;
  if (flag != 0) {
    (*ScreenBTints)[1] = Vec4{1.0f, 1.0f, 1.0f, loadout::kHoldAlpha};
    *ScreenBDepthShift = loadout::kHoldDepth;
  } else {
    (*ScreenBTints)[1] = Vec4{c, c, c, 1.0f};
    *ScreenBDepthShift = 0.0f;
  }
  for (int32_t id : kChooserHeldElements) {
    const uint32_t anim = (*ScreenBTasks)[id];
    if (anim == 0) continue;
    const uint32_t element = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
    rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset)->position.z = *ScreenBDepthShift;
  }
  ScreenBSlotsRefresh();
}

REX_FUNC(ScreenBStateChoose);
REX_FUNC(ScreenBStateChooseEnd);
