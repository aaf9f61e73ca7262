// Screen L's way to the side choice and the choice itself: the intro (or the
// stored choice shown at once), the title, the options and the cursor, the
// re-entry from the menu, and the input state that colours the options by the
// connected controllers and moves, confirms or cancels.
#include <array>

#include "game/battle/state/battle_work.h"
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/screen_l/constants.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/frontend/screen_l/screen_l_parts.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Works as a chain of task states: each returns early until its condition holds, then installs its
// successor with FrontMenuInstall. The intro and the re-entry fade both lead into
// ScreenLStateTitleDone, then the options, the cursor and ScreenLStateSelect, which stays
// installed until a confirm, a cancel or a cursor step. A step leaves for the menu's slide state
// and names ScreenLStateSelect as the state to return to. The task's work area is read as a frame
// counter in the early states and as the selection later, so the two uses must not overlap in
// time.
constexpr uint32_t kChoicePlayers = 4;

int32_t OptionElement(int32_t option) { return screen_l::kFirstOptionElement + option; }

// The placement of an option element as it was last drawn.
Vec4 OptionPlace(int32_t option) {
  // SpriteGetFramePos writes through a guest address, so the result needs a guest stack slot and
  // is copied out by value.
  rex::GuestLocal<Vec4> place;
  SpriteGetFramePos(place.address(), OptionElement(option), -1);
  return *place;
}

// Creating the cursor anew restarts its first image; the follow image is set afterwards on the new
// element. Callers must place the cursor themselves with SpriteSetValueA.
void CursorRestart() {
  SpriteCreate(screen_l::kCursorElement, screen_l::kCursorImage, screen_l::kModeSwitchThenLoop, 0);
  SpriteSetFrame(screen_l::kCursorElement, screen_l::kCursorFollowImage);
}

// Shared by the intro and the re-entry. The title's end releases ScreenLStateTitleDone, and the
// heading's switch or end releases ScreenLStateShowOptions.
void TitleAndHeading() {
  SpriteCreate(screen_l::kTitleElement, screen_l::kTitleImage, screen_l::kModeHold, 0);
  SpriteCreate(screen_l::kHeadingElement, screen_l::kHeadingImage, screen_l::kModeSwitchThenHold, 0);
  SpriteSetFrame(screen_l::kHeadingElement, screen_l::kHeadingFollowImage);
}

// True when at least one of the bits is set, not all of them; ScreenLStateShowOptions passes two
// bits and accepts either.
bool StateHas(int32_t element, int32_t bits) { return (SpriteGetState(element) & bits) != 0; }

// The words of the four players' pads this frame.
struct ChoicePads {
  uint16_t pressed = 0;    // newly pressed, any player
  uint16_t repeating = 0;  // both auto-repeat words, any player
  uint32_t connected = 0;  // bit p: player p's controller answers
};

ChoicePads ReadChoicePads() {
  ChoicePads pads;
  for (uint32_t p = 0; p < kChoicePlayers; ++p) {
    const PadRecord& pad = PadRecordOfPlayer(p);
    pads.pressed = static_cast<uint16_t>(pads.pressed | pad.pressed);
    pads.repeating = static_cast<uint16_t>(pads.repeating | pad.repeat | pad.stick_repeat);
    // Controllers of players 0 and 2 give 1 | 4 = 5.
    if (pad.status == kPadStatusAnswered) pads.connected |= 1u << p;
  }
  return pads;
}

// The merged `pressed` word no longer tells who pressed, so the refusal rules go back to the
// single pad.
bool PlayerConfirms(uint32_t player) { return (PadRecordOfPlayer(player).pressed & screen_l::kConfirmButton) != 0; }

// Expects an option that ScreenLStateSelect has already accepted; nothing is checked again here.
void Confirm(uint32_t task, int32_t s) {
  MenuSoundPlay(screen_l::kSoundConfirm);
  FlowSetBattleWord24(s);
  gFrontMenu->arrangement = static_cast<uint8_t>(s);
  // Each option owns two images: 2 * s is the looping form, 2 * s + 1 the chosen one, so option 2
  // shows kFirstOptionImage + 5. ScreenLStateDecided waits for this image to reach its end.
  SpriteCreate(OptionElement(s), screen_l::kFirstOptionImage + 2 * s + 1, screen_l::kModeHold, 0);
  SpriteCreate(screen_l::kCursorElement, screen_l::kCursorConfirmImage, screen_l::kModeRemoveAtEnd, 0);
  const Vec4 place = OptionPlace(s);
  SpriteSetValueA(screen_l::kCursorElement, place.x, place.y);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateDecided>());
  // The first side played from player 0's pad, or neither side from a pad.
  if (s < 2) {
    PeriodicSetState6(PadGetPort(0), -1);
  } else {
    PeriodicSetState6(-1, -1);
  }
}

// Replacing the state with StubNoOp keeps ScreenLStateSelect from recolouring options or handling
// another press after the resource set has been released.
void Cancel(uint32_t task) {
  QVR1_STEP(FrontResourceSetRelease);
  SceneRequest(screen_l::kCancelScene, 0);
  FlowTransitionCover(-1, 0u);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&StubNoOp>());
  MenuSoundPlay(screen_l::kSoundCancel);
}

// Prepares a slide from the old option to the new one and leaves the motion to
// FrontMenuCursorSlide. The selection changes at once, but confirm, cancel and recolouring wait
// until ScreenLStateSelect is installed again.
void CursorStep(uint32_t task, uint16_t repeating) {
  ScreenLChoiceWork& work = ScreenLChoiceWorkOf(task);
  CursorRestart();
  // The start must be read before the selection changes below.
  const Vec4 from = OptionPlace(work.selection);
  work.slide_from[0] = from.x;
  work.slide_from[1] = from.y;
  work.slide_from[2] = from.z;
  SpriteSetValueA(screen_l::kCursorElement, from.x, from.y);
  const int32_t n = work.option_count;
  const int32_t s = work.selection;
  // Wraps at both ends, and adding n before taking 1 away keeps the dividend from going negative.
  // With n = 4, previous from 0 gives 3 and next from 3 gives 0. If both directions are set, next
  // wins. option_count must not be zero; ScreenLStateShowCursor sets it.
  work.selection = static_cast<uint8_t>((repeating & screen_l::kNextDirection) != 0 ? (s + 1) % n : (s + n - 1) % n);
  const Vec4 to = OptionPlace(work.selection);
  work.slide_to[0] = to.x;
  work.slide_to[1] = to.y;
  work.slide_to[2] = to.z;
  work.slide_t = 0.0f;
  work.return_state = rex::GuestAddressOfFunction<&ScreenLStateSelect>();
  work.slide_step = screen_l::kSlideStep;
  work.slide_element = screen_l::kCursorElement;
  MenuSoundPlay(screen_l::kSoundStep);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&FrontMenuCursorSlide>());
}

}  // namespace

// With only player 0 connected (1), option 1 and the default case are possible; with only player 1
// (2), option 2 and the default case. With no controller nothing is possible, so every confirm is
// refused.
bool ScreenLOptionPossible(int32_t option, uint32_t connected) {
  const bool first_player = (connected & 0x1u) != 0;
  // Players 1 to 3 are equal here: any one of them can fill the other side.
  const bool other_players = (connected & 0xEu) != 0;
  switch (option) {
    case 0:
      return first_player && other_players;
    case 1:
      return first_player;
    case 2:
      return other_players;
    default:
      return connected != 0;
  }
}

// Splits the choice into one bit per side: choice 2 takes label 1 for the first side and label 0
// for the second. The labels are created in the menu's group by name, because the current group
// may still be screen L's.
void ScreenLShowStoredLabels() {
  const int32_t c = ScreenLStoredChoice();
  FrontMenuBlock& menu = *gFrontMenu;
  menu.arrangement = static_cast<uint8_t>(c);
  SpriteCreateIn(menu.group, screen_l::kFirstLabelElement, screen_l::kFirstSideLabels[c >> 1], screen_l::kModeLoop, 0);
  SpriteCreateIn(menu.group, screen_l::kSecondLabelElement, screen_l::kSecondSideLabels[c & 1], screen_l::kModeLoop, 0);
}

void ScreenLStateIntro(uint32_t task) {
  rex::be<int32_t>& counter = ScreenLWorkOf(task).counter;
  counter = counter + 1;
  // The counter is raised before the test, so the call that brings it to kHoldFrames is the one
  // that goes on.
  if (counter < screen_l::kHoldFrames) return;
  counter = 0;
  // With this argument the choice is never shown: the stored one is applied and the menu
  // continues.
  if (gScreenLBlock->scene_arg == 1) {
    ScreenLShowStoredLabels();
    // The menu's fade takes the overlay away: the current group is still screen L's.
    ScreenLHandBack(task, rex::GuestAddressOfFunction<&FrontMenuResumeWithFade>());
    return;
  }
  TitleAndHeading();
  // Wins are cleared only on the way into a fresh choice; the direct path above and the re-entry
  // leave them alone.
  for (rex::be<int32_t>& wins : gSideWins->side) wins = 0;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateTitleDone>());
}

void ScreenLStateTitleDone(uint32_t task) {
  if (!StateHas(screen_l::kTitleElement, screen_l::kStateAtEnd)) return;
  SpriteRemove(screen_l::kTitleElement);
  // This element removes itself when played, and its absence is what ScreenLStateShowCursor waits
  // for.
  SpriteCreate(screen_l::kEffectElementA, screen_l::kEffectImageA, screen_l::kModeRemoveAtEnd, 0);
  SpriteCreate(screen_l::kEffectElementB, screen_l::kEffectImageB, screen_l::kModeRemoveAtEnd, 0);
  MenuSoundPlay(screen_l::kSoundIntro);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateShowOptions>());
}

void ScreenLStateShowOptions(uint32_t task) {
  // The heading holds its follow-up image once that has played: a re-entry fade longer than the
  // heading's first image finds it past the switch.
  if (!StateHas(screen_l::kHeadingElement, screen_l::kStateSwitched | screen_l::kStateAtEnd)) return;
  for (int32_t i = 0; i < screen_l::kOptions; ++i) {
    SpriteCreate(OptionElement(i), screen_l::kFirstOptionImage + 2 * i, screen_l::kModeLoop, 0);
    // All options start dimmed; ScreenLStateSelect then sets their colours from the connected
    // controllers.
    SpriteSetRgba(OptionElement(i), screen_l::kDim, screen_l::kDim, screen_l::kDim, 1.0f);
  }
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateShowCursor>());
}

void ScreenLStateShowCursor(uint32_t task) {
  if (!StateHas(screen_l::kEffectElementA, screen_l::kStateGone)) return;
  CursorRestart();
  const int32_t s = ScreenLStoredChoice();
  // The place comes from the option's element, so ScreenLStateShowOptions must have run first.
  const Vec4 place = OptionPlace(s);
  SpriteSetValueA(screen_l::kCursorElement, place.x, place.y);
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateSelect>());
  ScreenLChoiceWork& work = ScreenLChoiceWorkOf(task);
  // The choice fields share storage with the frame counter, so they are filled only now that the
  // intro or re-entry fade has stopped counting.
  work.option_count = static_cast<uint8_t>(screen_l::kOptions);
  work.selection = static_cast<uint8_t>(s);
}

void ScreenLStateReenter(uint32_t task) {
  const uint32_t group = gScreenLBlock->group;
  if (group == 0) {
    // A screen that never had its files goes back to the menu with the stored choice.
    ScreenLShowStoredLabels();
    ScreenLHandBack(task, rex::GuestAddressOfFunction<&FrontMenuResume>());
    return;
  }
  // The creates below take no group argument and go to the current group, so this has to come
  // first.
  SpriteGroupSetCurrent(group);
  ScreenLCreateOverlay(0.0f);
  TitleAndHeading();
  // The word may still hold an old selection, and the fade computes its alpha from it.
  ScreenLWorkOf(task).counter = 0;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateReenterFade>());
}

void ScreenLStateReenterFade(uint32_t task) {
  rex::be<int32_t>& counter = ScreenLWorkOf(task).counter;
  const int32_t n = counter;
  // Uses the count before it is raised, so the first frame has alpha 0 and the last one
  // (kReenterFadeFrames - 1) steps. The title and heading are already playing meanwhile.
  SpriteSetColor(screen_l::kOverlayElement, 0.0f, 0.0f, 0.0f, screen_l::kReenterAlphaStep * static_cast<float>(n));
  counter = n + 1;
  if (n + 1 < screen_l::kReenterFadeFrames) return;
  counter = 0;
  FrontMenuInstall(task, rex::GuestAddressOfFunction<&ScreenLStateTitleDone>());
}

// Recolours the options on each run, so a controller that is plugged in or pulled out shows at
// once. Of several inputs in one frame, confirm goes before cancel and cancel before a direction.
void ScreenLStateSelect(uint32_t task) {
  const ChoicePads pads = ReadChoicePads();
  const int32_t s = ScreenLChoiceWorkOf(task).selection;
  bool refused = false;
  for (int32_t i = 0; i < screen_l::kOptions; ++i) {
    const bool possible = ScreenLOptionPossible(i, pads.connected);
    if (possible && i == s) {
      SpriteSetRgba(OptionElement(i), 1.0f, 1.0f, 1.0f, 1.0f);
    } else if (possible) {
      SpriteSetRgba(OptionElement(i), screen_l::kDim, screen_l::kDim, screen_l::kDim, 1.0f);
    } else {
      SpriteSetRgba(OptionElement(i), 0.0f, 0.0f, 0.0f, screen_l::kDim);
      // An impossible option matters to the confirm only if the cursor is on it.
      refused = refused || i == s;
    }
  }
  if ((pads.pressed & screen_l::kConfirmButton) != 0) {
    // Player 0 cannot leave the first side to the others, nor player 1 take it from player 0.
    refused = refused || (PlayerConfirms(0) && s == 2) || (PlayerConfirms(1) && s == 1);
    // One forbidden press is enough: if players 0 and 2 confirm option 2 together, player 0's
    // press refuses it. The state stays installed and the cursor does not move.
    if (refused) {
      MenuSoundPlay(screen_l::kSoundRefused);
      return;
    }
    Confirm(task, s);
    return;
  }
  PeriodicSetState3();
  // Cancel needs a new press, while the directions use the repeat words, so holding one keeps the
  // cursor stepping.
  if ((pads.pressed & screen_l::kCancelButton) != 0) {
    Cancel(task);
  } else if ((pads.repeating & (screen_l::kPreviousDirection | screen_l::kNextDirection)) != 0) {
    CursorStep(task, pads.repeating);
  }
}

// States are installed by guest address, so the functions used as states are registered here;
// helpers called directly are not.
REX_FUNC(ScreenLStateIntro);
REX_FUNC(ScreenLStateTitleDone);
REX_FUNC(ScreenLStateShowOptions);
REX_FUNC(ScreenLStateShowCursor);
REX_FUNC(ScreenLStateReenter);
REX_FUNC(ScreenLStateReenterFade);
REX_FUNC(ScreenLStateSelect);
