/*
 * Leads from the closed menu into the game: it shows the start caption, waits for a button or 120
 * frames, starts the cover, and requests the game scene 100 frames later. The three states share
 * the main task's counter, so each loads it before switching to the next.
 */
#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"

namespace {
namespace ss = start_screen;
}  // namespace

void SceneAStartConfirmState(uint32_t task) {
  if (!SceneACountReadZero(task)) return;
  SceneAPlaySound(ss::kSoundStartConfirm);
  SceneAMain(task).counter = ss::kConfirmFrames;
  // The slot may be empty; the wait then runs without a caption.
  if (const uint32_t caption = gSceneAWork->tasks[kSceneACaptionSlot]) {
    HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(caption + kSpriteTaskWorkOffset);
    c.shown = ss::kStartCaption;
    c.fade = kHubCaptionFade;
  }
  SceneASwitchTo<&SceneAConfirmWaitState>(task);
}

void SceneAConfirmWaitState(uint32_t task) {
  const bool pressed = (SceneAPressedButtons() & ss::kConfirmButtons) != 0;
  // A press ends the wait whatever the counter holds.
  if (!pressed && !SceneACountToZero(task)) return;
  ScreenCalls().TransitionStartCover(-1, 0u, 0u);
  SceneAMain(task).counter = ss::kExitFrames;
  gGameState->screen_k_item = 0;
  gGameState->save_index = 0;
  SceneASwitchTo<&SceneAExitCountdownState>(task);
}

void SceneAExitCountdownState(uint32_t task) {
  // The menu's start item enters this state directly, having loaded the same 100 frames.
  if (SceneACountToZero(task)) FlowPostInterrupt(ss::kGameScene);
}

REX_FUNC(SceneAStartConfirmState);
REX_FUNC(SceneAConfirmWaitState);
REX_FUNC(SceneAExitCountdownState);
