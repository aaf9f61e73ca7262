/*
 * Runs the rules page of the options menu on top of the shared settings-page helpers. The start
 * draws the rows and leads to the fade-in, then to the update, which stays until the page is left
 * and the fade-out takes over. A table describes each value row by its anchors and by functions
 * that read, store and label its value as a position, so stepping, drawing and resetting share one
 * path. Values are written to the game state's settings at once, and a reset also marks them as
 * unsaved.
 */
#include "game/frontend/options/pages/rules_page.h"

#include <array>

#include "game/frontend/options/pages/settings_page.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/sprite/sprite_elements.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kRulesRows = 4;  // rows with a value; row 4 is the exit
// The exit row has a plate but no entry in kRulesStepRows, so code that indexes that table must
// leave this row out.
constexpr int32_t kRulesExitRow = 4;
// The time rule is stored as a value, not as a position: position 3 stores 99. The order must
// match the labels from RulesTimeText and the count of 5 in the row table.
constexpr std::array<int32_t, 5> kRulesTimes = {30, 45, 60, 99, -1};

// rows includes the exit row, so each per-row list here has five entries, one more than the step
// table.
constexpr SettingsPage kRulesPage = {
    .item = 0,
    .rows = 5,
    .title_box = 71,
    .title_text = 1,
    .panel_image = 145,
    .plate_normal_mode = 3,
    .value_normal_mode = 3,
    .plate_box = {105, 106, 107, 108, 109},
    .plate_label = {12, 13, 14, 22, 23},
    .row_animation = {6, 7, 8, 20, 9},
};

GameSettings& RulesSettings() { return gGameState->settings; }

int32_t RulesAIndex() { return RulesSettings().values[options::kRulesA]; }
void RulesAStore(int32_t index) { RulesSettings().values[options::kRulesA] = index; }
// The label ranges follow each other, five per rule: 24 to 28 for A, 29 to 33 for B and 34 to 38
// for the time.
int32_t RulesAText(int32_t index) { return 24 + index; }
int32_t RulesBIndex() { return RulesSettings().values[options::kRulesB]; }
void RulesBStore(int32_t index) { RulesSettings().values[options::kRulesB] = index; }
int32_t RulesBText(int32_t index) { return 29 + index; }
// Reading can also write: a stored time outside the list is replaced on the way, so merely drawing
// the row may change the settings.
int32_t RulesTimeIndexNow() { return BigMenuRulesTimeIndex(RulesSettings().values[options::kRulesTime]); }
void RulesTimeStore(int32_t index) {
  // The index is not checked; it must be a position from 0 to 4.
  RulesSettings().values[options::kRulesTime] = kRulesTimes[static_cast<size_t>(index)];
}
int32_t RulesTimeText(int32_t index) { return 34 + index; }
// Any nonzero switch value reads as position 1.
int32_t RulesSwitchIndex() { return RulesSettings().rules_switch != 0 ? 1 : 0; }
void RulesSwitchStore(int32_t index) { RulesSettings().rules_switch = index; }
// The labels run against the positions: 0 shows 40 and 1 shows 39.
int32_t RulesSwitchText(int32_t index) { return index == 0 ? 40 : 39; }

// Rules A and B run from 0 to 4; the stored value is their position.
constexpr std::array<SettingsStepRow, kRulesRows> kRulesStepRows = {{
    {0, 133, 10, 17, RulesAIndex, RulesAStore, RulesAText, 5},
    {1, 134, 11, 18, RulesBIndex, RulesBStore, RulesBText, 5},
    {2, 135, 12, 19, RulesTimeIndexNow, RulesTimeStore, RulesTimeText, 5},
    {3, 136, 13, 20, RulesSwitchIndex, RulesSwitchStore, RulesSwitchText, 2},
}};
// The values the reset stores, as positions.
constexpr std::array<int32_t, kRulesRows> kRulesResetIndex = {1, 1, 4, 0};

void RulesValueLook(int32_t row, SettingsLook look) {
  const SettingsStepRow& r = kRulesStepRows[static_cast<size_t>(row)];
  // The label is taken from the stored value at the time of the call, so a new value must be
  // stored before this is called.
  SettingsValueLook(kRulesPage, row, r.value_box, r.text(r.index()), look);
}

// A row gains (or loses) the cursor: plate, and for the value rows arrows and value display.
void RulesRowFocus(int32_t row, bool focused) {
  SettingsPlateLook(kRulesPage, row, focused ? SettingsLook::kHighlight : SettingsLook::kLeave);
  // Row 4 would index past the end of the four-entry table, and it has no arrows or value to draw.
  if (row == kRulesExitRow) return;
  SettingsArrowsShow(kRulesStepRows[static_cast<size_t>(row)], focused);
  RulesValueLook(row, focused ? SettingsLook::kHighlight : SettingsLook::kLeave);
}

void RulesLeave(uint32_t task) {
  const int32_t cursor = gBigMenuWork->cursor;
  for (int32_t row = 0; row < kRulesRows; ++row) {
    // Only the row under the cursor has its arrows on show. When the page is left from the exit
    // row no row matches, and all four values go dim.
    if (row == cursor) SettingsArrowsShow(kRulesStepRows[static_cast<size_t>(row)], false);
    RulesValueLook(row, row == cursor ? SettingsLook::kChosen : SettingsLook::kDim);
  }
  SettingsPageLeave(task, kRulesPage, rex::GuestAddressOfFunction<&BigMenuRulesPageFadeOut>());
}

}  // namespace

int32_t BigMenuRulesTimeIndex(int32_t value) {
  for (size_t i = 0; i < kRulesTimes.size(); ++i)
    if (kRulesTimes[i] == value) return static_cast<int32_t>(i);
  // The repair goes to the stored setting, wherever the argument came from: a value of 50 stores
  // 60 and returns 2, the position of 60.
  gGameState->settings.values[options::kRulesTime] = 60;
  return 2;
}

void BigMenuRulesPageStart(uint32_t task) {
  const int32_t cursor = gBigMenuWork->cursor;
  SettingsTitle(kRulesPage, false);
  // Plates cover all five rows, while the loop after this one covers only the four with a value.
  for (int32_t row = 0; row < kRulesPage.rows; ++row)
    SettingsPlateLook(kRulesPage, row, row == cursor ? SettingsLook::kHighlight : SettingsLook::kNormal);
  for (int32_t row = 0; row < kRulesRows; ++row) {
    if (row == cursor) SettingsArrowsShow(kRulesStepRows[static_cast<size_t>(row)], true);
    RulesValueLook(row, row == cursor ? SettingsLook::kHighlight : SettingsLook::kNormal);
  }
  SettingsPageStart(task, kRulesPage, rex::GuestAddressOfFunction<&BigMenuRulesPageFadeIn>());
}

void BigMenuRulesPageFadeIn(uint32_t task) {
  SettingsPageFadeIn(task, rex::GuestAddressOfFunction<&BigMenuRulesPageUpdate>());
}

void BigMenuRulesPageUpdate(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  // The row handlers run before the page's own buttons are looked at, so a step taken in the same
  // update is already stored when the page is left.
  BigMenuRulesRowA(w.cursor == 0 ? 1 : 0);
  BigMenuRulesRowB(w.cursor == 1 ? 1 : 0);
  BigMenuRulesRowTime(w.cursor == 2 ? 1 : 0);
  BigMenuRulesRowSwitch(w.cursor == 3 ? 1 : 0);
  const uint16_t pressed = SettingsPressed();
  const uint16_t navigation = SettingsNavigation();
  if ((pressed & PadBtnBack) != 0) {
    // The update's own address goes along with the question, together with the function that
    // receives the answer.
    const uint32_t update = rex::GuestAddressOfFunction<&BigMenuRulesPageUpdate>();
    return BigMenuAskQuestion(task, rex::GuestAddressOfFunction<&BigMenuRulesPageReset>(), 0, update, 0);
  }
  // Top leaves from any row, Bottom only from the exit row. Back is tested first and wins if
  // pressed together with either.
  if ((pressed & PadBtnTop) != 0 || ((pressed & PadBtnBottom) != 0 && w.cursor == kRulesExitRow))
    return RulesLeave(task);
  // SettingsCursorMove changes the cursor in place, so the old row is kept to take the focus off
  // it.
  const int32_t old = w.cursor;
  if (!SettingsCursorMove(kRulesPage, navigation)) return;
  RulesRowFocus(old, false);
  RulesRowFocus(w.cursor, true);
  BigMenuSound(options::kSoundMove);
  BigMenuAnimSpritePlay(0, kRulesPage.row_animation[static_cast<size_t>(w.cursor.Get())]);
}

void BigMenuRulesPageFadeOut(uint32_t task) { SettingsPageFadeOut(task, kRulesPage); }

// An answer of 0 leaves everything as it is, including the unsaved mark.
void BigMenuRulesPageReset(uint32_t answer) {
  if (answer == 0) return;
  const int32_t cursor = gBigMenuWork->cursor;
  for (int32_t row = 0; row < kRulesRows; ++row) {
    const SettingsStepRow& r = kRulesStepRows[static_cast<size_t>(row)];
    const int32_t reset = kRulesResetIndex[static_cast<size_t>(row)];
    // Rows already at their reset position are neither stored nor redrawn.
    if (r.index() == reset) continue;
    // Storing comes first because the redraw below reads the value back. The time row's position 4
    // stores -1.
    r.store(reset);
    if (row == cursor) {
      // The time row resets to its last position and the switch to its first, so each has one
      // arrow on a bound and that arrow is set separately. Rules A and B reset to 1, which has
      // room on both sides.
      if (row == 2) SettingsArrowLook(true, row, r.right_anchor, SettingsArrow::kOnBound);
      if (row == 3) SettingsArrowLook(false, row, r.left_anchor, SettingsArrow::kOnBound);
      SettingsArrowsShow(r, true);
      RulesValueLook(row, SettingsLook::kHighlight);
    } else {
      RulesValueLook(row, SettingsLook::kNormal);
    }
    // The row's second value display is removed, leaving only the one just drawn.
    SpriteRemove(SettingsValue(row) + 1);
  }
  gBigMenuWork->unsaved = 1;
}

// Each handler binds one table entry to the shared step logic; the numbers must match the cursor
// rows tested in the update.
void BigMenuRulesRowA(int32_t selected) { SettingsStepRowRun(kRulesStepRows[0], selected); }
void BigMenuRulesRowB(int32_t selected) { SettingsStepRowRun(kRulesStepRows[1], selected); }
void BigMenuRulesRowTime(int32_t selected) { SettingsStepRowRun(kRulesStepRows[2], selected); }
void BigMenuRulesRowSwitch(int32_t selected) { SettingsStepRowRun(kRulesStepRows[3], selected); }

REX_FUNC(BigMenuRulesPageStart);
REX_FUNC(BigMenuRulesPageFadeIn);
REX_FUNC(BigMenuRulesPageUpdate);
REX_FUNC(BigMenuRulesPageFadeOut);
REX_FUNC(BigMenuRulesPageReset);
REX_FUNC(BigMenuRulesRowA);
REX_FUNC(BigMenuRulesRowB);
REX_FUNC(BigMenuRulesRowTime);
REX_FUNC(BigMenuRulesRowSwitch);
