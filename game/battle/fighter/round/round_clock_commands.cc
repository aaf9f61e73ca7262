/*
 * Lets a battle script wait on, reset and read the battle clock, and start a scripted reaction.
 * Both waits end in the same comparison with the counter in the script task's work: below it the
 * thread is held, otherwise the hook is cleared and the thread goes on. Without a battle nothing
 * blocks a script: the waits end, the reset does nothing and the reaction is refused.
 */
#include "game/battle/fighter/round/round_clock_commands.h"

#include <bit>

#include "game/battle/battle_log.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kScriptedReactionState = 14;
// The interpreter's answers: go on, or hold the thread at its command.
constexpr uint32_t kClockGoOn = ::kScriptContinue;
constexpr uint32_t kClockHold = ::kScriptWaitResume;

ScriptTaskWork& WaitWork(uint32_t work) { return *rex::GuestPtr<ScriptTaskWork>(work); }
float ClockHalf() { return qvr1::fighter::ImageFloat(qvr1::fighter::kRoundClockHalf); }

// Holds the thread while `t` is below the wait's frame count.
uint32_t WaitUntil(ScriptTaskWork& w, float t) {
  // With a counter of 30, a t of 29.9 holds and 30.0 goes on. Holding leaves the hook installed,
  // so the test runs again; clearing it ends the wait.
  if (t < static_cast<float>(int32_t{w.counter})) return kClockHold;
  w.pre_hook_b = 0u;
  return kClockGoOn;
}

}  // namespace

uint32_t BattleScriptWaitElapsed(uint32_t work, uint32_t /*thread*/) {
  const BattleWork* battle = BattleWorkGet();
  ScriptTaskWork& w = WaitWork(work);
  // The counter stands in for the time here, so it is not below itself and the wait ends at once.
  if (battle == nullptr) return WaitUntil(w, static_cast<float>(int32_t{w.counter}));
  // Time runs from w.time: started at 100 with a counter of 30, the wait is over by clock 130.
  return WaitUntil(w, (float{battle->battle_clock} - float{w.time}) + ClockHalf());
}

uint32_t BattleScriptWaitClock(uint32_t work, uint32_t /*thread*/) {
  const BattleWork* battle = BattleWorkGet();
  ScriptTaskWork& w = WaitWork(work);
  if (battle == nullptr) return WaitUntil(w, static_cast<float>(int32_t{w.counter}));
  return WaitUntil(w, float{battle->battle_clock} + ClockHalf());
}

uint32_t BattleScriptResetClock(uint32_t /*work*/, uint32_t /*thread*/) {
  if (BattleWork* battle = BattleWorkGet(); battle != nullptr) battle->battle_clock = 0.0f;
  return kClockGoOn;
}

uint32_t BattleScriptReadClock(uint32_t /*work*/, uint32_t thread) {
  const BattleWork* battle = BattleWorkGet();
  const float clock = battle == nullptr ? 0.0f : float{battle->battle_clock};
  // The waits add the same half, so with a clock of 0 or more, a clock wait for the value read
  // here is already over.
  rex::GuestPtr<ScriptThread>(thread)->v[0] = static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(clock + ClockHalf()));
  return kClockGoOn;
}

uint32_t BattleScriptFighterReact(uint32_t /*work*/, uint32_t thread) {
  const ScriptThread& t = *rex::GuestPtr<ScriptThread>(thread);
  const float a = std::bit_cast<float>(ScriptStackArgument(t, 0));
  const float b = std::bit_cast<float>(ScriptStackArgument(t, 1));
  const auto c = static_cast<int32_t>(ScriptStackArgument(t, 2));
  const auto player = static_cast<int32_t>(ScriptStackArgument(t, 3));
  const BattleWork* battle = BattleWorkGet();
  const uint32_t fighter = battle == nullptr ? 0u : BattleSequenceFighter(*battle, player);
  if (fighter == 0u) {
    BattleLog().error("battle: a script's scripted reaction names player {}, who has no fighter; refused", player);
    return kClockGoOn;
  }
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  // The values are stored before the state is entered, so they are in place when its entry runs.
  // Of c only the low 16 bits are kept.
  f.react_a = a;
  f.react_b = b;
  f.react_c = static_cast<int16_t>(c & 0xFFFF);
  f.state_action_played = 0;
  FighterEnterState(fighter, kScriptedReactionState);
  return kClockGoOn;
}

REX_FUNC_AT(BattleScriptWaitElapsed, 0x820F1108);
REX_FUNC_AT(BattleScriptWaitClock, 0x820F1168);
REX_FUNC_AT(BattleScriptResetClock, 0x820F11C0);
REX_FUNC_AT(BattleScriptReadClock, 0x820F11E8);
REX_FUNC_AT(BattleScriptFighterReact, 0x820F1218);
