// The selection's set-up and upkeep, and the side panels.
#include "game/core/math/math_types.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/scene/flow/records/save_record.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Prepares the selection and then keeps it current. FrontMenuSelectSetup resets the cell and side
// works, gives the sides that take part their enter state, draws labels and panels and installs
// FrontMenuRun on its own task. FrontMenuRun merges the unlocks of loaded records, redraws changed
// cells and updates the status of each active side. It redraws panels only when a status changes,
// so code that brings a side into play or takes it out has to draw the panels itself.
constexpr uint32_t kSetupRecordLoaded = 4;

// An animated panel: image, then the frame it switches to.
struct AnimatedPanel {
  int32_t element, image, frame;
};
// A still panel.
struct StillPanel {
  int32_t element, image;
};

void PlaceAnimated(const AnimatedPanel& panel) {
  SpriteCreate(panel.element, panel.image, 2, 0);
  SpriteSetFrame(panel.element, panel.frame);
}

void PlaceStill(const StillPanel& panel) { SpriteCreate(panel.element, panel.image, -1, 0); }

// Turns any nonzero side into column 1, so the tables below are never read past their two rows.
int32_t Column(int32_t side) { return side == 0 ? 0 : 1; }

// The first index is the column. Unavailable and status panels share elements 5 and 6, default and
// saved sets share 7 to 10, so placing one kind replaces the other. The saved set of column 1, for
// example, uses element 8 with image 117 then 118, and element 10 with 122 then 123.
constexpr AnimatedPanel kUnavailable[2] = {{5, 92, 93}, {6, 111, 112}};
constexpr StillPanel kStatusStill[2] = {{5, 94}, {6, 113}};
constexpr AnimatedPanel kDefault[2][2] = {{{7, 95, 96}, {9, 106, 107}}, {{8, 114, 115}, {10, 125, 126}}};
constexpr StillPanel kDefaultStill[2][2] = {{{7, 97}, {9, 108}}, {{8, 116}, {10, 127}}};
constexpr AnimatedPanel kSaved[2][2] = {{{7, 98, 99}, {9, 103, 104}}, {{8, 117, 118}, {10, 122, 123}}};
constexpr StillPanel kSavedStill[2][2] = {{{7, 100}, {9, 105}}, {{8, 119}, {10, 124}}};

// Who takes part in a variant and arrangement: the byte of side task A and B (padIndex, slot and
// side alike), 0xFF for an inactive one, and whether both use the two-pad input.
struct Takers {
  uint8_t a, b;
  bool two_pads;
};
// Returns false for a combination that has no entry and then leaves `takers` as it was. Variant 4
// with arrangement 2 gives {0xFF, 1, false}: side task B starts alone, and A comes into play only
// through FrontMenuFirstSideChosen.
bool TakersOf(uint8_t variant, uint8_t arrangement, Takers& takers) {
  if (variant == 2) {
    if (arrangement == 0) takers = {0, 1, true};
    if (arrangement == 1 || arrangement == 3) takers = {0, kFrontMenuSideInactive, false};
    if (arrangement == 2) takers = {kFrontMenuSideInactive, 1, false};
    return arrangement <= 3;
  }
  if (variant != 3 && variant != 4) return false;
  if (arrangement == 1) takers = {0, kFrontMenuSideInactive, false};
  if (arrangement == 2) takers = {kFrontMenuSideInactive, 1, false};
  return arrangement == 1 || arrangement == 2;
}

void SideLabels(uint8_t variant, uint8_t arrangement) {
  // Arrangement 1 puts the chooser first; any other value is treated as the second side. Variant 2
  // gets no labels.
  const bool first = arrangement == 1;
  if (variant == 3) {
    if (first) SpriteCreate(front_menu::kLabelElement, 37, 0, 0);
    if (!first) SpriteCreate(front_menu::kLabelElement + 1, 39, 0, 0);
  }
  if (variant == 4) {
    SpriteCreate(front_menu::kLabelElement, first ? 37 : 137, 0, 0);
    SpriteCreate(front_menu::kLabelElement + 1, first ? 43 : 39, 0, 0);
  }
}

}  // namespace

void FrontMenuPanelsDefault(int32_t side) {
  for (const AnimatedPanel& panel : kDefault[Column(side)]) PlaceAnimated(panel);
}
void FrontMenuPanelsDefaultStill(int32_t side) {
  for (const StillPanel& panel : kDefaultStill[Column(side)]) PlaceStill(panel);
}
void FrontMenuPanelsSaved(int32_t side) {
  for (const AnimatedPanel& panel : kSaved[Column(side)]) PlaceAnimated(panel);
}
void FrontMenuPanelsSavedStill(int32_t side) {
  for (const StillPanel& panel : kSavedStill[Column(side)]) PlaceStill(panel);
}
void FrontMenuPanelUnavailable(int32_t side) { PlaceAnimated(kUnavailable[Column(side)]); }
void FrontMenuStatusPanelStill(int32_t side) { PlaceStill(kStatusStill[Column(side)]); }

// Draws only the change between two statuses. Becoming available brings in the animated set panels
// and stills the status panel; losing it does the reverse. A change between locked and random
// draws nothing, as neither shows a set.
void FrontMenuStatusPanels(int32_t side, uint8_t old_status, uint8_t new_status, bool saved) {
  if (old_status == new_status) return;
  if (new_status == kFrontMenuStatusAvailable) {
    saved ? FrontMenuPanelsSaved(side) : FrontMenuPanelsDefault(side);
    FrontMenuStatusPanelStill(side);
    return;
  }
  if (old_status != kFrontMenuStatusAvailable) return;
  FrontMenuPanelUnavailable(side);
  saved ? FrontMenuPanelsSavedStill(side) : FrontMenuPanelsDefaultStill(side);
}

void FrontMenuSelectSetup(uint32_t task) {
  FrontMenuBlock& menu = *gFrontMenu;
  FrontFxStart();
  menu.phase = kFrontMenuPhaseSelect;
  // Set before any sprite call below, since those name an element but no group.
  SpriteGroupSetCurrent(menu.group);
  for (int32_t i = 0; i < front_menu::kCellTasks; ++i) {
    if (menu.cell_task[i] == 0) continue;
    FrontMenuCellWork& cell = FrontMenuCellWorkOf(menu.cell_task[i]);
    // The whole work is reset first, so position and rest_depth have to be written afterwards.
    cell = FrontMenuCellWork{};
    cell.position = static_cast<uint32_t>(i);
    rex::GuestLocal<Vec4> rect;
    SpriteGetFramePos(rect.address(), front_menu::kFirstCellElement + i, 0);
    // The resting depth is read from the cell's own sprite, so the grid has to exist before the
    // set-up runs.
    cell.rest_depth = rect->z;
    FrontMenuInstall(menu.cell_task[i], rex::GuestAddressOfFunction<&FrontMenuCellRest>());
  }
  for (int32_t p = 0; p < 2; ++p) {
    if (menu.side_task[p] == 0) continue;
    FrontMenuSideWork& work = FrontMenuSideWorkOf(menu.side_task[p]);
    const uint8_t item = menu.current_item[p];
    work.status = FrontMenuUnlocked(item) ? kFrontMenuStatusAvailable : kFrontMenuStatusLocked;
    // An item beyond the table falls back to the position of item 0 instead of reading past the
    // end.
    work.position = front_menu::kItemToPos[item < front_menu::kItemToPos.size() ? item : 0];
    work.prev_position = 0;
    work.cursor_element = static_cast<uint32_t>(p + 1);
    work.return_state = 0u;
    work.slide_step = front_menu::kSlideStep;
    work.slide_t = 0.0f;
  }
  Takers takers{};
  if (TakersOf(menu.variant, menu.arrangement, takers)) {
    const uint8_t bytes[2] = {takers.a, takers.b};
    const uint32_t enter = takers.two_pads ? rex::GuestAddressOfFunction<&FrontMenuEnterTwoPad>()
                                           : rex::GuestAddressOfFunction<&FrontMenuEnterOnePad>();
    for (int32_t p = 0; p < 2; ++p) {
      if (menu.side_task[p] == 0) continue;
      FrontMenuSideWork& work = FrontMenuSideWorkOf(menu.side_task[p]);
      // One byte fills all three fields, 0xFF for a side that sits out. This comes before the
      // panel loop below, which reads pad_index and side.
      work.pad_index = work.slot = work.side = bytes[p];
      if (bytes[p] != kFrontMenuSideInactive) FrontMenuInstall(menu.side_task[p], enter);
    }
  }
  SideLabels(menu.variant, menu.arrangement);
  for (int32_t p = 0; p < 2; ++p) {
    if (menu.side_task[p] == 0) continue;
    const FrontMenuSideWork& work = FrontMenuSideWorkOf(menu.side_task[p]);
    // A side out of play gets the unavailable panel even if its item is unlocked;
    // FrontMenuFirstSideChosen replaces it when the side's turn comes.
    if (work.pad_index == kFrontMenuSideInactive || work.status != kFrontMenuStatusAvailable) {
      FrontMenuPanelUnavailable(p);
      continue;
    }
    menu.use_saved_set[work.side & 1] != 0 ? FrontMenuPanelsSaved(p) : FrontMenuPanelsDefault(p);
  }
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuRun>());
}

void FrontMenuRun(uint32_t /*task*/) {
  FrontMenuBlock& menu = *gFrontMenu;
  int32_t high = *gFrontMenuRecordByteMax;
  const rex::be<uint32_t> states[2] = {gDialog->flags_a, gDialog->flags_b};
  for (int32_t r = 0; r < 2; ++r) {
    // Records that are not loaded are skipped, so their contents are never read.
    if (states[r] != kSetupRecordLoaded) continue;
    const SaveRecord& record = *rex::GuestPtr<SaveRecord>(DialogRecordAddress(r));
    // Unlocks are only added here, so a record that goes away later does not lock its items again.
    menu.unlock_mask = menu.unlock_mask | record.fighter_mask;
    // Starts from the stored maximum, so the value can rise but not fall.
    if (record.stage_count > high) high = record.stage_count;
  }
  *gFrontMenuRecordByteMax = high;
  if (menu.unlock_mask != menu.unlock_shown) {
    // With shown = 0011 and mask = 0111, changed is 0100: one cell is redrawn and shown becomes
    // 0111. The two words are then equal, and the next call skips this block.
    const uint32_t changed = menu.unlock_shown ^ menu.unlock_mask;
    menu.unlock_shown = menu.unlock_shown | menu.unlock_mask;
    for (int32_t p = 0; p < front_menu::kItemCells; ++p) {
      if ((changed >> front_menu::kPosToItem[static_cast<size_t>(p)] & 1u) == 0) continue;
      SpriteCreate(front_menu::kFirstCellElement + p, front_menu::kFirstUnlockedImage + p, 0, 0);
      // The new image gets the shade of a cell at rest, so that it matches its neighbours.
      SpriteSetRgba(front_menu::kFirstCellElement + p, front_menu::kRestShade, front_menu::kRestShade,
                    front_menu::kRestShade, 1.0f);
    }
    for (const rex::be<uint32_t>& side_task : menu.side_task) {
      if (side_task == 0) continue;
      const FrontMenuSideWork& work = FrontMenuSideWorkOf(side_task);
      // The position is checked before it indexes kPosToItem.
      if (work.side == kFrontMenuSideInactive || work.position >= front_menu::kPositions) continue;
      const uint8_t item = front_menu::kPosToItem[work.position];
      // A cursor already standing on a newly unlocked item gets its effect now, as no cursor move
      // will spawn it.
      if ((changed >> item & 1u) != 0) FrontFxSpawn(work.side, item);
    }
  }
  for (const rex::be<uint32_t>& side_task : menu.side_task) {
    if (side_task == 0) continue;
    FrontMenuSideWork& work = FrontMenuSideWorkOf(side_task);
    // Sides that have chosen or sit out keep the panels they have.
    if (work.side == kFrontMenuSideInactive) continue;
    const int32_t s = work.slot & 1;
    const uint8_t item = menu.current_item[s];
    // Random is tested first, so that cell has its own status whatever the unlock mask holds.
    const uint8_t status = item == front_menu::kRandomItem ? kFrontMenuStatusRandom
                           : FrontMenuUnlocked(item)       ? kFrontMenuStatusAvailable
                                                           : kFrontMenuStatusLocked;
    // Kept before the overwrite, because the panels are drawn from the old and the new status
    // together. Going from 0 to 2 brings in the set panels; 2 to 2 draws nothing.
    const uint8_t old_status = work.status;
    work.status = status;
    FrontMenuStatusPanels(s, old_status, status, menu.use_saved_set[s] != 0);
  }
}

REX_FUNC(FrontMenuSelectSetup);
REX_FUNC(FrontMenuRun);
