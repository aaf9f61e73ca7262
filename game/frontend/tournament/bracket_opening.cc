/*
 * Runs the bracket screen's openings as a chain of task states, one step per run. Before the first
 * round the headers drop in and bounce, then the view moves to the whole bracket and the draw of
 * the order begins. After a round the bracket is built with its results, slides into place and, on
 * the larger sizes, pans along to the player's match before the result's voices. The states share
 * the task's work words from +48 on, read as a falling header, a view move or a plain counter, so
 * a state has to fill them for its successor before it switches.
 */
#include <algorithm>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_layout.h"
#include "game/frontend/tournament/bracket_lines.h"
#include "game/frontend/tournament/bracket_portraits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

constexpr int32_t kFirstDropHeader = 3;  // elements 3 to 5 fall, at pairs 2 to 4 of the layout
constexpr int32_t kDropHeaders = 3;
// This header spans the gap between the two frame headers, so its width depends on the bracket's
// size.
constexpr int32_t kSizedHeader = 4;
// Elements 3, 4 and 5 show images 1, 3 and 2; the wide header in the middle is image 3.
constexpr int32_t kDropHeaderImages[kDropHeaders] = {1, 3, 2};
constexpr int32_t kTitleElement = 9;
constexpr int32_t kTitleMode = 3;
constexpr uint32_t kTitleFlags = 0x10000;
constexpr int32_t kRoundBannerElement = 30;
constexpr int32_t kRoundBannerImage = 47;

// The falling header's work words (task +48).
struct BracketDropWork {
  // Starts above the line and is held at 0 or more by BracketDropInState.
  rex::be<float> height;       // +48 how far the header is above its resting line
  // Positive values bring the header down, negative ones carry it back up after a bounce.
  rex::be<float> speed;        // +52
  // Added to the speed on each run.
  rex::be<float> gravity;      // +56
  // Ends the drop after a fixed number of runs, whether or not the header has come to rest.
  rex::be<int32_t> countdown;  // +60
};

BracketDropWork& BracketDrop(uint32_t task) { return *rex::GuestPtr<BracketDropWork>(task + 48); }

const tn::LayoutPoint* BracketFrameRow() { return tn::kBracketFrameLayout[BracketSize()]; }

// Sets the rectangle sprites are shown in: full width from the top left corner, with the height as
// its lower limit.
void BracketViewport(float height) {
  rex::GuestLocal<SpriteViewRect> rect;
  rect->values[0] = 0.0f;
  rect->values[1] = 0.0f;
  rect->values[2] = tn::kViewportWidth;
  rect->values[3] = height;
  SpriteSetViewRect(rect.address());
}

void BracketSizeHeader() {
  const tn::LayoutPoint* row = BracketFrameRow();
  // Pairs 0 and 1 are the frame headers' points: at x 100 and 500 with a margin of 40, the header
  // becomes 360 wide.
  SpriteSetSizeB(kSizedHeader, (row[1].x - row[0].x) - tn::kHeaderSizeMargin, tn::kHeaderHeight);
}

// The opening's three headers at height y, element 4 (the banner's) sized to the frame.
void BracketCreateHeaders(float y) {
  const tn::LayoutPoint* row = BracketFrameRow();
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    const int32_t element = kFirstDropHeader + i;
    SpriteCreate(element, kDropHeaderImages[i], 0, 0);
    // Pairs 2 to 4 of the row belong to elements 3 to 5, so the index is shifted by 2 here and by
    // 3 for the element.
    SpriteSetValueB(element, row[2 + i].x + gBracketWork->view_x, y);
    SpriteSetDepth(element, element == kSizedHeader ? tn::kBannerHeaderDepth : tn::kHeaderDepth);
  }
  BracketSizeHeader();
}

void BracketCreateTitle() {
  const int32_t size = BracketSize();
  // The size picks a pair of neighbouring images: size 0 uses 7 and 8, size 1 uses 10 and 11.
  SpriteCreate(kTitleElement, 3 * size + 7, kTitleMode, kTitleFlags);
  SpriteSetFrame(kTitleElement, 3 * size + 8);
  SpriteSetValueB(kTitleElement, tn::kTitleX, tn::kTitleY);
}

// The banner of the round about to be played: `image` and the frame after it.
void BracketCreateRoundBanner(int32_t image) {
  SpriteCreate(kRoundBannerElement, image, kTitleMode, 0);
  SpriteSetFrame(kRoundBannerElement, image + 1);
  SpriteSetValueB(kRoundBannerElement, tn::kTitleX, tn::kTitleY);
  SpriteSetDepth(kRoundBannerElement, tn::kRoundBannerDepth);
}

void BracketCreateDrawTask() {
  gBracketWork->bracket_draw_task =
      TaskCreateNamed(rex::GuestAddressOfFunction<&BracketDrawState>(), 0, tn::kBracketDrawPriority, tn::kGroupBits,
                      tn::kStateClass, "bracket draw");
}

// A pan of the two larger sizes from the current view to x at height y.
void BracketPanStart(uint32_t task, float x, float y, uint32_t state) {
  BracketViewMove& move = BracketViewMoveOf(task);
  // The move starts from the view as it is now, so a pan joins on without a jump.
  move.counter = 0;
  move.from = BracketCurrentView();
  move.to = BracketView{x, y, 1.0f};
  BracketSwitch(task, state);
}

void BracketToMatch(uint32_t task) {
  // The zoom is written into the work words first, because BracketPanToMatchState counts and moves
  // from them on its first run.
  BracketZoomPrepare(task + 48);
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketPanToMatchState>());
}

bool BracketSkipPressed() { return (BracketPad().pressed & tn::kSkipButtons) != 0; }

float BracketEdge() { return tn::kBracketViewLimits[BracketSize()][0]; }

}  // namespace

void BracketFirstRoundOpenState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  BracketViewport(tn::kViewportStart);
  // The nodes must exist before the draw task is created, as its layout walks them.
  BracketBuild(w.size_index);
  DrawListClear();
  w.draw_list_task = SpriteDrawListTaskCreate(tn::kDrawListPriority);
  BracketCreateFrameSprites();
  // This is the height BracketDropInState works out on its first run: the drop starts at row[2].y
  // + kViewportStart, so d is -kViewportStart. The headers do not jump between the two states.
  BracketCreateHeaders(w.view_y - tn::kViewportStart);
  BracketCreateDrawTask();
  const tn::LayoutPoint* row = BracketFrameRow();
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, tn::kSoundDrop, 0);
  BracketDropWork& drop = BracketDrop(task);
  drop.height = row[2].y + tn::kViewportStart;
  drop.speed = 0.0f;
  drop.gravity = tn::kGravity;
  drop.countdown = tn::kDropFrames;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketDropInState>());
}

void BracketDropInState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  BracketDropWork& drop = BracketDrop(task);
  const tn::LayoutPoint* row = BracketFrameRow();
  // The distance d turns the height above the line into a position below the view's origin; at
  // height 0 the headers sit at row[2].y.
  const float d = row[2].y - drop.height;
  // The visible area grows and shrinks with the headers, so the bracket is uncovered as they come
  // down, up to the full height.
  const float viewport = std::min(w.view_y + d, tn::kViewportFull);
  BracketViewport(viewport);
  // The headers are stretched in proportion to their height and reach the resting scale at height
  // 0.
  const float stretch = drop.height / (row[2].y * tn::kStretchDivisor) + tn::kHeaderRestScale;
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    SpriteSetValueB(kFirstDropHeader + i, row[2 + i].x + w.view_x, w.view_y + d);
    SpriteSetScale(kFirstDropHeader + i, 1.0f, stretch);
  }
  // The old speed moves the header, then gravity changes the speed. With height 3, speed 5,
  // gravity 1 and bounce 0.5, the height would be -2 and is held at 0, the speed becomes 6 and
  // turns into -3, and the next run lifts the header to 3.
  float height = drop.height - drop.speed;
  float speed = drop.speed + drop.gravity;
  if (height < 0.0f) {
    height = 0.0f;
    speed = -(speed * tn::kBounce);
  }
  drop.height = height;
  drop.speed = speed;
  const int32_t left = drop.countdown;
  drop.countdown = left - 1;
  // The value before the decrement is tested, so a countdown of 2 gives three runs, and the last
  // one goes on to the landing below.
  if (left != 0) return;
  // From here on BracketLayout places the headers too, as the slot is no longer the none value.
  w.player_slot = 0;
  BracketViewport(std::min(w.view_y + row[2].y, tn::kViewportFull));
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    // The final places are set outright, which covers a header still in mid-bounce when the
    // countdown ends.
    SpriteSetValueB(kFirstDropHeader + i, row[2 + i].x + w.view_x, row[2 + i].y + w.view_y);
    SpriteSetScale(kFirstDropHeader + i, 1.0f, tn::kHeaderRestScale);
  }
  BracketSizeHeader();
  BracketCreateTitle();
  BracketCreateRoundBanner(kRoundBannerImage);
  const tn::NodeView& target = tn::kSizeViews[BracketSize()];
  BracketViewMoveStart(task, BracketView{tn::kHomeViewX, tn::kHomeViewY, 1.0f},
                       BracketView{target.x, target.y, target.scale},
                       rex::GuestAddressOfFunction<&BracketStateDrawOrder>());
  // The lines are queued while the view is still moving, so the voice runs alongside the move.
  for (const uint32_t line : tn::kOpeningLines) BracketVoice(line);
}

void BracketRoundOpenState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  rex::be<int32_t>& counter = BracketWord(task, 0);
  // Waits out the count left by BracketLoadState; the rest of the function runs once.
  counter = counter - 1;
  if (counter > 0) return;
  DrawListClear();
  w.draw_list_task = SpriteDrawListTaskCreate(tn::kDrawListPriority);
  w.view_x = tn::kHomeViewX;
  w.view_y = tn::kRaisedViewY;
  // The view was set just above because the frame sprites take their first places from it.
  BracketCreateFrameSprites();
  BracketViewport(tn::kViewportFull);
  BracketCreateHeaders(tn::kViewportFull);
  // Every entrant's portrait and node portrait is there from the start at zero scale; the states scale them up.
  for (int32_t i = 0; i < BracketEntrantCount(); ++i) {
    const int32_t character = w.entrants[i].character;
    // The character is used as an index into the image table, so it is checked against both ends;
    // an entrant outside it gets image 0.
    const bool known = character >= 0 && character < static_cast<int32_t>(std::size(tn::kPortraitImages));
    if (!known)
      rex::log::Get("frontend").error("bracket screen: entrant {} has no character; its portrait is blank", i);
    SpriteCreateIn(w.entrant_group, i, known ? tn::kPortraitImages[character] : 0, 0, tn::kEntrantFlags);
    SpriteSetDepthIn(w.entrant_group, i, tn::kPortraitDepth);
    SpriteSetScaleIn(w.entrant_group, i, 0.0f, 0.0f);
    // Entrant i has its node portrait at kNodePortraitElement + i, the same sum BracketRestLoser
    // uses to find it.
    SpriteCreate(tn::kNodePortraitElement + i, tn::kNodePortraitImage, 0, tn::kEntrantFlags);
    SpriteSetScale(tn::kNodePortraitElement + i, 0.0f, 0.0f);
  }
  BracketCreateTitle();
  BracketMarkPlayerMatch(kBracketDeciding);
  BracketResolveRound(w.size_index, w.rounds_played);
  // Created after the sprites, which its layout moves and scales, and after the round's results
  // are in the nodes.
  BracketCreateDrawTask();
  const int32_t played = w.rounds_played;
  const int32_t rounds = static_cast<int8_t>(w.round_count);
  // The banner names the coming round, so it is left out when the player is out or no round
  // remains. With 3 rounds, 1 played gives images 50 and 51, 2 played gives the final's image, and
  // 3 played gives none.
  if (w.match_result < 0 && played <= rounds - 1)
    BracketCreateRoundBanner(played == rounds - 1 ? tn::kFinalBannerImage : 3 * played + kRoundBannerImage);
  // The same word now counts upwards for BracketRoundSlideState.
  counter = 0;
  // Undoes the silence set while loading; the stream's own volume then comes from the settings
  // before the music starts.
  SoundCalls().StreamSetMasterVolume(1.0f);
  SoundCalls().StreamSetVolume(0, gGameState->settings.volumes[0].Get());
  SoundCalls().StreamPlay(0, tn::kScreenMusic, 0);
  SoundCalls().StreamPause(0, 0);
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRoundSlideState>());
}

void BracketRoundSlideState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  rex::be<int32_t>& counter = BracketWord(task, 0);
  counter = counter + 1;
  const int32_t n = counter;
  // The view moves at a constant rate: with a rate of 4 and an offset of 200, run 10 puts it at
  // -160 and run 11 at -156. After kSlideFrames it rests until kSlideEnd.
  if (n <= tn::kSlideFrames) w.view_y = static_cast<float>(n) * tn::kSlideRate - tn::kSlideOffset;
  if (n < tn::kSlideEnd) return;
  w.view_x = tn::kHomeViewX;
  // The exact home position replaces whatever the last step of the slide left.
  w.view_y = tn::kHomeViewY;
  // The smallest bracket has no pan, so the result's voices are called directly in this same run.
  if (BracketSize() == 0) {
    BracketResultVoices(task);
    return;
  }
  rex::GuestLocal<BracketView> match;
  // The pan needs just the height of the player's match; the x comes from the bracket's edge
  // instead.
  BracketFocusTarget(match.address(), 1.0f);
  BracketPanStart(task, BracketEdge() - tn::kHomeViewX, match->y,
                  rex::GuestAddressOfFunction<&BracketPanToEdgeState>());
}

void BracketPanToEdgeState(uint32_t task) {
  BracketViewMove& move = BracketViewMoveOf(task);
  move.counter = move.counter + 1;
  const int32_t n = move.counter;
  // The view moves for kPanMoveFrames runs and then rests until kPanEdgeEnd; a skip button is
  // accepted in both parts.
  if (n <= tn::kPanMoveFrames) BracketViewAt(move, static_cast<float>(n) * tn::kFraction50);
  if (BracketSkipPressed()) {
    BracketToMatch(task);
    return;
  }
  if (n < tn::kPanEdgeEnd) return;
  // The pan across starts at the edge minus kHomeViewX and ends at the edge plus it: with an edge
  // of -200 and a home of 50, from -250 to -150. The height stays as it is.
  BracketPanStart(task, BracketEdge() + tn::kHomeViewX, gBracketWork->view_y,
                  rex::GuestAddressOfFunction<&BracketPanAcrossState>());
}

void BracketPanAcrossState(uint32_t task) {
  BracketViewMove& move = BracketViewMoveOf(task);
  move.counter = move.counter + 1;
  const int32_t n = move.counter;
  if (n <= tn::kPanAcrossFrames) {
    BracketViewAt(move, static_cast<float>(n) * tn::kFraction100);
    // Holds the scale at 1 for the whole pan, whatever BracketViewAt has set.
    gBracketWork->view_scale = 1.0f;
  }
  // A skip moves the counter to its end value, so the test below leaves in the same run.
  if (BracketSkipPressed()) move.counter = tn::kPanAcrossEnd;
  if (move.counter >= tn::kPanAcrossEnd) BracketToMatch(task);
}

// Moves the view along the zoom prepared by BracketToMatch. It reads no skip button, so this last
// move runs its full length.
void BracketPanToMatchState(uint32_t task) {
  BracketViewMove& move = BracketViewMoveOf(task);
  move.counter = move.counter + 1;
  const int32_t n = move.counter;
  BracketViewAt(move, static_cast<float>(n) * tn::kFraction50);
  if (n < tn::kPanMoveFrames) return;
  // The counter is cleared before the switch, so BracketResultVoices does not start with this
  // move's count.
  move.counter = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketResultVoices>());
}

REX_FUNC(BracketFirstRoundOpenState);
REX_FUNC(BracketDropInState);
REX_FUNC(BracketRoundOpenState);
REX_FUNC(BracketRoundSlideState);
REX_FUNC(BracketPanToEdgeState);
REX_FUNC(BracketPanAcrossState);
REX_FUNC(BracketPanToMatchState);
