// The pages of the text menu and the text prompt: each draws, then reads the
// newly pressed buttons of its player's pad (B picks, A goes back) or moves
// the cursor with the pad's repeating up and down.
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/scene/flow/text_menu/text_menu_choices.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint16_t kPick = PadBtnRightFace;
constexpr uint16_t kBack = PadBtnBottom;
constexpr uint16_t kDirections = PadBtnUp | PadBtnDown;
constexpr int32_t kTopMenuScene = 5;
constexpr int32_t kVoiceScreenScene = 16;
constexpr int32_t kHubBattleScene = 23;
constexpr int32_t kHubScene = 21;
constexpr int32_t kModesBattleScene = 14;
constexpr int32_t kPickBattleScene = 20;

// The page is the task's update word. Writing it does not end the running page, so callers return
// before the cursor is moved with words now set up for the next one.
void SetPage(uint32_t task, uint32_t page) { rex::GuestPtr<TaskRecord>(task)->update = page; }
template <auto Page>
void SetPage(uint32_t task) {
  SetPage(task, rex::GuestAddressOfFunction<Page>());
}

void Cover() { FlowTransitionCover(kTransitionKeepType, 0); }

// Posts the scene, covers, and leaves the page frozen in its drawing.
template <auto Drawing>
void Leave(uint32_t task, int32_t scene, int32_t argument) {
  SceneRequest(scene, argument);
  Cover();
  // With the drawing as its update the task keeps showing the page but no longer reads a pad, so
  // the scene cannot be posted again during the cover.
  SetPage<Drawing>(task);
}

// Moves the value up or down by one within 0 .. count - 1, wrapping round.
void Navigate(rex::be<int32_t>& value, int32_t count, uint16_t repeat) {
  // Up from 0 with 9 values gives (0 + 9 - 1) % 9 = 8; adding count first keeps the remainder from
  // going negative. The count must be at least 1. Up and down together match neither test, so the
  // value stays.
  const uint16_t direction = repeat & kDirections;
  if (direction == PadBtnUp) value = (value + count - 1) % count;
  if (direction == PadBtnDown) value = (value + 1) % count;
}

// The pad is that of the player in screen_param, which the mode page sets to the side that made
// the pick.
const PadRecord& MenuPlayerPad() { return PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get())); }

void OpenStagePage(uint32_t task, TextMenuTask& menu) {
  menu.cursor = gGameState->stage_id;
  menu.count = TextMenuStageCount();
  SetPage<&TextMenuStagePage>(task);
}

void OpenModePage(uint32_t task, TextMenuTask& menu) {
  menu.count = kTextMenuModeRows;
  // The mode page stores its picked row in this word, so the cursor returns to that row.
  menu.cursor = gGameState->controller_layout;
  SetPage<&TextMenuModePage>(task);
}

// The two-step pick of kinds 2 and 4: the fighter of the player whose turn it is.
void PickInTurn(uint32_t task, TextMenuTask& menu, int32_t kind) {
  const int32_t step = *gTextMenuStep;
  // Step 0 is the selector's own player and step 1 the other: with selector 1 the picks go to
  // fighters[1], then fighters[0].
  const int32_t player = gGameState->player_selector ^ step;
  *gTextMenuStep = step + 1;
  TextMenuFighter(player) = menu.cursor;
  TextMenuVariant(player) = 0;
  menu.highlight = 0;
  if (step == 0) {
    menu.cursor = TextMenuFighter(player ^ 1);
    return;
  }
  OpenStagePage(task, menu);
  // The battle scene is posted before the stage is picked; the stage page then only stores the
  // stage and covers the screen.
  SceneRequest(kind == kTextMenuKindModes ? kModesBattleScene : kPickBattleScene, 0);
}

// Back one pick, or off the page before the first.
void BackInTurn(uint32_t task, TextMenuTask& menu, int32_t kind) {
  // Going back from step 0 leaves the counter at -1 until the mode page's next pick or a new menu
  // of kind 2 or 4 sets it to 0.
  const int32_t step = *gTextMenuStep;
  *gTextMenuStep = step - 1;
  if (step != 0) {
    // Reached with step 1, where the two XORs cancel out and the cursor returns to the selector's
    // fighter.
    menu.cursor = TextMenuFighter((gGameState->player_selector ^ step) ^ 1);
  } else if (kind == kTextMenuKindModes) {
    OpenModePage(task, menu);
  } else {
    Leave<&TextMenuFighterDraw>(task, kTopMenuScene, 0);
  }
}

// B on the fighter page; false for a kind that picks nothing.
bool Pick(uint32_t task, TextMenuTask& menu, int32_t kind) {
  GameState& state = *gGameState;
  // Stays set where the page ends here, giving the frozen drawing its chosen colour; PickInTurn
  // clears it again because the menu goes on.
  menu.highlight = 1;
  switch (kind) {
    case kTextMenuKindShortList:
      TextMenuVariant(0) = 0;
      state.short_list_word = 0;
      TextMenuFighter(0) = menu.cursor;
      Leave<&TextMenuFighterDraw>(task, kVoiceScreenScene, 0);
      return true;
    case kTextMenuKindHub:
      TextMenuVariant(0) = 0;
      TextMenuFighter(0) = menu.cursor;
      Leave<&TextMenuFighterDraw>(task, kHubBattleScene, 0);
      return true;
    case kTextMenuKindModes:
    case kTextMenuKindPick:
      PickInTurn(task, menu, kind);
      return true;
    default:
      return false;
  }
}

// A on the fighter page; false for a kind without a way back.
bool Back(uint32_t task, TextMenuTask& menu, int32_t kind) {
  switch (kind) {
    case kTextMenuKindModes:
    case kTextMenuKindPick:
      BackInTurn(task, menu, kind);
      return true;
    case kTextMenuKindShortList:
      // The list's count and cursor were overwritten for the fighter page: the count is worked out
      // again, the cursor comes from the row saved at the pick.
      menu.count = TextMenuListCount();
      menu.cursor = gGameState->text_menu_cursor;
      SetPage<&TextMenuListPage>(task);
      return true;
    case kTextMenuKindHub:
      SceneRequest(kHubScene, 1);
      Cover();
      return true;
    default:
      return false;
  }
}

// One player of the pair page; false when the player left the page.
bool PairPlayer(uint32_t task, TextMenuTask& menu, int32_t player) {
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(player));
  // A confirmed player's value is locked, and A only takes the confirmation back; A from an
  // unconfirmed player leaves the page for both.
  if (menu.confirmed[player] != 0) {
    if ((pad.pressed & kBack) != 0) menu.confirmed[player] = 0;
    return true;
  }
  if ((pad.pressed & kBack) != 0) {
    OpenModePage(task, menu);
    return false;
  }
  if ((pad.pressed & kPick) != 0) {
    menu.confirmed[player] = 1;
    TextMenuFighter(player) = menu.pair_value[player];
    TextMenuVariant(player) = 0;
  } else {
    Navigate(menu.pair_value[player], menu.count, pad.repeat);
  }
  return true;
}

}  // namespace

void TextMenuListPage(uint32_t task) {
  TextMenuListDraw(task);
  TextMenuTask& menu = TextMenuAt(task);
  const PadRecord& pad = MenuPlayerPad();
  if ((pad.pressed & kPick) != 0) {
    gGameState->text_menu_cursor = menu.cursor;
    menu.cursor = 0;
    menu.count = static_cast<int32_t>(kFighterCount);
    SetPage<&TextMenuFighterPage>(task);
  } else if ((pad.pressed & kBack) != 0) {
    Leave<&TextMenuListDraw>(task, kTopMenuScene, 0);
  } else {
    Navigate(menu.cursor, menu.count, pad.repeat);
  }
}

void TextMenuModePage(uint32_t task) {
  TextMenuModeDraw(task);
  TextMenuTask& menu = TextMenuAt(task);
  const PadRecord& pad = MenuPlayerPad();
  if ((pad.pressed & kPick) != 0) {
    GameState& state = *gGameState;
    state.controller_layout = menu.cursor;
    menu.pair_value[0] = menu.pair_value[1] = 0;
    menu.confirmed[0] = menu.confirmed[1] = 0;
    menu.count = static_cast<int32_t>(kFighterCount);
    *gTextMenuStep = 0;
    if (menu.cursor == 0) return SetPage<&TextMenuPairPage>(task);
    // Player 0 wins if both pressed B. The side becomes both the menu's pad and the player who
    // picks first.
    const int32_t side = (PadRecordOfPlayer(0).pressed & kPick) != 0 ? 0 : 1;
    state.screen_param = side;
    state.player_selector = side;
    SetPage<&TextMenuFighterPage>(task);
  } else if ((pad.pressed & kBack) != 0) {
    Leave<&TextMenuModeDraw>(task, kTopMenuScene, 0);
  } else {
    Navigate(menu.cursor, menu.count, pad.repeat);
  }
}

void TextMenuFighterPage(uint32_t task) {
  TextMenuFighterDraw(task);
  TextMenuTask& menu = TextMenuAt(task);
  const PadRecord& pad = MenuPlayerPad();
  const int32_t kind = *gTextMenuKind;
  // B is tested before A. A handled button ends the run, so this frame's repeat cannot move a
  // cursor just set for another page or step.
  if ((pad.pressed & kPick) != 0 && Pick(task, menu, kind)) return;
  if ((pad.pressed & kBack) != 0 && Back(task, menu, kind)) return;
  Navigate(menu.cursor, menu.count, pad.repeat);
}

void TextMenuPairPage(uint32_t task) {
  TextMenuPairDraw(task);
  TextMenuTask& menu = TextMenuAt(task);
  for (int32_t player = 0; player < 2; ++player) {
    // Stops at once because the mode page's count and cursor are already in place; player 1 would
    // otherwise be handled with a count of 4.
    if (!PairPlayer(task, menu, player)) return;
  }
  // Checked after both pads are read, so two confirmations in the same frame are enough.
  if (menu.confirmed[0] == 0 || menu.confirmed[1] == 0) return;
  OpenStagePage(task, menu);
  SceneRequest(kModesBattleScene, 0);
}

void TextMenuStagePage(uint32_t task) {
  TextMenuStageDraw(task);
  TextMenuTask& menu = TextMenuAt(task);
  const PadRecord& pad = MenuPlayerPad();
  // A is not read here: once this page is open there is no way back to the fighters.
  if ((pad.pressed & kPick) != 0) {
    menu.highlight = 1;
    gGameState->stage_id = menu.cursor;
    Cover();
    SetPage<&TextMenuStageDraw>(task);
  } else {
    Navigate(menu.cursor, menu.count, pad.repeat);
  }
}

void TextPromptPage(uint32_t task) {
  FlowDebugTextDraw(0.0f);
  if ((PadRecordOfPlayer(0).pressed & (kPick | kBack)) == 0) return;
  GameState& state = *gGameState;
  if (state.game_mode == 1) {
    // Game mode 1 stores these words before the next scene is requested; stage_count is the word
    // TextMenuStageCount reads.
    state.params_saved = *gSceneParams;
    state.progress_committed = 1;
    state.variants_enabled = 1;
    state.save_index = 0;
    state.stage_count = gSceneParams->stage_count;
  }
  FlowRequestAfterScreen();
  Cover();
  SetPage<&FlowDebugTextDraw>(task);
}

REX_FUNC(TextMenuListPage);
REX_FUNC(TextMenuModePage);
REX_FUNC(TextMenuFighterPage);
REX_FUNC(TextMenuPairPage);
REX_FUNC(TextMenuStagePage);
REX_FUNC(TextPromptPage);
