// The end of the selection: the outro into the resource-set screen, the
// variant-3 hand-over to scene screen C and the returns to the companion screens.
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/front_screens.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kOutroWaitFrames = 10;
constexpr uint32_t kOutroShrinkFrames = 96;
constexpr uint32_t kOutroShrinkEvery = 4;
constexpr uint32_t kOutroEndFrames = 9;
constexpr uint32_t kOutroFadeFrames = 50;
// The order lies in the same work area as the counter, so it survives from FrontMenuOutroStart to
// FrontMenuOutroShrink without storage of its own.
constexpr uint32_t kOutroOrderOffset = 52;  // the menu task's work bytes +52..+75: the shrink order
constexpr int32_t kOutroBackgroundImage = 15;
constexpr int32_t kSingleStreamChannel = 1;
constexpr int32_t kSceneCScene = 16;

rex::be<uint32_t>& Counter(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->work[0]; }

uint8_t* Order(uint32_t task) { return rex::GuestPtr<uint8_t>(task + kOutroOrderOffset); }

// The grid drawn still, as the build draws it, without colours.
void GridStill() {
  const uint32_t mask = gFrontMenu->unlock_mask;
  for (int32_t p = 0; p < front_menu::kItemCells; ++p) {
    // The mask is indexed by item, not by position, so each position goes through kPosToItem
    // first.
    const bool unlocked = (mask >> front_menu::kPosToItem[static_cast<size_t>(p)] & 1u) != 0;
    SpriteCreate(front_menu::kFirstCellElement + p,
                 (unlocked ? front_menu::kFirstUnlockedImage : front_menu::kFirstLockedImage) + p, 0, 0);
  }
  SpriteCreate(front_menu::kRandomElement, front_menu::kRandomImage, 0, 0);
}

// The menu's tasks idle, the effect slots empty and the grid still: the companion screen runs.
void ParkMenu(uint32_t companion_task, uint32_t resume_state) {
  FrontMenuBlock& menu = *gFrontMenu;
  // A companion task of 0 is skipped, and the menu is still parked.
  if (companion_task != 0) FrontMenuInstall(companion_task, resume_state);
  FrontMenuInstall(menu.menu_task, kTaskIdle);
  for (const rex::be<uint32_t>& task : menu.side_task) FrontMenuInstall(task, kTaskIdle);
  for (const rex::be<uint32_t>& task : menu.cell_task) {
    // Cell handles can be 0, since FrontMenuOutroEnd zeroes them after killing the tasks.
    if (task != 0) FrontMenuInstall(task, kTaskIdle);
  }
  FrontFxSlotReset(0);
  FrontFxSlotReset(1);
  GridStill();
}

// Each side's panels still: the set panels of a side that had an available item, else the status panel.
void PanelsStill(bool by_arrangement) {
  FrontMenuBlock& menu = *gFrontMenu;
  for (int32_t p = 0; p < 2; ++p) {
    FrontMenuSideWork& work = FrontMenuSideWorkOf(menu.side_task[p]);
    int32_t k = -1;
    // In arrangement 0 a side that has already confirmed has its side set inactive by
    // FrontMenuSideChosenTwoPad, so the column number stands in for it. Side task 0 with side 0xFF
    // still gets k = 0 and keeps its set panels, where the test below alone would give it the
    // status panel.
    if (by_arrangement && menu.arrangement == 0) k = p;
    if (k < 0 && work.side != kFrontMenuSideInactive) k = work.side & 1;
    if (k >= 0 && work.status == kFrontMenuStatusAvailable) {
      // k picks the saved-set flag, while p picks the column that is drawn.
      menu.use_saved_set[k] != 0 ? FrontMenuPanelsSavedStill(p) : FrontMenuPanelsDefaultStill(p);
    } else {
      FrontMenuStatusPanelStill(p);
    }
  }
  // Cleared in a second pass, after the drawing above has read every side.
  for (const rex::be<uint32_t>& task : menu.side_task) {
    FrontMenuSideWork& work = FrontMenuSideWorkOf(task);
    work.pad_index = work.slot = work.side = kFrontMenuSideInactive;
  }
}

}  // namespace

void FrontMenuReturnToScreenL() {
  for (int32_t element : {1, 2, 3, 4, 11, 12}) SpriteRemove(element);
  ParkMenu(gScreenLBlock->task, rex::GuestAddressOfFunction<&ScreenLStateReenter>());
  for (int32_t element = front_menu::kFormElements[0]; element <= front_menu::kFormElements[2] + 1; ++element) {
    SpriteRemove(element);
  }
  // Drawn last: the panels depend on side values that this call then clears.
  PanelsStill(true);
}

void FrontMenuReturnToScreenI() {
  SpriteRemove(1);
  SpriteRemove(2);
  SpriteRemoveIn(gFrontMenu->group, front_menu::kLabelElement);
  ParkMenu((*gScreenITasks)[0], rex::GuestAddressOfFunction<&ScreenIStateReenter>());
  // Without the arrangement rule, a side that is inactive gets the status panel.
  PanelsStill(false);
}

void FrontMenuBothChosen(uint32_t task) {
  GameState& state = *gGameState;
  // Two equal picks have to differ in variant. If both sides took the same fighter with variant 3,
  // they leave with variants 0 and 1; with different fighters equal variants stand.
  if (state.fighters[0] == state.fighters[1] && state.variants[0] == state.variants[1]) {
    state.variants[0] = 0;
    state.variants[1] = 1;
  }
  Counter(task) = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuOutroStart>());
}

void FrontMenuOutroStart(uint32_t task) {
  Counter(task) = Counter(task) + 1;
  if (Counter(task) != kOutroWaitFrames) return;
  FrontFxStop();
  // Draws a random permutation without repeats, so each cell shrinks exactly once.
  bool taken[front_menu::kCellTasks] = {};
  uint8_t* order = Order(task);
  for (uint32_t i = 0; i < front_menu::kCellTasks; ++i) {
    // k runs from 1 to the number of cells still untaken, so the search below always ends inside
    // the array.
    uint32_t k = RandomBits(32) % (front_menu::kCellTasks - i) + 1;
    uint32_t index = 0;
    for (;; ++index) {
      // k counts down only on untaken cells. With 0 and 2 taken and k = 2, index 1 brings k to 1,
      // index 2 is skipped and index 3 is chosen.
      if (!taken[index] && --k == 0) break;
    }
    order[i] = static_cast<uint8_t>(index);
    taken[index] = true;
  }
  Counter(task) = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuOutroShrink>());
}

void FrontMenuOutroShrink(uint32_t task) {
  const uint32_t c = Counter(task);
  // One cell starts every 4 calls: c = 0 starts order[0], c = 4 order[1] and c = 92 order[23]. The
  // 96 calls thus use up the 24 bytes of the order and must change together with them.
  if (c % kOutroShrinkEvery == 0) {
    FrontMenuCellState(Order(task)[c / kOutroShrinkEvery], rex::GuestAddressOfFunction<&FrontMenuCellShrinkStart>());
  }
  Counter(task) = c + 1;
  if (c + 1 != kOutroShrinkFrames) return;
  Counter(task) = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuOutroEnd>());
}

void FrontMenuOutroEnd(uint32_t task) {
  Counter(task) = Counter(task) + 1;
  // Calls 1 to 9 return here and the tenth goes on, which leaves the last cells some time to
  // shrink before their tasks are killed.
  if (Counter(task) <= kOutroEndFrames) return;
  for (rex::be<uint32_t>& cell : gFrontMenu->cell_task) {
    if (cell == 0) continue;
    TaskKill(cell);
    // The handle is zeroed with the kill, because other code takes a nonzero handle for a live
    // task.
    cell = 0u;
  }
  Counter(task) = 0u;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuAwaitResourceSet>());
  QVR1_STEP(ResourceSetScreenStart);
}

void FrontMenuAwaitResourceSet(uint32_t task) {
  // Polled on each call. The counter is left alone, so FrontMenuFinalFade starts from the zero set
  // by FrontMenuOutroEnd.
  if (gFrontResourceSet->done_flag == 0) return;
  gFrontResourceSet->menu_choice = gFrontMenu->arrangement;
  SpriteCreateIn(gFrontMenu->group, front_menu::kBackgroundElement, kOutroBackgroundImage, -1, 0);
  // A group of 0 means that screen L has nothing to show, and the fade then only counts its calls.
  if (const uint32_t screen_l = gScreenLBlock->group; screen_l != 0) {
    SpriteCreateIn(screen_l, 2, 1, -1, 0);
    SpriteCreateIn(screen_l, 1, 3, -1, 0);
    SpriteSetDepthIn(screen_l, 0, front_menu::kOutroDepth);
  }
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuFinalFade>());
}

void FrontMenuFinalFade(uint32_t task) {
  const uint32_t e = Counter(task);
  if (const uint32_t screen_l = gScreenLBlock->group; screen_l != 0) {
    // Falls from 50 steps at e = 0 to one step at e = 49; the release comes in that same last
    // call.
    const float level = static_cast<float>(kOutroFadeFrames - e) * front_menu::kOutroFadeStep;
    SpriteSetRgbaIn(screen_l, 0, 1.0f, 1.0f, 1.0f, level);
  }
  Counter(task) = e + 1;
  if (e + 1 != kOutroFadeFrames) return;
  FrontMenuRelease();
  // Written after the release, so the menu block itself has to outlive FrontMenuRelease.
  gFrontMenu->phase = kFrontMenuPhaseReleased;
}

void FrontMenuFinishSingle(uint32_t task) {
  GameState& state = *gGameState;
  // The chooser is side 0 or side 1: any other parameter counts as side 1.
  const int32_t q = state.screen_param == 0 ? 0 : 1;
  SoundCalls().StreamSetVolume(kSingleStreamChannel, state.settings.volumes[2].Get());
  SoundCalls().StreamPlay(kSingleStreamChannel, front_menu::kSingleStream, 0);
  SoundCalls().StreamPause(kSingleStreamChannel, 0);
  BracketWork& bracket = *gBracketWork;
  // The bracket work takes copies of the choice, so it no longer depends on the menu's fields.
  bracket.size_index = static_cast<uint8_t>(state.text_menu_cursor.Get());
  bracket.player_character = static_cast<int8_t>(state.fighters[q].Get());
  bracket.player_option_a = static_cast<uint8_t>(state.variants[q].Get());
  bracket.player_option_b = gFrontMenu->use_saved_set[q];
  FrontMenuSetRecordWrite(bracket.player_set, q, state.fighters[q], gFrontMenu->use_saved_set[q]);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuHandOverSceneC>());
}

void FrontMenuHandOverSceneC(uint32_t task) {
  // Polled until the check gives a nonzero result; nothing below has run before that, so the
  // hand-over happens once.
  if (SceneScreenCLoadCheck() == 0) return;
  SceneScreenCStart();
  gGameState->short_list_word = 0;
  FrontMenuBlock& menu = *gFrontMenu;
  gBracketWork->bracket_data = menu.image_data;
  gBracketWork->bracket_sheet = menu.sheet_data;
  // The bracket work now holds both data words. Zeroing them here leaves one holder, so a later
  // release of the menu does not find them.
  menu.image_data = 0u;
  menu.sheet_data = 0u;
  SceneRequest(kSceneCScene, 0);
  FlowTransitionCover(0, rex::GuestAddressOfFunction<&SceneScreenCFadeDraw>());
  FrontMenuInstall(task, kTaskIdle);
}

REX_FUNC(FrontMenuBothChosen);
REX_FUNC(FrontMenuOutroStart);
REX_FUNC(FrontMenuOutroShrink);
REX_FUNC(FrontMenuOutroEnd);
REX_FUNC(FrontMenuAwaitResourceSet);
REX_FUNC(FrontMenuFinalFade);
REX_FUNC(FrontMenuFinishSingle);
REX_FUNC(FrontMenuHandOverSceneC);
