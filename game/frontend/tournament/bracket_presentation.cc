/*
 * Runs the bracket screen as a chain of task states, from the random entry order through the
 * reveal of the other entrants, the player's reveal, a pause and the browse to the zoom that leads
 * into the match. A state counts frames or waits for a button, then hands the task to its
 * successor. Words 0 and 1 carry over between the reveal states, so each must leave them as the
 * next expects. The flip and pop tasks started here run beside the chain and end by themselves.
 */
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_portraits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_setters.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

// Entrant `slot`'s portrait, of zero width, where its record places it; false
// (logged) for a slot without a character.
bool BracketRevealPortrait(int32_t slot) {
  // The record's x and y are read here as bracket units and put through the view, whereas the
  // placers in bracket_portraits.cc write view positions into the same fields.
  BracketWork& w = *gBracketWork;
  const BracketEntrant& e = w.entrants[slot];
  const int32_t character = e.character;
  if (character < 0 || character >= static_cast<int32_t>(std::size(tn::kPortraitImages))) {
    rex::log::Get("frontend").error("bracket screen: entrant {} has no character; it is not shown", slot);
    return false;
  }
  SpriteCreateIn(w.entrant_group, slot, tn::kPortraitImages[character], 0, tn::kFrameFlags);
  SpriteSetValueAIn(w.entrant_group, slot, e.x * w.view_scale + w.view_x, e.y * w.view_scale + w.view_y);
  // Zero width hides the new sprite until its flip or pop task sets the first scale.
  SpriteSetScaleIn(w.entrant_group, slot, 0.0f, w.view_scale);
  return true;
}

void BracketRevealTask(uint32_t update, uint32_t priority, int32_t slot, float start) {
  // Adding the slot to the priority gives tasks of different entrants different priorities.
  const uint32_t task =
      TaskCreateNamed(update, 0, priority + static_cast<uint32_t>(slot), tn::kGroupBits, tn::kStateClass, "portrait");
  if (task == 0) return;
  // The words match what the flip and pop tasks read: W0 the slot, W1 the turns, and W2, at byte
  // 56, the starting value as a float.
  BracketWord(task, 0) = slot;
  BracketWord(task, 1) = 0;
  *rex::GuestPtr<rex::be<float>>(task + 56) = start;
}

// One axis of the browse: the view word moved by the held directions and
// kept in [low, high], with the flags of the arrows that can still scroll.
float BracketScroll(float at, float low, float high, bool minus, bool plus, uint8_t low_flag, uint8_t high_flag,
                    uint8_t& flags) {
  // Opposite directions held together cancel out. With at = 10, low = 0 and a step of 12, minus
  // gives -2, which is put back to 0; the low flag stays clear, so that arrow goes away.
  if (minus) at -= tn::kScrollStep;
  if (plus) at += tn::kScrollStep;
  if (at > low)
    flags |= low_flag;
  else
    at = low;
  if (at < high)
    flags |= high_flag;
  else
    at = high;
  return at;
}

void BracketArrowsHide() {
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t element = tn::kFirstScrollArrow + i;
    if ((SpriteGetState(element) & 8) == 0) SpriteCreate(element, tn::kScrollArrows[i].hide, -1, 0);
  }
  for (int32_t i = 0; i < 2; ++i) SpriteCreate(tn::kFirstBrowseArrow + i, tn::kBrowseArrows[i].hide, -1, 0);
}

}  // namespace

void BracketStateDrawOrder(uint32_t task) {
  BracketWork& w = *gBracketWork;
  const int32_t count = BracketEntrantCount();
  const int32_t n = count - 1;
  BracketAssignEntrants();
  const int32_t player = w.player_slot;
  bool taken[kBracketEntrants] = {};
  // The player takes the last place in the order, which is where BracketStateRevealPlayer finds
  // it.
  w.entry_order[n] = static_cast<uint8_t>(player);
  uint32_t remaining = static_cast<uint32_t>(n);
  for (int32_t i = 0; i < n; ++i) {
    // Draws without repeats: pick counts only the untaken indices. With index 1 taken and pick 2,
    // the loop passes 0 and 2 and stops at 3. Since remaining equals the number of untaken
    // indices, the loop always stops before n.
    uint32_t pick = RandomBits(32) % remaining;
    int32_t j = 0;
    for (; j < n; ++j) {
      if (taken[j]) continue;
      if (pick == 0) break;
      --pick;
    }
    taken[j] = true;
    // The indices leave out the player, so those from the player's slot upwards shift by one: with
    // the player in slot 3, index 2 stays 2 and index 3 becomes 4.
    w.entry_order[i] = static_cast<uint8_t>(j < player ? j : j + 1);
    --remaining;
  }
  // The reveal starts with W0 as its place in the order and W1 as its frame count, both zero.
  BracketWord(task, 0) = 0;
  BracketWord(task, 1) = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateRevealEntrants>());
}

void BracketStateRevealEntrants(uint32_t task) {
  rex::be<int32_t>& frames = BracketWord(task, 1);
  const int32_t before = frames;
  frames = before + 1;
  // With a beat of 10, the tenth call gets past this line, and the count starts again from zero.
  if (before < tn::kRevealBeat - 1) return;
  BracketSound(tn::kSoundReveal);
  frames = 0;
  rex::be<int32_t>& revealed = BracketWord(task, 0);
  const int32_t slot = gBracketWork->entry_order[revealed];
  if (BracketRevealPortrait(slot))
    BracketRevealTask(rex::GuestAddressOfFunction<&BracketPortraitFlipTask>(), tn::kFlipTaskPriority, slot, 0.0f);
  // Steps on even when the entrant could not be shown, so a missing character does not stall the
  // reveal. At the end W0 equals the player's place in the order and is handed on as it is.
  revealed = revealed + 1;
  if (revealed == BracketEntrantCount() - 1)
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateRevealPlayer>());
}

void BracketStateRevealPlayer(uint32_t task) {
  rex::be<int32_t>& frames = BracketWord(task, 1);
  const int32_t before = frames;
  frames = before + 1;
  if (before < tn::kPlayerRevealWait - 1) return;
  const int32_t slot = gBracketWork->entry_order[BracketWord(task, 0)];
  if (BracketRevealPortrait(slot))
    BracketRevealTask(rex::GuestAddressOfFunction<&BracketPortraitPopTask>(), tn::kPopTaskPriority, slot,
                      tn::kPopStart);
  // The pause counts its frames in W0, which until now held the place in the order.
  BracketWord(task, 0) = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateIntroPause>());
}

void BracketStateIntroPause(uint32_t task) {
  rex::be<int32_t>& frames = BracketWord(task, 0);
  frames = frames + 1;
  if (frames == tn::kPauseSoundFrame) BracketSound(tn::kSoundPause);
  // The equality holds on a single call, because the count rises by one from the zero set by the
  // previous state.
  if (frames != tn::kPauseFrames) return;
  // The first matches must be open before the view moves to the player's match and the browse
  // begins.
  BracketOpenNodes(BracketNodeAddress(tn::kFinalNode));
  BracketViewMoveToMatch(task, rex::GuestAddressOfFunction<&BracketStateBrowse>());
}

void BracketStateBrowse(uint32_t task) {
  BracketWork& w = *gBracketWork;
  const PadRecord& pad = BracketPad();
  if ((pad.pressed & tn::kButtonA) != 0) {
    // The zoom reads its end points and counter from this record, so they are filled before the
    // switch.
    BracketViewMove& move = BracketViewMoveOf(task);
    BracketFocusTarget(rex::GuestAddressOf(&move.to), tn::kCloseUpScale);
    move.from = BracketCurrentView();
    move.counter = 0;
    BracketSound(tn::kSoundConfirm);
    // Marking the match as chosen also writes the battle's set-up and sets every approach back to
    // zero, so the climb starts from the legs' feet.
    BracketMarkPlayerMatch(kBracketChosen);
    QVR1_STEP(SceneScreenCSideLoad);
    BracketArrowsHide();
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateZoomIn>());
    return;
  }
  // The flag lets the two browse arrows be created once and not on every frame.
  if ((w.arrow_flags & tn::kArrowsCreated) == 0) {
    for (int32_t i = 0; i < 2; ++i) {
      SpriteCreate(tn::kFirstBrowseArrow + i, tn::kBrowseArrows[i].show, tn::kArrowMode, 0);
      SpriteSetFrame(tn::kFirstBrowseArrow + i, tn::kBrowseArrows[i].shown);
    }
    w.arrow_flags = w.arrow_flags | tn::kArrowsCreated;
  }
  // The smallest bracket does not scroll; it gets the browse arrows and nothing below.
  if (w.size_index == 0) return;
  const int32_t size = BracketSize();
  const float s = w.view_scale;
  const uint16_t held = pad.held | pad.stick;
  const float* limits = tn::kBracketViewLimits[size];
  uint8_t flags = 0;
  // At x_low, the bracket x of kViewCentreX - limits[0] lands on the viewport's right edge; at
  // x_high, kViewCentreX - limits[1] lands on screen x 0. If the range is empty, the view is fixed
  // at the centre and no arrow flag is set.
  const float x_low = (limits[0] - tn::kViewCentreX) * s + tn::kViewportWidth;
  const float x_high = (limits[1] - tn::kViewCentreX) * s;
  if (x_high > x_low) {
    // Holding right lowers view_x, since the bracket moves left under the view. The limits apply
    // even with nothing held, so a view outside them is pulled back.
    w.view_x = BracketScroll(w.view_x, x_low, x_high, (held & tn::kButtonRight) != 0, (held & tn::kButtonLeft) != 0, 8,
                             4, flags);
  } else {
    w.view_x = tn::kViewCentreX;
  }
  const float y_low = limits[2] * s + tn::kViewportHeight;
  const float y_high = limits[3] * s;
  if (y_high > y_low) {
    w.view_y =
        BracketScroll(w.view_y, y_low, y_high, (held & tn::kButtonDown) != 0, (held & tn::kButtonUp) != 0, 2, 1, flags);
  } else {
    w.view_y = tn::kBrowseY[size];
  }
  const uint8_t before = w.arrow_flags;
  for (int32_t i = 0; i < 4; ++i) {
    // The bits follow the order of kScrollArrows: up, down, left, right.
    const uint8_t bit = static_cast<uint8_t>(1u << i);
    const int32_t element = tn::kFirstScrollArrow + i;
    const tn::ArrowImages& images = tn::kScrollArrows[i];
    // An arrow's sprite is created only when its bit changes; doing so every frame would keep
    // restarting it.
    if ((flags & bit) != 0 && (before & bit) == 0) {
      SpriteCreate(element, images.show, tn::kArrowMode, 0);
      SpriteSetFrame(element, images.shown);
    } else if ((flags & bit) == 0 && (before & bit) != 0) {
      SpriteCreate(element, images.hide, -1, 0);
    }
  }
  // Kept for the next frame's comparison, with the created flag put back in because flags holds
  // only the scroll bits.
  w.arrow_flags = static_cast<uint8_t>(flags | tn::kArrowsCreated);
}

void BracketStateZoomIn(uint32_t task) {
  BracketViewMove& move = BracketViewMoveOf(task);
  // The counter stops at the wait limit, and the view moves only up to kZoomFrames, then rests on
  // the close-up.
  if (move.counter < tn::kZoomWaitFrames) move.counter = move.counter + 1;
  const int32_t frames = move.counter;
  if (frames <= tn::kZoomFrames) BracketViewAt(move, static_cast<float>(frames) * tn::kZoomStep);
  if (frames < tn::kZoomFrames) return;
  // A button cuts short the wait after the zoom, never the zoom itself.
  if ((BracketPad().pressed & tn::kSkipButtons) == 0 && frames < tn::kZoomWaitFrames) return;
  ScreenCalls().TransitionStartCover(tn::kCoverType, rex::GuestAddressOfFunction<&BracketExitToMatch>(), 0u);
  move.counter = 0;
  // Going idle keeps the transition from being started again on the next frame.
  BracketSwitch(task, kTaskIdle);
}

REX_FUNC(BracketStateDrawOrder);
REX_FUNC(BracketStateRevealEntrants);
REX_FUNC(BracketStateRevealPlayer);
REX_FUNC(BracketStateIntroPause);
REX_FUNC(BracketStateBrowse);
REX_FUNC(BracketStateZoomIn);
