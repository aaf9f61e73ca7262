/*
 * Handles sub-screen B while the player steps through characters and costumes, and the way out of
 * it. ScreenBStateBrowse reads the pad and changes the shown character or costume, enters the slot
 * edit, or opens the exit question. ScreenBStateExitAsk goes back to browsing, leaves at once if
 * nothing has changed, or opens a save whose result ScreenBStateSaveResult waits for. Browsing
 * changes only the screen's own globals; the chosen character is written to the player record in
 * ScreenBStateExitAsk, and ScreenBDirty decides whether a save is needed.
 */
#include "game/frontend/hub/loadout/loadout_browse.h"

#include <cstring>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/hub/hub_save_flow.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_edit.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_reload.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kBrowsePromptSet = 2;
constexpr int32_t kBrowsePromptIds[] = {10, 11};
constexpr int32_t kBrowseCharacterElement = 9;
constexpr int32_t kBrowseEditPanelImage = 14;
constexpr int32_t kBrowseExitDialogKind = 11;
constexpr int32_t kBrowseExitMessage = 34;
constexpr int32_t kBrowseCapacity = 7;
// A costume number keeps its variant in the two low bits and its set in the next one, so costumes
// 0 to 3 form one set and 4 to 7 the other.
constexpr int32_t kBrowseVariantBits = 3;
constexpr int32_t kBrowseAlternateBit = 4;
constexpr int32_t kScreenBSaveCommit = 1;
constexpr int32_t kScreenBSaveDecline = 2;
constexpr int32_t kScreenBSaveBack = 3;
constexpr int32_t kScreenBSaveCancelled = -1;

// The first character after `from` in direction `step` whose unlock bit is
// set; `from` itself when no other one is (the search stops after a full round).
int32_t BrowseNextCharacter(int32_t from, int32_t step, uint32_t unlocked) {
  int32_t c = from;
  for (int32_t n = 0; n < kHubCharacters; ++n) {
    // Adding kHubCharacters keeps the sum from going negative, so a step of -1 from character 0
    // wraps to the last one.
    c = (c + step + kHubCharacters) % kHubCharacters;
    const uint32_t bit = ScreenBCharacterRow(c).unlock_bit;
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined; a
    // character with such an unlock bit is passed over.
    if (bit < 32 && (unlocked & (1u << bit)) != 0) return c;
  }
  return from;
}

void BrowseCharacterStep(int32_t step) {
  MenuSoundPlay(loadout::kSoundMove);
  const uint32_t record = ScreenBRecord();
  if (record == 0) return;
  const int32_t c = BrowseNextCharacter(*ScreenBCharacter, step, rex::GuestPtr<SaveRecord>(record)->fighter_mask);
  // With no other character unlocked the reload is skipped and the costume kept. Otherwise the
  // costume returns to 0, since the new character may have no files for the present one.
  if (c == *ScreenBCharacter) return;
  *ScreenBCharacter = c;
  *ScreenBCostume = 0;
  const uint32_t element = (*ScreenBTasks)[kBrowseCharacterElement];
  // Images follow the character order, so character 3 shows image 39 + 3 = 42.
  if (element != 0) ScreenBImageOf(element).image = static_cast<uint32_t>(loadout::kCharacterFirstImage + c);
  ScreenBCharacterReload(0);
  rex::log::Get("frontend").info("loadout: shows character {}", c);
}

// The next costume variant, back to the first after the fourth or the last the character has.
void BrowseCostumeNext() {
  const LoadoutCharacter& e = ScreenBCharacterRow(*ScreenBCharacter);
  // A table entry of -1 means no model; without a second one the press is ignored.
  if (e.models[1] == -1) return;
  const int32_t costume = *ScreenBCostume;
  const int32_t variant = costume & kBrowseVariantBits;
  // The variant test comes first, so costume + 1 is not looked up past the end of a set. Costume 7
  // has variant 3 and wraps to 4; costume 5 moves to 6, or wraps to 4 if model 6 is -1.
  const bool wraps = variant == kBrowseVariantBits || e.models[costume + 1] == -1;
  *ScreenBCostume = wraps ? costume & ~kBrowseVariantBits : costume + 1;
  ScreenBCharacterReload(1);
}

// Between the two costume sets; a character without files for the other set keeps its costume.
void BrowseCostumeSetToggle() {
  // Drops the variant and flips the set bit, so the other set opens on its first variant: costume
  // 2 gives 4, costume 6 gives 0.
  const int32_t costume = (*ScreenBCostume & ~kBrowseVariantBits) ^ kBrowseAlternateBit;
  const LoadoutCharacter& e = ScreenBCharacterRow(*ScreenBCharacter);
  // Both files are checked before ScreenBCostume changes, so a refusal leaves nothing to restore.
  if (e.models[costume] == -1 || e.packages[costume] == -1) {
    rex::log::Get("frontend")
        .warn("loadout: character {} has no costume {}; the costume stays", *ScreenBCharacter, costume);
    return;
  }
  *ScreenBCostume = costume;
  ScreenBCharacterReload(1);
}

// The slot the edit starts on: the first empty one, or the last filled one when no skill can be added.
int32_t BrowseEditCursor() {
  const int32_t n = ScreenBFilledSlots();
  // With 3 slots filled and a cost below 7 the cursor starts on slot 3, the first empty one; at a
  // cost of 7 or more it starts on slot 2, the last filled one.
  return n == kLoadoutSlots || ScreenBFilledCost() >= kBrowseCapacity ? n - 1 : n;
}

void BrowseEditEnter(uint32_t task) {
  MenuSoundPlay(loadout::kSoundConfirm);
  ScreenBPromptsSet(loadout::kPromptEditFirst, loadout::kPromptEditSecond, false);
  const uint32_t panel = (*ScreenBTasks)[loadout::kTaskInfoPanel];
  if (panel != 0) ScreenBImageOf(panel).image = kBrowseEditPanelImage;
  const float c = loadout::kDimming;
  Vec4& browse = (*ScreenBTints)[0];
  Vec4& slots = (*ScreenBTints)[1];
  // Browsing is dimmed and the slots go to full brightness; each w is carried over, so the alpha
  // stays as it was.
  browse = Vec4{c, c, c, browse.w};
  slots = Vec4{1.0f, 1.0f, 1.0f, slots.w};
  *ScreenBSlotCursor = BrowseEditCursor();
  *gPanelChoice = -1;
  // Has to follow the new ScreenBSlotCursor, as the slot under the cursor uses different sprites.
  ScreenBSlotsRefresh();
  ScreenBTaskSwitchTo<&ScreenBStateEdit>(task);
  rex::log::Get("frontend").info("loadout: edits the slots of character {}", *ScreenBCharacter);
}

// Decline, back and cancel all count as no commit here; ScreenBStateSaveResult tells them apart
// afterwards.
bool ScreenBCommits(int32_t outcome) { return outcome == kScreenBSaveCommit; }

void BrowseExitAsk(uint32_t task) {
  MenuSoundPlay(loadout::kSoundAsk);
  ScreenCalls().DialogOpen(kBrowseExitDialogKind, (*ScreenBDataPtr)[loadout::kPtrSheetB],
                           (*ScreenBDataPtr)[loadout::kPtrDialogFile], HubPlayerIndex->Get(), 0u, 0u, 0u, 0u, 0u,
                           kBrowseExitMessage);
  ScreenBTaskSwitchTo<&ScreenBStateExitAsk>(task);
}

}  // namespace

void ScreenBPromptsSet(int32_t first, int32_t second, bool then_next) {
  const int32_t sprites[] = {first, second};
  for (int32_t i = 0; i < 2; ++i) {
    const uint32_t anim = (*ScreenBTasks)[kBrowsePromptIds[i]];
    if (anim == 0) continue;
    // The task table holds the animation, and its work record names the element it drives; the
    // sprite is set on the element.
    const uint32_t element = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
    ScreenBSpriteDescInit(element + kSpriteTaskWorkOffset, kBrowsePromptSet, sprites[i]);
    // With then_next the animation is also given the sprite that follows, so a prompt set to
    // sprite 6 is paired with 7.
    if (then_next) {
      SpriteAnimWorkSet(anim, element, -1, kBrowsePromptSet, static_cast<uint16_t>(sprites[i] + 1));
    } else {
      SpriteAnimWorkSet(anim, element, 0, 0, 0);
    }
  }
}

void ScreenBStateBrowse(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t pressed = pad.pressed;
  const uint16_t sides = pad.repeat & (PadBtnRight | PadBtnLeft);
  // The tests form one chain, so at most one action runs per frame, with the exit question first.
  if ((pressed & PadBtnTop) != 0) {
    BrowseExitAsk(task);
  } else if ((pressed & PadBtnBottom) != 0) {
    // While the first picture slot still holds a value the press is dropped, not kept for later.
    if ((*ScreenBFiles)[loadout::kFirstPictureSlot] == 0) BrowseEditEnter(task);
  } else if (sides == PadBtnRight || sides == PadBtnLeft) {
    BrowseCharacterStep(sides == PadBtnRight ? 1 : -1);
  } else if ((pressed & (PadBtnRightTrigger | PadBtnRightShoulder)) == PadBtnRightTrigger) {
    // Trigger and shoulder pressed in the same frame match neither test, so the costume stays.
    BrowseCostumeNext();
  } else if ((pressed & (PadBtnRightTrigger | PadBtnRightShoulder)) == PadBtnRightShoulder) {
    BrowseCostumeSetToggle();
  }
}

void ScreenBStateExitAsk(uint32_t task) {
  const int32_t answer = gDialog->outcome;
  if (answer == 0) return;
  // Any other nonzero answer goes on to leave the screen.
  if (answer == kDialogSecond) {
    rex::log::Get("frontend").info("loadout: takes input");
    ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
    return;
  }
  const uint32_t record = ScreenBRecord();
  // Written to the live record before the save opens, because HubSaveOpen copies that record.
  if (record != 0 && PlayerLoadoutsOf(record).character != *ScreenBCharacter) {
    *ScreenBDirty = 1;
    PlayerLoadoutsOf(record).character = static_cast<int16_t>(*ScreenBCharacter);
  }
  if (*ScreenBDirty == 0) {
    ScreenBLeaveToHub(task);
    return;
  }
  // A save that cannot open (logged) keeps the player browsing with the edits in place.
  if (!ScreenBSaveOpen(task)) ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
}

void ScreenBLeaveToHub(uint32_t task) {
  // The return state of the new hub task releases this sub-screen, so its own task only has to
  // idle from here.
  HubResume(loadout::kHubEntry);
  ScreenCalls().TransitionStartCover(0, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  ScreenBTaskSwitchTo<&StubNoOp>(task);
}

bool ScreenBSaveOpen(uint32_t task) {
  // The values are positional and must keep the member order of HubSaveRequest.
  const HubSaveRequest request{ScreenBSaveBuffer.address(),
                               ScreenBRecord(),
                               ScreenBSaveDescriptor.address(),
                               (*ScreenBDataPtr)[loadout::kPtrSheetB],
                               (*ScreenBDataPtr)[loadout::kPtrDialogFile],
                               HubPlayerIndex->Get(),
                               loadout::kSaveMessage,
                               "loadout",
                               loadout::kSaveLine,
                               nullptr};
  // The state changes only on success, which leaves the caller to choose where a failed save goes.
  if (!HubSaveOpen(request)) return false;
  ScreenBTaskSwitchTo<&ScreenBStateSaveResult>(task);
  return true;
}

void ScreenBStateSaveResult(uint32_t task) {
  // Read before HubSavePoll, which closes the dialog; the value is still needed below to tell
  // decline from back.
  const int32_t outcome = gDialog->outcome;
  const uint32_t record = ScreenBRecord();
  const HubSaveEnd end = HubSavePoll(ScreenBSaveBuffer.address(), record, &ScreenBCommits);
  if (end == HubSaveEnd::kRunning) return;
  // Back and cancel return to browsing without touching the live record, so the edits stay in
  // place.
  if (outcome == kScreenBSaveBack || outcome == kScreenBSaveCancelled) {
    ScreenBTaskSwitchTo<&ScreenBStateBrowse>(task);
    return;
  }
  // Edits sit in the live record itself, so dropping the copy is not enough: the loadouts are
  // overwritten from the snapshot.
  if (outcome == kScreenBSaveDecline && record != 0) {
    std::memcpy(&PlayerLoadoutsOf(record), ScreenBSnapshot.get(), kScreenBSnapshotBytes);
  }
  ScreenBLeaveToHub(task);
}

REX_FUNC(ScreenBStateBrowse);
REX_FUNC(ScreenBStateExitAsk);
REX_FUNC(ScreenBStateSaveResult);
