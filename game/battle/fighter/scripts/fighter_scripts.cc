/*
 * Runs a script from a fighter's bank on a script context, with one hook for its start and one for
 * its end. The start functions record the context and both fighters in the shared battle work,
 * then bind bank and hooks before the script begins. The start hook stops the clock and resets the
 * fighters; the end hook clears the script mark and the fighters' leftover state, and lets the
 * clock run unless a fighter is still recovering.
 */
#include "game/battle/fighter/scripts/fighter_scripts.h"

#include "game/battle/aura/aura_layers.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The fighter scripts' context handle and the hooks' guest addresses.
constexpr int32_t kFighterScriptHandle = 0x3500;
constexpr uint32_t kFighterScriptStartAddress = 0x820DF988;
constexpr uint32_t kFighterScriptEndAddress = 0x820DFA88;
constexpr uint32_t kScriptBankLengthWord = 28;
constexpr uint32_t kScriptBankOwnerWord = 12;
// The per-player camera task a fighter script starts.
constexpr int32_t kScriptCameraMode = 13;

FighterWork& ScriptFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

}  // namespace

bool FighterStartScript(uint32_t owner, uint32_t other, int32_t entry) {
  return FighterStartScriptOf(owner, other, ScriptFighter(owner).script_bank, entry);
}

bool FighterStartScriptOf(uint32_t owner, uint32_t other, uint32_t bank, int32_t entry) {
  BattleWork& work = *BattleWorkGet();
  const int32_t slot = ScriptContextAlloc(kFighterScriptHandle);
  work.script_context = static_cast<int16_t>(slot);
  // On failure script_context keeps the negative slot, and the sequence fields keep their earlier
  // values.
  if (slot < 0) {
    work.script_active = 0;
    return false;
  }
  const FighterWork& o = ScriptFighter(owner);
  work.script_active = 1;
  work.sequence_player = static_cast<int16_t>(o.player_index & 0xFFFF);
  // Must be set before ScriptStart: the start hook reads it to fetch the reference point.
  work.sequence_fighter = owner;
  work.sequence_opponent = other;
  ScriptContextBind(slot, bank, rex::Load<uint32_t>(bank + kScriptBankLengthWord),
                    rex::Load<int32_t>(bank + kScriptBankOwnerWord));
  ScriptContextSetParam44(slot, 1);
  ScriptContextSetStartHook(slot, kFighterScriptStartAddress);
  // The end hook's address goes in through this setter; ScriptContextSetEndHook gets 0.
  ScriptContextSetParam52(slot, kFighterScriptEndAddress);
  ScriptContextSetEndHook(slot, 0);
  ScriptContextSetParam60(slot, 0);
  ScriptStart(slot, entry);
  return true;
}

uint32_t FighterScriptStartHook(uint32_t /*context*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  work->round_clock = 0.0f;
  BattleEndFocus(0);
  work->clock_stopped = 1;
  FighterResetAll();
  CallSceneModule<kModuleEffectStageVectorGet>(rex::GuestAddressOf(&work->reference_point),
                                               uint32_t{work->sequence_fighter});
  // A fighter that is down stays down; any other round state becomes 0, which the end hook turns
  // into 2.
  for (FighterWork& f : work->fighters) {
    if (f.round_state != kFighterRoundDown) f.round_state = 0;
  }
  // Each player's camera task takes its first command.
  for (uint32_t player = 0; player < kBattlePlayers; ++player)
    FighterCameraRequest(kScriptCameraMode, player, 0u, 0u, 0u);
  for (uint32_t player = 0; player < kBattlePlayers; ++player) FighterExtraStop(int32_t(player), 1u);
  return 0;
}

uint32_t FighterScriptEndHook(uint32_t /*context*/, uint32_t /*unused*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  work->script_active = 0;
  // Cleared before the loop, because one fighter with recovery above 0 is enough to stop the clock
  // again.
  work->clock_stopped = 0;
  for (FighterWork& f : work->fighters) {
    // The state is tested as a signed byte: 0xFF reads as -1 and is kept, while 0 becomes 2.
    if (static_cast<int8_t>(f.round_state) >= 0) f.round_state = 2;
    f.contact_lift = 0.0f;
    f.hide_byte = 0;
    f.launch_contact_part = -1;
    f.motion_hold_mode = 0;
    FighterExtraSetMode(f.player_index, kAuraModeShowAll);
    if (f.recovery > 0) work->clock_stopped = 1;
  }
  BattleSetStreamVolumes();
  BattleFxStart(0, uint64_t{2} << 16 | 2, 0, 0);
  return 0;
}

// These addresses must match the two constants given to the context, which names its hooks by
// address.
REX_FUNC_AT(FighterScriptStartHook, 0x820DF988);
REX_FUNC_AT(FighterScriptEndHook, 0x820DFA88);
