/*
 * Decides for each fight frame whether the fight runs, stands still, restarts or ends.
 * BattlePauseStep looks for a reason to pause while the fight runs, and StartPause then records
 * the owner and halts the script and the streams. While the fight is paused, PausedFrame reads the
 * menu's choice instead and undoes this only when the choice is to continue. The pause state lives
 * in the battle work, so it carries over from frame to frame.
 */
#include "game/battle/control/battle_pause.h"

#include "game/battle/battle_log.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/core/steps/step_watch.h"
#include "game/platform/system/system_object.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/script/engine/script_records.h"
#include "game/services/input/pads.h"
#include "game/services/input/vibration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint8_t kBattleKindWithoutPause = 5;
constexpr int16_t kMenuAnyPlayer = 2;
constexpr int16_t kMenuNoFighter = -1;
constexpr int16_t kMenuModePause = 0;
// FlowRequestAfterBattle's results of the pause menu's two ways out.
constexpr int32_t kAfterPauseQuit = 2;
constexpr int32_t kAfterPauseQuitToMenu = -1;

// The first fighter on the player slot, or -1.
int16_t FighterOnSlot(const BattleWork& work, int32_t slot) {
  for (int16_t f = 0; f < kBattlePlayers; ++f) {
    if (work.fighters[f].command.pad_slot == slot) return f;
  }
  return kMenuNoFighter;
}

// A negative pad_slot marks a fighter that no pad controls.
bool AnyHuman(const BattleWork& work) {
  for (const FighterWork& fighter : work.fighters) {
    if (fighter.command.pad_slot >= 0) return true;
  }
  return false;
}

// A pause request and the system flag hold for any slot, so the first slot examined takes them.
// The pad status counts only when a fighter sits on the slot; without that test a missing pad
// would pause a battle that has no human fighter.
bool SlotPauses(const BattleWork& work, int32_t slot, int16_t owner) {
  return BattleStartPressedOnSlot(slot) || work.pause_request != 0 || gSystem->flag != 0 ||
         (owner != kMenuNoFighter && PadRecordOfPlayer(static_cast<uint32_t>(slot)).status == 0u);
}

// The menu's owner when the system flag paused the fight: the one human
// fighter's slot when it is a player's, anyone otherwise.
BattleMenuRequest SystemPauseRequest(const BattleWork& work) {
  BattleMenuRequest request{};
  request.who = kMenuAnyPlayer;
  request.fighter = kMenuNoFighter;
  request.mode = kMenuModePause;
  const int16_t slot0 = work.fighters[0].command.pad_slot;
  const int16_t slot1 = work.fighters[1].command.pad_slot;
  // Two human fighters or none leave the menu open to anyone. Slots 0 and 1 return here, while
  // slots -1 and 1 go on with fighter 1 and slot 1.
  if ((slot0 < 0) == (slot1 < 0)) return request;
  const int16_t fighter = slot0 >= 0 ? 0 : 1;
  const int16_t slot = work.fighters[fighter].command.pad_slot;
  if (slot == 0 || slot == 1) {
    request.who = slot;
    request.fighter = fighter;
  }
  return request;
}

// Sets the state of the battle's script context while one runs; a context
// index outside the pair is refused, logged.
void SetScriptState(const BattleWork& work, int32_t state) {
  if (work.script_active == 0) return;
  const int32_t index = work.script_context;
  if (index < 0 || index >= kScriptContextCount) {
    BattleLog().error("battle pause: script context {} is not 0 or 1; its state stays", index);
    return;
  }
  (*gScriptContexts)[index].state = state;
}

void StartPause(BattleWork& work, int32_t slot, int16_t owner) {
  // A request already holds the owner's value and raises no menu event; menu_request keeps its old
  // content. Otherwise the owner is slot + 1, so slot 0 is stored as 1 and 0 stays free to mean
  // that nobody paused.
  if (work.pause_request != 0) {
    work.pause_owner = work.pause_request;
    BattleIf().menu_choice = kBattleMenuOpen;
  } else {
    work.pause_owner = slot + 1;
    if (gSystem->flag != 0) {
      work.menu_request = SystemPauseRequest(work);
    } else {
      work.menu_request.who = static_cast<int16_t>(slot);
      work.menu_request.fighter = owner;
      work.menu_request.mode = kMenuModePause;
    }
    // The event passes the address of menu_request, so its fields must be filled before this call.
    CallBattleScene<kCallBattleRaiseEvent>(kBattleEventMenu, rex::GuestAddressOf(&work.menu_request));
  }
  work.pause_request = 0;
  SetScriptState(work, kScriptStatePaused);
  BattlePauseStreams();
  QVR1_STEP(PortReset, kPortAllPlayers);
}

BattlePauseOutcome PausedFrame(BattleWork& work) {
  // A request that arrives during the pause is dropped; kept, it would pause the fight again right
  // after the player continues.
  work.pause_request = 0;
  const int32_t choice = static_cast<int16_t>(CallBattleScene<kCallBattleGetSubMode>());
  switch (choice) {
    case kMenuChoiceContinue:
      work.pause_owner = 0;
      SetScriptState(work, kScriptStateRunning);
      BattleResumeStreams();
      return BattlePauseOutcome::kRunning;
    case kMenuChoiceLeave:
      FlowRequestAfterBattle(kAfterPauseQuit);
      work.quit_from_pause = 1;
      return BattlePauseOutcome::kExit;
    // Restart and the two exits leave pause_owner, the script state and the streams as they are;
    // only continuing puts them back.
    case kMenuChoiceAgain:
      return BattlePauseOutcome::kRestart;
    case kMenuChoiceEnd:
      FlowRequestAfterBattle(kAfterPauseQuitToMenu);
      return BattlePauseOutcome::kExit;
    default:
      return BattlePauseOutcome::kPaused;
  }
}

}  // namespace

bool BattleStartPressedOnSlot(int32_t slot) {
  return (PadRecordOfPlayer(static_cast<uint32_t>(slot)).pressed & PadBtnStart) != 0;
}

BattlePauseOutcome BattlePauseStep(BattleWork& work) {
  if (work.params.battle_kind == kBattleKindWithoutPause) return BattlePauseOutcome::kRunning;
  if (BattlePaused(work)) return PausedFrame(work);
  const bool any_human = AnyHuman(work);
  for (int32_t slot = 0; slot < kBattlePlayers; ++slot) {
    const int16_t owner = FighterOnSlot(work, slot);
    // With a human in the fight, a slot without a fighter cannot pause it: pad slots 0 and -1
    // leave only slot 0. With no human, both slots are asked.
    if (owner == kMenuNoFighter && any_human) continue;
    if (!SlotPauses(work, slot, owner)) continue;
    StartPause(work, slot, owner);
    return BattlePauseOutcome::kPaused;
  }
  return BattlePauseOutcome::kRunning;
}
