/*
 * Reduces the two sticks and the D-pad to one direction code each and looks for four changes of
 * direction that form a circle. Each change writes its step number, 0 to 3, into the source's own
 * row of the step tables, and the fourth has the row compared with the clockwise and anticlockwise
 * patterns. All state lies in gBattleSceneWork, and BattleSceneRotationReset has to prepare it
 * before the first detection.
 */
#include "game/scene/battle_scene/rotation_detector.h"

#include <cstdlib>
#include <cstring>

#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kSources = 3;
constexpr int32_t kDirections = 4;
constexpr uint8_t kStepsPerTurn = 4;
// A stick axis counts as pushed from 65 on (either way).
constexpr int32_t kStickQuantum = 65;

// The codes run anticlockwise, so adding 1 to a code goes back along a clockwise turn.
enum Direction : uint8_t { kUp = 0, kLeft = 1, kDown = 2, kRight = 3 };

// Integer division drops the remainder: 64 gives 0, 65 and 127 give 1, -128 gives -1. The result
// is never outside -1 to 1.
int32_t Quantise(int8_t axis) { return axis / kStickQuantum; }

uint8_t StickDirection(int8_t axis_x, int8_t axis_y) {
  const int32_t x = Quantise(axis_x);
  const int32_t y = Quantise(axis_y);
  // Equal sizes are the centre (0 and 0) or a diagonal (1 and 1). Past this line exactly one axis
  // is pushed.
  if (std::abs(x) == std::abs(y)) return kRotationNoDirection;
  if (x < 0) return kLeft;
  if (x > 0) return kRight;
  return y < 0 ? kUp : kDown;
}

uint8_t DpadDirection(uint16_t held) {
  switch (held & kPadDirectionGroup) {
    case PadBtnUp:
      return kUp;
    case PadBtnRight:
      return kRight;
    case PadBtnDown:
      return kDown;
    case PadBtnLeft:
      return kLeft;
    default:
      return kRotationNoDirection;
  }
}

uint8_t* StepTable(BattleSceneWork& work, int32_t source) { return &work.rotation_tables[source * kDirections]; }

// True when the table holds steps 3, 2, 1, 0 going from `last` by `stride`
// (+1: the directions a clockwise turn passed, -1: an anticlockwise one).
bool TableShowsTurn(const uint8_t* table, uint8_t last, int32_t stride) {
  for (int32_t k = 0; k < kDirections; ++k) {
    // The second remainder is needed because % keeps the sign in C++: from 0 with stride -1 the
    // first gives -1, and adding 4 brings it to 3.
    const int32_t direction = ((last + stride * k) % kDirections + kDirections) % kDirections;
    if (table[direction] != kStepsPerTurn - 1 - k) return false;
  }
  return true;
}

const PadRecord& PlayerPad(const BattleSceneWork& work) {
  return PadRecordOfPlayer(static_cast<uint32_t>(static_cast<int32_t>(work.player)));
}

}  // namespace

void BattleSceneRotationReset() {
  BattleSceneWork& work = *gBattleSceneWork;
  std::memset(work.rotation_tables, 0, sizeof(work.rotation_tables));
  std::memset(work.rotation_steps, 0, sizeof(work.rotation_steps));
  // With no last direction, the first push of a source counts as a change, even up, whose code is
  // 0.
  std::memset(work.last_directions, kRotationNoDirection, sizeof(work.last_directions));
  work.clockwise = 0;
  work.anticlockwise = 0;
}

void BattleSceneStickDirections() {
  BattleSceneWork& work = *gBattleSceneWork;
  const PadRecord& pad = PlayerPad(work);
  work.current_directions[kRotationLeftStick] = StickDirection(pad.raw_left_x, pad.raw_left_y);
  work.current_directions[kRotationRightStick] = StickDirection(pad.raw_right_x, pad.raw_right_y);
}

void BattleSceneRotationDetect() {
  BattleSceneWork& work = *gBattleSceneWork;
  work.current_directions[kRotationDpad] = DpadDirection(PlayerPad(work).held);
  BattleSceneStickDirections();
  for (int32_t source = 0; source < kSources; ++source) {
    const uint8_t direction = work.current_directions[source];
    // Passing through the centre or a diagonal neither counts nor breaks a turn. The last real
    // direction is kept, so up, centre, up is a single step.
    if (direction == kRotationNoDirection || direction == work.last_directions[source]) continue;
    work.last_directions[source] = direction;
    uint8_t* table = StepTable(work, source);
    table[direction] = work.rotation_steps[source];
    if (++work.rotation_steps[source] != kStepsPerTurn) continue;
    // The count starts over whether or not the pattern fits, so changes are judged in separate
    // groups of four.
    work.rotation_steps[source] = 0;
    uint8_t* flag = TableShowsTurn(table, direction, +1)   ? &work.clockwise
                    : TableShowsTurn(table, direction, -1) ? &work.anticlockwise
                                                           : nullptr;
    if (flag == nullptr) continue;
    *flag = 1;
    // A completed turn discards the partial turns of all three sources, and the return leaves
    // later sources unread for this call.
    std::memset(work.rotation_steps, 0, sizeof(work.rotation_steps));
    return;
  }
}

REX_FUNC(BattleSceneRotationReset);
REX_FUNC(BattleSceneStickDirections);
REX_FUNC(BattleSceneRotationDetect);
