/*
 * Brings the node states of an instance's players up to date with their times. MotionUpdate stores
 * the mode and visits the players; MotionPlayerUpdate turns the motion id into a clip, stores that
 * in gMotionClip and picks the evaluator by where the time lies in the clip. The height adjustment
 * comes last because it changes the states in place. Mode and clip travel through globals, so a
 * direct call of MotionPlayerUpdate works with the mode set last.
 */
#include <cmath>

#include "game/core/math/quaternion.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>, gMotionUpdateMode);
REX_GLOBAL(rex::be<uint32_t>, gMotionClip);
REX_GLOBAL(rex::be<uint32_t>, gMotionHeightTable);

namespace {

// The clip the player's motion id names, 0 (logged) when the motion number
// names no bound slot or the clip index lies outside the set.
uint32_t ClipOf(const ModelInstance& instance, uint32_t motion_id) {
  // The high half is a motion number counted from 1, the low half a clip index counted from 0:
  // 0x00020005 is clip 5 of the set in slot 1. The number is signed, so a high half of 0x8000 or
  // more turns negative and is refused below.
  const auto number = static_cast<int16_t>(motion_id >> 16);
  const uint32_t index = motion_id & 0xFFFF;
  if (number < 1 || number > qvr1::model::kMotionSlots || instance.motions[number - 1] == 0) {
    qvr1::model::Log().error("motion id 0x{:08X}: motion number {} names no bound motion set", motion_id, number);
    return 0;
  }
  const MotionSet& set = *instance.motions[number - 1];
  if (index >= static_cast<uint32_t>(static_cast<int32_t>(set.clip_count))) {
    qvr1::model::Log().error("motion id 0x{:08X}: clip {} lies outside the {} clips of its set", motion_id, index,
                             static_cast<int32_t>(set.clip_count));
    return 0;
  }
  return rex::GuestAddressOf(MotionSetClip(set, index));
}

// The height factor of the instance's row and the clip's column.
float HeightFactor(const ModelInstance& instance, const MotionClip& clip) {
  // Row 3 has its address at table + 12; in that row height id 2 has its factor at + 20, the
  // second word of its 8-byte record.
  const uint32_t row = rex::Load<uint32_t>(*gMotionHeightTable + 4 * static_cast<uint32_t>(instance.height_row));
  return rex::Load<float>(row + 8 * static_cast<uint32_t>(static_cast<int32_t>(clip.height_id)) + 4);
}

void AdjustHeight(const ModelInstance& instance, const MotionPlayer& player, const MotionClip& clip) {
  // HeightFactor uses the row and the height id as unsigned offsets, so negative values, which
  // mean no adjustment, have to stop here.
  if (*gMotionUpdateMode != kMotionUpdateFull || *gMotionHeightTable == 0 || instance.height_row < 0 ||
      instance.height_node < 0 || clip.height_id < 0) {
    return;
  }
  const float factor = HeightFactor(instance, clip);
  NodeMotionState& state = player.nodes.get()[static_cast<int32_t>(instance.height_node)];
  // The tilted form wins when both mode bits are set; with neither bit the height stays as
  // evaluated.
  if ((instance.height_mode & kHeightTilted) != 0) {
    rex::GuestLocal<Vec4> up;
    *up = {0.0f, 1.0f, 0.0f, 1.0f};
    QuatRotateVec(up.address(), up.address(), rex::GuestAddressOf(&state.rotation), 0);
    // The absolute value makes an upside-down node count as fully upright.
    const float upright = std::fabs(static_cast<float>(up->y));
    // The factor counts only as far as the node is upright. With factor 0.8, an upright of 1
    // scales the height by 0.8, 0.5 scales it by 0.9 and 0 leaves it alone.
    state.translation.y = state.translation.y * (1.0f - upright * (1.0f - factor));
  } else if ((instance.height_mode & kHeightPlain) != 0) {
    state.translation.y = state.translation.y * factor;
  }
}

}  // namespace

void MotionUpdate(uint32_t instance_address, int32_t mode) {
  *gMotionUpdateMode = mode;
  ModelInstance& instance = InstanceAt(instance_address);
  for (MotionPlayer& player : instance.players) {
    if (player.nodes != 0) MotionPlayerUpdate(instance_address, rex::GuestAddressOf(&player));
  }
}

void MotionPlayerUpdate(uint32_t instance_address, uint32_t player_address) {
  const ModelInstance& instance = InstanceAt(instance_address);
  MotionPlayer& player = *rex::GuestPtr<MotionPlayer>(player_address);
  const float time = player.time;
  // This also keeps the height factor from being applied twice to the same evaluated state.
  if (time == player.evaluated_time) return;
  const uint32_t clip = ClipOf(instance, player.motion_id);
  if (clip == 0) {
    player.evaluated_time = time;  // refused once per time, not again until the time changes
    return;
  }
  *gMotionClip = clip;
  const MotionClip& c = *rex::GuestPtr<MotionClip>(clip);
  // A clip of 30 frames has its last frame at 29.0: time 28.5 goes to the key evaluator, 29.0 and
  // later to the end evaluator.
  const float last = static_cast<float>(static_cast<int32_t>(c.frame_count)) - 1.0f;
  if (last > time) {
    MotionEvalKeys(instance_address, player_address);
  } else {
    MotionEvalEnd(instance_address, player_address);
  }
  player.evaluated_time = time;
  AdjustHeight(instance, player, c);
}

REX_FUNC(MotionUpdate);
REX_FUNC(MotionPlayerUpdate);
