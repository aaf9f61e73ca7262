// Page B: the points earned since the last count, then the total, then the
// tally, a fade of the numbers, the total once more for up to 180 frames, a
// cover and scene request 25.
#include "game/core/steps/step_watch.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_numbers.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/frontend/screen_m/screen_m_tally.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/stage/control/effect_system.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/registration.h"

namespace {

namespace sm = screen_m;

// Runs a fixed sequence of states on one task, each redrawing its part until a count, an element's
// follow-up image or a button lets the next one in. The main counter is handed from state to
// state: zero before one that counts up, 30 or 180 before one that counts down. The numbers are
// read from gScreenMScore when drawn, not kept in the task. Every state between loading and
// leaving clears the screen fade first, ahead of its early returns, so this happens on waiting
// frames too.
constexpr int32_t kPageBFadeInFrames = 10;
constexpr int32_t kPageBEarnedFrames = 30;
constexpr int32_t kPageBPauseFrames = 30;
constexpr int32_t kPageBFadeFrames = 20;
constexpr int32_t kPageBResultFrames = 180;
constexpr int32_t kPageBLeaveFrames = 100;
// A second word beside the main counter, so that the fade can count while the pause stays at zero.
constexpr int32_t kPageBFadeWord = 1;
constexpr int32_t kPageBResultAnchor = 40;

void PageBUnfade() { ScreenFadeSet(0, 0); }

bool PageBFollowedUp(int32_t element) { return (SpriteGetState(element) & sm::kFollowUpBit) != 0; }

bool PageBGo() { return (ScreenMFlowPressed() & sm::kGoBits) != 0; }

// The follow-up is the next image: image 21 is followed by 22. PageBFollowedUp reports the change,
// and numbers are drawn only after it.
void PageBAnchor(int32_t element, int32_t image) {
  SpriteCreate(element, image, 3, 0);
  SpriteSetFrame(element, image + 1);
}

}  // namespace

void ScreenMPageBStart() {
  ScreenM2Block().head.page_task =
      ScreenMTaskCreate(rex::GuestAddressOfFunction<&ScreenMPageBStateLoad>(), sm::kPageBPriority, sm::kPageBTaskName);
}

void ScreenMPageBStateLoad(uint32_t task) {
  ScreenMResHead& head = ScreenM2Block().head;
  // Returns without side effects until all three files are over.
  if (!ScreenMFilesOver(head, 3)) return;
  ScreenMTakeHead(head, true);
  ScreenMSilence();
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  ScreenMGroupBuild(head, sm::kGroupParam, sm::kTallySlots, sm::kPageBElementPriority);
  ScreenMFullQuad(sm::ImageFloat(sm::kQuadDepth), 0.0f, 0.0f);
  ScreenMCounter(task) = 0;
  ScreenMSwitchTo<&ScreenMPageBStateFadeIn>(task);
}

void ScreenMPageBStateFadeIn(uint32_t task) {
  PageBUnfade();
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  // The count is raised first, so the alpha runs from one step on the first frame to ten on the
  // last.
  SpriteSetColor(0, 0.0f, 0.0f, 0.0f, static_cast<float>(n.Get()) * sm::ImageFloat(sm::kFadeStep));
  if (n < kPageBFadeInFrames) return;
  n = 0;
  PageBAnchor(1, 21);
  ScreenMStreamStart(0, sm::kPageBStream, kMusicVolumeSetting);
  ScreenMSwitchTo<&ScreenMPageBStateEarned>(task);
}

void ScreenMPageBStateEarned(uint32_t task) {
  PageBUnfade();
  // The counter stands still until the anchor has followed up, so the 30 frames are counted with
  // the number on screen.
  if (!PageBFollowedUp(1)) return;
  ScreenMNumberSetA(1, gScreenMScore->pending);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n < kPageBEarnedFrames) return;
  n = 0;
  PageBAnchor(8, 27);
  ScreenMSwitchTo<&ScreenMPageBStateTotal>(task);
}

void ScreenMPageBStateTotal(uint32_t task) {
  PageBUnfade();
  if (!PageBFollowedUp(8)) return;
  ScreenMNumberSetB(gScreenMScore->total);
  ScreenMSwitchTo<&ScreenMPageBStateTally>(task);
}

void ScreenMPageBStateTally(uint32_t task) {
  PageBUnfade();
  // The tally does its work for one frame per call and returns true when it is finished.
  if (!ScreenMTallyFrame(task)) return;
  ScreenMWord(task, kPageBFadeWord) = 0;
  ScreenMCounter(task) = kPageBPauseFrames;
  ScreenMSwitchTo<&ScreenMPageBStateFadeOut>(task);
}

void ScreenMPageBStateFadeOut(uint32_t task) {
  PageBUnfade();
  rex::be<int32_t>& n = ScreenMCounter(task);
  // Clearing the pause lets the fade begin in this same frame. The counter then stays at zero, so
  // each later call goes straight to the fade.
  if (PageBGo()) n = 0;
  if (n > 0) {
    n = n - 1;
    return;
  }
  rex::be<int32_t>& m = ScreenMWord(task, kPageBFadeWord);
  m = m + 1;
  // The first frame is one step below full and the twentieth is twenty steps below.
  const float alpha = 1.0f - static_cast<float>(m.Get()) * sm::ImageFloat(sm::kFadeStep);
  SpriteSetVec3A(1, 1.0f, 1.0f, 1.0f, alpha);
  // Elements 8 to 14 fade together with anchor 1, all at the same alpha.
  for (int32_t element = 8; element <= 14; ++element) SpriteSetVec3A(element, 1.0f, 1.0f, 1.0f, alpha);
  if (m < kPageBFadeFrames) return;
  m = 0;
  n = kPageBResultFrames;
  PageBAnchor(kPageBResultAnchor, 24);
  ScreenMSwitchTo<&ScreenMPageBStateResult>(task);
}

void ScreenMPageBStateResult(uint32_t task) {
  PageBUnfade();
  if (!PageBFollowedUp(kPageBResultAnchor)) return;
  ScreenMNumberSetC(gScreenMScore->total);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n - 1;
  // The count is lowered first, so the 180th frame after the follow-up passes by itself. A button
  // ends the wait sooner, but only after the total has been drawn at least once.
  if (n > 0 && !PageBGo()) return;
  n = 0;
  ScreenCalls().TransitionStartCover(sm::kCoverTally, 0u, 0u);
  ScreenMSwitchTo<&ScreenMPageBStateWait>(task);
}

void ScreenMPageBStateWait(uint32_t task) {
  PageBUnfade();
  // Starts from the zero left by the result state and gives the cover 100 frames before the
  // effects are shut down.
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n < kPageBLeaveFrames) return;
  FlowSignal();
  QVR1_STEP(EffectSystemShutdown);
  ScreenMSwitchTo<&ScreenMPageBStateLeave>(task);
}

// Runs once, on the task's next turn after the shutdown: it posts the request, then idles so that
// it is not repeated.
void ScreenMPageBStateLeave(uint32_t task) {
  SceneRequest(sm::kSceneAfterTally, 0);
  FlowTransitionCover(sm::kCoverTally, 0u);
  ScreenMSwitch(task, kTaskIdle);
}

REX_FUNC(ScreenMPageBStart);
REX_FUNC(ScreenMPageBStateLoad);
REX_FUNC(ScreenMPageBStateFadeIn);
REX_FUNC(ScreenMPageBStateEarned);
REX_FUNC(ScreenMPageBStateTotal);
REX_FUNC(ScreenMPageBStateTally);
REX_FUNC(ScreenMPageBStateFadeOut);
REX_FUNC(ScreenMPageBStateResult);
REX_FUNC(ScreenMPageBStateWait);
REX_FUNC(ScreenMPageBStateLeave);
