// The two clip evaluators over the nodes of an instance: inside the clip the
// channels are interpolated from their keys; at and after the last frame they
// show the last keys, a looping clip blending back towards its first keys.
#include <cmath>

#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/core/motion/track_keys.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_keys.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Nodes supply their own rest rotation and scale, but the rest translation is the origin for all
// of them.
constexpr Vec4 kRestTranslation = {0.0f, 0.0f, 0.0f, 1.0f};

// A track needs at least one key, since a count of 0 would give index -1.
int32_t LastKey(uint32_t track) { return rex::GuestPtr<TrackHeader>(track)->key_count - 1; }
const RotationKey& RotationKeyAt(uint32_t track, int32_t k) {
  return *rex::GuestPtr<RotationKey>(TrackKeyAddress(track, k, sizeof(RotationKey)));
}
const VectorKey& VectorKeyAt(uint32_t track, int32_t k) {
  return *rex::GuestPtr<VectorKey>(TrackKeyAddress(track, k, sizeof(VectorKey)));
}

void RotationOf(Quat& out, const RotationKey& key) {
  QuatFromEulerV(rex::GuestAddressOf(&out), key.angle[0], key.angle[1], key.angle[2]);
}
void VectorOf(Vec4& out, const VectorKey& key) { out = {key.value[0], key.value[1], key.value[2], 1.0f}; }

// The weight of t between two key times: the times subtracted as 32-bit
// integers (wrapping, for times a file puts far apart), the quotient in float.
float Weight(float t, int32_t from, int32_t to) {
  const auto span = static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
  // With keys at 10 and 20, t = 12.5 gives 2.5 / 10 = 0.25. The two key times must differ, as
  // their difference is the divisor.
  return (t - static_cast<float>(from)) / static_cast<float>(span);
}

// What a channel evaluator sees of one node.
struct NodeChannels {
  // Refers straight into the player's node states, so the evaluators write their results in place.
  NodeMotionState& state;
  const HierNode& node;
  ClipTracks tracks;
  bool full;  // absent channels return to the rest pose
};

void ResetAll(NodeMotionState& state, const HierNode& node) {
  state.rotation = node.rotation;
  state.translation = kRestTranslation;
  state.scale = node.scale;
  // Without a track there is no key position to remember, so the cursors are dropped along with
  // the pose.
  state.rotation_cursor = kNoCursor;
  state.translation_cursor = kNoCursor;
  state.scale_cursor = kNoCursor;
}

// Runs `evaluate` on every node that has a track in the clip; a node without
// one returns to the rest pose in full mode.
template <typename Evaluate>
void EachNode(uint32_t instance_address, uint32_t player_address, Evaluate evaluate) {
  const ModelInstance& instance = InstanceAt(instance_address);
  const MotionPlayer& player = *rex::GuestPtr<MotionPlayer>(player_address);
  // The clip comes from a global and not from the player, so it must be set to the player's clip
  // before either evaluator runs.
  const MotionClip& clip = *rex::GuestPtr<MotionClip>(*gMotionClip);
  // The upper half of the motion id is the slot number counted from 1: an id of 0x00020005 uses
  // node map 1. An upper half of 0 would index before the first map, so the id has to name a slot.
  const auto& slot_map = instance.node_map[static_cast<int16_t>(player.motion_id >> 16) - 1];
  const bool full = *gMotionUpdateMode != kMotionUpdatePartial;
  const HierNode* nodes = instance.model->nodes.get();
  NodeMotionState* states = player.nodes.get();
  for (int32_t i = 0; i < instance.node_count; ++i) {
    const int32_t track = slot_map[i];
    // Only -1 leads to the rest pose; any other negative entry leaves the node untouched, even in
    // full mode.
    if (track == -1) {
      if (full) ResetAll(states[i], nodes[i]);
    } else if (track >= 0) {
      evaluate(NodeChannels{states[i], nodes[i], ClipTracksOf(clip, track), full}, player);
    }
  }
}

void KeysRotation(const NodeChannels& c, float t) {
  const uint32_t track = c.tracks.rotation;
  if (track == 0) {
    // In partial mode an absent channel keeps its present value, so the clip changes only the
    // channels it has.
    if (c.full) {
      c.state.rotation = c.node.rotation;
      c.state.rotation_cursor = kNoCursor;
    }
    return;
  }
  const int32_t k = MotionKeySeek8(track, c.state.rotation_cursor, t);
  // Kept for the next call, which hands it to the key search again.
  c.state.rotation_cursor = k;
  const RotationKey& key = RotationKeyAt(track, k);
  RotationOf(c.state.rotation, key);
  // An exact hit needs no blend, and the test for the last key keeps k + 1 inside the track.
  if (static_cast<float>(key.time) != t && k != LastKey(track)) {
    const RotationKey& next = RotationKeyAt(track, k + 1);
    rex::GuestLocal<Quat> following;
    RotationOf(*following, next);
    const uint32_t rotation = rex::GuestAddressOf(&c.state.rotation);
    // Blends in place: the state already holds the rotation of key k and serves as both the start
    // value and the output.
    QuatNlerp(rotation, rotation, following.address(), Weight(t, key.time, next.time));
  }
}

// A translation or scale channel: keys, a linear step between them or a hold.
void KeysVector(Vec4& value, rex::be<int32_t>& cursor, uint32_t track, float t) {
  const int32_t k = MotionKeySeek16(track, cursor, t);
  cursor = k;
  const VectorKey& key = VectorKeyAt(track, k);
  // Comes before the interpolation test, so a track that holds its value still takes it over when
  // t meets a key.
  if (static_cast<float>(key.time) == t || k == LastKey(track)) {
    VectorOf(value, key);
    return;
  }
  // Tracks of the higher interpolation kinds are not blended between keys: the value stays as it
  // was, although the cursor has already moved.
  if (rex::GuestPtr<TrackHeader>(track)->interpolation > kInterpolationLinearLast) return;
  const VectorKey& next = VectorKeyAt(track, k + 1);
  rex::GuestLocal<Vec4> from;
  rex::GuestLocal<Vec4> to;
  VectorOf(*from, key);
  VectorOf(*to, next);
  VecLerp(rex::GuestAddressOf(&value), from.address(), to.address(), Weight(t, key.time, next.time));
}

void EndRotation(const NodeChannels& c, float frac, bool wraps) {
  const uint32_t track = c.tracks.rotation;
  if (track == 0) {
    if (c.full) c.state.rotation = c.node.rotation;
    return;
  }
  RotationOf(c.state.rotation, RotationKeyAt(track, LastKey(track)));
  // The fraction of the frame time is the blend weight: at t = 30.25 a looping clip is a quarter
  // of the way from its last key to its first. On a whole frame, or in a clip that does not wrap,
  // the last key stands unblended.
  if (frac > 0.0f && wraps) {
    rex::GuestLocal<Quat> first;
    RotationOf(*first, RotationKeyAt(track, 0));
    const uint32_t rotation = rex::GuestAddressOf(&c.state.rotation);
    QuatNlerp(rotation, rotation, first.address(), frac);
  }
}

void EndTranslation(const NodeChannels& c, float frac, bool wraps, uint32_t height_mode) {
  const uint32_t track = c.tracks.translation;
  Vec4& value = c.state.translation;
  if (track == 0) {
    if (c.full) value = kRestTranslation;
    return;
  }
  VectorOf(value, VectorKeyAt(track, LastKey(track)));
  if (!(frac > 0.0f && wraps)) return;
  rex::GuestLocal<Vec4> target;
  VectorOf(*target, VectorKeyAt(track, 0));
  // Copying the current value into the target makes the blend a no-op on that axis. With last x
  // 40, first x 0 and a fraction of 0.25, x would go to 30; with the XZ bit set it stays at 40, so
  // the model is not pulled back to where the clip began.
  if ((height_mode & kHeightKeepXZ) != 0) {
    target->x = value.x;
    target->z = value.z;
  }
  if ((height_mode & kHeightKeepY) != 0) target->y = value.y;
  VecLerp(rex::GuestAddressOf(&value), rex::GuestAddressOf(&value), target.address(), frac);
}

// Takes no fraction, because scale holds its last key even while a looping clip blends rotation
// and translation back.
void EndScale(const NodeChannels& c) {
  const uint32_t track = c.tracks.scale;
  if (track != 0) {
    VectorOf(c.state.scale, VectorKeyAt(track, LastKey(track)));
  } else if (c.full) {
    c.state.scale = c.node.scale;
  }
}

}  // namespace

void MotionEvalKeys(uint32_t instance, uint32_t player_address) {
  EachNode(instance, player_address, [](const NodeChannels& c, const MotionPlayer& player) {
    const float t = player.time;
    KeysRotation(c, t);
    NodeMotionState& s = c.state;
    // KeysVector needs a real track, so the absent case is handled here; KeysRotation deals with
    // its own.
    if (c.tracks.translation != 0) {
      KeysVector(s.translation, s.translation_cursor, c.tracks.translation, t);
    } else if (c.full) {
      s.translation = kRestTranslation;
      s.translation_cursor = kNoCursor;
    }
    if (c.tracks.scale != 0) {
      KeysVector(s.scale, s.scale_cursor, c.tracks.scale, t);
    } else if (c.full) {
      s.scale = c.node.scale;
      s.scale_cursor = kNoCursor;
    }
  });
}

void MotionEvalEnd(uint32_t instance, uint32_t player_address) {
  // Read once and captured, because the evaluator receives only the node's channels and the
  // player, not the instance.
  const uint32_t height_mode = InstanceAt(instance).height_mode;
  EachNode(instance, player_address, [height_mode](const NodeChannels& c, const MotionPlayer& player) {
    const float t = player.time;
    const float frac = t - std::trunc(t);
    const bool wraps = player.loop == kLoopWrap;
    EndRotation(c, frac, wraps);
    EndTranslation(c, frac, wraps, height_mode);
    EndScale(c);
    // The end pose reads the first and last keys directly, without a search, so no cursor position
    // from inside the clip is carried on for these two channels.
    c.state.rotation_cursor = kNoCursor;
    c.state.translation_cursor = kNoCursor;
  });
}

REX_FUNC(MotionEvalKeys);
REX_FUNC(MotionEvalEnd);
