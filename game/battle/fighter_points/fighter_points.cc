/*
 * Carries a point from its launch to its end. FighterStartPointTask claims a free entry of the
 * fighter's point array and ties it to a task; on each unpaused run FighterPointTask steers the
 * point, moves it and posts a sphere to the battle slot list. A contact comes back through
 * FighterPointHit, which for a fighter asks FighterSelectVariant for the answer and may launch a
 * successor point. The field active joins the two sides: the hit sets it to 0, and the task kills
 * itself on its next run. A launch therefore has to fill the point and the task's work word before
 * that task first runs.
 */
#include "game/battle/fighter_points/fighter_points.h"

#include <algorithm>
#include <cmath>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_request.h"
#include "game/battle/com/com_ai_decisions.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_questions.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fc = qvr1::fighter;
using fc::ImageFloat;

// Kind 3 is just a launch request: FighterStartPointTask turns 1 and 3 into 1 with a target index,
// or into 0 when the opponent has no steering point.
enum PointKind : uint8_t { kPointAtFighter = 0, kPointAtPoint = 1, kPointStraight = 2, kPointAtOldest = 3 };
enum PointCode : int32_t { kCodeFighter = 0, kCodeEqual = 1, kCodeWeaker = 2, kCodeStronger = 3, kCodeFloor = 4 };
// kAnswerBatFree bats the point exactly as kAnswerBat does but earns no energy reward.
enum PointAnswer : int32_t { kAnswerTake = 2, kAnswerBat = 3, kAnswerBatFree = 4, kAnswerSendBack = 5 };
constexpr int32_t kPointRefPoint = 14;
constexpr int32_t kPointGoalPoint = 1;
constexpr int16_t kPointStrength = 100;
constexpr int16_t kPointHitLevel = 1;
constexpr int32_t kSoundBat = 30;
constexpr int32_t kSoundSendBack = 32;
constexpr int32_t kSoundMeet = 42;
constexpr int32_t kCameraMeet = 6;
constexpr int32_t kCameraBat = 11;
constexpr int32_t kCameraSendBack = 12;
constexpr uint8_t kDeflectBattleKind = 6;
constexpr int32_t kDeflectsAllowed = 15;
constexpr uint8_t kSkillKindDeflect = 16;
constexpr int32_t kSkillKindDeflectReward = 16;
constexpr int32_t kSkillKindVariantLow = 17;
constexpr int32_t kSkillKindVariantHigh = 18;
constexpr int32_t kVariantButton = 2;
constexpr uint8_t kVariantEnergyState = 9;
constexpr uint8_t kVariantAskingStates[] = {0, 1, 2, 3, 26, 27};

FighterWork& PointOwner(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
FighterPoint& PointAt(uint32_t point) { return *rex::GuestPtr<FighterPoint>(point); }
uint32_t AddressOf(const Vec4& v) { return rex::GuestAddressOf(&v); }

bool PointRuleRuns(const BattleWork& work) {
  const auto rule = static_cast<int8_t>(work.round_phase);
  return rule == 2 || rule == 3 || rule == 6;
}

// The fighter record of player `player` (0 or 1), or null.
FighterWork* PointFighter(int32_t player) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr || player < 0 || player >= kBattlePlayers) return nullptr;
  return &work->fighters[player];
}

// `in` turned about the vertical axis by `radians` into `out`, on a pushed identity matrix.
void PointTurn(uint32_t out, uint32_t in, float radians) {
  // A failed push leaves nothing to pop, so this path returns early, with the unturned vector in
  // `out`.
  if (MatrixPush(gMatrixIdentity.address()) == 0) {
    BattleLog().error("battle: the matrix stack is full; a point keeps its direction");
    if (out != in) VecCopy(out, in);
    return;
  }
  MatrixRotateY(radians);
  MatrixTransformVector(out, in);
  MatrixPop(1);
}

// The index of the other fighter's oldest point that steers, or -1.
int32_t OldestSteeringPoint(const FighterWork& other) {
  int32_t oldest = -1;
  for (int32_t k = 0; k < kFighterPointCount; ++k) {
    const FighterPoint& q = other.points[k];
    if (q.active <= 0 || q.kind == kPointStraight) continue;
    // The strict comparison keeps the lower index on a tie: ages 4, 9 and 9 give index 1.
    if (oldest < 0 || float{q.age} > float{other.points[oldest].age}) oldest = k;
  }
  return oldest;
}

// The point a point task moves, in the first word of its work.
rex::be<uint32_t>& PointOfTask(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->work[0]; }

void PointCamera(int32_t mode, uint32_t where, uint32_t direction) {
  FighterCameraRequest(mode, where, direction, 0u, 0u);
}

// A point whose answer deflected it counts toward the fighter's deflections.
void PointCountDeflect(FighterWork& t) {
  // The count rises in every battle kind; the remaining number is shown just for player 0 in kind
  // 6, where the fourth deflection leaves 15 - 4 = 11.
  t.goal_count_a = t.goal_count_a + 1;
  BattleWork* work = BattleWorkGet();
  if (work != nullptr && work->params.battle_kind == kDeflectBattleKind && t.player_index == 0) {
    work->goal_shown_a = static_cast<int16_t>(kDeflectsAllowed - int32_t{t.goal_count_a});
  }
}

// The matrix effect where a point went below the floor.
void PointFloorEffect(const FighterPoint& p) {
  rex::GuestLocal<Vec4[4]> block;
  const uint32_t at = block.address();
  *rex::GuestPtr<Vec4>(at) = p.point;
  // The position fills the first 16 bytes and these eleven floats bytes 16 to 59. A table entry of
  // 0 stands for the value 0.0 and is not looked up as a constant.
  for (uint32_t k = 0; k < 11; ++k) {
    const uint32_t constant = fc::kPointFloorEffect[k];
    rex::Store<float>(at + 16u + 4u * k, constant == 0u ? 0.0f : ImageFloat(constant));
  }
  FighterStartMatrixDraw(at);
}

// Code 0: the touched fighter answers; a batted point flies on straight, a
// sent-back one is launched anew by the touched fighter.
int32_t PointReachedFighter(uint32_t point, FighterWork& owner, FighterWork& t, uint32_t u) {
  FighterPoint& p = PointAt(point);
  const uint32_t touched = rex::GuestAddressOf(&t);
  const int32_t answer = FighterSelectVariant(touched);
  const uint32_t contact = AddressOf(t.camera_point);
  if (answer == kAnswerBat || answer == kAnswerBatFree) {
    FighterPlaySound(0u, kSoundBat);
    rex::GuestLocal<Vec4> w;
    PointTurn(w.address(), AddressOf(p.velocity), ImageFloat(fc::kPointBatTurn));
    // The absolute value drops the sign of the vertical speed before the lift is added, so a point
    // with y = -3 leaves just like one with y = 3.
    w->y = std::fabs(float{w->y}) + ImageFloat(fc::kPointBatLift);
    // The batted point stays with its first owner and takes over the life value. It needs a second
    // free entry, because the old point still holds its own.
    FighterStartPointTask(rex::GuestAddressOf(&owner), int32_t{p.active}, int32_t{kPointStraight}, AddressOf(p.point),
                          w.address());
    PointCountDeflect(t);
    PointCamera(kCameraBat, contact, u);
    if (answer == kAnswerBat) FighterRewardDeflect(touched, answer);
  } else if (answer == kAnswerSendBack) {
    FighterPlaySound(0u, kSoundSendBack);
    // The zero velocity makes the new point start along the touched fighter's facing, and it now
    // belongs to that fighter.
    FighterStartPointTask(touched, int32_t{p.active}, int32_t{kPointAtOldest}, AddressOf(p.point), 0u);
    PointCountDeflect(t);
    PointCamera(kCameraSendBack, contact, u);
    FighterRewardDeflect(touched, answer);
  } else {
    PointCamera(kCameraMeet, contact, u);
  }
  // Cleared last, because the launches above still read the point's life and position, and so that
  // a successor cannot be given this same entry while they do.
  p.active = 0;
  return answer;
}

}  // namespace

// Claims an entry by setting active to 1 at once, so the next search passes over it. Kind, target,
// position and velocity keep their old values until the caller fills them.
uint32_t FighterPointSlotAlloc(uint32_t fighter) {
  FighterWork& f = PointOwner(fighter);
  for (FighterPoint& point : f.points) {
    if (point.active != 0) continue;
    point.active = 1;
    point.age = 0.0f;
    point.player = static_cast<int8_t>(static_cast<uint32_t>(int32_t{f.player_index}) & 0xFF);
    return rex::GuestAddressOf(&point);
  }
  return 0;
}

void FighterStartPointTask(uint32_t fighter, int32_t life, int32_t kind, uint32_t pos, uint32_t vel) {
  const BattleWork* work = BattleWorkGet();
  // A life below 1 is refused because the task takes active <= 0 as the sign of an ended point.
  if (work == nullptr || !PointRuleRuns(*work) || life < 1) return;
  const uint32_t point = FighterPointSlotAlloc(fighter);
  if (point == 0u) return;
  const uint32_t task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&FighterPointTask>(), kFighterPointTask, "FighterPoint");
  if (task == 0u) {
    // Without a task nothing would move or end the point, so the entry has to be given back here.
    PointAt(point).active = 0;
    return;
  }
  PointOfTask(task) = point;
  FighterWork& f = PointOwner(fighter);
  FighterPoint& p = PointAt(point);
  p.active = life;
  p.age = 0.0f;
  p.kind = static_cast<uint8_t>(kind & 0xFF);
  p.player = static_cast<int8_t>(static_cast<uint32_t>(int32_t{f.player_index}) & 0xFF);
  if (kind == kPointAtPoint || kind == kPointAtOldest) {
    // The target is chosen once, at launch, as an index into the opponent's point array.
    const int32_t oldest = OldestSteeringPoint(PointOwner(f.opponent));
    p.kind = oldest >= 0 ? kPointAtPoint : kPointAtFighter;
    p.target = static_cast<int16_t>(oldest >= 0 ? oldest : 0);
  }
  p.point = pos != 0u ? *rex::GuestPtr<Vec4>(pos) : f.ref_points[kPointRefPoint];
  // A given velocity is taken as it is, neither turned to the facing nor set to the point speed; a
  // batted point relies on this.
  if (vel != 0u) {
    p.velocity = *rex::GuestPtr<Vec4>(vel);
    return;
  }
  p.velocity = Vec4{0.0f, 0.0f, ImageFloat(fc::kPointSpeed), 1.0f};
  // The low 16 bits of the facing are read as a signed angle: 0xC000 and 0x1C000 both become
  // -16384.
  const float facing = static_cast<float>(static_cast<int16_t>(f.facing & 0xFFFFu));
  PointTurn(AddressOf(p.velocity), AddressOf(p.velocity), facing * ImageFloat(fc::kAngleToRadians));
}

void FighterPointTask(uint32_t task) {
  const BattleWork* work = BattleWorkGet();
  // While paused the point neither moves nor ages, and it posts no sphere that could touch
  // anything.
  if (work == nullptr || work->pause_owner != 0 || work->focus_flag != 0) return;
  const uint32_t point = PointOfTask(task);
  FighterPoint& p = PointAt(point);
  FighterWork* target = PointFighter(1 - int32_t{p.player});
  // A point ended by FighterPointHit arrives here with active 0, and its task goes away; the log
  // line is kept for a live point without a fighter.
  if (p.active <= 0 || target == nullptr) {
    if (p.active > 0) BattleLog().error("battle: a point of player {} has no fighter; it ends", int32_t{p.player});
    p.active = 0;
    TaskKill(task);
    return;
  }
  FighterWork& t = *target;
  // The target point may end while this one is in flight. Steering then turns to the fighter,
  // which also keeps the index below inside the array.
  if (p.kind == kPointAtPoint && (p.target < 0 || p.target >= kFighterPointCount || t.points[p.target].active <= 0)) {
    p.kind = kPointAtFighter;
  }
  const float step = work->time_step;
  const float speed = ImageFloat(fc::kPointSpeed);
  rex::GuestLocal<BattleSlot> slot;
  *slot = BattleSlot{};
  // Taken before the move, so that the slot covers the path from the old to the new position and a
  // fast point does not skip over something thin.
  slot->previous = p.point;
  const Vec4* goal = nullptr;
  float rate = 0.0f;
  if (p.kind == kPointAtFighter) {
    goal = &t.ref_points[kPointGoalPoint];
    rate = ImageFloat(fc::kPointSteerBase);
  } else if (p.kind == kPointAtPoint) {
    goal = &t.points[p.target].point;
    // The age runs from the launch, not from the moment the point went straight, so one that gave
    // up steering late can end on its next run. Steering points have no age limit here.
    rate = ImageFloat(fc::kPointSteerToPoint);
  } else if (!(float{p.age} < ImageFloat(fc::kPointStraightLife))) {
    p.active = 0;
    TaskKill(task);
    return;
  }
  const uint32_t velocity = AddressOf(p.velocity);
  const uint32_t position = AddressOf(p.point);
  if (goal != nullptr) {
    rex::GuestLocal<Vec4> d;
    VecSubTo(d.address(), AddressOf(*goal), position);
    VecSetLengthTo(d.address(), d.address(), speed);
    // The share of the goal direction grows with age up to the cap. Toward a fighter the rate
    // equals the base, so the share is the base at age 0, twice the base at age 1 and three times
    // at age 2.
    const float t_share =
        std::min(ImageFloat(fc::kPointSteerBase) + float{p.age} * rate, ImageFloat(fc::kPointSteerCap));
    VecWeightedSum(velocity, velocity, d.address(), 1.0f - t_share, t_share);
    // Blending two directions shortens the vector: equal shares at right angles leave about 0.71
    // of the speed. Setting the length again keeps the speed constant while the point turns.
    VecSetLengthTo(velocity, velocity, speed);
  }
  VecAddXYZ(position, float{p.velocity.x} * step, float{p.velocity.y} * step, float{p.velocity.z} * step);
  if (goal != nullptr) {
    rex::GuestLocal<Vec4> along;
    rex::GuestLocal<Vec4> toward;
    *along = p.velocity;
    VecSubTo(toward.address(), AddressOf(*goal), position);
    VecNormalize(along.address());
    VecNormalize(toward.address());
    // The cosine of the angle between flight and goal, measured after the move: 1 is straight at
    // the goal, 0 is square to it, negative is past it.
    const float c = VecDot(along.address(), toward.address());
    const float age = p.age;
    // Below the age-scaled limit the point stops steering for good, as nothing turns a straight
    // point back. This frame's slot still names the target, since `goal` was chosen earlier.
    if (age > ImageFloat(fc::kPointGiveUpAge) && c < age * ImageFloat(fc::kPointGiveUpSlope)) p.kind = kPointStraight;
  }
  slot->position = p.point;
  slot->radius = ImageFloat(fc::kPointRadius);
  slot->callback = rex::GuestAddressOfFunction<&FighterPointHit>();
  // The slot carries the point's address, which is the first argument FighterPointHit takes.
  slot->owner = point;
  slot->hit_level = kPointHitLevel;
  slot->target = static_cast<int16_t>(goal != nullptr ? int32_t{t.player_index} : -1);
  slot->strength = kPointStrength;
  BattleSlotListAdd(slot.address());
  // Advanced after its uses above, so the first run works with age 0.
  p.age = float{p.age} + step;
}

// For a fighter the result is that fighter's answer, 2 to 5; other contacts give 1 when the point
// ends. A weaker slot gives 0 and an unknown code 1, and both leave active untouched.
int32_t FighterPointHit(uint32_t point, int32_t code) {
  FighterPoint& p = PointAt(point);
  FighterWork* owner = PointFighter(p.player);
  FighterWork* other = PointFighter(1 - int32_t{p.player});
  if (owner == nullptr || other == nullptr) {
    BattleLog().error("battle: a point of player {} touched with no fighters; it ends", int32_t{p.player});
    p.active = 0;
    return 1;
  }
  rex::GuestLocal<Vec4> u;
  *u = p.velocity;
  // Normalizes a copy for the camera, because a bat still needs the speed held in the point's own
  // velocity.
  VecNormalize(u.address());
  const uint32_t at = AddressOf(p.point);
  switch (code) {
    case kCodeFighter:
      return PointReachedFighter(point, *owner, *other, u.address());
    case kCodeEqual:
      // When points of both players meet as equals and each is told of it, the sound is played for
      // player 0's point and not twice.
      if (p.player == 0) FighterPlaySound(0u, kSoundMeet);
      PointCamera(kCameraMeet, at, u.address());
      break;
    case kCodeWeaker:
      return 0;
    case kCodeStronger:
      FighterPlaySound(0u, kSoundMeet);
      PointCamera(kCameraMeet, at, u.address());
      break;
    case kCodeFloor:
      PointFloorEffect(p);
      PointCamera(kCameraMeet, at, u.address());
      FighterPlaySound(0u, kSoundMeet);
      break;
    default:
      return 1;
  }
  p.active = 0;
  return 1;
}

// Depends on the action state first: the asking states lead to a choice, state 9 bats for free
// with enough energy, and the others take the point. Computer choice, skills and button level
// follow in that order, and the first match wins.
int32_t FighterSelectVariant(uint32_t fighter) {
  const FighterWork& f = PointOwner(fighter);
  const uint8_t state = f.action_state;
  if (std::find(std::begin(kVariantAskingStates), std::end(kVariantAskingStates), state) ==
      std::end(kVariantAskingStates)) {
    if (state != kVariantEnergyState) return kAnswerTake;
    return float{f.energy} >= ImageFloat(fc::kVariantEnergy) ? kAnswerBatFree : kAnswerTake;
  }
  // A negative pad slot hands the choice to the computer player; a pick other than 1 or 2 takes
  // the point.
  if (f.command.pad_slot < 0) {
    const int32_t pick = ComAiSelectVariant(fighter);
    return pick == 1 ? kAnswerBat : pick == 2 ? kAnswerSendBack : kAnswerTake;
  }
  const bool pressed = f.command.button_timers[kVariantButton] > 0;
  // Tested before the lower skill, so a fighter with both sends the point back while the button
  // timer runs.
  if (f.skill_kind_count[kSkillKindVariantHigh] > 0 && pressed) return kAnswerSendBack;
  if (f.skill_kind_count[kSkillKindVariantLow] > 0 && pressed) return kAnswerBat;
  const float level = f.command.button4_time;
  // The send-back limit comes first, so a level below both limits gives the stronger answer.
  if (level < ImageFloat(fc::kVariantLevelSendBack)) return kAnswerSendBack;
  if (level < ImageFloat(fc::kVariantLevelBat)) return kAnswerBat;
  return kAnswerTake;
}

void FighterRewardDeflect(uint32_t fighter, int32_t answer) {
  const FighterWork& f = PointOwner(fighter);
  if (f.skill_kind_count[kSkillKindDeflectReward] <= 0 || (answer != kAnswerBat && answer != kAnswerSendBack)) return;
  if (f.params == 0u) return;
  const FighterParams& list = *rex::GuestPtr<FighterParams>(f.params);
  // The clamp keeps the loop inside the skill array whatever count the parameters hold.
  const int32_t count = std::clamp<int32_t>(list.skill_count, 0, kSkillSlots);
  for (int32_t i = 0; i < count; ++i) {
    const int16_t id = list.skill_ids[i];
    if (id <= 0) continue;
    const SkillRecord* r = SkillRecordOf(id);
    if (r == nullptr || r->kind != kSkillKindDeflect) continue;
    // A bat pays param_p, a send-back param_q. Each matching list entry pays, so a skill listed
    // twice pays twice.
    const int32_t n = answer == kAnswerBat ? r->param_p : r->param_q;
    // The reward is a negative cost: a parameter of 5 spends -5, which adds 5 energy.
    FighterSpendEnergy(fighter, static_cast<float>(-n), 0);
  }
}

REX_FUNC(FighterPointSlotAlloc);
REX_FUNC(FighterStartPointTask);
// The task and the hit callback are passed on as guest function addresses, unlike the other
// functions here.
REX_FUNC_AT(FighterPointTask, 0x820EFBA0);
REX_FUNC_AT(FighterPointHit, 0x820EE5A8);
REX_FUNC(FighterSelectVariant);
REX_FUNC(FighterRewardDeflect);
