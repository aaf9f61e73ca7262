// Page A: the title, which waits for Start, and a menu of three items chosen
// with up and down. Confirming an item keeps it in the game state and posts
// scene request 26; backing out from the title posts scene request 5.
#include <array>

#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_page.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/audio/constants.h"
#include "game/script/flow/event_resources.h"
#include "game/services/input/pads.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

// Steps one task from loading through a covered wait, the title elements and the music to the
// title, then back and forth between title and menu. Each state returns until a count, a sprite
// state or a button releases it, and leaves the shared counter at the value its successor starts
// from. Files, buffers and the sprite group belong to gEventResources. The highlighted item lives
// in this global, outside the task, and reaches the game state only on confirm. Both ways out post
// a scene request and idle the task.
REX_GLOBAL_AT(rex::be<int32_t>, gScreenMPageASel, 0x823DF7D8);

namespace {

namespace sm = screen_m;

constexpr int32_t kPageAItems = 3;
constexpr int32_t kPageACoverFrames = 30;
constexpr int32_t kPageAShowFrames = 70;
constexpr int32_t kPageAMusicFrames = 50;
constexpr int32_t kPageATitleElements = 5;
// The items take elements 8 to 10, after the title's 1 to 5, the banner's 6 and the frame's 7;
// with element 0 that makes the 11 of kPageASlots.
constexpr int32_t kPageAFirstItemSlot = 8;
constexpr int32_t kPageAMenuFrame = 7;
constexpr int32_t kPageABanner = 6;

// The images of a menu item's looks.
struct PageAItemImages {
  // Each item owns seven consecutive images, starting at 9 + 7 * item, but the fields are not in
  // image order: item 0 opens with 9, highlights with 10 and 11, and is plain with 12. The table
  // below is filled by position, so a reordered field needs reordered rows.
  int32_t opening, back_selected, back_other, chosen, highlight, highlight_frame, plain;
};
constexpr std::array<PageAItemImages, kPageAItems> kPageAItemImages = {{
    {9, 13, 14, 15, 10, 11, 12},
    {16, 20, 21, 22, 17, 18, 19},
    {23, 27, 28, 29, 24, 25, 26},
}};

// The highlighted item, held to 0..2 (the word persists between visits).
int32_t PageASelection() {
  // A stored 3 or -1 counts as 0, not as the nearest end. The word itself is left as it is until
  // the next move.
  const int32_t s = *gScreenMPageASel;
  return s >= 0 && s < kPageAItems ? s : 0;
}

const PageAItemImages& PageAItem(int32_t item) { return kPageAItemImages[static_cast<size_t>(item)]; }

// The second image is set on the element the create has just made, so the order matters; item 1
// gets 17, then 18.
void PageAHighlight(int32_t item) {
  SpriteCreate(kPageAFirstItemSlot + item, PageAItem(item).highlight, 3, 0);
  SpriteSetFrame(kPageAFirstItemSlot + item, PageAItem(item).highlight_frame);
}

void PageATitleBanner() { SpriteCreate(kPageABanner, 5, 1, 0); }

}  // namespace

void ScreenMPageAStart() {
  gEventResources->tasks[0] =
      ScreenMTaskCreate(rex::GuestAddressOfFunction<&ScreenMPageAStateLoad>(), sm::kPagePriority, sm::kPageATaskName);
  gGameState->win_counter = 0;
  ScreenMScoreBegin();
}

void ScreenMPageAStateLoad(uint32_t task) {
  EventResources& block = *gEventResources;
  // Nothing has been changed before this test, so the state can poll it each frame until both
  // files are over.
  if (!BigMenuFileOver(block.requests[0]) || !BigMenuFileOver(block.requests[1])) return;
  block.buffers[0] = ScreenMTakeData(block.requests[0]);
  block.buffers[1] = ScreenMTakeSheet(block.requests[1]);
  FlowSignal();
  ScreenMSilence();
  // ScreenMPageAStateFadeIn counts down, so its length is loaded here.
  ScreenMCounter(task) = kPageACoverFrames;
  ScreenMGroupBuild(block.buffers[0], block.buffers[1], sm::kGroupParam, sm::kPageASlots, sm::kElementPriority,
                    block.group, block.tasks[1]);
  ScreenMFullQuad(sm::ImageFloat(sm::kCoverDepth), sm::ImageFloat(sm::kGrey), 1.0f);
  ScreenMSwitchTo<&ScreenMPageAStateFadeIn>(task);
}

void ScreenMPageAStateFadeIn(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n - 1;
  if (n > 0) return;
  // The next state counts up and needs zero.
  n = 0;
  ScreenCalls().TransitionStartUncover(-1, 0u, 0u);
  ScreenMSwitchTo<&ScreenMPageAStateShow>(task);
}

void ScreenMPageAStateShow(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  n = n + 1;
  if (n < kPageAShowFrames) return;
  n = 0;
  // Elements are numbered from 1 and images from 0: element 5 shows image 4.
  for (int32_t element = 1; element <= kPageATitleElements; ++element) SpriteCreate(element, element - 1, 0, 0);
  ScreenMSwitchTo<&ScreenMPageAStateMusic>(task);
}

void ScreenMPageAStateMusic(uint32_t task) {
  rex::be<int32_t>& n = ScreenMCounter(task);
  if (n < kPageAMusicFrames) {
    n = n + 1;
    // The counter stops at 50, so the equality holds on one frame only and the stream is started
    // once, however long the wait below lasts.
    if (n == kPageAMusicFrames) ScreenMStreamStart(0, sm::kPageATitleStream, kMusicVolumeSetting);
  }
  // The end of this state hangs on title element 4, not on the counter.
  if ((SpriteGetState(4) & sm::kLoopedBit) == 0) return;
  PageATitleBanner();
  ScreenMSwitchTo<&ScreenMPageAStateTitle>(task);
}

// Start is tested first and returns, so it wins over a back press in the same frame. Only player
// 0's pad counts here, whereas the menu reads the pad of the player in screen_param.
void ScreenMPageAStateTitle(uint32_t task) {
  const uint16_t pressed = ScreenMPlayer0Pressed();
  if ((pressed & PadBtnStart) != 0) {
    SpriteCreate(kPageABanner, 6, -1, 0);
    SpriteCreate(kPageAMenuFrame, 7, 0, 0);
    for (int32_t item = 0; item < kPageAItems; ++item)
      SpriteCreate(kPageAFirstItemSlot + item, PageAItem(item).opening, 0, 0);
    MenuSoundPlay(sm::kSoundConfirm);
    FlowSetScreenParam(0);
    return ScreenMSwitchTo<&ScreenMPageAStateMenuOpen>(task);
  }
  if ((pressed & PadBtnTop) != 0) {
    MenuSoundPlay(sm::kSoundBack);
    SceneRequest(sm::kSceneFront, 0);
    FlowTransitionCover(sm::kCoverBack, 0u);
    // Idling the task keeps a later press from posting a second request.
    ScreenMSwitch(task, kTaskIdle);
  }
}

void ScreenMPageAStateMenuOpen(uint32_t task) {
  // Compares the whole state word, not a single bit; until it matches, the menu takes no input.
  if (SpriteGetState(kPageAMenuFrame) != sm::kPlayedThrough) return;
  PageAHighlight(PageASelection());
  ScreenMSwitchTo<&ScreenMPageAStateMenu>(task);
}

void ScreenMPageAStateMenu(uint32_t task) {
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get()));
  const uint16_t pressed = pad.pressed;
  // The stick can move the highlight, but confirm and back look only at `pressed`.
  const uint16_t moves = static_cast<uint16_t>(pressed | pad.stick_pressed);
  const int32_t s = PageASelection();
  // Up wins if both directions are set, and any move returns before confirm and back are looked
  // at.
  const bool up = (moves & PadBtnUp) != 0;
  if (up || (moves & PadBtnDown) != 0) {
    SpriteCreate(kPageAFirstItemSlot + s, PageAItem(s).plain, 0, 0);
    // Wraps in both directions: up from 0 gives (0 + 3 - 1) % 3 = 2, down from 2 gives 0.
    const int32_t next = up ? (s + kPageAItems - 1) % kPageAItems : (s + 1) % kPageAItems;
    *gScreenMPageASel = next;
    PageAHighlight(next);
    MenuSoundPlay(sm::kSoundMove);
    return;
  }
  if ((pressed & (PadBtnBottom | PadBtnStart)) != 0) {
    SpriteCreate(kPageAFirstItemSlot + s, PageAItem(s).chosen, 0, 0);
    MenuSoundPlay(sm::kSoundConfirm);
    // Stored before the request is posted, so the item is in place for the scene that follows.
    gGameState->screen_m_item = s;
    SceneRequest(sm::kSceneSeries, 0);
    FlowTransitionCover(sm::kCoverPage, 0u);
    return ScreenMSwitch(task, kTaskIdle);
  }
  if ((pressed & PadBtnTop) != 0) {
    // The highlighted item closes with its own image and the other two with theirs. The selection
    // is not reset, so opening the menu again highlights the same item.
    for (int32_t item = 0; item < kPageAItems; ++item)
      SpriteCreate(kPageAFirstItemSlot + item, item == s ? PageAItem(item).back_selected : PageAItem(item).back_other,
                   -1, 0);
    SpriteCreate(kPageAMenuFrame, 8, -1, 0);
    PageATitleBanner();
    MenuSoundPlay(sm::kSoundBack);
    ScreenMSwitchTo<&ScreenMPageAStateTitle>(task);
  }
}

REX_FUNC(ScreenMPageAStart);
REX_FUNC(ScreenMPageAStateLoad);
REX_FUNC(ScreenMPageAStateFadeIn);
REX_FUNC(ScreenMPageAStateShow);
REX_FUNC(ScreenMPageAStateMusic);
REX_FUNC(ScreenMPageAStateTitle);
REX_FUNC(ScreenMPageAStateMenuOpen);
REX_FUNC(ScreenMPageAStateMenu);
