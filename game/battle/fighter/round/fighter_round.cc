#include "game/battle/fighter/round/fighter_round.h"

#include <algorithm>
#include <bit>

#include "game/battle/aura/aura_records.h"
#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/command/command_state.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/fighter/forms/fighter_forms.h"
#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/core/constants.h"
#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

// A pose entry of the character parameters' round-end and win tables.
struct FighterPoseEntry {
  int8_t pose;        // negative ends the table
  uint8_t character;  // the opponent the entry is for
  rex::be<uint16_t> flags;
};
REX_CHECK_SIZE(FighterPoseEntry, 4);
constexpr uint32_t kRoundEndPoseTable = 428;
constexpr uint32_t kWinPoseTable = 480;
constexpr int32_t kPoseTableEntries = 12;
constexpr uint16_t kPoseKind3Only = 1;
// The actions of the round poses.
constexpr uint32_t kRoundEndPoseAction = 192;
constexpr uint32_t kWinPoseAction = 200;
constexpr uint32_t kLosePoseDefault = 189;
constexpr uint32_t kLosePoseBase = 237;
constexpr uint8_t kFighterScoreKind = 3;
// How a pose is played: the image's share of the feet's contact weights, the
// control state that plays it held at its end, and the pending action of a
// fighter left standing by a draw.
constexpr uint32_t kPoseContactShare = 0x820007D4;
constexpr int32_t kPoseState = 13;
constexpr int8_t kPoseHoldAtEnd = 2;
constexpr int16_t kPoseDrawAction = 25;
// The action entry's flag word (+16): its low byte's bits 0 and 1 leave the loser to its script.
constexpr uint32_t kPoseEntryFlagsLowByte = 19;
// The camera mode of a scene started again: the view from the stage's base point.
constexpr int32_t kSceneCameraMode = 14;
constexpr uint8_t kPoseEntryScripted = 3;

FighterWork& FighterOfWork(BattleWork& work, int32_t player) { return work.fighters[player]; }

FighterWork& FighterOpponentOf(const FighterWork& fighter) { return *rex::GuestPtr<FighterWork>(fighter.opponent); }

// The first entry of the character's table for the opponent; the table ends at a negative pose.
int32_t FighterPoseFor(const FighterWork& fighter, uint32_t table, bool kind3) {
  if (fighter.character_row == 0 || fighter.opponent == 0) return -1;
  const uint8_t opponent = static_cast<uint8_t>(FighterOpponentOf(fighter).character & 0xFF);
  const auto* entries = rex::GuestPtr<FighterPoseEntry>(fighter.character_row + table);
  for (int32_t i = 0; i < kPoseTableEntries && entries[i].pose >= 0; ++i) {
    if ((entries[i].flags & kPoseKind3Only) != 0 && !kind3) continue;
    if (entries[i].character == opponent) return entries[i].pose;
  }
  return -1;
}

uint32_t RoundAddress(FighterWork& fighter) { return rex::GuestAddressOf(&fighter); }

// The limb contact weights of a pose: the feet at the image's share, the rest off.
void FighterPoseWeights(FighterWork& fighter) {
  const float share = qvr1::fighter::ImageFloat(kPoseContactShare);
  const float zero = qvr1::core::ImageZero();
  const float weights[kFighterContactLimbs] = {share, share, zero, zero, zero};
  for (int32_t i = 0; i < kFighterContactLimbs; ++i) fighter.contact_weights[i] = weights[i];
}

// The pose starts whole at once.
void FighterPoseBlendWhole(FighterWork& fighter) {
  fighter.pose_blend = qvr1::core::ImageOne();
  fighter.pose_blend_rate = qvr1::core::ImageZero();
}

// Plays `action` held at its end through control state 13.
void FighterPlayPose(FighterWork& fighter, uint32_t action) {
  fighter.action_word = action;
  fighter.motion_hold_mode = kPoseHoldAtEnd;
  fighter.state_action_played = 1;
  FighterEnterState(RoundAddress(fighter), kPoseState);
}

void FighterRoundEndPose(BattleWork& work, FighterWork& fighter) {
  const uint8_t kind = work.params.battle_kind;
  int32_t pose = -1;
  if (kind != 0 && kind != 6 && kind != 7)
    pose = FighterPoseFor(fighter, kRoundEndPoseTable, kind == kFighterScoreKind);
  if (pose < 0) pose = sdk::crt::rand() & 1;
  FighterPoseWeights(fighter);
  FighterPoseBlendWhole(fighter);
  fighter.look_weight = qvr1::core::ImageZero();
  FighterPlayPose(fighter, kRoundEndPoseAction + static_cast<uint32_t>(pose));
  fighter.hide_byte = 0;
  if (fighter.opponent != 0) FighterOpponentOf(fighter).hide_byte = 1;
}

void FighterHideOpponent(FighterWork& fighter) {
  if (fighter.opponent == 0) return;
  FighterWork& opponent = FighterOpponentOf(fighter);
  opponent.hide_byte = 1;
  opponent.round_state = 0;
}

bool FighterUnderControl(const FighterWork& fighter) { return static_cast<int8_t>(fighter.round_state) >= 0; }

// The pose of the result: the scene starts again, the fighter plays `action`
// and its opponent stands in the neutral state.
void FighterPlayResult(FighterWork& fighter, uint32_t action) {
  FighterSceneReset(RoundAddress(fighter));
  FighterPlayPose(fighter, action);
  if (fighter.opponent != 0) FighterEnterState(uint32_t{fighter.opponent}, kFighterStateNeutral);
  CallSceneModule<kModuleEffectStageSixFlagSet>();
}

// Whether the action entry the fighter plays leaves the fighter to its script (entry flag bits 0 and 1).
bool FighterPoseScripted(const FighterWork& fighter) {
  if (fighter.action_data == 0u) return false;
  return (rex::Load<uint8_t>(fighter.action_data + kPoseEntryFlagsLowByte) & kPoseEntryScripted) != 0;
}

void FighterResultPose(BattleWork& work, FighterWork& fighter) {
  fighter.hide_byte = 0;
  BattleEndFocus(0);
  const int8_t winner = work.winner;
  if (winner < 0 && work.params.battle_kind != 0) {
    if (FighterUnderControl(fighter)) {
      fighter.round_state = 0;
      fighter.pending_action = kPoseDrawAction;
    }
  } else if (fighter.player_index == winner) {
    const int32_t pose = FighterPoseFor(fighter, kWinPoseTable, true);
    FighterPlayResult(fighter, kWinPoseAction + static_cast<uint32_t>(std::max(pose, 0)));
    fighter.round_state = 0;
  } else {
    const int16_t lose_pose =
        fighter.params == 0 ? int16_t{-1} : static_cast<int16_t>(rex::GuestPtr<FighterParams>(fighter.params)->value_a);
    FighterPlayResult(fighter,
                      lose_pose < 0 ? kLosePoseDefault : (static_cast<uint32_t>(lose_pose) + kLosePoseBase) & 0xFFFF);
    if (FighterPoseScripted(fighter)) {
      fighter.motion_hold_mode = 0;
      fighter.round_state = kFighterRoundDown;
    } else {
      fighter.round_state = 0;
    }
  }
  FighterUpdateRefPoints(RoundAddress(fighter), -1);
}

void FighterShowResult(BattleWork& work) {
  const int8_t winner = work.winner;
  FighterWork& f0 = FighterOfWork(work, 0);
  switch (work.params.battle_kind) {
    case 0:
    case 6:
    case 7:
      FighterResultPose(work, f0);
      FighterHideOpponent(f0);
      return;
    case 1:
    case 2:
    case 3:
      break;
    default:
      return;
  }
  if (winner < 0 || winner > 1) {
    FighterResultPose(work, f0);
    FighterResultPose(work, FighterOfWork(work, 1));
    return;
  }
  FighterWork& won = FighterOfWork(work, winner);
  if (work.params.battle_kind != 1 && work.winner_pad < 0) {
    FighterResultPose(work, FighterOpponentOf(won));
    won.hide_byte = 1;
    won.round_state = 0;
    return;
  }
  FighterResultPose(work, won);
  FighterHideOpponent(won);
}

void FighterSetRoundState(FighterWork& fighter, int16_t state) {
  if (state >= -1 && state <= kFighterRoundFighting) fighter.round_state = static_cast<uint8_t>(state);
}

// Both fighters go back to the neutral state, shown and posed whole.
void FighterRoundStart(BattleWork& work) {
  for (FighterWork& fighter : work.fighters) {
    FighterPoseBlendWhole(fighter);
    fighter.hide_byte = 0;
    fighter.state_action_played = 1;
    FighterStateEntryCall(RoundAddress(fighter), kFighterStateNeutral);
  }
}

}  // namespace

void FighterRoundReset(uint32_t mode, uint32_t pair) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleLog().error("fighter: round reset {} without a battle; nothing changes", mode);
    return;
  }
  const auto a = static_cast<int16_t>(pair >> 16);
  const auto b = static_cast<int16_t>(pair & 0xFFFF);
  switch (mode) {
    case kFighterSetRoundStates:
      FighterSetRoundState(FighterOfWork(*work, 0), a);
      FighterSetRoundState(FighterOfWork(*work, 1), b);
      return;
    case kFighterRoundPose:
      if (a != 0 && a != 1) {
        BattleLog().error("fighter: round pose of fighter {}, which is not 0 or 1; nothing changes", a);
        return;
      }
      FighterRoundEndPose(*work, FighterOfWork(*work, a));
      return;
    case kFighterRoundStart:
      FighterRoundStart(*work);
      return;
    case kFighterResultPoses:
      FighterShowResult(*work);
      return;
    default:
      return;
  }
}

void FighterSceneReset(uint32_t /*fighter*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleLog().error("fighter: scene reset without a battle; nothing changes");
    return;
  }
  rex::GuestLocal<StageStartRecord> stage;
  *stage = StageStartRecord{};
  CallSceneModule<kModuleEffectStageParamGet>(stage.address());
  for (FighterWork& fighter : work->fighters) {
    const uint32_t address = RoundAddress(fighter);
    fighter.position = stage->base;
    fighter.glow_points[0] = 0;
    FighterExtraSetMode(fighter.player_index, kAuraModeHideAll);
    FighterCameraCheck(address);
    CommandStateResetAll(rex::GuestAddressOf(&fighter.command));
    FighterStopVoice(address, 1);
    FighterPoseWeights(fighter);
    fighter.look_weight = qvr1::core::ImageZero();
    FighterPoseBlendWhole(fighter);
  }
  CallSceneModule<kModuleStageObjectsRespawn>();
  const Vec4& base = stage->base;
  FighterCameraRequest(kSceneCameraMode, std::bit_cast<uint32_t>(float{base.x}), std::bit_cast<uint32_t>(float{base.y}),
                       std::bit_cast<uint32_t>(float{base.z}), std::bit_cast<uint32_t>(float{base.w}));
  QVR1_STEP(FxRestart);
  FighterResetAll();
  BattleTaskKillRun(kTeardownVibrationKill);
  QVR1_STEP(PadClearInput, 0u);
  QVR1_STEP(PadClearInput, 1u);
  FighterEndFormTasks();
}

REX_FUNC(FighterRoundReset);
REX_FUNC(FighterSceneReset);
