// Page D's set-up and opening run: the view, lights and fog for the panel, a
// black cover for 30 frames, then the panel moving a little further every
// frame for up to 1,100 frames (Start skips it), a cover and an uncover.
#include "game/core/math/math_types.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/vec4.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_draws.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/state/light_set.h"
#include "game/render/view/view_setup.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

namespace sm = screen_m;

constexpr int32_t kPageDCoverFrames = 30;
constexpr int32_t kPageDRunStreamFrame = 60;
// The run's counter is not reset when its cover starts, so the 1,200 below is counted from the
// start of the run, not of the cover.
constexpr int32_t kPageDRunFrames = 1100;
constexpr int32_t kPageDCoverWaitFrames = 1200;
constexpr int32_t kPageDLightSlots = 4;
constexpr uint32_t kPageDFogBit = 0x80;
// Words 1 and 2 of the task are shared with the timed steps, which define the same indexes under
// their own names. Both sets must change together.
constexpr int32_t kPageDSkipWord = 1;
constexpr int32_t kPageDHolderWord = 2;

// The vectors live in guest stack memory because the light calls take guest addresses. All four
// slots get the same direction, but only slot 0 is passed 1; the others get 0.
void PageDViewSetUp() {
  LightSetApply(sm::kLightSet, 0.0f, 0.0f);
  LightSelectMode(1);
  rex::GuestLocal<Vec4> direction;
  rex::GuestLocal<Vec4> none;
  *direction = {sm::ImageFloat(sm::kCameraX), sm::ImageFloat(sm::kCameraY), sm::ImageFloat(sm::kCameraZ), 0.0f};
  *none = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t slot = 0; slot < kPageDLightSlots; ++slot)
    LightSetSlot(slot, slot == 0 ? 1 : 0, direction.address(), none.address());
  rex::GuestLocal<Vec4> white;
  *white = {1.0f, 1.0f, 1.0f, 1.0f};
  VecCopy(gSceneLightVector.address(), white.address());
  // The copy brings w = 1 along with the white colour, so w is cleared afterwards.
  gSceneLightVector->w = 0.0f;
  DrawModifyFlags(kPageDFogBit, 0, 0, kPageDFogBit, 0);
  DrawSetFogEnable(1);
  DrawSwapFogColor(0);
  DrawSetFogAux(0.0f, sm::ImageFloat(sm::kFogAux));
  DrawSetFogRange(sm::ImageFloat(sm::kFogStart), sm::ImageFloat(sm::kFogEnd));
}

// The panel at the run's frame n: t = n x A; (0 x t, C + t x B, E - t x D, 1).
void PageDPanelDraw(uint32_t task) {
  // The position is worked out afresh from the counter instead of being moved on from the last
  // frame. The panel therefore stands still whenever the counter does, and starts at the base
  // position when n is 0.
  const float t = static_cast<float>(ScreenMCounter(task).Get()) * sm::ImageFloat(sm::kRunSpeed);
  rex::GuestLocal<Vec4> position;
  *position = {0.0f * t, sm::ImageFloat(sm::kRunBaseY) + t * sm::ImageFloat(sm::kRunRiseY),
               sm::ImageFloat(sm::kRunBaseZ) - t * sm::ImageFloat(sm::kRunDepthZ), 1.0f};
  ScreenMDrawPanel(position.address());
}

bool PageDStartPressed() { return (ScreenMFlowPressed() & sm::kStartBit) != 0; }

}  // namespace

void ScreenMPageDStart() {
  ScreenM2Res& block = ScreenM2Block();
  block.head.page_task =
      ScreenMTaskCreate(rex::GuestAddressOfFunction<&ScreenMPageDStateLoad>(), sm::kPagePriority, sm::kPageDTaskName);
  ScreenMScoreBegin();
}

// Waits for two files, then sets up once. The head is taken before ScreenMGroupBuild, which is
// handed the same head, and the counter is loaded for the countdown in StateOpen.
void ScreenMPageDStateLoad(uint32_t task) {
  ScreenMResHead& head = ScreenM2Block().head;
  if (!ScreenMFilesOver(head, 2)) return;  // page D uses files 668 and 667 only
  ScreenMTakeHead(head, false);
  PageDViewSetUp();
  FlowSignal();
  ScreenMSilence();
  ScreenMGroupBuild(head, sm::kPageDGroupParam, sm::kPageDSlots, sm::kElementPriority);
  ScreenMFullQuad(sm::ImageFloat(sm::kCoverDepth), 0.0f, 1.0f);
  ScreenMCounter(task) = kPageDCoverFrames;
  ScreenMSwitchTo<&ScreenMPageDStateOpen>(task);
}

void ScreenMPageDStateOpen(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n - 1;
  if (n > 0) return;
  ViewSetMatrix(gMatrixIdentity.address());
  SceneRequest(sm::kSceneOpening, 0);
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  // The countdown leaves the counter at zero or below; the run needs it to start from exactly 0,
  // as the panel's place depends on it.
  n = 0;
  ScreenMWord(task, kPageDSkipWord) = 0;
  ScreenMStreamStart(0, sm::kPageDOpenStream, kMusicVolumeSetting);
  ScreenMSwitchTo<&ScreenMPageDStateIntro>(task);
}

// Draws before counting, so the first frame shows the panel at n = 0. Start leaves at once; if it
// comes before frame 60, the run's stream on channel 1 is never started.
void ScreenMPageDStateIntro(uint32_t task) {
  PageDPanelDraw(task);
  if (PageDStartPressed()) return ScreenMSwitchTo<&ScreenMPageDStateIntroEnd>(task);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  // The test for inequality works because the counter starts at 0 and rises by one, so it meets 60
  // exactly.
  if (n != kPageDRunStreamFrame) return;
  ScreenMStreamStart(1, sm::kPageDRunStream, kStreamVolumeSetting);
  ScreenMSwitchTo<&ScreenMPageDStateIntroHold>(task);
}

// The same run without the stream start: it takes over at 60 and ends by itself at 1,100.
void ScreenMPageDStateIntroHold(uint32_t task) {
  PageDPanelDraw(task);
  if (PageDStartPressed()) return ScreenMSwitchTo<&ScreenMPageDStateIntroEnd>(task);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n >= kPageDRunFrames) ScreenMSwitchTo<&ScreenMPageDStateIntroEnd>(task);
}

void ScreenMPageDStateIntroEnd(uint32_t task) {
  PageDPanelDraw(task);
  // The cover reports its end through ScreenMPageDCoverDone, which moves the task on. This state
  // does not count, so the panel holds its place for one more frame.
  ScreenCalls().TransitionStartCover(sm::kCoverPage, rex::GuestAddressOfFunction<&ScreenMPageDCoverDone>(), 0u);
  ScreenMSwitchTo<&ScreenMPageDStateIntroCover>(task);
}

// Keeps the panel moving under the cover and limits the wait for the callback. After a full run
// 100 calls are left until 1,200; after a skip at frame 10 there are 1,190. Then the task goes
// idle.
void ScreenMPageDStateIntroCover(uint32_t task) {
  PageDPanelDraw(task);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n < kPageDCoverWaitFrames) return;
  n = 0;
  ScreenMSwitch(task, kTaskIdle);
}

// The callback is given no task, so it takes the page's task from the block. It does not look at
// the task's state, so it also moves on a task that has already gone idle.
void ScreenMPageDCoverDone() {
  ScreenMSilence();
  // A scene switch may have ended the page before its cover completed.
  const uint32_t task = ScreenM2Block().head.page_task;
  if (task == 0) return;
  ScreenMSwitchTo<&ScreenMPageDStateUncover>(task);
  // Replaces the run's count. Left in place, a count of 1,100 would make StateUncover wait 1,100
  // frames instead of 30.
  ScreenMCounter(task) = kPageDCoverFrames;
}

// From here on the panel is no longer drawn; the steps show sprite elements instead.
void ScreenMPageDStateUncover(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n - 1;
  if (n > 0) return;
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  ScreenMSwitchTo<&ScreenMPageDStateStepsBegin>(task);
}

void ScreenMPageDStateStepsBegin(uint32_t task) {
  SpriteCreate(1, 17, 3, 0);
  SpriteSetFrame(1, 18);
  // Element 2 is the one that the first timed step watches, so it has to exist before
  // ScreenMPageDWait1 runs.
  SpriteCreate(2, 3, 3, 0);
  SpriteSetFrame(2, 4);
  ScreenMStreamStart(1, sm::kPageDStepsStream, kStreamVolumeSetting);
  // Counter, skip word and holder word must all be zero on entry to the first step. The steps
  // clear the counter and holder word themselves between steps, but not the skip word.
  ScreenMCounter(task) = 0;
  ScreenMWord(task, kPageDSkipWord) = 0;
  ScreenMWord(task, kPageDHolderWord) = 0;
  ScreenMSwitchTo<&ScreenMPageDWait1>(task);
}

REX_FUNC(ScreenMPageDStart);
REX_FUNC(ScreenMPageDStateLoad);
REX_FUNC(ScreenMPageDStateOpen);
REX_FUNC(ScreenMPageDStateIntro);
REX_FUNC(ScreenMPageDStateIntroHold);
REX_FUNC(ScreenMPageDStateIntroEnd);
REX_FUNC(ScreenMPageDStateIntroCover);
REX_FUNC(ScreenMPageDCoverDone);
REX_FUNC(ScreenMPageDStateUncover);
REX_FUNC(ScreenMPageDStateStepsBegin);
