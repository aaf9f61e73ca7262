/*
 * Builds the text menu's task or the prompt's and brings the screen up. A table maps the requested
 * kind to a task name, a page to create the task with and a set-up step. The set-up runs once the
 * task exists, fills the page words in its work area and returns the page that really opens. Both
 * creators store the task in the game state before they signal the flow.
 */
#include <algorithm>
#include <string_view>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow/text_menu/text_menu.h"
#include "game/scene/flow/text_menu/text_menu_choices.h"
#include "game/scene/flow/text_menu/text_menu_texts.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

// The fighter page reads this word on each run to decide what B and A do, so it has to keep its
// value as long as the menu is up.
REX_GLOBAL(rex::be<int32_t>, gTextMenuKind);
REX_GLOBAL(rex::be<int32_t>, gTextMenuArg);
REX_GLOBAL(rex::be<int32_t>, gTextMenuStep);

namespace {

constexpr uint32_t kTextTaskPriority = 0x1000;
constexpr uint32_t kTextTaskGroupBits = 2;
constexpr uint32_t kTextTaskClassBits = 2;

uint32_t CreateTextTask(uint32_t update, std::string_view name) {
  return TaskCreateNamed(update, 0, kTextTaskPriority, kTextTaskGroupBits, kTextTaskClassBits, name);
}

// What both text screens do once their task is stored.
void ComeUp() {
  FlowSignal();
  CallSceneModule(kModuleTransitionStartUncover, kTransitionKeepType, 0u, 0u);
  SoundCalls().SoundCommandStopBank(kEveryBank);
  SoundCalls().SoundCommandKillBank(kKillEveryBank);
  SoundCalls().StreamStop(kEveryChannel);
}

// A fresh choice clears the fighters and the stage.
void ClearChoices(TextMenuTask& menu) {
  GameState& state = *gGameState;
  menu.cursor = 0;
  menu.highlight = 0;
  TextMenuFighter(0) = 0;
  TextMenuFighter(1) = 0;
  state.stage_id = 0;
}

// The page a kind-2 menu opens with.
uint32_t SetUpModes(TextMenuTask& menu) {
  const GameState& state = *gGameState;
  *gTextMenuStep = 0;
  // An argument of 0 starts at the mode page. Otherwise the stored mode row decides: 0 reopens the
  // pair page with both stored fighters, 1 to 3 the fighter page at the selector's fighter.
  if (*gTextMenuArg == 0) {
    ClearChoices(menu);
    menu.count = kTextMenuModeRows;
    return rex::GuestAddressOfFunction<&TextMenuModePage>();
  }
  menu.count = static_cast<int32_t>(kFighterCount);
  if (state.controller_layout != 0) {
    menu.cursor = TextMenuFighter(state.player_selector);
    return rex::GuestAddressOfFunction<&TextMenuFighterPage>();
  }
  menu.pair_value[0] = TextMenuFighter(0);
  menu.pair_value[1] = TextMenuFighter(1);
  // The values come back but the confirmations do not, so both players press B again before the
  // stage page opens.
  menu.confirmed[0] = 0;
  menu.confirmed[1] = 0;
  return rex::GuestAddressOfFunction<&TextMenuPairPage>();
}

uint32_t SetUpList(TextMenuTask& menu) {
  menu.cursor = 0;
  menu.count = TextMenuListCount();
  menu.highlight = 0;
  return rex::GuestAddressOfFunction<&TextMenuListPage>();
}

// The fighter page without the two-step pick: gTextMenuArg and gTextMenuStep play no part.
uint32_t SetUpHub(TextMenuTask& menu) {
  menu.cursor = 0;
  menu.count = static_cast<int32_t>(kFighterCount);
  menu.highlight = 0;
  return rex::GuestAddressOfFunction<&TextMenuFighterPage>();
}

uint32_t SetUpPick(TextMenuTask& menu) {
  *gTextMenuStep = 0;
  menu.count = static_cast<int32_t>(kFighterCount);
  if (*gTextMenuArg == 0) {
    ClearChoices(menu);
  } else {
    menu.cursor = TextMenuFighter(gGameState->player_selector);
    menu.highlight = 0;
  }
  return rex::GuestAddressOfFunction<&TextMenuFighterPage>();
}

// Each kind's task name, the page its task is made with, and its set-up,
// which gives the page it opens with.
struct MenuKind {
  int32_t kind;
  std::string_view name;
  // A function rather than an address, so the guest address is looked up when a menu is created
  // and not while the table is initialised.
  uint32_t (*first_page)();
  uint32_t (*set_up)(TextMenuTask& menu);
};
const MenuKind kMenuKinds[] = {
    {kTextMenuKindModes, kTextMenuTaskModes, &rex::GuestAddressOfFunction<&TextMenuModePage>, SetUpModes},
    {kTextMenuKindShortList, kTextMenuTaskShortList, &rex::GuestAddressOfFunction<&TextMenuListPage>, SetUpList},
    {kTextMenuKindPick, kTextMenuTaskPick, &rex::GuestAddressOfFunction<&TextMenuFighterPage>, SetUpPick},
    {kTextMenuKindHub, kTextMenuTaskHub, &rex::GuestAddressOfFunction<&TextMenuFighterPage>, SetUpHub},
};

}  // namespace

void TextMenuCreate() {
  const int32_t kind = *gTextMenuKind;
  const auto* menu_kind = std::ranges::find(kMenuKinds, kind, &MenuKind::kind);
  if (menu_kind == std::end(kMenuKinds)) {
    rex::log::Get("scene").error("the text menu has no kind {}; no menu is made", kind);
    // The slot is emptied so that it cannot name an earlier menu. ComeUp still runs, so the flow
    // is signalled and the screen uncovered.
    gGameState->task_a = 0;
    return ComeUp();
  }
  const uint32_t task = CreateTextTask(menu_kind->first_page(), menu_kind->name);
  gGameState->task_a = task;
  // Replaces the page given at creation: kind 2 with argument 1 and mode row 0 is created with the
  // mode page but opens on the pair page. A task of 0 has no work area, so its set-up is skipped.
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->update = menu_kind->set_up(TextMenuAt(task));
  ComeUp();
}

void TextPromptCreate() {
  gGameState->task_b = CreateTextTask(rex::GuestAddressOfFunction<&TextPromptPage>(), kTextPromptTaskName);
  ComeUp();
}

REX_FUNC(TextMenuCreate);
REX_FUNC(TextPromptCreate);
