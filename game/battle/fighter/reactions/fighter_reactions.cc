/*
 * Turns a hit on a fighter into its reaction. FighterControlStep first lets a pending `recovery`
 * code start its script when it can; otherwise ReactClass reduces control state, motion, facing,
 * hit level and the opponent's mark to a class from 0 to 7, and the record at that index in the
 * fighter's reaction set selects a handler by its kind. ReactClass also builds up `flags`, which
 * go on to the hit, knock-back, launch and throw handlers. FighterHitFeedback reads the same
 * record again for sound, voice, effect and camera.
 */
#include "game/battle/fighter/reactions/fighter_reactions.h"

#include <array>

#include "game/battle/aura/aura_layers.h"
#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_questions.h"
#include "game/battle/com/com_ai_think.h"
#include "game/battle/command/command_state.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/reactions/fighter_control_step.h"
#include "game/battle/fighter/scripts/fighter_scripts.h"
#include "game/battle/fighter/states/fighter_launch.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/script_context.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

using qvr1::fighter::ImageFloat;

// The image's constants of the reactions.
constexpr uint32_t kReactFacingWindow = 0x8201C9BC;
// The camera effects of a hit, by reaction kind, and the turn of a state that
// does not react.
constexpr int32_t kReactCameraHit = 0;
constexpr int32_t kReactCameraKnockBack = 1;
constexpr int32_t kReactCameraLaunch = 2;
constexpr int32_t kReactCameraClash = 3;
constexpr int32_t kReactCameraTurn = 10;
constexpr uint32_t kReactDefaultB = 0x82000A00;
constexpr uint32_t kReactRandomScale = 0x8201CD50;
constexpr uint32_t kReactDefaultDuration = 0x8201B244;
constexpr uint32_t kReactKnockBackA = 0x8201CA40;
constexpr uint32_t kReactLaunchSpeed = 0x8201CE18;
constexpr uint32_t kReactLaunchPitchScale = 0x82023F60;
constexpr uint32_t kReactClashCostHit = 0x8201B19C;
constexpr uint32_t kReactClashCostOpponent = 0x82023FA8;
constexpr uint32_t kReactEscapeLimit = 0x8201B6D4;
constexpr uint32_t kReactEscapeLabel = 0x82023F9C;
constexpr uint32_t kReactThrowCaughtLabel = 0x82023F94;
constexpr uint32_t kReactThrowLabel = 0x82023F8C;
constexpr int16_t kEvalScriptFrames = 90;
// Control states the step enters.
constexpr int32_t kReactStateHeld = 13;
constexpr int32_t kReactStateKnockBack = 14;
constexpr int32_t kReactStateStand = 15;
constexpr int32_t kReactStateGuard = 16;
constexpr int32_t kReactStateHit = 22;
constexpr int32_t kReactStateClash = 23;
// Reaction kinds.
constexpr uint16_t kReactKindHit = 0;
constexpr uint16_t kReactKindKnockBack = 1;
constexpr uint16_t kReactKindLaunch = 2;
constexpr uint16_t kReactKindThrow = 3;
constexpr uint16_t kReactKindClash = 4;
constexpr int32_t kReactFlagsAdded = kHitCountBase | kHitVibrate;
constexpr uint16_t kThrowEscapable = 5;
constexpr int32_t kReactEventScriptHit = 20;
constexpr int32_t kReactSoundGuard = 2;
constexpr int32_t kReactSoundThrowCaught = 38;
constexpr int32_t kFeedbackEffectFirst = 32;
constexpr int32_t kFeedbackEffectLast = 47;
constexpr int32_t kFeedbackKindVoice = 200;
constexpr uint8_t kRuleThrowA = 2;
constexpr uint8_t kRuleThrowB = 3;
// Action words of the held states.
constexpr uint32_t kActionHitFront = 0x22000000;
constexpr uint32_t kActionHitBack = 0x23000000;
constexpr uint32_t kActionEscaped = 0x12000000;
constexpr uint32_t kActionEscapedAir = 0x12010000;
constexpr uint32_t kActionThrowLost = 0x11000000;
constexpr uint32_t kActionThrowLostAir = 0x11010000;
constexpr uint32_t kActionAirVariant = 0x100;

// Indexed by control state, so 13 gives class 1, 14 gives 2, 22 gives 7 and 17 gives -1. Class 3
// is absent: only the facing test in ReactClass yields it.
constexpr std::array<int8_t, 34> kReactionClassOfState = {0,  5, 0,  0, 1,  0, 0, 0,  0,  0, 0, 0, 0, 1,  2,  4, 0,
                                                          -1, 2, -1, 4, -1, 7, 5, -1, -1, 0, 0, 2, 4, -1, -1, 0, -1};
// Remaps the class when the opponent carries a hit camera mark: 0 and 7 become 1, 5 becomes 0 and
// the others stay. It needs one entry per class, since ReactClass indexes it unchecked.
constexpr std::array<int8_t, kReactionClasses> kReactionClassMarked = {1, 1, 2, 3, 4, 0, 6, 1};

FighterWork& ReactFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
uint32_t ReactAddress(const FighterWork& f) { return rex::GuestAddressOf(&f); }

float ReactOr(float value, float otherwise) { return value == 0.0f ? otherwise : value; }

void ReactEnter(const FighterWork& f, int32_t state) { FighterStateEntryCall(ReactAddress(f), state); }

// The camera effect `mode` at the fighter's contact point toward `direction`
// (the second parameter word carries nothing).
void ReactCamera(const FighterWork& f, int32_t mode, uint32_t direction) {
  FighterCameraRequest(mode, rex::GuestAddressOf(&f.camera_point), direction, 0u, 0u);
}

// A random direction (three draws), normalised; the hit camera's second point.
void ReactRandomDirection(uint32_t out) {
  const float s = ImageFloat(kReactRandomScale);
  auto* v = rex::GuestPtr<Vec4>(out);
  v->x = static_cast<float>(sdk::crt::rand()) * s;
  v->y = static_cast<float>(sdk::crt::rand()) * s;
  v->z = static_cast<float>(sdk::crt::rand()) * s;
  v->w = 1.0f;
  VecNormalize(out);
}

// The direction from the opponent's ground point to the fighter's, normalised.
void ReactOpponentDirection(const FighterWork& f, uint32_t out) {
  VecSubTo(out, rex::GuestAddressOf(&f.ref_points[0]), rex::GuestAddressOf(&ReactFighter(f.opponent).ref_points[0]));
  VecNormalize(out);
}

// Only prepares a held action, with nonzero glow_points[0] choosing the air word; the caller must
// enter state 13 afterwards, as ReactEscape does for both fighters.
void ReactHeldAction(FighterWork& f, uint32_t ground, uint32_t air) {
  f.root_motion_flags = 1u;
  FighterUpdateSkeleton(ReactAddress(f));
  f.action_word = f.glow_points[0] != 0 ? air : ground;
  f.motion_hold_mode = 0;
  f.state_action_played = 1;
}

void ReactKindHit(FighterWork& f, int32_t reaction_class, int32_t flags, const HitReaction& r) {
  f.react_param = static_cast<int16_t>(uint16_t{r.param});
  f.react_scale = ReactOr(r.value_a, 1.0f);
  if (r.value_b != 0.0f) f.react_duration = float{r.value_b};
  f.state_action_played = reaction_class == 3 ? 1 : 0;
  FighterApplyHit(ReactAddress(f), r.damage, flags | kReactFlagsAdded);
  // Tested after FighterApplyHit so that the branch sees the round state as that call left it; a
  // downed fighter is held in state 13 with a front or back action instead of entering state 22.
  if (f.round_state == kFighterRoundDown) {
    f.state_action_played = 1;
    f.hide_byte = 0;
    const bool front = ValueWithinWindow(f.facing_delta & 0xFFFFu, ImageFloat(kReactFacingWindow)) == 1;
    f.action_word = front ? kActionHitFront : kActionHitBack;
    f.root_motion_flags = 1u;
    FighterUpdateSkeleton(ReactAddress(f));
    if (f.glow_points[0] != 0) f.action_word = f.action_word + kActionAirVariant;
    ReactEnter(f, kReactStateHeld);
  } else {
    ReactEnter(f, kReactStateHit);
  }
  // Class 5 gets this far only if the input or COM answer in ReactClass was 1 and the opponent had
  // no mark, which would have turned it into 0.
  if (reaction_class == 5) {
    BattleRaiseEvent(kReactEventScriptHit,
                     ByValueWords(static_cast<uint32_t>(int32_t{ReactFighter(f.opponent).player_index})), 0);
  }
  FighterHitFeedback(ReactAddress(f), reaction_class);
}

void ReactKindKnockBack(FighterWork& f, int32_t reaction_class, int32_t flags, const HitReaction& r) {
  f.state_action_played = 0;
  f.react_c = static_cast<int16_t>(uint16_t{r.param});
  // The pair is crossed: value_a goes to react_b and value_b to react_a, each with its own default
  // for zero.
  f.react_b = ReactOr(r.value_a, ImageFloat(kReactDefaultB));
  f.react_a = ReactOr(r.value_b, ImageFloat(kReactKnockBackA));
  FighterApplyHit(ReactAddress(f), r.damage, flags | kReactFlagsAdded);
  ReactEnter(f, kReactStateKnockBack);
  FighterHitFeedback(ReactAddress(f), reaction_class);
}

void ReactKindLaunch(FighterWork& f, int32_t reaction_class, int32_t flags, const HitReaction& r) {
  f.react_d = ReactOr(r.value_a, ImageFloat(kReactLaunchSpeed));
  const int32_t pitch = qvr1::gf::ToInt32Saturating(r.value_b * ImageFloat(kReactLaunchPitchScale));
  // Only the low 16 bits survive and are read as signed, so a scaled value of 40000 is stored as
  // -25536.
  f.launch_pitch = static_cast<int16_t>(pitch & 0xFFFF);
  f.react_e = static_cast<uint8_t>(r.param & 0xFF);
  FighterApplyHit(ReactAddress(f), r.damage, flags | kReactFlagsAdded);
  FighterEnterLaunch(ReactAddress(f), kLaunchByHit);
  FighterHitFeedback(ReactAddress(f), reaction_class);
}

// Ends the throw for both sides: each fighter goes to state 13 with its own action pair and a
// reset command state, and the escaping one alone is scored.
void ReactEscape(FighterWork& f, FighterWork& o) {
  FighterPlaySound(0, kReactSoundThrowCaught);
  ReactHeldAction(f, kActionEscaped, kActionEscapedAir);
  f.hide_byte = 0;
  ReactEnter(f, kReactStateHeld);
  CommandStateReset(rex::GuestAddressOf(&f.command));
  FighterAddScore(ReactAddress(f), 400, kReactEscapeLabel);
  ReactHeldAction(o, kActionThrowLost, kActionThrowLostAir);
  ReactEnter(o, kReactStateHeld);
  CommandStateReset(rex::GuestAddressOf(&o.command));
}

void ReactKindThrow(FighterWork& f, int32_t reaction_class, int32_t flags, const HitReaction& r) {
  const BattleWork& work = *BattleWorkGet();
  FighterWork& o = ReactFighter(f.opponent);
  const auto rule = static_cast<int8_t>(work.round_phase);
  // Outside phases 2 and 3, during a script, or when the opponent is not in state 13, the throw
  // lapses with no reaction. No path in this handler applies the record's damage itself.
  if (work.script_active != 0 || (rule != kRuleThrowA && rule != kRuleThrowB) || o.action_state != kReactStateHeld) {
    return;
  }
  // An escape is tried only from hit level 2 up and never after the facing test set kHitExtra. A
  // negative pad slot takes the COM's decision, any other the pattern timers.
  if (f.hit_level >= 2 && (flags & kHitExtra) == 0) {
    const int32_t escaped =
        f.command.pad_slot < 0 ? ComAiTryThrowEscape(ReactAddress(f)) : FighterTryThrowEscape(ReactAddress(f));
    if (escaped != 0) {
      ReactEscape(f, o);
      return;
    }
  }
  // The script is started for the opponent, with the hit fighter as the other party; a refused
  // start leaves no score, sound or feedback behind.
  if (!FighterStartScript(ReactAddress(o), ReactAddress(f), static_cast<int16_t>(uint16_t{r.param}))) return;
  if (f.hit_level >= 2) {
    FighterPlaySound(0, kReactSoundThrowCaught);
    FighterAddScore(ReactAddress(o), 300, kReactThrowCaughtLabel);
    return;
  }
  FighterRaiseBaseCountEvent(ReactAddress(f));
  FighterAddScore(ReactAddress(o), 450, kReactThrowLabel);
  FighterHitFeedback(ReactAddress(f), reaction_class);
}

// Both fighters pay energy, each at its own rate. The step's flags and the record's damage play no
// part: the hit is applied with 0 and kHitNoDamage.
void ReactKindClash(FighterWork& f, int32_t reaction_class, const HitReaction& r) {
  f.react_param = static_cast<int16_t>(uint16_t{r.param});
  f.react_scale = ReactOr(r.value_a, 1.0f);
  if (r.value_b != 0.0f) f.react_duration = float{r.value_b};
  ReactEnter(f, kReactStateClash);
  FighterSpendEnergy(ReactAddress(f), ImageFloat(kReactClashCostHit), 0);
  FighterSpendEnergy(f.opponent, ImageFloat(kReactClashCostOpponent), 0);
  FighterHitFeedback(ReactAddress(f), reaction_class);
  FighterApplyHit(ReactAddress(f), 0, kHitVibrate | kHitNoDamage);
}

// Answers a hit taken in state 16 whatever the record's kind. Damage is halved as an integer, so
// 15 becomes 7, and the flags from ReactClass are not passed on.
void ReactGuardAnswer(FighterWork& f, const HitReaction& r) {
  FighterApplyHit(ReactAddress(f), r.damage / 2, kReactFlagsAdded);
  if (f.glow_points[0] == 0) {
    f.launch_velocity = {0.0f, 0.0f, 0.0f, 1.0f};
    ReactEnter(f, kReactStateStand);
  } else {
    // Saved before the field is cleared, because the old value travels on in react_c.
    const uint8_t old = f.state_action_played;
    f.state_action_played = 0;
    f.react_b = ImageFloat(kReactDefaultB);
    f.react_a = 1.0f;
    f.react_c = static_cast<int8_t>(old);
    ReactEnter(f, kReactStateKnockBack);
  }
  rex::GuestLocal<Vec4> v;
  ReactRandomDirection(v.address());
  ReactCamera(f, kReactCameraHit, v.address());
  FighterPlaySound(0, kReactSoundGuard);
}

// Tells whether the record's kind is overruled by a plain knock-back. Kinds 1, 2 and 4 never are;
// a throw is when round_state, read as signed, is negative (0xFF counts as -1), or in phase 3 at
// hit level 1 or below.
bool ReactForced(const FighterWork& f, const BattleWork& work, const HitReaction& r) {
  if (r.kind == kReactKindHit) return FighterNoteReactionSet(ReactAddress(f)) == 1;
  if (r.kind != kReactKindThrow) return false;
  return static_cast<int8_t>(f.round_state) < 0 || (work.round_phase == 3 && f.hit_level <= 1);
}

// The reaction class of the hit; -1 ends the step.
int32_t ReactClass(FighterWork& f, const BattleWork& work, int32_t& flags) {
  // The steps below overwrite each other's result, so their order is part of the rule.
  int32_t reaction_class = FighterReactionClass(static_cast<int8_t>(f.action_state));
  if (reaction_class < 0) {
    rex::GuestLocal<Vec4> v;
    ReactOpponentDirection(f, v.address());
    ReactCamera(f, kReactCameraTurn, v.address());
    return -1;
  }
  if (f.command.pad_slot < 0 && work.com_option_a != 3 && work.com_level_start != 0 && reaction_class == 0) {
    reaction_class = 1;
  }
  // Overrides whatever class came before and also keeps the facing test below from applying, since
  // that skips classes 2 and 4.
  if ((f.motion.flags & kMotionFlagHitClass) != 0) reaction_class = 2;
  if (reaction_class != 2 && reaction_class != 4 &&
      ValueWithinWindow(f.facing_delta & 0xFFFFu, ImageFloat(kReactFacingWindow)) == 1) {
    reaction_class = 3;
    flags = kHitExtra;
  }
  if (reaction_class == 1 && f.action_state != kReactStateHeld && f.action_data != 0u &&
      (rex::Load<uint32_t>(f.action_data + 16) & 0x10u) == 0 && FighterKind1Open(ReactAddress(f)) == 1) {
    flags |= kHitStrong;
  }
  // From level 2 up the hit is either dropped or forced to class 0, but flags set above remain: a
  // hit within the facing window still carries kHitExtra, which later rules out the throw escape.
  if (f.hit_level >= 2) {
    if (FighterKind1Open(ReactAddress(f)) == 0) return -1;
    reaction_class = 0;
  }
  if ((flags & kHitExtra) != 0) CommandStateSetLimits(rex::GuestAddressOf(&f.command));
  // Placed after the level test, so a level 2 hit never asks the player or COM. Any answer but 1
  // falls back to class 0.
  if (reaction_class == 5) {
    const int32_t answer = f.command.pad_slot < 0 ? ComAiThink(ReactAddress(f)) : FighterInputThink(ReactAddress(f));
    if (answer != 1) reaction_class = 0;
  }
  FighterWork& o = ReactFighter(f.opponent);
  // The mark serves one hit and is cleared on use; the early returns above leave it standing for a
  // later hit.
  if (o.hit_camera_mark != 0) {
    o.hit_camera_mark = 0;
    reaction_class = kReactionClassMarked[static_cast<size_t>(reaction_class)];
  }
  return reaction_class;
}

// `recovery` holds the code FighterEvaluateRecord stored, and it doubles as the script argument.
// It is cleared only once the script has started, so a refused start is tried again on a later
// step.
void ReactStartEvaluation(FighterWork& f, const BattleWork& work) {
  if (work.script_active != 0 || f.script_control_frames <= kEvalScriptFrames || work.focus_flag != 0) return;
  if (!FighterStartScript(ReactAddress(f), f.opponent, f.recovery)) return;
  f.recovery = 0;
  f.round_state = 0;
  FighterSettleHitCount(ReactAddress(f));
}

}  // namespace

int32_t FighterReactionClass(int32_t control_state) {
  if (control_state < 0 || control_state >= static_cast<int32_t>(kReactionClassOfState.size())) return -1;
  return kReactionClassOfState[static_cast<size_t>(control_state)];
}

void FighterControlStep(uint32_t fighter) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FighterWork& f = ReactFighter(fighter);
  if (f.recovery > 0) {
    // Same conditions as in ReactStartEvaluation, and the two must agree. They are sampled before
    // the call because starting a script can change them, and the step then ends even if the start
    // was refused.
    const bool could_start =
        work->script_active == 0 && f.script_control_frames > kEvalScriptFrames && work->focus_flag == 0;
    ReactStartEvaluation(f, *work);
    if (could_start) return;
  }
  if (f.hit_level == 0 || work->script_active != 0) return;
  BattleEndFocus(0);
  FighterCameraCheck(fighter);
  if (work->script_active == 0) work->clock_stopped = 0;
  int32_t flags = 0;
  const int32_t reaction_class = ReactClass(f, *work, flags);
  if (reaction_class < 0) return;
  if (f.hit_reactions == 0u) {
    BattleLog().error("battle: fighter {} was hit without a reaction set", int32_t{f.player_index});
    return;
  }
  const HitReaction& r = rex::GuestPtr<HitReaction>(f.hit_reactions)[reaction_class];
  if (f.action_state == kReactStateGuard) {
    ReactGuardAnswer(f, r);
    return;
  }
  if (ReactForced(f, *work, r)) {
    // The forced knock-back ignores the record's values and uses fixed ones; only its damage and
    // feedback still count.
    f.react_a = 1.0f;
    f.state_action_played = 0;
    f.react_b = ImageFloat(kReactDefaultB);
    ReactEnter(f, kReactStateKnockBack);
    FighterApplyHit(fighter, r.damage, flags | kReactFlagsAdded);
    FighterHitFeedback(fighter, reaction_class);
    return;
  }
  // Set ahead of the dispatch because the hit and clash handlers overwrite it only for a nonzero
  // value_b.
  f.react_duration = ImageFloat(kReactDefaultDuration);
  switch (r.kind) {
    case kReactKindHit:
      ReactKindHit(f, reaction_class, flags, r);
      return;
    case kReactKindKnockBack:
      ReactKindKnockBack(f, reaction_class, flags, r);
      return;
    case kReactKindLaunch:
      ReactKindLaunch(f, reaction_class, flags, r);
      return;
    case kReactKindThrow:
      ReactKindThrow(f, reaction_class, flags, r);
      return;
    case kReactKindClash:
      ReactKindClash(f, reaction_class, r);
      return;
    default:
      return;
  }
}

void FighterHitFeedback(uint32_t fighter, int32_t reaction_class) {
  FighterWork& f = ReactFighter(fighter);
  if (f.hit_reactions == 0u || reaction_class < 0 || reaction_class >= kReactionClasses) return;
  const auto* set = rex::GuestPtr<HitReaction>(f.hit_reactions);
  const HitReaction& r = set[reaction_class];
  rex::GuestLocal<Vec4> v;
  ReactRandomDirection(v.address());
  // The code packs two numbers: 34103 gives sound 34 and voice 103. Sounds 32 to 47 stand for
  // effects, so 34 becomes effect 2 and the sound falls back to the kind's own.
  const uint32_t code = r.feedback;
  int32_t sound = static_cast<int32_t>(code / 1000);
  int32_t voice = static_cast<int32_t>(code % 1000);
  int32_t effect = -1;
  if (sound >= kFeedbackEffectFirst && sound <= kFeedbackEffectLast) {
    effect = sound - kFeedbackEffectFirst;
    sound = 0;
  }
  // The kind of the set's class 0 record, which steers the sounds of knock-back class 2 and of the
  // clash.
  const auto first_kind = static_cast<int16_t>(uint16_t{set[0].kind});
  int32_t kind_voice = 0;
  int32_t kind_sound = 0;
  int32_t camera = kReactCameraHit;
  switch (r.kind) {
    case kReactKindHit:
      kind_voice = 103;
      kind_sound = reaction_class == 1 ? 4 : (reaction_class == 5 ? 56 : 2);
      break;
    case kReactKindKnockBack:
      kind_voice = 107;
      camera = kReactCameraKnockBack;
      kind_sound = reaction_class == 1 ? 13 : (reaction_class == 2 ? (first_kind == 1 ? 11 : 2) : 11);
      break;
    case kReactKindLaunch:
      kind_voice = 102;
      camera = kReactCameraLaunch;
      kind_sound = reaction_class == 1 ? 59 : 57;
      break;
    case kReactKindThrow:
      kind_voice = 102;
      camera = kReactCameraLaunch;
      kind_sound = 58;
      break;
    case kReactKindClash:
      kind_voice = 400;
      camera = kReactCameraClash;
      kind_sound = first_kind == 1 ? 16 : (first_kind == 2 ? 15 : (first_kind == 3 ? 14 : 5));
      ReactOpponentDirection(f, v.address());
      break;
    default:
      return;
  }
  // Voice 200 and sound 0 are placeholders for the kind's own: code 200 on a kind 0 record of
  // class 1 plays voice 103 and sound 4.
  if (voice == kFeedbackKindVoice) voice = kind_voice;
  if (sound == 0) sound = kind_sound;
  if (effect >= 0) {
    FxCallHook(effect, fighter, 1);
  } else {
    ReactCamera(f, camera, v.address());
  }
  FighterPlaySound(0, sound);
  FighterPlayVoice(fighter, voice);
}

// Checks the fighter's own three pattern timers against the throw at the opponent's queue read
// position; no valid throw entry there means no escape.
int32_t FighterTryThrowEscape(uint32_t fighter) {
  const FighterWork& f = ReactFighter(fighter);
  const CommandState& command = ReactFighter(f.opponent).command;
  const int32_t read = command.queue_read;
  if (read < 0 || read >= kCommandQueueEntries) return 0;
  const uint32_t action = command.queue[read].node;
  if (action == 0u) return 0;  // an empty entry is no throw to escape
  if (rex::Load<uint16_t>(action + 2) != kThrowEscapable) return 0;
  const uint16_t selector = rex::Load<uint16_t>(action);
  const float escape[3] = {f.command.pattern_timers[0], f.command.pattern_timers[1], f.command.pattern_timers[2]};
  const float chosen = selector == 1 ? escape[0] : (selector == 2 ? escape[1] : escape[2]);
  for (const float value : escape) {
    // The chosen timer must be the lowest, ties allowed: with 12, 4 and 9, selector 2 passes on 4
    // and selector 3 fails on 9. It must then also be under the limit.
    if (chosen > value) return 0;
  }
  return chosen < ImageFloat(kReactEscapeLimit) ? 1 : 0;
}

REX_FUNC(FighterControlStep);
REX_FUNC(FighterHitFeedback);
REX_FUNC(FighterTryThrowEscape);
