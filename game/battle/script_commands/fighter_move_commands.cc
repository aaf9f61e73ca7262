// The fighter script commands that place, turn, launch and attach a fighter.
#include "game/battle/battle_log.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter/states/state_constants.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_points/fighter_points.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/script_commands/fighter_script_commands.h"
#include "game/battle/script_commands/script_command_support.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/instance/model_instance.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

using qvr1::fighter::ImageFloat;
using qvr1::script_commands::CommandOpponent;
using qvr1::script_commands::OnFighter;
using qvr1::script_commands::Truncated;

namespace {

constexpr int32_t kMoveState = 13;
constexpr int32_t kPushBackState = 15;
constexpr int32_t kDashState = 18;
constexpr uint32_t kModeMask = 15;
constexpr int32_t kNoFloor = 0x100;
// The modes of the placement's base point, the turn and the move's goal.
constexpr uint32_t kFromWorld = 0;
constexpr uint32_t kFromBattlePoint = 1;
constexpr uint32_t kFromSelf = 2;
constexpr uint32_t kFromOpponent = 3;
constexpr uint32_t kTurnSet = 1;
constexpr uint32_t kTurnAboutPivot = 2;
constexpr uint32_t kTurnFromOpponent = 3;
// The scripted move's flags and the entry options it gives state 13.
constexpr int32_t kMoveCut = 0x1;
constexpr int32_t kMoveRootY = 0x2;
constexpr int32_t kMoveLift = 0x4;
constexpr int32_t kMoveHoldMotion = 0x8;
constexpr int32_t kMoveLaunch = 0x10;
constexpr int32_t kMoveToGoal = 0x20;
constexpr uint8_t kMoveEntryPlay = 1;
constexpr uint8_t kMoveEntryLaunch = 2;
constexpr uint8_t kMoveEntryGoal = 3;
constexpr int32_t kPointTaskLife = 1;
constexpr int32_t kPointTaskStraight = 2;
constexpr int32_t kPointTaskSteered = 0;

// A script angle in 16-bit angle units, sign-extended.
int32_t ScriptAngle(float angle) { return static_cast<int16_t>(Truncated(angle * kScriptAngleScale)); }

float Floor(float x, float z) { return CallSceneModule<kModuleEffectStageFighterUpdate>(x, z, 0u); }

float AngleRadians(uint32_t word) {
  return static_cast<float>(static_cast<int16_t>(word & 0xFFFFu)) * ImageFloat(qvr1::fighter::kAngleToRadians);
}

// `v` turned by the fighter's second angle about x, then by its facing about y.
void TurnByAngles(Vec4& v, const FighterWork& g) {
  const uint32_t at = rex::GuestAddressOf(&v);
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateY(AngleRadians(g.facing));
  MatrixRotateX(AngleRadians(g.tilt_angle));
  MatrixTransformVector(at, at);
  MatrixRestoreSaved();
}

void AddXYZ(Vec4& to, const Vec4& v) {
  to.x = float{to.x} + float{v.x};
  to.y = float{to.y} + float{v.y};
  to.z = float{to.z} + float{v.z};
}

// The offset of the pivot bone from the root, or null (logged) for a model without one.
const Vec4* PivotOffset(const FighterWork& f) {
  if (f.model_instance != 0u) {
    const ModelInstance& model = *rex::GuestPtr<ModelInstance>(f.model_instance);
    const int32_t pivot = model.base_node;
    if (pivot >= 0 && pivot < qvr1::model::kMaxNodes && model.pose_ptr[pivot].address() != 0u) {
      return &model.pose_ptr[pivot]->translation;
    }
  }
  BattleLog().error("battle: player {} turns about a pivot bone its model does not have; the facing stays",
                    int32_t{f.player_index});
  return nullptr;
}

// The scripted move's goal by the parameters' goal mode; it stays as stored
// for modes 4-15 and when its base is missing (logged).
void MoveGoal(FighterWork& f, int32_t flags) {
  Vec4& goal = f.launch_contact_point;
  goal = gFighterCmdMoveParams->goal;
  switch (static_cast<uint32_t>(int32_t{gFighterCmdMoveParams->goal_mode}) & kModeMask) {
    case kFromWorld:
      if ((flags & kNoFloor) == 0) goal.y = float{goal.y} + Floor(float{goal.x}, float{goal.z});
      return;
    case kFromBattlePoint:
      if (const BattleWork* battle = BattleWorkGet()) AddXYZ(goal, battle->reference_point);
      return;
    case kFromSelf:
      TurnByAngles(goal, f);
      AddXYZ(goal, f.position);
      return;
    case kFromOpponent:
      if (const FighterWork* o = CommandOpponent(f, "scripted move")) {
        TurnByAngles(goal, *o);
        AddXYZ(goal, o->position);
      }
      return;
    default:
      return;
  }
}

}  // namespace

uint32_t FighterCmdPushBack(uint32_t, uint32_t thread) {
  return OnFighter(thread, 2, "push back", [&](uint32_t fighter, FighterWork& f) {
    const FighterWork* o = CommandOpponent(f, "push back");
    if (o == nullptr) return;
    f.state_action_played = static_cast<uint8_t>(CommandWord(thread, 1));
    const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
    VecSubTo(velocity, rex::GuestAddressOf(&f.ref_points[0]), rex::GuestAddressOf(&o->ref_points[0]));
    f.launch_velocity.y = 0.0f;
    VecSetLengthTo(velocity, velocity, CommandFloat(thread, 0));
    FighterEnterState(fighter, kPushBackState);
  });
}

uint32_t FighterCmdSetMoveParams(uint32_t, uint32_t thread) {
  FighterCmdMoveParams& p = *gFighterCmdMoveParams;
  p.goal = Vec4{CommandFloat(thread, 5), CommandFloat(thread, 4), CommandFloat(thread, 3), 1.0f};
  p.goal_mode = CommandWord(thread, 6);
  p.dash_time = CommandFloat(thread, 2);
  p.launch_speed = CommandFloat(thread, 1);
  return kScriptContinue;
}

uint32_t FighterCmdPlace(uint32_t, uint32_t thread) {
  return OnFighter(thread, 4, "place", [&](uint32_t fighter, FighterWork& f) {
    rex::GuestLocal<Vec4> offset_local;
    Vec4& offset = *offset_local;
    offset = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
    const int32_t mode_word = CommandWord(thread, 3);
    Vec4 base{0.0f, 0.0f, 0.0f, 1.0f};
    switch (static_cast<uint32_t>(mode_word) & kModeMask) {
      case kFromWorld:
        if ((mode_word & kNoFloor) == 0) base.y = Floor(float{offset.x}, float{offset.z});
        break;
      case kFromBattlePoint: {
        const BattleWork* battle = BattleWorkGet();
        if (battle == nullptr) return;
        base = battle->reference_point;
        break;
      }
      case kFromSelf:
        base = f.position;
        TurnByAngles(offset, f);
        break;
      case kFromOpponent: {
        const FighterWork* o = CommandOpponent(f, "place");
        if (o == nullptr) return;
        base = o->position;
        TurnByAngles(offset, *o);
        break;
      }
      default:
        BattleLog().error("battle: player {} is placed in mode {}, which has no base point; it stays",
                          int32_t{f.player_index}, mode_word & static_cast<int32_t>(kModeMask));
        return;
    }
    AddXYZ(base, offset);
    f.position = base;
    FighterUpdateRefPoints(fighter, kEveryRefPoint);
  });
}

uint32_t FighterCmdTurn(uint32_t, uint32_t thread) {
  return OnFighter(thread, 2, "turn", [&](uint32_t fighter, FighterWork& f) {
    const int32_t turn = ScriptAngle(CommandFloat(thread, 0));
    const uint32_t mode = static_cast<uint32_t>(CommandWord(thread, 1)) & kModeMask;
    if (mode <= kTurnSet) {
      f.facing = static_cast<uint32_t>(turn);
    } else if (mode == kTurnAboutPivot) {
      if (const Vec4* pivot = PivotOffset(f)) {
        rex::GuestLocal<Vec4> before;
        rex::GuestLocal<Vec4> after;
        *before = *pivot;
        FighterTurnByAngle(before.address(), before.address(), f.facing);
        FighterTurnByAngle(after.address(), before.address(), static_cast<uint32_t>(turn));
        f.position.x = float{f.position.x} - (float{after->x} - float{before->x});
        f.position.y = float{f.position.y} - (float{after->y} - float{before->y});
        f.position.z = float{f.position.z} - (float{after->z} - float{before->z});
        f.facing = (f.facing + static_cast<uint32_t>(turn)) & 0xFFFFu;
      }
    } else if (mode == kTurnFromOpponent) {
      if (const FighterWork* o = CommandOpponent(f, "turn")) {
        f.facing = (o->facing + static_cast<uint32_t>(turn)) & 0xFFFFu;
      }
    }
    FighterUpdateRefPoints(fighter, kEveryRefPoint);
    FighterUpdateFacing(fighter, 0.0f);
  });
}

uint32_t FighterCmdScriptedMove(uint32_t, uint32_t thread) {
  const uint32_t action = static_cast<uint32_t>(CommandWord(thread, 0));
  const int32_t flags = CommandWord(thread, 1);
  return OnFighter(thread, 2, "scripted move", [&](uint32_t fighter, FighterWork& f) {
    if (CommandWord(thread, 2) == 0) *gScriptPlayer0Action = action;
    uint8_t entry = kMoveEntryPlay;
    if ((flags & kMoveRootY) != 0) {
      f.root_motion_flags = kRootMotionMoveY;
      FighterUpdateSkeleton(fighter);
    }
    if ((flags & kMoveLift) != 0) {
      f.root_motion_flags = kRootMotionLift;
      FighterUpdateSkeleton(fighter);
    }
    const bool cut = (flags & kMoveCut) != 0;
    f.pose_blend = cut ? 1.0f : kScriptMoveBlendWeight;
    f.pose_blend_rate = cut ? 0.0f : qvr1::states::kRateStd;
    f.motion_hold_mode = (flags & kMoveHoldMotion) != 0 ? 1 : 0;
    if ((flags & kMoveLaunch) != 0) {
      if (const FighterWork* o = CommandOpponent(f, "scripted move")) {
        f.launch_velocity = Vec4{0.0f, 0.0f, float{gFighterCmdMoveParams->launch_speed}, 1.0f};
        const uint32_t velocity = rex::GuestAddressOf(&f.launch_velocity);
        FighterTurnByAngle(velocity, velocity, o->facing);
        entry = kMoveEntryLaunch;
      }
    }
    if ((flags & kMoveToGoal) != 0) {
      f.move_from = f.position;
      MoveGoal(f, flags);
      entry = kMoveEntryGoal;
    }
    f.move_duration = gFighterCmdMoveParams->dash_time;
    f.action_word = action;
    f.state_action_played = entry;
    FighterEnterState(fighter, kMoveState);
  });
}

uint32_t FighterCmdStartDash(uint32_t, uint32_t thread) {
  return OnFighter(thread, 3, "dash", [&](uint32_t fighter, FighterWork& f) {
    f.react_d = CommandFloat(thread, 1);
    f.react_e = static_cast<uint8_t>(CommandWord(thread, 2));
    f.launch_pitch = ScriptAngle(CommandFloat(thread, 0));
    FighterEnterState(fighter, kDashState);
  });
}

uint32_t FighterCmdAttachToOpponent(uint32_t, uint32_t thread) {
  return OnFighter(thread, 3, "attach", [&](uint32_t, FighterWork& f) {
    f.hold_point = static_cast<int16_t>(CommandWord(thread, 2));
    f.holder_point = static_cast<int16_t>(CommandWord(thread, 1));
    f.hold_facing_offset = ScriptAngle(CommandFloat(thread, 0));
  });
}

uint32_t FighterCmdStartPointTask(uint32_t, uint32_t thread) {
  return OnFighter(thread, 7, "point task", [&](uint32_t fighter, FighterWork&) {
    rex::GuestLocal<Vec4> from;
    rex::GuestLocal<Vec4> direction;
    *from = Vec4{CommandFloat(thread, 5), CommandFloat(thread, 4), CommandFloat(thread, 3), 1.0f};
    *direction = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
    VecSubTo(direction.address(), direction.address(), from.address());
    VecSetLengthTo(direction.address(), direction.address(), ImageFloat(qvr1::fighter::kPointSpeed));
    const int32_t kind = CommandWord(thread, 6) == 0 ? kPointTaskStraight : kPointTaskSteered;
    FighterStartPointTask(fighter, kPointTaskLife, kind, from.address(), direction.address());
  });
}

REX_FUNC(FighterCmdPushBack);
REX_FUNC(FighterCmdSetMoveParams);
REX_FUNC(FighterCmdPlace);
REX_FUNC(FighterCmdTurn);
REX_FUNC(FighterCmdScriptedMove);
REX_FUNC(FighterCmdStartDash);
REX_FUNC(FighterCmdAttachToOpponent);
REX_FUNC(FighterCmdStartPointTask);
