/*
 * Handles the vibration item of both sides and the timed motor tests that go with it. Stepping
 * right turns vibration on and starts a test on one pad; stepping left turns it off and stops
 * running tests. Each player has a slot holding the test's task, with 0 meaning none. Starting,
 * stopping and expiry all go through that slot, so it must be cleared whenever its task ends.
 */
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/pages/pad_page.h"
#include "game/frontend/options/pages/pad_page_elements.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

// The vibration tests of players 2 and 3, which side B can start: the work
// block holds those of players 0 and 1 only.
struct BigMenuPadTests {
  rex::be<uint32_t> tasks[2];  // players 2 and 3
};
REX_GLOBAL(BigMenuPadTests, gBigMenuPadTests23);

namespace {

// The test's own fields, laid over the task record from byte 48 on.
struct PadTestWork {
  rex::be<int32_t> player;  // +0x30
  rex::be<int32_t> left;    // +0x34 updates left
};
PadTestWork& PadTestWorkOf(uint32_t task) { return *rex::GuestPtr<PadTestWork>(task + 48); }

// The word that holds the test task of a player.
rex::be<uint32_t>& PadTestSlot(int32_t player) {
  // Players 0 and 1 map to the work block, 2 and 3 to entries 0 and 1 of the extra block. The
  // player is not checked here, so callers must pass 0 to 3.
  if (player < 2) return gBigMenuWork->vibration_tests[player];
  return gBigMenuPadTests23->tasks[player - 2];
}

// Stops a running test of the player: its pad's input and motors cleared.
bool PadTestStop(int32_t player) {
  rex::be<uint32_t>& slot = PadTestSlot(player);
  if (slot == 0) return false;
  // The kill below keeps PadVibTestTask from reaching its own clear, so the motors have to be
  // stopped here.
  QVR1_STEP(PadClearInput, static_cast<uint32_t>(player));
  TaskKill(slot);
  slot = 0u;
  return true;
}

void PadVibItem(int32_t side, int32_t current) {
  if (current == 0) return;
  const uint16_t navigation = PadSideNavigation(side);
  uint8_t& vibration = PadEditConfig(side)[kPadConfigVibration];
  // The byte is read as signed, so a stored 255 counts as -1.
  const int32_t old = static_cast<int8_t>(vibration);
  if ((navigation & PadBtnRight) != 0) {
    // At the upper bound nothing happens: no sound, no test, and the settings are not marked as
    // unsaved.
    if (old >= 1) return;
    PadItemSlide(side, 1, old, false, true);
    if (old <= 0) PadItemArrowStep(side, 1, false, 0);
    vibration = static_cast<uint8_t>(old + 1);
    PadItemSlide(side, 1, vibration, true, true);
    // Going from 0 to 1 reaches the bound, so the right arrow takes look 2.
    PadItemArrowStep(side, 1, true, vibration > 0 ? 2 : 1);
    BigMenuSound(options::kSoundMove);
    int32_t player = 0;
    // Side B has to find out which pad to shake: the first of players 1 to 3 with any repeat
    // input. If 2 and 3 both press, 2 gets the test. Player 0 is left to mean that none was found.
    for (int32_t p = 1; side == 1 && p < 4; ++p) {
      const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(p));
      if ((pad.repeat | pad.stick_repeat) != 0) {
        player = p;
        break;
      }
    }
    if (side == 0 || player != 0) PadVibTestStart(player);
  } else if ((navigation & PadBtnLeft) != 0) {
    if (old <= 0) return;
    PadItemSlide(side, 1, old, false, false);
    if (old >= 1) PadItemArrowStep(side, 1, true, 0);
    vibration = static_cast<uint8_t>(old - 1);
    PadItemSlide(side, 1, vibration, true, false);
    // The mirror case: going from 1 to 0 reaches the lower bound, so the left arrow takes look 2.
    PadItemArrowStep(side, 1, false, static_cast<int8_t>(vibration) > 0 ? 1 : 2);
    BigMenuSound(options::kSoundMove);
    if (side == 0) {
      PadTestStop(0);
      PadSetFlags(0u, kPadFlagVibrationOff, 1u);
    } else {
      // Side B stops a test on whichever of its pads runs one and turns that pad's vibration off again.
      for (int32_t p = 1; p < 4; ++p)
        if (PadTestStop(p) || p == 1) PadSetFlags(static_cast<uint32_t>(p), kPadFlagVibrationOff, 1u);
    }
  } else {
    return;
  }
  // Reached only when the value has changed; the other paths return earlier.
  gBigMenuWork->unsaved = 1;
}

}  // namespace

void PadVibItemA(int32_t current) { PadVibItem(0, current); }
void PadVibItemB(int32_t current) { PadVibItem(1, current); }

void PadVibTestStart(int32_t player) {
  if (player < 0 || player > 3) return;
  if (PadRecordOfPlayer(static_cast<uint32_t>(player)).seen <= 0) return;
  // The off flag is cleared before the motors are started further down.
  PadSetFlags(static_cast<uint32_t>(player), kPadFlagVibrationOff, 0u);
  rex::be<uint32_t>& slot = PadTestSlot(player);
  // A repeated start replaces the running test, so the new one lasts its full length.
  if (slot != 0) TaskKill(slot);
  slot = TaskCreateNamed(rex::GuestAddressOfFunction<&PadVibTestTask>(), 0, options::kPadTestPriority,
                         options::kGroupBits, options::kMainClassBits, options::kPadTestTaskName);
  if (slot != 0) {
    PadTestWork& t = PadTestWorkOf(slot);
    t.player = player;
    t.left = options::kPadTestFrames;
  }
  QVR1_STEP(PadSetVibrationSlow, static_cast<uint32_t>(player), static_cast<uint8_t>(255));
  QVR1_STEP(PadSetVibrationFast, static_cast<uint32_t>(player), static_cast<uint8_t>(255));
}

void PadVibTestTask(uint32_t task) {
  PadTestWork& t = PadTestWorkOf(task);
  t.left = t.left - 1;
  // The count drops before the check, so a test of n updates ends on its nth.
  if (t.left > 0) return;
  const int32_t player = t.player;
  QVR1_STEP(PadClearInput, static_cast<uint32_t>(player));
  // Freeing the slot keeps a later start or stop from killing a task that has already ended.
  PadTestSlot(player) = 0u;
  TaskKill(task);
}

// Covers players 2 and 3 only; the tests of players 0 and 1 are held in the work block.
void BigMenuPadTestsEnd() {
  for (rex::be<uint32_t>& slot : gBigMenuPadTests23->tasks) {
    if (slot != 0) TaskKill(slot);
    slot = 0u;
  }
}

REX_FUNC(PadVibItemA);
REX_FUNC(PadVibItemB);
REX_FUNC(PadVibTestStart);
REX_FUNC(PadVibTestTask);
