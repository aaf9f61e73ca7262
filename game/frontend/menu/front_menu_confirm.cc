// A side's confirmation: the item (or a random one), its form, the variant and the set.
#include <bit>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint16_t kChooseButtons = PadBtnBottom | PadBtnRightFace | PadBtnLeftFace;  // A, B, X
constexpr uint16_t kDirections = PadBtnUp | PadBtnRight | PadBtnDown | PadBtnLeft;
constexpr int32_t kMoveSound = 2;
constexpr int32_t kConfirmSound = 3;
constexpr int32_t kLockedSound = 6;
constexpr int32_t kNoElement = 8;  // SpriteGetState of an empty slot
// The random pick's pool: items 0..21 and 24.
constexpr uint32_t kRandomPool = 0x003FFFFFu | 1u << 24;
// The saved sets of a player record: seven s16 values per set index from +196.
constexpr uint32_t kSavedSetsOffset = 196;
constexpr uint32_t kSavedSetBytes = 14;
// Runs parallel to kFormOptions: entry i here is the item that option i there stands for.
constexpr uint8_t kFormItems[3] = {1, 2, 24};
constexpr uint8_t kFormLastItem = 24;

rex::log::Logger& ConfirmLog() { return rex::log::Get("frontend"); }

// The mask keeps the result at 0 or 1, so it can index the two-entry arrays.
int32_t SlotOf(const FrontMenuSideWork& work) { return work.slot & 1; }

// The item is mapped to a set number first, so it must be a valid index of kSetIndex. For set 2
// and index 3 the value is read at 196 + 2 * 14 + 2 * 3 = 230 bytes into the record.
int16_t SavedSetValue(int32_t record, int32_t item, int32_t index) {
  const int32_t set = front_menu::kSetIndex[static_cast<size_t>(item)];
  const uint32_t at = DialogRecordAddress(record) + kSavedSetsOffset + static_cast<uint32_t>(set) * kSavedSetBytes;
  return rex::Load<int16_t>(at + 2 * static_cast<uint32_t>(index));
}

// Player 0's or player 1's pad by padIndex; all four merged in arrangement 3.
void ChoiceWords(const FrontMenuSideWork& work, uint16_t& pressed, uint16_t& repeat) {
  pressed = repeat = 0;
  // Outside arrangement 3 the range is a single pad, and a pad_index other than 0 reads player 1.
  const uint32_t first = gFrontMenu->arrangement == 3 ? 0 : (work.pad_index == 0 ? 0 : 1);
  const uint32_t last = gFrontMenu->arrangement == 3 ? 3 : first;
  for (uint32_t p = first; p <= last; ++p) {
    const PadRecord& pad = PadRecordOfPlayer(p);
    pressed = static_cast<uint16_t>(pressed | pad.pressed);
    // Stick repeats count as direction repeats, but the stick adds nothing to pressed.
    repeat = static_cast<uint16_t>(repeat | pad.repeat | pad.stick_repeat);
  }
}

// The form pop-up's options: element, animated image and frame, still image (left, right column).
struct FormOption {
  // The element of the left column; the right one is the next number, so the first option uses 37
  // and 38.
  int32_t element;
  int32_t image[2], frame[2], still[2];
};
constexpr FormOption kFormOptions[3] = {
    {37, {16, 19}, {17, 20}, {18, 21}}, {39, {22, 25}, {23, 26}, {24, 27}}, {41, {28, 31}, {29, 32}, {30, 33}}};

// Item 24 is last in the option tables, so leaving it out just shortens the loops.
int32_t FormOptionsShown() { return FrontMenuUnlocked(kFormLastItem) ? 3 : 2; }

void FormRecolour(int32_t column, uint8_t current) {
  for (int32_t i = 0; i < FormOptionsShown(); ++i) {
    const float v = current == kFormItems[i] ? 1.0f : front_menu::kDim;
    SpriteSetVec3A(kFormOptions[i].element + column, v, v, v, 1.0f);
  }
}

// Up cycles 1, 2, 24 and back to 1; down runs the other way. While item 24 is locked both
// directions swap 1 and 2. An item outside the three is returned unchanged.
uint8_t FormStep(uint8_t current, bool up) {
  const bool has_last = FrontMenuUnlocked(kFormLastItem);
  if (current == 1) return up ? 2 : (has_last ? kFormLastItem : 2);
  if (current == 2) return up ? (has_last ? kFormLastItem : 1) : 1;
  if (current == kFormLastItem) return up ? 1 : 2;
  return current;
}

// Swaps the animated mark from FrontMenuConfirmItem for its still image: 130 and 131 become 132
// for slot 0, 133 and 134 become 135 for slot 1. An empty element is left empty, so no mark
// appears where there was none.
void ConfirmMarkStill(int32_t slot) {
  const int32_t element = front_menu::kMarkElement + slot;
  if (SpriteGetState(element) != kNoElement) SpriteCreate(element, slot != 0 ? 135 : 132, -1, 0);
}

}  // namespace

// Counts the leading positive values and stops at the first that is zero or negative. Values 12,
// 7, 0, 5 give 2; the 5 after the gap is not counted.
int32_t FrontMenuSavedSetCount(int32_t record, int32_t item) {
  int32_t count = 0;
  while (count < kSkillSlots && SavedSetValue(record, item, count) > 0) ++count;
  return count;
}

// A nonzero source copies the saved set and fills the slots after its count with 0, so nothing of
// an earlier set remains. Source 0 copies the character table's row and ignores record_index. If
// the item has no row, the record is left as it was.
void FrontMenuSetRecordWrite(SkillSelection& record, int32_t record_index, int32_t item, uint8_t source) {
  if (source != 0) {
    const int32_t count = FrontMenuSavedSetCount(record_index, item);
    record.skill_count = static_cast<int16_t>(count);
    for (int32_t i = 0; i < kSkillSlots; ++i) {
      record.skill_ids[i] = i < count ? SavedSetValue(record_index, item, i) : int16_t{0};
    }
    return;
  }
  const CharacterRow* row = CharacterRowOf(item);
  if (row == nullptr) return;
  record.skill_count = row->skill_count;
  for (int32_t i = 0; i < kSkillSlots; ++i) record.skill_ids[i] = row->skill_ids[i];
}

// The two indices differ in meaning: slot picks the player record the saved set is read from, side
// picks the entry written in the skill selection and game state.
void FrontMenuSetRecordFill(int32_t slot, int32_t side, int32_t item, uint8_t source) {
  FrontMenuSetRecordWrite(gSkillSelection->player[side], slot, item, source);
  gGameState->side_set_source[side] = source != 0 ? 1 : 0;
}

// Sends a press on the grid to one of three paths: the form pop-up, the random pick, or a direct
// confirmation. The item comes from the cell's position, not from current_item, which may hold
// another form of the same cell.
void FrontMenuConfirm(uint32_t task, uint16_t pressed) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const uint8_t position = work.position;
  const uint8_t item = front_menu::kPosToItem[position];
  // The random cell passes the lock test here; FrontMenuRandomPick does its own check of what is
  // unlocked.
  if (!FrontMenuUnlocked(item) && position != front_menu::kRandomPosition) {
    MenuSoundPlay(kLockedSound);
    return;
  }
  MenuSoundPlay(kConfirmSound);
  // The pop-up opens when there is a form besides the cell's own to offer. With 2 and 24 both
  // locked the item is confirmed straight away.
  if (position == front_menu::kFormPosition && (FrontMenuUnlocked(2) || FrontMenuUnlocked(kFormLastItem))) {
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuFormChoiceOpen>());
  } else if (item == front_menu::kRandomItem) {
    FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuRandomPick>());
  } else {
    FrontMenuConfirmItem(task, pressed);
  }
}

void FrontMenuRandomStart(uint32_t task) {
  FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  // Kept because the position is overwritten next. FrontMenuCellMark must run after that change:
  // it leaves a cell lit while an active side still stands on it. If the side was already on the
  // random cell, that same test keeps it lit.
  const uint8_t prev = work.position;
  work.position = front_menu::kRandomPosition;
  gFrontMenu->current_item[SlotOf(work)] = front_menu::kRandomItem;
  FrontMenuCursorPlace(task, 1);
  MenuSoundPlay(kConfirmSound);
  FrontMenuCellState(front_menu::kRandomPosition, rex::GuestAddressOfFunction<&FrontMenuCellHighlight>());
  FrontMenuCellMark(prev, 0);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuRandomPick>());
}

// Draws an unlocked item and fills in fighter, variant and set in one go, then moves to next_state
// without passing through FrontMenuSetChoice.
void FrontMenuRandomPick(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t s = SlotOf(work);
  const int32_t g = FrontMenuStateSide(work);
  const uint32_t pool = gFrontMenu->unlock_mask & kRandomPool;
  const auto n = static_cast<uint32_t>(std::popcount(pool));
  // An empty pool has to leave here, since n is the divisor of the draw below. The side returns to
  // its choosing state with nothing written.
  if (n == 0) {
    ConfirmLog().error("front menu: no item of the random pick's pool is unlocked; the side chooses again");
    MenuSoundPlay(kLockedSound);
    FrontMenuInstall(task, work.return_state);
    return;
  }
  // Picks the k-th set bit, counting from the lowest. With items 0, 3 and 24 in the pool n is 3; a
  // draw of 8 gives k = 2, the loop clears bits 0 and 3, and item 24 is taken.
  uint32_t k = RandomBits(32) % n;
  uint32_t item = 0;
  for (uint32_t rest = pool; rest != 0; rest &= rest - 1) {
    if (k-- == 0) {
      item = static_cast<uint32_t>(std::countr_zero(rest));
      break;
    }
  }
  (*gFrontMenuSavedSelection)[s] = front_menu::kRandomItem;
  // The drawn item goes to the game state, while the saved selection holds the random item, so the
  // next load starts with random selected again.
  gGameState->fighters[g] = static_cast<int32_t>(item);
  gGameState->variants[g] = 1 - static_cast<int32_t>(RandomBits(32) & 1u);
  const bool odd = (RandomBits(32) & 1u) != 0;
  // The saved set needs both an odd draw and at least one entry; otherwise the table's set is
  // used, so an empty saved set is never picked.
  const uint8_t source = odd && FrontMenuSavedSetCount(s, static_cast<int32_t>(item)) != 0 ? 1 : 0;
  gFrontMenu->use_saved_set[s] = source;
  FrontMenuSetRecordFill(s, g, static_cast<int32_t>(item), source);
  FrontMenuCursorPlace(task, 0);
  FrontFxSpawnSimple(work.side);
  FrontMenuInstall(task, work.next_state);
}

// Writes fighter, variant and saved selection from current_item, so callers must have current_item
// up to date. The set is still open and is chosen in FrontMenuSetChoice.
void FrontMenuConfirmItem(uint32_t task, uint16_t pressed) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t s = SlotOf(work);
  const int32_t g = FrontMenuStateSide(work);
  const int32_t o = 1 - g;
  const uint8_t item = gFrontMenu->current_item[s];
  GameState& state = *gGameState;
  state.fighters[g] = item;
  (*gFrontMenuSavedSelection)[s] = item;
  // The button decides the variant (bottom gives 0, the others 1) unless the other side already
  // has a variant of the same item.
  if (state.variants[o] == -1 || state.fighters[o] != item) {
    state.variants[g] = (pressed & PadBtnBottom) != 0 ? 0 : 1;
  } else {
    // Two sides with the same item must differ, so the button is ignored. If the other side holds
    // the item in variant 0, this side gets 1 even on the bottom button.
    state.variants[g] = state.variants[o] == 0 ? 1 : 0;
  }
  SpriteCreate(front_menu::kMarkElement + s, 130 + 3 * s, 3, 0);
  SpriteSetFrame(front_menu::kMarkElement + s, 131 + 3 * s);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuSetChoice>());
}

// Runs once: creates the options, colours them by the current item and hands over to
// FrontMenuFormChoice.
void FrontMenuFormChoiceOpen(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t column = work.side == 0 ? 0 : 1;
  for (int32_t i = 0; i < FormOptionsShown(); ++i) {
    const FormOption& option = kFormOptions[i];
    SpriteCreate(option.element + column, option.image[column], 3, 0);
    SpriteSetFrame(option.element + column, option.frame[column]);
  }
  FormRecolour(column, gFrontMenu->current_item[SlotOf(work)]);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuFormChoice>());
}

void FrontMenuFormChoice(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t column = work.side == 0 ? 0 : 1;
  // A reference into the block, so each step takes effect at once, and both FrontMenuConfirmItem
  // and the grid see the form last stepped to.
  uint8_t& current = gFrontMenu->current_item[SlotOf(work)];
  uint16_t pressed = 0;
  uint16_t repeat = 0;
  ChoiceWords(work, pressed, repeat);
  // Left and right change no form; they just recolour the options.
  if ((repeat & kDirections) != 0) {
    const bool up = (repeat & PadBtnUp) != 0;
    if (up || (repeat & PadBtnDown) != 0) {
      MenuSoundPlay(kMoveSound);
      current = FormStep(current, up);
      FrontFxSpawn(work.side, current);
    }
    FormRecolour(column, current);
  }
  if ((pressed & (kChooseButtons | PadBtnTop)) == 0) return;
  for (int32_t i = 0; i < FormOptionsShown(); ++i) {
    // Either way out, confirm or back, replaces the animated options with their still images.
    SpriteCreate(kFormOptions[i].element + column, kFormOptions[i].still[column], -1, 0);
  }
  FormRecolour(column, current);
  if ((pressed & kChooseButtons) != 0) {
    MenuSoundPlay(kConfirmSound);
    FrontMenuConfirmItem(task, pressed);
    return;
  }
  MenuSoundPlay(front_menu::kBackSound);
  FrontMenuInstall(task, work.return_state);
}

// The side stays in this state until it confirms, goes back or loses its available status. Up and
// down switch between the table's set and the saved one.
void FrontMenuSetChoice(uint32_t task) {
  const FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
  const int32_t s = SlotOf(work);
  uint16_t pressed = 0;
  uint16_t repeat = 0;
  ChoiceWords(work, pressed, repeat);
  const bool available = work.status == kFrontMenuStatusAvailable;
  // Availability is tested along with the button, so a press while the side is unavailable falls
  // through to the way back below.
  if (available && (pressed & kChooseButtons) != 0) {
    MenuSoundPlay(kConfirmSound);
    // The set is written to the game's records at this point; before it, switching changes just
    // the flag and the panels.
    FrontMenuSetRecordFill(s, FrontMenuStateSide(work), gFrontMenu->current_item[s], gFrontMenu->use_saved_set[s]);
    FrontMenuCursorPlace(task, 0);
    FrontFxSpawnSimple(work.side);
    FrontMenuInstall(task, work.next_state);
    ConfirmMarkStill(s);
    // Ports are passed on when the side on pad 1 confirms: both for layout 0, the second with -1
    // for layout 2, none for other layouts.
    if (work.pad_index != 1) return;
    if (gGameState->controller_layout == 0) PeriodicSetState6(PadGetPort(0), PadGetPort(1));
    if (gGameState->controller_layout == 2) PeriodicSetState6(PadGetPort(1), -1);
    return;
  }
  // Losing the available status leaves by the same route as the back button, but also changes the
  // side's panels.
  if (!available || (pressed & PadBtnTop) != 0) {
    ConfirmMarkStill(s);
    if (!available) {
      FrontMenuPanelUnavailable(s);
      FrontMenuPanelsDefaultStill(s);
    }
    MenuSoundPlay(front_menu::kBackSound);
    FrontMenuInstall(task, work.return_state);
    return;
  }
  if ((repeat & (PadBtnUp | PadBtnDown)) == 0) return;
  MenuSoundPlay(kMoveSound);
  // The flag holds 0 or 1, so this flips it. For slot 0, f = 1 shows images 101 and 110, and f = 0
  // shows 102 and 109; slot 1 uses 120 and 129, or 121 and 128.
  const int32_t f = 1 - gFrontMenu->use_saved_set[s];
  SpriteCreate(front_menu::kSetElementA + s, s != 0 ? 121 - f : 102 - f, 0, 0);
  SpriteCreate(front_menu::kSetElementB + s, s != 0 ? 128 + f : 109 + f, 0, 0);
  gFrontMenu->use_saved_set[s] = static_cast<uint8_t>(f);
}

REX_FUNC(FrontMenuRandomStart);
REX_FUNC(FrontMenuRandomPick);
REX_FUNC(FrontMenuFormChoiceOpen);
REX_FUNC(FrontMenuFormChoice);
REX_FUNC(FrontMenuSetChoice);
