/*
 * Implements battle script commands that read or change one fighter, read or change the battle, or
 * hold the script thread. A fighter command passes its player word through OnFighter to
 * ScriptCommandFighter, then works on the fighter found there; pad commands add a check for a pad
 * slot, and battle getters go through CommandBattle. Getters leave their value in integer or float
 * variable 0 of the thread, and an ignored command leaves that variable as it was, so a script may
 * then read an older result. The waits go through Wait, which stores a hook, a target and a start
 * time in the interpreter's work.
 */
#include "game/battle/script_commands/fighter_script_commands.h"

#include "game/battle/aura/aura_layers.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_log.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/round/fighter_evaluate.h"
#include "game/battle/fighter/round/round_clock_commands.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/script_commands/script_command_support.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

using qvr1::script_commands::FloatResult;
using qvr1::script_commands::IntResult;
using qvr1::script_commands::OnFighter;
using qvr1::script_commands::Truncated;

// None of the commands in this file uses these three globals. gBattleCmdFxVector is filled by
// BattleCmdSetFxVector and copied by each BattleCmdFxConfigure after it.
REX_GLOBAL(FighterCmdMoveParams, gFighterCmdMoveParams);
REX_GLOBAL(Vec4, gBattleCmdFxVector);
REX_GLOBAL(rex::be<uint32_t>, gScriptPlayer0Action);

namespace {

constexpr int32_t kNeutralState = 0;
constexpr int32_t kFormChangeState = 16;
// Both masks keep horizontal root motion; they differ in the vertical flag, MoveY in the air and
// Height on the ground. FighterCmdSetAirborne writes one or the other over the whole flag word.
constexpr uint32_t kAirborneRootMotion = kRootMotionMoveXZ | kRootMotionMoveY;
constexpr uint32_t kGroundRootMotion = kRootMotionMoveXZ | kRootMotionHeight;
constexpr uint8_t kRoundMarkCleared = 255;

// The battle work, or null (logged, naming the command) outside a battle.
BattleWork* CommandBattle(const char* command) {
  BattleWork* battle = BattleWorkGet();
  if (battle == nullptr) BattleLog().error("battle: the script command {} runs outside a battle; ignored", command);
  return battle;
}

// Reference point `index` of the fighter, or its root position outside 0..19.
const Vec4& CommandPoint(const FighterWork& f, int32_t index) {
  return index >= 0 && index < kFighterRefPointCount ? f.ref_points[index] : f.position;
}

// The three fighter point getters differ only in `axis`, which picks one component as a native
// float. Word 1 is the player and word 0 the point index; index 20 is already out of range and
// reads the root position.
template <typename Axis>
uint32_t GetPoint(uint32_t thread, const char* command, Axis axis) {
  return OnFighter(thread, 1, command, [&](uint32_t, FighterWork& f) {
    FloatResult(thread, axis(CommandPoint(f, CommandWord(thread, 0))));
  });
}

// Takes no operands. Outside a battle the float result is not written and the script still goes
// on.
template <typename Axis>
uint32_t GetBattlePoint(uint32_t thread, const char* command, Axis axis) {
  if (const BattleWork* battle = CommandBattle(command)) FloatResult(thread, axis(battle->reference_point));
  return kScriptContinue;
}

// The first byte of stack word 0, its most significant.
uint8_t FirstByte(uint32_t thread) { return static_cast<uint8_t>(static_cast<uint32_t>(CommandWord(thread, 0)) >> 24); }

// A negative pad_slot means the fighter has no pad to address: `pad` is skipped without a log
// line, unlike a bad player word, which is logged.
template <typename Pad>
uint32_t OnPad(uint32_t thread, uint32_t k, const char* command, Pad&& pad) {
  return OnFighter(thread, k, command, [&](uint32_t, FighterWork& f) {
    if (const int16_t port = f.command.pad_slot; port >= 0) pad(static_cast<uint32_t>(port));
  });
}

// Holds the thread with `hook` until the script clock reaches `target`.
uint32_t Wait(uint32_t work, uint32_t hook, int32_t target) {
  // Both waits fill the same three fields, so the hook alone decides how `counter` is compared.
  // The start time is the battle clock now, or 0 outside a battle. The return value differs from
  // kScriptContinue and is what holds the thread, so a wait has to pass it back unchanged.
  const BattleWork* battle = BattleWorkGet();
  ScriptTaskWork& w = ScriptWorkAt(work);
  w.pre_hook_b = hook;
  w.counter = target;
  w.time = battle == nullptr ? 0.0f : float{battle->battle_clock};
  return kScriptWaitResume;
}

}  // namespace

namespace qvr1::script_commands {

// Defined outside the unnamed namespace because the support header declares it for other command
// files. Callers have to test for null before using the result.
FighterWork* CommandOpponent(const FighterWork& f, const char* command) {
  if (f.opponent == 0u) {
    BattleLog().error("battle: the script command {} finds player {} without an opponent; ignored", command,
                      int32_t{f.player_index});
    return nullptr;
  }
  return rex::GuestPtr<FighterWork>(f.opponent);
}

}  // namespace qvr1::script_commands

uint32_t ScriptCommandFighter(int32_t player, const char* command) {
  const BattleWork* battle = BattleWorkGet();
  // Without a battle the lookup is skipped and the fighter is 0, so that case ends in the same log
  // line as a bad player word. A nonzero return therefore also proves that a battle exists, which
  // FighterCmdSetRoundMarks relies on.
  const uint32_t fighter = battle == nullptr ? 0u : BattleSequenceFighter(*battle, player);
  if (fighter == 0u) {
    BattleLog().error("battle: the script command {} names player {}, who has no fighter; ignored", command, player);
  }
  return fighter;
}

uint32_t FighterCmdResetState(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "reset state",
                   [](uint32_t fighter, FighterWork&) { FighterEnterState(fighter, kNeutralState); });
}

// Word 4 is the player. The weights were pushed in order, so the first lies deepest: word 3 goes
// to contact_weights[0] and word 0 to contact_weights[3].
uint32_t FighterCmdSetVector36752(uint32_t, uint32_t thread) {
  return OnFighter(thread, 4, "contact weights", [&](uint32_t, FighterWork& f) {
    for (int32_t i = 0; i < 4; ++i) f.contact_weights[i] = CommandFloat(thread, 3 - i);
  });
}

// The single value word serves twice: its lowest bit becomes state_action_played and the whole
// value becomes the timer. A value of 5 stores 1 and 5.0.
uint32_t FighterCmdStartFormChange(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "form change", [&](uint32_t fighter, FighterWork& f) {
    const int32_t value = CommandWord(thread, 0);
    // A fighter already in the form change state is not entered again and keeps its earlier bit;
    // only the timer below is renewed.
    if (f.action_state != kFormChangeState) {
      // Stored ahead of the entry call, so the bit is in place while the state is being entered.
      f.state_action_played = static_cast<uint8_t>(value & 1);
      FighterEnterState(fighter, kFormChangeState);
    }
    // Written after the state entry, so whatever the entry leaves in the timer is replaced by the
    // script's value.
    f.mash_recovery_timer = static_cast<float>(value);
  });
}

uint32_t FighterCmdSetFloat36772(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "contact lift",
                   [&](uint32_t, FighterWork& f) { f.contact_lift = CommandFloat(thread, 0); });
}

// Restores health from value_b of the fighter's parameters, a signed 16-bit number.
// FighterCmdGetSkillValue reads the same health field back.
uint32_t FighterCmdResetSkillValue(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "reset skill value", [](uint32_t, FighterWork& f) {
    if (f.params == 0u) {
      BattleLog().error("battle: the script command reset skill value finds a fighter without parameters; ignored");
      return;
    }
    f.health = static_cast<float>(int16_t{rex::GuestPtr<FighterParams>(f.params)->value_b});
  });
}

uint32_t FighterCmdSetRootMotionMask(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "root motion", [&](uint32_t fighter, FighterWork& f) {
    // The new mask has to be in place before the skeleton update, and the reference points are
    // refreshed last, so that point getters later in the script do not read positions from before
    // the change.
    f.root_motion_flags = static_cast<uint32_t>(CommandWord(thread, 0));
    FighterUpdateSkeleton(fighter);
    FighterUpdateRefPoints(fighter, kEveryRefPoint);
  });
}

// Word 2 is the player; words 0 and 1 go to FighterApplyHit in that order, although word 1 was
// pushed first. Its return value becomes the script's integer result.
uint32_t FighterCmdStartSequence(uint32_t, uint32_t thread) {
  return OnFighter(thread, 2, "start sequence", [&](uint32_t fighter, FighterWork&) {
    IntResult(thread, FighterApplyHit(fighter, CommandWord(thread, 0), CommandWord(thread, 1)));
  });
}

// The airborne flag lives in glow_points[0], which FighterCmdGetAirborne reads back as a signed
// byte.
uint32_t FighterCmdSetAirborne(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "airborne", [&](uint32_t fighter, FighterWork& f) {
    const int32_t flag = CommandWord(thread, 0);
    // Repeating the current flag changes nothing, so a mask set by FighterCmdSetRootMotionMask
    // survives it. A real change replaces that mask.
    if (flag == static_cast<int8_t>(f.glow_points[0])) return;
    f.glow_points[0] = static_cast<uint8_t>(flag);
    f.root_motion_flags = flag != 0 ? kAirborneRootMotion : kGroundRootMotion;
    FighterUpdateSkeleton(fighter);
  });
}

// Subtracts the value the scene module returns for the x and z of reference point 0 from that
// point's y. With y at 2.5 and a returned 0.5 the result is 2.0; a negative result means the point
// lies below the returned height.
uint32_t FighterCmdGetFloorClearance(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "floor clearance", [&](uint32_t, FighterWork& f) {
    const Vec4& at = f.ref_points[0];
    FloatResult(thread, float{at.y} - CallSceneModule<kModuleEffectStageFighterUpdate>(float{at.x}, float{at.z}, 0u));
  });
}

// The fraction of the health is dropped, so 99.9 reads as 99 and anything between 0 and 1 reads as
// 0.
uint32_t FighterCmdGetSkillValue(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "skill value", [&](uint32_t, FighterWork& f) { IntResult(thread, Truncated(f.health)); });
}

uint32_t FighterCmdGetEnergy(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "energy", [&](uint32_t, FighterWork& f) { IntResult(thread, Truncated(f.energy)); });
}

// The sense is inverted: word 0 equal to 0 sets hide_byte to 1, and any other value clears it.
uint32_t FighterCmdSetFlag42553(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "hide",
                   [&](uint32_t, FighterWork& f) { f.hide_byte = CommandWord(thread, 0) == 0 ? 1 : 0; });
}

uint32_t FighterCmdGetPointX(uint32_t, uint32_t thread) {
  return GetPoint(thread, "point x", [](const Vec4& v) { return float{v.x}; });
}
uint32_t FighterCmdGetPointY(uint32_t, uint32_t thread) {
  return GetPoint(thread, "point y", [](const Vec4& v) { return float{v.y}; });
}
uint32_t FighterCmdGetPointZ(uint32_t, uint32_t thread) {
  return GetPoint(thread, "point z", [](const Vec4& v) { return float{v.z}; });
}

// The unsigned action word is passed on bit for bit, so a word with its top bit set reaches the
// script as a negative integer.
uint32_t FighterCmdGetAction(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "action",
                   [&](uint32_t, FighterWork& f) { IntResult(thread, static_cast<int32_t>(uint32_t{f.action_word})); });
}

uint32_t FighterCmdGetCharacter(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "character", [&](uint32_t, FighterWork& f) { IntResult(thread, f.character); });
}

uint32_t FighterCmdGetAirborne(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "get airborne",
                   [&](uint32_t, FighterWork& f) { IntResult(thread, static_cast<int8_t>(f.glow_points[0])); });
}

uint32_t FighterCmdSetForm(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "form",
                   [&](uint32_t fighter, FighterWork&) { FighterSetForm(fighter, CommandWord(thread, 0)); });
}

// The skill number is cut to its low 16 bits and taken as signed, so 0x10005 counts skill 5.
uint32_t FighterCmdCountSkill(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "count skill", [&](uint32_t fighter, FighterWork&) {
    IntResult(thread, FighterCountSkill(fighter, static_cast<int16_t>(CommandWord(thread, 0))));
  });
}

uint32_t FighterCmdApplyEventCounter(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "event counter", [](uint32_t fighter, FighterWork&) { FighterSettleHitCount(fighter); });
}

// Adding is done as a negative spend: a word of 30 calls FighterSpendEnergy with -30. A negative
// word thus takes energy away.
uint32_t FighterCmdAddEnergy(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "add energy", [&](uint32_t fighter, FighterWork&) {
    FighterSpendEnergy(fighter, -static_cast<float>(CommandWord(thread, 0)), 0);
  });
}

// Decides the round against the named fighter. Without an opponent it returns before any field is
// written, so the marks are changed together or not at all.
uint32_t FighterCmdSetRoundMarks(uint32_t, uint32_t thread) {
  return OnFighter(thread, 0, "round marks", [](uint32_t fighter, FighterWork& f) {
    const FighterWork* opponent = qvr1::script_commands::CommandOpponent(f, "round marks");
    if (opponent == nullptr) return;
    // forced_winner holds the player index plus one: 1 for player 0 and 2 for player 1. The battle
    // pointer needs no test here because OnFighter has already found a fighter in it.
    BattleWorkGet()->forced_winner = static_cast<int8_t>(int32_t{opponent->player_index} + 1);
    f.round_state = kRoundMarkCleared;
    f.recovery = 0;
    FighterSettleHitCount(fighter);
  });
}

// The player word is read here as well because OnFighter hands on only the fighter, while the
// choices below depend on the number.
uint32_t FighterCmdSetByte42569(uint32_t, uint32_t thread) {
  const int32_t player = CommandWord(thread, 1);
  return OnFighter(thread, 1, "held item", [&](uint32_t fighter, FighterWork& f) {
    // Player 0 is checked through its own held_item, player 1 through its opponent's. When that
    // field is 0, or the opponent is absent, the slot stays as it was.
    const uint32_t flag_fighter = player == 0 ? fighter : uint32_t{f.opponent};
    if (flag_fighter == 0u || rex::GuestPtr<FighterWork>(flag_fighter)->held_item == 0) return;
    const int32_t value = CommandWord(thread, 0);
    // The sign tells the players apart: ~value equals -(value + 1), so a value of 2 stores 3 for
    // player 0 and -3 for player 1. The offset of one keeps slot 0 distinct, storing 1 or -1. The
    // slot is always written to the named fighter.
    f.held_item_slot = static_cast<int8_t>(player == 0 ? value + 1 : ~value);
  });
}

// Only the low 16 bits of the mode are passed, so -1 arrives as 65535; FighterCmdExtraStop passes
// its word whole.
uint32_t FighterCmdExtraSetMode(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "extra mode", [&](uint32_t, FighterWork& f) {
    FighterExtraSetMode(int32_t{f.player_index}, static_cast<uint32_t>(CommandWord(thread, 0)) & 0xFFFFu);
  });
}

uint32_t FighterCmdExtraStop(uint32_t, uint32_t thread) {
  return OnFighter(thread, 1, "extra stop", [&](uint32_t, FighterWork& f) {
    FighterExtraStop(int32_t{f.player_index}, static_cast<uint32_t>(CommandWord(thread, 0)));
  });
}

// The strength is the top byte of word 0, as in FighterCmdVibrateFast: 0x80000000 gives 128.
uint32_t FighterCmdVibrateSlow(uint32_t, uint32_t thread) {
  return OnPad(thread, 1, "slow vibration",
               [&](uint32_t port) { QVR1_STEP(PadSetVibrationSlow, port, FirstByte(thread)); });
}

uint32_t FighterCmdVibrateFast(uint32_t, uint32_t thread) {
  return OnPad(thread, 1, "fast vibration",
               [&](uint32_t port) { QVR1_STEP(PadSetVibrationFast, port, FirstByte(thread)); });
}

uint32_t FighterCmdClearPad(uint32_t, uint32_t thread) {
  return OnPad(thread, 0, "clear pad", [](uint32_t port) { QVR1_STEP(PadClearInput, port); });
}

uint32_t BattleCmdGetTimeStep(uint32_t, uint32_t thread) {
  if (const BattleWork* battle = CommandBattle("time step")) FloatResult(thread, battle->time_step);
  return kScriptContinue;
}

uint32_t BattleCmdResetFighters(uint32_t, uint32_t) {
  FighterResetAll();
  return kScriptContinue;
}

// The event is raised after the swap, so it never announces sides that are still unswapped.
uint32_t BattleCmdSwapSides(uint32_t, uint32_t) {
  BattleSwapFighterSides();
  BattleRaiseEvent(kEventSidesSwapped, 0, 0);
  return kScriptContinue;
}

uint32_t BattleCmdGetPointX(uint32_t, uint32_t thread) {
  return GetBattlePoint(thread, "battle point x", [](const Vec4& v) { return float{v.x}; });
}
uint32_t BattleCmdGetPointY(uint32_t, uint32_t thread) {
  return GetBattlePoint(thread, "battle point y", [](const Vec4& v) { return float{v.y}; });
}
uint32_t BattleCmdGetPointZ(uint32_t, uint32_t thread) {
  return GetBattlePoint(thread, "battle point z", [](const Vec4& v) { return float{v.z}; });
}

uint32_t BattleCmdSyncParts(uint32_t, uint32_t) {
  AttachPartsSnapAll();
  return kScriptContinue;
}

// Word 0 is a duration here and a clock value in ScriptCmdWaitUntil. Both store it unchanged, and
// the hook gives it its meaning; the hook is passed as a guest address because the work keeps it
// as a 32-bit word.
uint32_t ScriptCmdWaitFor(uint32_t work, uint32_t thread) {
  return Wait(work, rex::GuestAddressOfFunction<&BattleScriptWaitElapsed>(), CommandWord(thread, 0));
}

uint32_t ScriptCmdWaitUntil(uint32_t work, uint32_t thread) {
  return Wait(work, rex::GuestAddressOfFunction<&BattleScriptWaitClock>(), CommandWord(thread, 0));
}

// Registration list with one entry for each command defined above; the helpers are not in it.
REX_FUNC(FighterCmdResetState);
REX_FUNC(FighterCmdSetVector36752);
REX_FUNC(FighterCmdStartFormChange);
REX_FUNC(FighterCmdSetFloat36772);
REX_FUNC(FighterCmdResetSkillValue);
REX_FUNC(FighterCmdSetRootMotionMask);
REX_FUNC(FighterCmdStartSequence);
REX_FUNC(FighterCmdSetAirborne);
REX_FUNC(FighterCmdGetFloorClearance);
REX_FUNC(FighterCmdGetSkillValue);
REX_FUNC(FighterCmdGetEnergy);
REX_FUNC(FighterCmdSetFlag42553);
REX_FUNC(FighterCmdGetPointX);
REX_FUNC(FighterCmdGetPointY);
REX_FUNC(FighterCmdGetPointZ);
REX_FUNC(FighterCmdGetAction);
REX_FUNC(FighterCmdGetCharacter);
REX_FUNC(FighterCmdGetAirborne);
REX_FUNC(FighterCmdSetForm);
REX_FUNC(FighterCmdCountSkill);
REX_FUNC(FighterCmdApplyEventCounter);
REX_FUNC(FighterCmdAddEnergy);
REX_FUNC(FighterCmdSetRoundMarks);
REX_FUNC(FighterCmdSetByte42569);
REX_FUNC(FighterCmdExtraSetMode);
REX_FUNC(FighterCmdExtraStop);
REX_FUNC(FighterCmdVibrateSlow);
REX_FUNC(FighterCmdVibrateFast);
REX_FUNC(FighterCmdClearPad);
REX_FUNC(BattleCmdGetTimeStep);
REX_FUNC(BattleCmdResetFighters);
REX_FUNC(BattleCmdSwapSides);
REX_FUNC(BattleCmdGetPointX);
REX_FUNC(BattleCmdGetPointY);
REX_FUNC(BattleCmdGetPointZ);
REX_FUNC(BattleCmdSyncParts);
REX_FUNC(ScriptCmdWaitFor);
REX_FUNC(ScriptCmdWaitUntil);
