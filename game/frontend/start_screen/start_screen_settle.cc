/*
 * Ends two of the menu's waits and trims its item list. After a cursor move the settle state
 * brings the slide, the caption and the highlight to the new item and hands the task back to the
 * menu. An accepted dialog starts the screen cover and leads to the exit countdown. The parts are
 * reached through the task slots of the shared screen work.
 */
#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_elements.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"

namespace {

namespace ss = start_screen;

constexpr int32_t kSceneASettleImage = 3;  // the highlight's opening on its item

}  // namespace

void SceneACursorSettleState(uint32_t task) {
  if (!SceneACountReadZero(task)) return;
  SceneAMainWork& main = SceneAMain(task);
  SceneAWork& w = *gSceneAWork;
  const int32_t cursor = main.cursor;
  if (const uint32_t slide = w.tasks[kSceneACursorSlideSlot]) {
    rex::GuestPtr<SpriteAnimWork>(slide + kSpriteTaskWorkOffset)->step_a = 0.0f;
    rex::Store<int32_t>(slide + kSceneASlideTargetWord, cursor);
  }
  if (const uint32_t caption = w.tasks[kSceneACaptionSlot]) {
    HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(caption + kSpriteTaskWorkOffset);
    c.shown = cursor;
    c.fade = kHubCaptionFade;
  }
  const uint32_t highlight = w.tasks[kSceneAHighlightSlot];
  SceneAElementRestart(highlight, ss::kMenuSet, kSceneASettleImage);
  // The settle wait has used up the counter, which now takes the highlight's length for the menu
  // state.
  main.counter = SceneAElementLength(highlight);
  SceneAElementSetOffset(highlight, SceneAReferenceOffset(ss::kMenuSet, cursor, 0));
  SceneASwitchTo<&SceneAMenuState>(task);
}

void SceneADialogOneWaitState(uint32_t task) {
  // False covers two cases: the dialog is still open, or it got another answer and the task has
  // already been sent back to the menu. Nothing below may run in either.
  if (!SceneADialogAccepted(task)) return;
  ScreenCalls().TransitionStartCover(-1, 0u, 0u);
  SceneAMain(task).counter = ss::kExitFrames;
  GameState& state = *gGameState;
  state.screen_k_item = 0;
  if (state.variants_enabled != 0) state.save_index = 0;
  SceneASwitchTo<&SceneAExitCountdownState>(task);
}

void SceneADropThirdItem() {
  SceneAWork& w = *gSceneAWork;
  SceneAKillSlot(kSceneAThirdItemSlot);
  // With no main task in its slot there is no count to correct.
  if (const uint32_t main = w.tasks[kSceneAMainSlot]) SceneAMain(main).item_count = 2;
}

REX_FUNC(SceneACursorSettleState);
REX_FUNC(SceneADialogOneWaitState);
