// Page C: the points of the series position just played, counted into the
// total; then scene request 28 with the position, the position's picture
// pair, the progress row of eleven elements with a mark on each position
// passed, the current position growing and pulsing, and the position's two
// streams. A or Start asks the flow for the cover.
#include <cmath>

#include "game/core/math/math_types.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_draws.h"
#include "game/frontend/screen_m/screen_m_numbers.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/frontend/screen_m/screen_m_tally.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/services/loader/loader.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace sm = screen_m;

// A state's counter moves by one per call, so these are lengths in calls: the cover counts down
// from 30, the others count up and hand over on the call that reaches the limit.
constexpr int32_t kPageCCoverFrames = 30;
constexpr int32_t kPageCTotalFrames = 30;
constexpr int32_t kPageCFadeFrames = 20;
constexpr int32_t kPageCGrowFrames = 30;
constexpr int32_t kPageCPulseFrames = 30;
// Element numbers must not overlap. With eleven row elements the row takes 16 to 26, the current
// position and its companion 27 and 28, and the marks 29 to at most 38 (position 10), just below
// element 39.
constexpr int32_t kPageCRowFirst = 16;
constexpr int32_t kPageCMarkFirst = 29;
constexpr int32_t kPageCCurrent = 27;
constexpr int32_t kPageCCompanion = 28;
constexpr int32_t kPageCLeadElement = 15;
constexpr int32_t kPageCLastElement = 39;
// These are bases to which the place in the row is added. Passed places use 60 to 69 and places
// ahead 71 to 80, since a valid position is at least 1. Image 70 is thus free for the current
// element at position 10. The marks all share 81.
constexpr int32_t kPageCPassedImage = 60;
constexpr int32_t kPageCAheadImage = 70;
constexpr int32_t kPageCMarkImage = 81;
constexpr int32_t kPageCCompanionImage = 49;

constexpr int32_t kPageCPositionWord = 1;

// The series position, kept in the task from the page's opening on.
int32_t PageCPosition(uint32_t task) { return ScreenMWord(task, kPageCPositionWord); }

// The later states index tables by p - 1 without checking again. They rely on StateOpen making
// this test before it stores the position.
bool PageCPositionValid(int32_t p) { return p >= sm::kFirstPosition && p <= sm::kLastPosition; }

// The stream table's row for position p: {first stream, second stream}.
uint32_t PageCStream(int32_t p, int32_t which) {
  // Rows are 8 bytes long and positions start at 1: the second stream of position 3 lies 8 x 2 + 4
  // = 20 bytes into the table.
  return rex::Load<uint32_t>(sm::kStreamTable + 8 * static_cast<uint32_t>(p - 1) + 4 * static_cast<uint32_t>(which));
}

// The arguments are zero because the draw function reads the pair's images and alpha from
// gScreenMRes. Each state from the picture fade on, the idle one included, posts the pair again on
// every call, so a state added there must do the same.
void PageCPostPair() {
  DrawListAdd(rex::GuestAddressOfFunction<&ScreenMDrawPair>(), 0, 0, sm::ImageFloat(sm::kPairDepth));
}

void PageCAlpha(int32_t element, float alpha) { SpriteSetVec3A(element, 1.0f, 1.0f, 1.0f, alpha); }

// Alpha follows from the counter alone, so a state that fades must start with the counter at zero.
float PageCFade(const rex::be<int32_t>& n) { return static_cast<float>(n.Get()) * sm::ImageFloat(sm::kFadeStep); }

// Creates an invisible element at the row's scale.
void PageCRowElement(int32_t element, int32_t image) {
  SpriteCreate(element, image, 0, 0);
  PageCAlpha(element, 0.0f);
  const float scale = sm::ImageFloat(sm::kRowScale);
  SpriteSetScale(element, scale, scale);
}

// SpriteGetFramePos writes through a guest address, so the result goes to guest stack memory first
// and is copied out before that memory is released.
Vec4 PageCFramePos(int32_t element) {
  rex::GuestLocal<Vec4> position;
  SpriteGetFramePos(position.address(), element, -1);
  return *position;
}

// Creates an invisible element placed on `on`'s position.
void PageCPlaceOn(int32_t element, int32_t image, int32_t on) {
  // The position is read from an existing element, so `on` must have been created before this
  // call.
  const Vec4 at = PageCFramePos(on);
  SpriteCreate(element, image, 0, 0);
  PageCAlpha(element, 0.0f);
  SpriteSetValueA(element, at.x, at.y);
}

// Scales the companion only; the current element keeps the size that StateCurrentGrow left it. The
// scale swings around the base by a cosine of the step.
void PageCPulse(int32_t step) {
  const float s =
      sm::ImageFloat(sm::kPulseBase) +
      sm::ImageFloat(sm::kPulseAmplitude) * std::cos(static_cast<float>(step) * sm::ImageFloat(sm::kPulseRate));
  SpriteSetScale(kPageCCompanion, s, s);
}

bool PageCGo() { return (ScreenMFlowPressed() & sm::kGoBits) != 0; }

// Moves the loaded-data handle of a finished stage or table request into
// `handle` and closes the request; a failed or refused file leaves 0.
void PageCTakeHandle(rex::be<uint32_t>& request, rex::be<uint32_t>& handle) {
  // Zero means that there is no request here to take or close.
  if (request == 0) return;
  LoadRequest& r = LoadRequestAt(request);
  if (r.state == kLoadDone && r.handle.address() != kLoaderHandleWanted) {
    handle = r.handle.address();
    // Ownership moves with the handle: the record is emptied before LoaderClose, so the block
    // alone holds the data afterwards.
    r.handle = 0u;
  } else {
    rex::log::Get("frontend")
        .error("screen M: file 0x{:X} did not load; it stays empty", static_cast<uint32_t>(r.file_id.Get()));
  }
  LoaderClose(request, 0);
  request = 0u;
}

// Over does not mean loaded: PageCTakeHandle still sorts the good files from the failed ones. One
// unfinished file among the head, stage and table requests holds back the whole page.
bool PageCFilesOver(const ScreenMRes& block) {
  if (!ScreenMFilesOver(block.head, 3)) return false;
  for (uint32_t word : block.stage_requests)
    if (!BigMenuFileOver(word)) return false;
  for (uint32_t word : block.table_requests)
    if (!BigMenuFileOver(word)) return false;
  return true;
}

}  // namespace

void ScreenMPageCStart() {
  gScreenMRes->head.page_task =
      ScreenMTaskCreate(rex::GuestAddressOfFunction<&ScreenMPageCStateLoad>(), sm::kPagePriority, sm::kPageCTaskName);
}

// Polls once per call and does nothing until the last file is over, so the set-up below it runs a
// single time. The counter is loaded before the switch because StateOpen starts by decrementing
// it.
void ScreenMPageCStateLoad(uint32_t task) {
  ScreenMRes& block = *gScreenMRes;
  if (!PageCFilesOver(block)) return;
  for (int32_t i = 0; i < kScreenMStageFiles; ++i) PageCTakeHandle(block.stage_requests[i], block.stage_handles[i]);
  for (int32_t i = 0; i < kScreenMTableFiles; ++i) PageCTakeHandle(block.table_requests[i], block.table_handles[i]);
  ScreenMTakeHead(block.head, true);
  FlowSignal();
  ScreenMSilence();
  ScreenMGroupBuild(block.head, sm::kGroupParam, sm::kTallySlots, sm::kElementPriority);
  ScreenMFullQuad(sm::ImageFloat(sm::kQuadDepth), 0.0f, 1.0f);
  ScreenMCounter(task) = kPageCCoverFrames;
  ScreenMSwitchTo<&ScreenMPageCStateOpen>(task);
}

void ScreenMPageCStateOpen(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n - 1;
  if (n > 0) return;
  const int32_t p = gGameState->win_counter;
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  // The check comes before the position is stored or used as an index. In the failing case the
  // task goes idle, so the request and the cover are issued once.
  if (!PageCPositionValid(p)) {
    // The page's tables have rows for positions 1 to 10 only: the flow gets its
    // request and cover, and the page shows nothing of the position.
    rex::log::Get("frontend").error("screen M: series position {} is not one of 1..10; page C only moves on", p);
    SceneRequest(sm::kScenePosition, p);
    FlowTransitionCover(sm::kCoverPage, 0u);
    return ScreenMSwitch(task, kTaskIdle);
  }
  ScreenMWord(task, kPageCPositionWord) = p;
  ScreenMScore& score = *gScreenMScore;
  // The points are kept per position before the tally runs, and StateEarned reads them from there.
  // That is why StateTally can clear pending once the tally reports that it is done.
  score.position_points[p - 1] = score.pending;
  SpriteCreate(1, 21, 3, 0);
  // Gives element 1 its follow-up image. StateEarned waits for the bit that reports the change
  // before it sets the number.
  SpriteSetFrame(1, 22);
  ScreenMStreamStart(0, sm::kPageCStream, kMusicVolumeSetting);
  ScreenMSwitchTo<&ScreenMPageCStateEarned>(task);
}

void ScreenMPageCStateEarned(uint32_t task) {
  if ((SpriteGetState(1) & sm::kFollowUpBit) == 0) return;
  ScreenMNumberSetA(1, gScreenMScore->position_points[PageCPosition(task) - 1]);
  SpriteCreate(8, 27, 3, 0);
  SpriteSetFrame(8, 28);
  ScreenMCounter(task) = 0;
  ScreenMSwitchTo<&ScreenMPageCStateTotal>(task);
}

// The 30 frames begin only when element 8 has reached its follow-up image, as earlier calls return
// before counting. The total is set on each counted frame.
void ScreenMPageCStateTotal(uint32_t task) {
  if ((SpriteGetState(8) & sm::kFollowUpBit) == 0) return;
  ScreenMNumberSetB(gScreenMScore->total);
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n < kPageCTotalFrames) return;
  n = 0;
  ScreenMSwitchTo<&ScreenMPageCStateTally>(task);
}

void ScreenMPageCStateTally(uint32_t task) {
  if (!ScreenMTallyFrame(task)) return;
  // Cleared only after the last tally frame. The counter goes back to zero here because
  // StateRequest leaves it alone and StateLeadIn counts from it.
  gScreenMScore->pending = 0;
  ScreenMCounter(task) = 0;
  ScreenMSwitchTo<&ScreenMPageCStateRequest>(task);
}

void ScreenMPageCStateRequest(uint32_t task) {
  SpriteCreate(1, 23, -1, 0);
  SpriteCreate(kPageCLeadElement, 20, 1, 0);
  PageCAlpha(kPageCLeadElement, 0.0f);
  SceneRequest(sm::kScenePosition, PageCPosition(task));
  ScreenMSwitchTo<&ScreenMPageCStateLeadIn>(task);
}

// Fades in element 15 and, on the last frame, fills the block for ScreenMDrawPair. This must
// happen before StatePictureIn posts the first draw.
void ScreenMPageCStateLeadIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  PageCAlpha(kPageCLeadElement, PageCFade(n));
  if (n < kPageCFadeFrames) return;
  ScreenMRes& block = *gScreenMRes;
  const int32_t p = PageCPosition(task);
  // Two consecutive images per position: position 1 takes 0 and 1, position 3 takes 4 and 5,
  // position 10 takes 18 and 19.
  block.pair_images[0] = static_cast<uint32_t>(2 * p - 2);
  block.pair_images[1] = static_cast<uint32_t>(2 * p - 1);
  block.pair_alpha = 0.0f;
  n = 0;
  ScreenMSwitchTo<&ScreenMPageCStatePictureIn>(task);
}

void ScreenMPageCStatePictureIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  gScreenMRes->pair_alpha = PageCFade(n);
  PageCPostPair();
  if (n < kPageCFadeFrames) return;
  n = 0;
  // Ends at exactly 1, whatever the last step of the fade came to; later states do not touch this
  // alpha.
  gScreenMRes->pair_alpha = 1.0f;
  ScreenMSwitchTo<&ScreenMPageCStateBuildRow>(task);
}

// Creates everything invisible in one call. For position 3, elements 16 to 18 get images 60 to 62
// with marks 29 to 31, elements 19 to 26 get images 73 to 80, and the current element 27 gets
// image 63 with companion image 52.
void ScreenMPageCStateBuildRow(uint32_t task) {
  const int32_t p = PageCPosition(task);
  for (int32_t i = 0; i < sm::kRowElements; ++i) {
    if (i < p) {
      PageCRowElement(kPageCRowFirst + i, kPageCPassedImage + i);
      PageCPlaceOn(kPageCMarkFirst + i, kPageCMarkImage, kPageCRowFirst + i);
    } else {
      PageCRowElement(kPageCRowFirst + i, kPageCAheadImage + i);
      // The place of the current position gets a depth of its own, as element 27 fades in over it
      // later.
      if (i == p) SpriteSetDepth(kPageCRowFirst + i, sm::ImageFloat(sm::kCurrentRowDepth));
    }
  }
  PageCRowElement(kPageCCurrent, kPageCPassedImage + p);
  SpriteSetDepth(kPageCCurrent, sm::ImageFloat(sm::kScreenWidth));
  PageCPlaceOn(kPageCCompanion, kPageCCompanionImage + p, kPageCCurrent);
  const float scale = sm::ImageFloat(sm::kRowScale);
  SpriteSetScale(kPageCCompanion, scale, scale);
  PageCPostPair();
  ScreenMSwitchTo<&ScreenMPageCStateRowIn>(task);
}

// Raises row and marks together. Only the first p marks exist, so the second loop stops at p
// rather than at the row's end.
void ScreenMPageCStateRowIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  const float alpha = PageCFade(n);
  const int32_t p = PageCPosition(task);
  for (int32_t i = 0; i < sm::kRowElements; ++i) PageCAlpha(kPageCRowFirst + i, alpha);
  for (int32_t i = 0; i < p; ++i) PageCAlpha(kPageCMarkFirst + i, alpha);
  PageCPostPair();
  if (n < kPageCFadeFrames) return;
  n = 0;
  ScreenMStreamStart(1, PageCStream(p, 0), kStreamVolumeSetting);
  ScreenMSwitchTo<&ScreenMPageCStateCurrentIn>(task);
}

void ScreenMPageCStateCurrentIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  PageCAlpha(kPageCCurrent, PageCFade(n));
  PageCAlpha(kPageCCompanion, PageCFade(n));
  PageCPostPair();
  if (n < kPageCFadeFrames) return;
  n = 0;
  // The ahead picture at this place has been replaced by element 27. For position 3 this removes
  // element 19; no later state addresses it.
  SpriteRemove(kPageCRowFirst + PageCPosition(task));
  PageCAlpha(kPageCCurrent, 1.0f);
  PageCAlpha(kPageCCompanion, 1.0f);
  ScreenMSwitchTo<&ScreenMPageCStateCurrentGrow>(task);
}

// Both elements get the same scale, worked out from the counter, so they grow together from the
// row's scale.
void ScreenMPageCStateCurrentGrow(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  const float s = sm::ImageFloat(sm::kRowScale) + static_cast<float>(n.Get()) * sm::ImageFloat(sm::kGrowStep);
  SpriteSetScale(kPageCCurrent, s, s);
  SpriteSetScale(kPageCCompanion, s, s);
  PageCPostPair();
  if (n < kPageCGrowFrames) return;
  n = 0;
  SpriteCreate(kPageCLastElement, 19, 0, 0);
  PageCAlpha(kPageCLastElement, 0.0f);
  ScreenMSwitchTo<&ScreenMPageCStatePulseIn>(task);
}

void ScreenMPageCStatePulseIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  PageCAlpha(kPageCLastElement, static_cast<float>(n.Get()) * sm::ImageFloat(sm::kFadeStepSlow));
  PageCPulse(n);
  PageCPostPair();
  if (n < kPageCPulseFrames) return;
  n = 0;
  ScreenMSwitchTo<&ScreenMPageCStateWaitInput>(task);
}

// Runs until A or Start is pressed. The position's second stream starts on the one frame that
// equals its table entry, replacing nothing in the pulse or the picture.
void ScreenMPageCStateWaitInput(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  const int32_t p = PageCPosition(task);
  const int32_t second_frame = sm::kSecondStreamFrames[static_cast<size_t>(p - 1)];
  // The wrap keeps the counter bounded during a long wait. It also requires n to be past
  // second_frame, so a late stream is not skipped by an early wrap. The pulse keeps its phase
  // across the jump only if the step is a multiple of 30.
  if (n == second_frame)
    ScreenMStreamStart(1, PageCStream(p, 1), kStreamVolumeSetting);
  else if (n > second_frame && n > sm::kWaitWrapFrame)
    n = n - sm::kWaitWrapStep;
  PageCPulse(n % kPageCPulseFrames);
  PageCPostPair();
  if (!PageCGo()) return;
  FlowTransitionCover(sm::kCoverPage, 0u);
  // Leaving this state keeps a second press from asking for another cover. StateIdle reads no
  // buttons and only keeps the picture and the pulse going.
  ScreenMSwitchTo<&ScreenMPageCStateIdle>(task);
}

void ScreenMPageCStateIdle(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  PageCPulse(n % kPageCPulseFrames);
  PageCPostPair();
}

// The states are entered through guest addresses, and each one in the chain is registered here.
REX_FUNC(ScreenMPageCStart);
REX_FUNC(ScreenMPageCStateLoad);
REX_FUNC(ScreenMPageCStateOpen);
REX_FUNC(ScreenMPageCStateEarned);
REX_FUNC(ScreenMPageCStateTotal);
REX_FUNC(ScreenMPageCStateTally);
REX_FUNC(ScreenMPageCStateRequest);
REX_FUNC(ScreenMPageCStateLeadIn);
REX_FUNC(ScreenMPageCStatePictureIn);
REX_FUNC(ScreenMPageCStateBuildRow);
REX_FUNC(ScreenMPageCStateRowIn);
REX_FUNC(ScreenMPageCStateCurrentIn);
REX_FUNC(ScreenMPageCStateCurrentGrow);
REX_FUNC(ScreenMPageCStatePulseIn);
REX_FUNC(ScreenMPageCStateWaitInput);
REX_FUNC(ScreenMPageCStateIdle);
