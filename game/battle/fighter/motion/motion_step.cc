/*
 * Advances one fighter by one step: runs its action's event tracks into a shared event record,
 * acts on that record, then builds the pose and moves the timers. FighterMotionStep drives the
 * rest and hands the record's commands, stream code and used skills to the handlers after it. The
 * order matters: flags and patterns come from the track pass, the pose uses the blend weight
 * before it is raised, and the focus point reads reference points refreshed after the world
 * matrices. Time here is the battle's time step times the fighter's motion speed, and a speed of 0
 * skips nearly everything.
 */
#include "game/battle/fighter/motion/motion_step.h"

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/motion/fighter_action_services.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/fighter_points/fighter_points.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/guest_float.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The reference points motion commands 0 to 4 launch a point from, and the
// camera-moment parameters of commands 50 to 54.
constexpr int32_t kPointCommandRefPoints[5] = {8, 9, 12, 13, 19};
// Indexed by command - 50, so command 52 passes 6.
constexpr int8_t kCameraMomentArgs[5] = {10, 11, 6, 7, 3};

// The reference points whose nodes take patterns A, B and C.
constexpr int32_t kPatternPointA = 10;
constexpr int32_t kPatternPointB = 11;
constexpr int32_t kPatternPointC = 19;
// Root modes of the motion players in the instance's flag word.
constexpr uint32_t kRootModeBits = 0xC;
// The overlays' bank (slot 2 + 1) in a motion id.
constexpr uint32_t kOverlayBank = 0x30000;
constexpr uint8_t kScriptControl = 0xFF;
// Skill kinds whose uses are counted, and their cap.
constexpr uint8_t kCountedSkillKindA = 7;
constexpr uint8_t kCountedSkillKindB = 11;
constexpr int8_t kSkillUseCap = 4;
constexpr uint32_t kSkillRecordBytes = 28;
constexpr uint32_t kSkillKindByte = 15;
constexpr int32_t kEventSkillUsed = 5;
// The stream codes: from 2000 a new entry after a pause, from 1000 a resume.
constexpr int32_t kStreamCodeStart = 2000;
constexpr int32_t kStreamCodeResume = 1000;
// Character 23 in variant 3 takes its stream entries from row 20.
constexpr int16_t kStreamSharedCharacter = 23;
constexpr int16_t kStreamSharedVariant = 3;
constexpr int16_t kStreamSharedRow = 20;
// Control states whose focus point keeps the ground position, and those that keep its height.
constexpr uint8_t kFocusOnPositionLast = 1;
constexpr uint8_t kFocusKeepHeightA = 14;
constexpr uint8_t kFocusKeepHeightB = 15;

FighterWork& StepFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// Writes the pattern word of node `node` in the instance's per-node state table; nothing for a node it lacks.
void StepNodePattern(const ModelInstance& instance, int32_t node, int32_t pattern) {
  const uint32_t table = instance.selection.address();
  if (table == 0 || node < 0 || node >= rex::GuestPtr<SwitchSelection>(table)->count) return;
  SwitchSelectionEntries(table)[node].selected = pattern;
}

// The node numbers come from the s16 table at bone_source, indexed by reference point, so a
// fighter without that table gets no patterns. A negative entry, or one past the instance's nodes,
// is dropped by StepNodePattern.
void StepPatterns(const FighterWork& f, const MotionEventState& m) {
  if (f.model_instance == 0 || f.bone_source == 0) return;
  const ModelInstance& instance = InstanceAt(f.model_instance);
  const auto node = [&](int32_t point) { return int32_t{rex::GuestPtr<rex::be<int16_t>>(f.bone_source)[point]}; };
  StepNodePattern(instance, node(kPatternPointA), m.pattern_a);
  StepNodePattern(instance, node(kPatternPointB), m.pattern_b);
  StepNodePattern(instance, node(kPatternPointC), m.pattern_c);
  // An extra node of 0 means there is none. The node follows only the sign of pattern B: a
  // negative B writes -1, while B = 3 writes 0.
  if (f.extra_pattern_node != 0) StepNodePattern(instance, f.extra_pattern_node, m.pattern_b < 0 ? -1 : 0);
}

// The argument is the battle's round phase. Outside these four phases the step drops its motion
// commands, while its sounds, voice, stream code and hooks still run.
bool StepRuleRunsCommands(uint8_t rule) {
  return rule == kRoundReady || rule == kRoundFight || rule == kRoundDecided || rule == kRoundExit;
}

// Samples an overlay clip through player 0 when the model holds it.
void StepOverlay(uint32_t instance, int16_t clip, float frame) {
  if (clip < 0) return;
  // The bank sits in the upper half of the id and the clip in the lower: clip 5 becomes 0x30005,
  // which ModelHasMotion looks up at slot index 2.
  const uint32_t id = kOverlayBank | static_cast<uint16_t>(clip);
  if (ModelHasMotion(instance, id) == 0) return;
  // This replaces the motion in player 0, so the action motion has to be sampled before the
  // overlays.
  ModelSetMotion(instance, 0, id);
  InstanceAt(instance).players[kPlayerA].time = frame;
  MotionUpdate(instance, kMotionUpdatePartial);
}

// Samples the action motion over the whole pose, lays overlay A and then B on top, and blends the
// result by a weight made from pose_blend and the step s. The model instance and the action data
// are read unchecked, so the caller tests both first.
void StepPose(FighterWork& f, float s) {
  const uint32_t instance = f.model_instance;
  ModelInstance& inst = InstanceAt(instance);
  const uint32_t flags = rex::GuestPtr<ActionEntry>(f.action_data)->flags;
  uint32_t mode = inst.height_mode & ~kRootModeBits;
  // The old mode bits were cleared above, so the mode of the previous action does not linger. Mode
  // B wins when an action carries both flags; with neither, the bits stay 0.
  if ((flags & kActionRootModeB) != 0) {
    mode |= kActionRootModeB;
  } else if ((flags & kActionRootModeA) != 0) {
    mode |= kActionRootModeA;
  }
  inst.height_mode = mode;
  ModelSetMotion(instance, 0, f.action_motion);
  inst.players[kPlayerA].time = float{f.action_time};
  MotionUpdate(instance, kMotionUpdateFull);
  StepOverlay(instance, f.overlay_clip_a, f.overlay_frame_a);
  StepOverlay(instance, f.overlay_clip_b, f.overlay_frame_b);
  const float w = f.pose_blend;
  float b = 0.0f;
  // With q = (1 - w)^2 the weight is w * s * q + w * (1 - q). For w = 0.5 and s = 1 that is 0.125
  // + 0.375 = 0.5, just w; for s = 0.5 it is 0.0625 + 0.375 = 0.4375. Once w is 1, q is 0 and the
  // step length no longer counts. A step of 0 gives weight 0.
  if (s > 0.0f) {
    const float d = w - 1.0f;
    const float q = d * d;
    b = qvr1::gf::Fma(w * s, q, w * (1.0f - q));
  }
  MotionBlendPose(instance, 0.0f, b);
}

}  // namespace

// Without a battle work the step length is 0: tracks, sounds and hooks still run, but commands are
// dropped and the blend and timers stand still.
void FighterMotionStep(uint32_t fighter) {
  FighterWork& f = StepFighter(fighter);
  MotionEventState& m = f.motion;
  const uint32_t effects = rex::GuestAddressOf(&m.effects[0]);
  if (f.motion_speed == 0.0f) {
    // The fighter's time stands: its effect slot is emptied, nothing else moves.
    CallSceneModule<kModuleEffectFighterSlotSet>(0, effects, int32_t{f.player_index});
    return;
  }
  // Fills m for this step; everything down to the effect slots reads it, so this has to run first.
  MotionTracksRun(rex::GuestAddressOf(&m), f.action_data, f.action_time);
  const uint16_t flags = m.flags;
  // FighterLookAt fades its weight in or out by this switch.
  f.look_on = (flags & kMotionFlagLook) != 0 ? 1 : 0;
  for (int32_t k = 0; k < kFighterContactLimbs; ++k) f.contact_weight_on[k] = static_cast<int16_t>((flags >> k) & 1);
  // The tracks' minimum can only raise the rate, and a negative rate is left as it is.
  if (f.facing_rate >= 0.0f && f.facing_rate < m.facing_rate_min) f.facing_rate = float{m.facing_rate_min};
  StepPatterns(f, m);
  const BattleWork* work = BattleWorkGet();
  if (work != nullptr && StepRuleRunsCommands(work->round_phase)) {
    for (int32_t i = 0; i < m.command_count; ++i) FighterMotionCommand(fighter, m.commands[i]);
  }
  for (int32_t i = 0; i < m.common_sound_count; ++i) FighterPlaySound(0u, m.common_sounds[i]);
  for (int32_t i = 0; i < m.own_sound_count; ++i) FighterPlaySound(fighter, m.own_sounds[i]);
  if (m.voice_count > 0) FighterPlayVoice(fighter, m.voice);
  if (m.stream_count != 0) FighterStreamCommand(fighter, m.stream_code);
  // A skill found after a hook is reported and cleared at once, so the next hook of the same step
  // cannot report it again. As the test is > 0, skill 0 raises no event from here.
  for (int32_t i = 0; i < m.hook_count; ++i) {
    FxCallHook(m.hooks[i], fighter, 0);
    if (f.used_skill > 0) {
      FighterSkillEvent(fighter, static_cast<uint16_t>(f.used_skill));
      f.used_skill = int16_t{0};
    }
  }
  CallSceneModule<kModuleEffectFighterSlotSet>(int16_t{m.effect_count}, effects, int32_t{f.player_index});
  const float s = (work == nullptr ? 0.0f : float{work->time_step}) * f.motion_speed;
  if (f.model_instance != 0 && f.action_data != 0) StepPose(f, s);
  // Raised only after StepPose has used it, so a blend that starts at 0 poses its first step with
  // weight 0.
  const float w = f.pose_blend;
  if (w < 1.0f) {
    const float raised = qvr1::gf::Fma(f.pose_blend_rate, s, w);
    f.pose_blend = raised > 1.0f ? 1.0f : raised;
  }
  f.state_time = f.state_time + s;
  if (f.after_timer > 0.0f) {
    const float left = f.after_timer - s;
    f.after_timer = left < 0.0f ? 0.0f : left;
  }
  // Counts consecutive steps in round state 0xFF and falls back to 0 on the first step in another
  // state. A step at motion speed 0 has already returned and neither counts nor resets.
  f.script_control_frames =
      f.round_state == kScriptControl ? static_cast<int16_t>(f.script_control_frames + 1) : int16_t{0};
  if (f.model_instance != 0) ModelComputeWorld(f.model_instance);
  FighterUpdateRefPoints(fighter, kEveryRefPoint);
  FighterUpdateFocusPoint(fighter);
}

// A number without a case is ignored, so tracks may carry commands that do nothing here.
void FighterMotionCommand(uint32_t fighter, int32_t command) {
  FighterWork& f = StepFighter(fighter);
  switch (command) {
    case 80:
      f.hide_byte = 1;
      return;
    case 81:
      f.hide_byte = 0;
      return;
    case 101:
      if (BattleWork* work = BattleWorkGet(); work != nullptr) {
        work->flash_level = rex::Load<float>(kScreenEffectLevelAddress);
        work->flash_decay = rex::Load<float>(kScreenEffectFadeAddress);
      }
      return;
    case 102:
      BattleEndFocus(fighter);
      return;
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      // The command number is itself the index: command 3 launches from reference point 13.
      FighterStartPointTask(fighter, 1, 3, rex::GuestAddressOf(&f.ref_points[kPointCommandRefPoints[command]]), 0u);
      return;
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
      // Stored before the call, since the camera moment takes its parameter from the fighter.
      f.camera_arg = kCameraMomentArgs[command - 50];
      FighterCameraMoment(fighter);
      return;
    case 40:
      FighterStartFormRaise(fighter);
      return;
    case 42:
      // The points go to this fighter, while the energy is taken from its opponent.
      FighterAddScore(fighter, kCommandScorePoints, kCommandScoreLabelAddress);
      FighterSpendEnergy(f.opponent, rex::Load<float>(kCommandOpponentCostAddress), 0);
      return;
    case 100:
      FighterStopOpponentTime(fighter);
      return;
    default:
      return;
  }
}

void FighterSkillEvent(uint32_t fighter, uint32_t skill) {
  FighterWork& f = StepFighter(fighter);
  const uint32_t table = rex::Load<uint32_t>(kSkillTableWordAddress);
  // The id is unsigned, so a negative one wraps to a large number and fails the same range test.
  if (skill >= static_cast<uint32_t>(kSkillCount) || table == 0) {
    BattleLog().error("FighterSkillEvent: skill {} of fighter {} is not in the skill table; refused", skill,
                      int32_t{f.player_index});
    return;
  }
  // A record is 28 bytes with its kind at byte 15, so the kind of skill 10 is read at table + 295.
  const uint8_t kind = rex::Load<uint8_t>(table + skill * kSkillRecordBytes + kSkillKindByte);
  if (kind == kCountedSkillKindA || kind == kCountedSkillKindB) {
    (kind == kCountedSkillKindA ? f.last_attack_skill : f.last_defence_skill) = static_cast<int16_t>(skill);
    // The count is indexed by the kind itself. It stops at 4, but the last-skill field above still
    // changes with further uses.
    if (f.skill_kind_count[kind] < kSkillUseCap) ++f.skill_kind_count[kind];
  }
  // Raised for every accepted skill, whether or not its kind is counted.
  BattleRaiseEvent(kEventSkillUsed, ByValueWords(static_cast<uint32_t>(int32_t{f.player_index}), skill), 0);
}

void FighterStreamCommand(uint32_t fighter, int32_t code) {
  FighterWork& f = StepFighter(fighter);
  const int32_t channel = f.player_index == 0 ? 1 : 2;
  const uint32_t cue = rex::GuestAddressOf(&f.voice_cue);
  // Resuming needs no stream entry, so this range returns before the table lookup. The digits
  // after the 1000 have no effect: 1500 does the same as 1000.
  if (code >= kStreamCodeResume && code < kStreamCodeStart) {
    SoundCommandStopCue(cue);
    SoundCalls().StreamPause(channel, 0);
    return;
  }
  const int16_t row = f.character == kStreamSharedCharacter && f.variant == kStreamSharedVariant ? kStreamSharedRow
                                                                                                 : int16_t{f.character};
  // A row outside the table yields 0 and ends in the logged refusal below instead of a read past
  // the pointers.
  const uint32_t entries =
      row >= 0 && row < kCharacterCount ? rex::Load<uint32_t>(kFighterStreamTableAddress + 4u * row) : 0u;
  // Codes 2005 and 5 both select entry 5 and differ only in how the channel is prepared below. A
  // negative code stays negative and is refused.
  const int32_t index = code >= kStreamCodeStart ? code - kStreamCodeStart : code;
  if (entries == 0 || index < 0) {
    BattleLog().error("FighterStreamCommand: no stream entry {} for character row {}; the code {} plays nothing", index,
                      row, code);
    return;
  }
  const auto entry = static_cast<uint32_t>(rex::Load<int16_t>(entries + 2u * static_cast<uint32_t>(index)));
  // Codes from 2000 leave the voice cue alone; only the lower codes stop it together with the
  // stream.
  if (code >= kStreamCodeStart) {
    SoundCalls().StreamPause(channel, 1);
  } else {
    SoundCalls().StreamStop(channel);
    SoundCommandStopCue(cue);
  }
  SoundCalls().StreamPlay(channel, entry, 0);
}

int32_t ModelHasMotion(uint32_t instance, uint32_t id) {
  const uint32_t bank = id >> 16;
  const uint32_t clip = id & 0xFFFF;
  // Banks count from 1, so 0 has to be refused before bank - 1 becomes an index. The id 0x30005
  // has bank 3 and clip 5 and reads motions[2].
  if (bank == 0 || bank > static_cast<uint32_t>(qvr1::model::kMotionSlots)) return 0;
  const uint32_t set = InstanceAt(instance).motions[bank - 1].address();
  if (set == 0) return 0;
  const auto& motion = *rex::GuestPtr<MotionSet>(set);
  if (clip >= static_cast<uint32_t>(int32_t{motion.clip_count})) return 0;
  return motion.clips.get()[clip].tracks != 0 ? 1 : 0;
}

// Starts from reference point 0, so that point has to be up to date, then replaces parts of it.
// The two tests are independent: in states 0 and 1 all of x, y and z end up based on the position,
// while in 14 and 15 the reference point is kept whole.
void FighterUpdateFocusPoint(uint32_t fighter) {
  FighterWork& f = StepFighter(fighter);
  f.camera_anchor = f.ref_points[0];
  if (f.action_state <= kFocusOnPositionLast) {
    f.camera_anchor.x = float{f.position.x};
    f.camera_anchor.z = float{f.position.z};
  }
  if (f.action_state != kFocusKeepHeightA && f.action_state != kFocusKeepHeightB) {
    const uint32_t height = f.glow_points[0] == 0 ? kFocusGroundHeightAddress : kFocusAirHeightAddress;
    f.camera_anchor.y = f.position.y + rex::Load<float>(height);
  }
}

REX_FUNC(FighterMotionStep);
REX_FUNC(FighterMotionCommand);
REX_FUNC(FighterSkillEvent);
REX_FUNC(FighterStreamCommand);
REX_FUNC(ModelHasMotion);
REX_FUNC(FighterUpdateFocusPoint);
