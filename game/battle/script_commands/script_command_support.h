// What the fighter script commands share: the fighter a player word names,
// the result slots and the script angle.
#pragma once

#include <cstdint>

#include "game/battle/script_commands/fighter_script_commands.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/memory/guest_access.h"

namespace qvr1::script_commands {

// Runs `act(fighter address, FighterWork&)` on the fighter of the player at
// stack word `k`, when there is one; the command's result 1.
template <typename Act>
uint32_t OnFighter(uint32_t thread, uint32_t k, const char* command, Act&& act) {
  if (const uint32_t fighter = ScriptCommandFighter(CommandWord(thread, k), command); fighter != 0u) {
    act(fighter, *rex::GuestPtr<FighterWork>(fighter));
  }
  return ::kScriptContinue;
}

// The fighter's opponent, or null (logged, naming the command) when it has none.
FighterWork* CommandOpponent(const FighterWork& f, const char* command);

inline void IntResult(uint32_t thread, int32_t value) { ScriptThreadAt(thread).v[0] = static_cast<uint32_t>(value); }
inline void FloatResult(uint32_t thread, float value) { ScriptThreadAt(thread).f[0] = value; }
inline int32_t Truncated(float value) { return qvr1::gf::ToInt32Saturating(value); }

}  // namespace qvr1::script_commands
