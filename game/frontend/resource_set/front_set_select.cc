/*
 * The selection runs as two states of the screen's task: FrontSetStateSelect reads the pads each
 * frame, and FrontSetStateCursor takes one frame to make the cursor again before handing back.
 * Both work on the global set record, where `variant` is the shown entry. While `alt_mode` is on,
 * `variant` holds kFrontSetAltVariant and `alt_variant` the entry to come back to. A change must
 * write `variant` before it calls ShowNewVariant, because the sprite's image is looked up from it.
 */
#include "game/frontend/resource_set/front_set_select.h"

#include <algorithm>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_leave.h"
#include "game/frontend/resource_set/front_set_model_chain.h"
#include "game/frontend/resource_set/front_set_pictures.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_states.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint16_t kConfirmButtons = PadBtnRightFace | PadBtnBottom | PadBtnLeftFace;

// The pads the front menu's arrangement reads: players 0 and 1, player 0, player 1, or all four.
constexpr uint32_t kArrangementPlayers[] = {0b0011, 0b0001, 0b0010, 0b1111};

struct SelectInput {
  uint16_t pressed = 0;
  uint16_t direction = 0;  // the direction pad's and the stick's auto-repeated directions
};

SelectInput ReadPads(uint8_t arrangement) {
  if (arrangement >= std::size(kArrangementPlayers)) {
    FrontSetLog().error("resource set: arrangement {} names no pads; players 0 and 1 are read", arrangement);
    // An index past the table would read outside it, so it falls back to entry 0.
    arrangement = 0;
  }
  SelectInput input;
  for (uint32_t player = 0; player < kPadCount; ++player) {
    // Bit n stands for player n: arrangement 2 has the mask 0b0010, so player 0 is skipped and
    // player 1 is read.
    if ((kArrangementPlayers[arrangement] & (1u << player)) == 0) continue;
    const PadRecord& pad = PadRecordOfPlayer(player);
    input.pressed |= pad.pressed;
    input.direction |= pad.repeat | pad.stick_repeat;
  }
  return input;
}

// A change of the variant: the holder swaps the picture and the models start over.
void ShowNewVariant() {
  const uint32_t holder = gFrontResourceSet->tasks[kFrontSetHolderTask];
  if (holder != 0) FrontSetInstall(holder, rex::GuestAddressOfFunction<&FrontSetStatePictureSwap>());
  FrontSetPlayVariantImage();
  FrontSetModelReload();
}

void EnterAlternate(FrontResourceSet& set) {
  // Saved before `variant` is overwritten; Toggle restores the selection from it.
  set.alt_variant = set.variant;
  set.alt_mode = 1;
  set.variant = kFrontSetAltVariant;
}

void Toggle(uint32_t task, FrontResourceSet& set) {
  if (set.alt_mode == 0) {
    EnterAlternate(set);
    FrontSetCreateElement(resource_set::kLeftMarkerAway);
    FrontSetCreateElement(resource_set::kRightMarkerAway);
    // `variant` already names the alternate entry here, so the entry being left is found in
    // `alt_variant`.
    FrontSetDimEntry(set.alt_variant, true);
    SpriteRemove(resource_set::kCursorElement);
  } else {
    set.alt_mode = 0;
    set.variant = set.alt_variant;
    set.alt_variant = kFrontSetAltVariant;
    FrontSetCreateElement(resource_set::kLeftMarkerMoved);
    FrontSetCreateElement(resource_set::kRightMarkerMoved);
    FrontSetDimEntry(set.variant, false);
    FrontSetCreateElement(resource_set::kCursorBack);
    FrontSetPlaceCursor();
    FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateCursor>());
  }
  ShowNewVariant();
}

// A move by `step` (1 right, -1 left) within the range of `level`, wrapping at its ends.
void MoveSelection(uint32_t task, FrontResourceSet& set, int32_t step) {
  // An out-of-range level is brought to the nearest valid one before it indexes the table.
  const int32_t level = std::clamp<int32_t>(set.level, kFrontSetMinLevel, kFrontSetMaxLevel);
  const resource_set::VariantRange range = resource_set::kVariantRange[level];
  set.alt_variant = set.variant;
  // The signed type keeps a step left of 0 as -1, so it falls below the range and wraps. In a
  // range of 0 to 5, 5 + 1 = 6 becomes 0 and 0 - 1 = -1 becomes 5.
  int32_t variant = static_cast<int8_t>(set.variant + step);
  if (variant > range.highest) variant = range.lowest;
  if (variant < range.lowest) variant = range.highest;
  set.variant = static_cast<int8_t>(variant);
  ShowNewVariant();
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateCursor>());
  FrontSetCreateElement(step > 0 ? resource_set::kRightMarkerMoved : resource_set::kLeftMarkerMoved);
  FrontSetDimEntry(set.alt_variant, true);
  FrontSetDimEntry(set.variant, false);
}

}  // namespace

void FrontSetDimEntry(int32_t variant, bool dimmed) {
  const float f = dimmed ? resource_set::kEntryDimmed : 1.0f;
  SpriteSetVec3A(resource_set::kFirstEntryElement + variant, f, f, f, 1.0f);
}

void FrontSetPlayVariantImage() {
  const FrontResourceSet& set = *gFrontResourceSet;
  const uint32_t sprite = set.tasks[kFrontSetSpriteTask];
  // Without the sprite's task, or with a variant outside the image table, the current image stays.
  if (sprite == 0 || set.variant < 0 || set.variant >= kFrontSetVariants) return;
  AnimSpritePlay(sprite, (*gFrontSetVariantImage)[set.variant]);
}

void FrontSetStateSelect(uint32_t task) {
  FrontResourceSet& set = *gFrontResourceSet;
  const SelectInput input = ReadPads(set.menu_choice);
  if ((input.pressed & kConfirmButtons) != 0) {
    MenuSoundPlay(resource_set::kSoundConfirm);
    // The bottom button decides when several confirm buttons go down in one frame.
    set.sub_choice = (input.pressed & PadBtnBottom) == 0 ? 1 : 0;
    FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateConfirm>());
    return;
  }
  if ((input.pressed & PadBtnStart) != 0) {
    MenuSoundPlay(resource_set::kSoundConfirm);
    if (set.alt_mode == 0) {
      EnterAlternate(set);
      SpriteRemove(resource_set::kCursorElement);
      ShowNewVariant();
    }
    FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateConfirm>());
    return;
  }
  // The value must be exactly one direction: a diagonal, or two players pushing different ways,
  // matches no case and leaves without a sound.
  switch (input.direction & resource_set::kDirectionBits) {
    case PadBtnUp:
    case PadBtnDown:
      Toggle(task, set);
      break;
    case PadBtnRight:
      // A step here would overwrite the entry saved in `alt_variant` and move `variant` off the
      // alternate entry.
      if (set.alt_mode != 0) return;
      MoveSelection(task, set, 1);
      break;
    case PadBtnLeft:
      if (set.alt_mode != 0) return;
      MoveSelection(task, set, -1);
      break;
    default:
      return;
  }
  // Reached only after a toggle or a move; the other paths have returned.
  SoundCalls().SoundCommandStopSound(resource_set::kBankSlot, resource_set::kAllSounds, 0);
  MenuSoundPlay(resource_set::kSoundMove);
}

void FrontSetStateCursor(uint32_t task) {
  FrontSetCreateElement(resource_set::kCursor);
  FrontSetPlaceCursor();
  FrontSetInstall(task, rex::GuestAddressOfFunction<&FrontSetStateSelect>());
}

REX_FUNC(FrontSetStateSelect);
REX_FUNC(FrontSetStateCursor);
