/*
 * Edits the control type and button assignments of the two pad sides. PadTypeItem changes the
 * type; with the custom type, holding one assignable button switches the side's task to
 * PadAssignEdit, where left and right step that button's action until it is released. Back asks
 * whether to reset, with the other side's task parked until the answer. Changes go into the side's
 * edit configuration and raise `unsaved`; PadAssignApply later writes the active assignment bytes.
 * Both sides share gBigMenuWork, where edited_rows holds -1 for a side with no edit running.
 */
#include <algorithm>
#include <array>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/pages/pad_page_elements.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The assignable buttons in assignment order, and the model motion that shows each.
constexpr std::array<uint16_t, kPadAssignCount> kPadAssignButtons = {
    PadBtnLeftTrigger, PadBtnRightTrigger, PadBtnLeftShoulder, PadBtnRightShoulder,
    PadBtnTop,         PadBtnRightFace,    PadBtnBottom,       PadBtnLeftFace};
// Indexed by a button's place r in kPadAssignButtons, as is kPadAssignRowPos, so the tables must
// be reordered together. For r = 2, the left shoulder, the motion is 6 and the row is 0.
constexpr std::array<int32_t, kPadAssignCount> kPadAssignMotions = {7, 5, 6, 4, 3, 1, 2, 0};
// The panel row that shows button r.
constexpr std::array<int32_t, kPadAssignCount> kPadAssignRowPos = {1, 3, 0, 2, 6, 4, 5, 7};
// The icons the rows show for the fixed layouts.
constexpr std::array<std::array<int32_t, kPadAssignCount>, 2> kPadFixedIcons = {
    {{65, 65, 60, 61, 59, 58, 57, 56}, {65, 65, 60, 61, 57, 59, 56, 58}}};
// Indexed by assignment value: 8 gives icon 59 and 15 gives 64. Values 0 and 9 to 14 share 65,
// which PadAssignIcon also returns for values outside the table.
constexpr std::array<int32_t, 16> kPadIcons = {65, 56, 57, 60, 58, 61, 62, 63, 59, 65, 65, 65, 65, 65, 65, 64};

// The editor's work: side, row and button mask.
struct PadAssignWork {
  rex::be<int32_t> side;   // +0x30
  rex::be<int32_t> row;    // +0x34
  rex::be<uint32_t> mask;  // +0x38
};
// 48 is 0x30, the offset of the first field.
PadAssignWork& PadAssignWorkOf(uint32_t task) { return *rex::GuestPtr<PadAssignWork>(task + 48); }

// The state a side's task goes back to after an edit; also handed over with the reset question.
uint32_t PadAssignRunState(int32_t side) {
  return side == 0 ? rex::GuestAddressOfFunction<&PadSideRunA>() : rex::GuestAddressOfFunction<&PadSideRunB>();
}

// Each row takes four part numbers, a label and an icon for each side: row 2 of side 1 has its
// label at 35 + 8 + 1 = 44 and its icon at 37 + 8 + 1 = 46.
void PadAssignLabels(int32_t side, int32_t image) {
  for (int32_t k = 0; k < 8; ++k)
    PadPagePlacePart(35 + 4 * k + side, 2 + side, 48 + k, image, 0, 0, options::kCentreFactor);
}

void PadAssignShowRow(int32_t side, int32_t row, int32_t icon) {
  PadPagePlacePartPlain(37 + 4 * row + side, 2 + side, 48 + row, icon, 0, 0);
}

// Steps a button's assignment along the action cycle (`step` 1 next, -1 previous).
void PadAssignStep(int32_t side, int32_t r, int32_t step) {
  // A reference into the edit configuration, so the step is stored in place. Raising `unsaved` is
  // left to the caller.
  uint8_t& value = PadEditConfig(side)[kPadConfigAssign + static_cast<uint32_t>(r)];
  const auto* at = std::ranges::find(kPadActionCycle, value);
  // A value outside the cycle stays as it is; its icon is still drawn again.
  if (at != kPadActionCycle.end()) {
    const int32_t n = static_cast<int32_t>(kPadActionCycle.size());
    const int32_t i = static_cast<int32_t>(at - kPadActionCycle.begin());
    // Adding n keeps the index from going negative: in a cycle of 5, stepping back from 0 gives (0
    // - 1 + 5) % 5 = 4.
    value = kPadActionCycle[static_cast<size_t>((i + step + n) % n)];
  }
  PadAssignShowRow(side, kPadAssignRowPos[static_cast<size_t>(r)], PadAssignIcon(value));
}

// The reset question of a side: the other side is parked meanwhile.
void PadAssignAsk(uint32_t task, int32_t side, int32_t port) {
  BigMenuWork& w = *gBigMenuWork;
  const int32_t other = 1 - side;
  if (w.side_tasks[other] != 0) {
    TaskRecord& parked = *rex::GuestPtr<TaskRecord>(w.side_tasks[other]);
    // The old update has to be saved before the stub replaces it, since PadAssignResume puts back
    // this value. The parked task stays alive and keeps its work.
    w.parked_update[other] = parked.update;
    parked.update = rex::GuestAddressOfFunction<&StubNoOp>();
  }
  const uint32_t answer =
      side == 0 ? rex::GuestAddressOfFunction<&PadResetAnswerA>() : rex::GuestAddressOfFunction<&PadResetAnswerB>();
  BigMenuAskQuestion(task, answer, 0, PadAssignRunState(side), port);
}

void PadAssignResume(int32_t side) {
  BigMenuWork& w = *gBigMenuWork;
  if (w.side_tasks[side] != 0) rex::GuestPtr<TaskRecord>(w.side_tasks[side])->update = w.parked_update[side];
}

void PadAssignReset(int32_t side) {
  // Fills the custom assignments from the first fixed layout. The type byte is not touched, so the
  // list is shown as custom.
  std::ranges::copy(kPadFixedLayouts[0], PadEditConfig(side) + kPadConfigAssign);
  PadAssignShowList(side, kPadTypeCustom);
  gBigMenuWork->unsaved = 1;
}

void PadTypeItem(int32_t side, int32_t current) {
  if (current == 0) return;
  BigMenuWork& w = *gBigMenuWork;
  uint8_t& type = PadEditConfig(side)[kPadConfigType];
  const uint32_t task = w.side_tasks[side];
  if (type == kPadTypeCustom) {
    const uint16_t held = PadSideHeld(side);
    // A return of 0 means an edit has begun and this update is over. On -1, for instance with two
    // buttons held, control goes on to the navigation below, and Back is not looked at.
    if ((held & 0xFF00) != 0) {
      if (PadAssignEditBegin(side, held) == 0) return;
    } else if ((PadSidePressed(side) & PadBtnBack) != 0) {
      int32_t port = 0;
      // Side B is served by players 1 to 3, so the first of them that pressed Back becomes the
      // port. Side A skips the loop and keeps port 0.
      for (int32_t player = 1; side == 1 && player < 4; ++player) {
        if ((PadRecordOfPlayer(static_cast<uint32_t>(player)).pressed & PadBtnBack) != 0) {
          port = player;
          break;
        }
      }
      return PadAssignAsk(task, side, port);
    }
  }
  // While a row is being edited, left and right belong to PadAssignEdit and must not change the
  // type as well.
  if (w.edited_rows[side] != -1) return;
  const uint16_t navigation = PadSideNavigation(side);
  // `type` refers to the stored byte and is overwritten below, so the old value is kept for the
  // slide out.
  const int32_t old = type;
  if ((navigation & PadBtnRight) != 0) {
    if (old >= kPadTypeCustom) return;
    PadItemSlide(side, 0, old, false, true);
    // Leaving an end sets that end's arrow to 0. The arrow in the direction of travel then gets 1,
    // or 2 when the move reaches the last type on that side.
    if (old == 0) PadItemArrowStep(side, 0, false, 0);
    type = static_cast<uint8_t>(old + 1);
    PadItemSlide(side, 0, type, true, true);
    PadItemArrowStep(side, 0, true, type == kPadTypeCustom ? 2 : 1);
    if (type == kPadTypeCustom) PadCustomMarker(side, true);
  } else if ((navigation & PadBtnLeft) != 0) {
    if (old <= 0) return;
    PadItemSlide(side, 0, old, false, false);
    PadCustomMarker(side, false);
    if (old == kPadTypeCustom) PadItemArrowStep(side, 0, true, 0);
    type = static_cast<uint8_t>(old - 1);
    PadItemSlide(side, 0, type, true, false);
    PadItemArrowStep(side, 0, false, type == 0 ? 2 : 1);
  } else {
    return;
  }
  PadAssignShowList(side, type);
  BigMenuSound(options::kSoundMove);
  BigMenuAnimSpritePlay(1 + side, 12 + type);
  w.unsaved = 1;
}

}  // namespace

int32_t PadAssignIcon(int32_t value) {
  if (value < 0 || value > 15) return 65;
  return kPadIcons[static_cast<size_t>(value)];
}

void PadTypeItemA(int32_t current) { PadTypeItem(0, current); }
void PadTypeItemB(int32_t current) { PadTypeItem(1, current); }

int32_t PadAssignEditBegin(int32_t side, uint32_t held) {
  const auto* at = std::ranges::find(kPadAssignButtons, static_cast<uint16_t>(held));
  // The search uses the low 16 bits only, so 0x10000 plus a valid button would match without the
  // range test. The whole mask has to equal one button; combinations return -1.
  if (held > 0xFFFF || at == kPadAssignButtons.end()) return -1;
  const int32_t r = static_cast<int32_t>(at - kPadAssignButtons.begin());
  // The label of row r is highlighted, not that of the row where the button's icon is.
  PadPagePlacePart(35 + 4 * r + side, 2 + side, 48 + r, 46, 0, 0, 1.0f);
  BigMenuWork& w = *gBigMenuWork;
  w.edited_rows[side] = r;
  PadModelSetMotion(side, kPadAssignMotions[static_cast<size_t>(r)]);
  const uint32_t task = w.side_tasks[side];
  if (task == 0) return 0;
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&PadAssignEdit>());
  PadAssignWork& e = PadAssignWorkOf(task);
  e.side = side;
  e.row = r;
  e.mask = held;
  return 0;
}

void PadAssignEdit(uint32_t task) {
  const PadAssignWork& e = PadAssignWorkOf(task);
  const int32_t side = e.side != 0 ? 1 : 0;
  const uint16_t navigation = PadSideNavigation(side);
  if ((navigation & PadBtnLeft) != 0) {
    BigMenuSound(options::kSoundMove);
    PadAssignPrev(side, e.row);
    gBigMenuWork->unsaved = 1;
  } else if ((navigation & PadBtnRight) != 0) {
    BigMenuSound(options::kSoundMove);
    PadAssignNext(side, e.row);
    gBigMenuWork->unsaved = 1;
  }
  // Checked after navigation, so a step made in the update where the button is released still
  // counts.
  if ((PadSideHeld(side) & e.mask) != 0) return;
  PadModelRest(side);
  gBigMenuWork->edited_rows[side] = -1;
  BigMenuSwitch(task, PadAssignRunState(side));
  // Draws all eight labels at the normal level, which removes the highlight set in
  // PadAssignEditBegin.
  PadAssignLabels(side, 46);
}

void PadAssignNext(int32_t side, int32_t row) { PadAssignStep(side, row, 1); }
void PadAssignPrev(int32_t side, int32_t row) { PadAssignStep(side, row, -1); }

void PadAssignShowList(int32_t side, int32_t type) {
  if (type < 0 || type > kPadTypeCustom) return;
  const uint8_t* assign = PadEditConfig(side) + kPadConfigAssign;
  for (int32_t r = 0; r < static_cast<int32_t>(kPadAssignCount); ++r) {
    const int32_t row = kPadAssignRowPos[static_cast<size_t>(r)];
    // Custom icons come from the bytes in button order r, fixed icons from a table in row order.
    const int32_t icon = type == kPadTypeCustom ? PadAssignIcon(assign[r])
                                                : kPadFixedIcons[static_cast<size_t>(type)][static_cast<size_t>(row)];
    PadAssignShowRow(side, row, icon);
  }
}

void PadAssignResetA() { PadAssignReset(0); }
void PadAssignResetB() { PadAssignReset(1); }

void PadResetAnswerA(uint32_t answer) {
  if (answer == 1) {
    BigMenuSound(options::kSoundConfirm);
    PadAssignResetA();
  }
  // Runs for every answer; otherwise side B would stay on the stub after a refusal.
  PadAssignResume(1);
}

void PadResetAnswerB(uint32_t answer) {
  if (answer == 1) {
    BigMenuSound(options::kSoundConfirm);
    PadAssignResetB();
  }
  PadAssignResume(0);
}

void PadAssignApply(int32_t side) {
  GameState& state = *gGameState;
  uint8_t* active = state.default_pad_maps[side != 0 ? 1 : 0];
  // The type comes from the active configuration, while custom assignments are copied from the
  // edit configuration. A type above custom changes nothing.
  const uint8_t type = active[kPadConfigType];
  if (type < kPadTypeCustom)
    std::ranges::copy(kPadFixedLayouts[type], active + kPadConfigAssign);
  else if (type == kPadTypeCustom)
    std::copy_n(PadEditConfig(side) + kPadConfigAssign, kPadAssignCount, active + kPadConfigAssign);
}

REX_FUNC(PadTypeItemA);
REX_FUNC(PadTypeItemB);
REX_FUNC(PadAssignEditBegin);
REX_FUNC(PadAssignEdit);
REX_FUNC(PadAssignNext);
REX_FUNC(PadAssignPrev);
REX_FUNC(PadAssignShowList);
REX_FUNC(PadAssignResetA);
REX_FUNC(PadAssignResetB);
REX_FUNC(PadResetAnswerA);
REX_FUNC(PadResetAnswerB);
REX_FUNC(PadAssignApply);
REX_FUNC(PadAssignIcon);
