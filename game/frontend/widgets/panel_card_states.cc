// The panel's card of the skill under the cursor: the main task waits for the
// card's file, opens the skill card over the dimmed grid, turns it on the pad,
// and 25 frames after a closing button ends it and releases the file.
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kPanelCardCloseFrames = 25;
constexpr uint32_t kPanelCardPriorityOffset = 17;
constexpr int32_t kPanelKindChooserCard = 3;
constexpr uint16_t kPanelCardClose = kPanelButtonPick | kPanelButtonBack;
constexpr uint16_t kPanelCardTurn = kPanelButtonCard | PadBtnRight | PadBtnLeft;

// Back to the grid without a card (its file is not to be had).
void PanelCardGiveUp(uint32_t task) {
  PanelWidgetItemRefresh();
  PanelSetState<&PanelWidgetStateGrid>(task);
}

}  // namespace

void PanelWidgetStateCardLoad(uint32_t task) {
  const uint32_t request = *gPanelCardRequest;
  const uint32_t state = LoadRequestAt(request).state & ~static_cast<uint32_t>(kLoadDecompressing);
  if (state == kLoadFailed) {
    rex::log::Get("frontend").error("the panel's card file {} failed to load", LoadRequestAt(request).file_id.Get());
    LoaderClose(request, 0);
    *gPanelCardRequest = 0;
    PanelCardGiveUp(task);
    return;
  }
  if (LoadRequestAt(request).state != kLoadDone) return;
  *gPanelCardHandle = LoaderTakeHandle(request);
  *gPanelCardRequest = 0;
  const SkillRecord* skill = PanelSkill((*gPanelGrid)[*gPanelGridRow][*gPanelGridColumn]);
  if (*gPanelCardHandle == 0 || skill == nullptr) {
    rex::log::Get("frontend").error("the panel's card has no file or no skill record to show");
    if (*gPanelCardHandle != 0) LoaderReleaseData(*gPanelCardHandle);
    *gPanelCardHandle = 0;
    PanelCardGiveUp(task);
    return;
  }
  PanelRgbSet(*gPanelColourA, widgets::kPanelDim);  // the grid dims behind the card
  *gPanelCardData = LoadedDataAt(*gPanelCardHandle).data;
  SkillCardCreate(rex::GuestAddressOf(skill), (*gPanelSheets)[1], (*gPanelDataBlocks)[1], *gPanelCardData,
                  *gPanelBasePriority + kPanelCardPriorityOffset, 0);
  SkillCardShow();
  PanelSetState<&PanelWidgetStateCardInput>(task);
}

void PanelWidgetStateCardInput(uint32_t task) {
  const PadRecord& pad = PanelPad();
  const uint16_t pressed = pad.pressed;
  uint16_t input = 0;
  if (*gPanelMode == 0) input = *gPanelKind == kPanelKindChooserCard ? pressed : pressed | pad.stick_pressed;
  if ((pressed & kPanelCardClose) != 0) {  // whatever the mode
    SkillCardHide();
    rex::GuestPtr<PanelMainWork>(task + kSpriteTaskWorkOffset)->frames_left = kPanelCardCloseFrames;
    PanelSetState<&PanelWidgetStateCardClose>(task);
    return;
  }
  if ((input & kPanelCardTurn) != 0) SkillCardFlip(-1);
}

void PanelWidgetStateCardClose(uint32_t task) {
  PanelMainWork& w = *rex::GuestPtr<PanelMainWork>(task + kSpriteTaskWorkOffset);
  w.frames_left = w.frames_left - 1;
  if (w.frames_left != 0) return;
  PanelRgbSet(*gPanelColourA, 1.0f);
  SkillCardEnd();
  if (*gPanelCardHandle != 0) LoaderReleaseData(*gPanelCardHandle);
  *gPanelCardHandle = 0;
  *gPanelCardData = 0;
  PanelWidgetItemRefresh();
  PanelSetState<&PanelWidgetStateGrid>(task);
}

REX_FUNC(PanelWidgetStateCardLoad);
REX_FUNC(PanelWidgetStateCardInput);
REX_FUNC(PanelWidgetStateCardClose);
