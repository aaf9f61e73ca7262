// Evaluation of keyed camera clips into a camera record.
#include <algorithm>

#include "game/core/camera/camera_record.h"
#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/math/vec4_access.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

using qvr1::core::ImageOne;

namespace {

// A track's keys start with their 32-bit frame.
constexpr uint32_t kPointKeySize = kCameraPointKeySize;
constexpr uint32_t kValueKeySize = kCameraValueKeySize;

enum class Sample { kLastKey, kAtTime };

// The key at or before the time and the weight towards the key after it
// (none when the time is exactly on the key or no later key exists).
struct KeySpan {
  uint32_t key = 0;
  uint32_t next = 0;
  bool interpolate = false;
  float t = 0.0f;
};

int32_t KeyFrame(uint32_t key) { return rex::Load<int32_t>(key); }

// Finds the span for a track; false when the track has no keys (it is then left out).
bool FindSpan(uint32_t track, uint32_t key_size, Sample sample, float time, KeySpan& span) {
  const int32_t count = rex::GuestPtr<TrackHeader>(track)->key_count;
  if (count < 1) {
    rex::log::Cpu().error("CameraTrackEvaluate: track 0x{:08X} has no keys; it is not evaluated", track);
    return false;
  }
  const auto key_at = [&](int32_t i) { return TrackKeyAddress(track, i, key_size); };
  if (sample == Sample::kLastKey) {
    span.key = key_at(count - 1);
    return true;
  }
  const int32_t found = key_size == kPointKeySize ? TrackFindKey16(track, time) : TrackFindKey8(track, time);
  // A time before the first key extrapolates from the first two keys.
  const int32_t i = std::clamp(found, 0, count - 1);
  span.key = key_at(i);
  const int32_t frame = KeyFrame(span.key);
  if (static_cast<double>(time) == frame || i + 1 >= count) return true;
  span.next = key_at(i + 1);
  span.interpolate = true;
  // Frames far apart differ by more than a 32-bit integer holds: frame arithmetic is done in double.
  const double distance = static_cast<double>(KeyFrame(span.next)) - frame;
  span.t = qvr1::gf::Single((static_cast<double>(time) - frame) / distance);
  return true;
}

// (1 - t) * a + t * b, as the game's linear interpolation forms it.
float Blend(float a, float b, float t) { return qvr1::gf::Fma(a, ImageOne() - t, b * t); }

float ClampViewAngle(float angle) {
  float limited = angle < qvr1::core::kViewAngleLowerLimit ? qvr1::core::kViewAngleLowerLimit : angle;
  return limited > qvr1::core::kViewAngleUpperLimit ? qvr1::core::kViewAngleUpperLimit : limited;
}

void EvaluatePoint(uint32_t track, Sample sample, float time, uint32_t field) {
  KeySpan span;
  if (!FindSpan(track, kPointKeySize, sample, time, span)) return;
  const auto load_point = [](uint32_t key, uint32_t into) {
    const VectorKey& point = *rex::GuestPtr<VectorKey>(key);
    qvr1::core::StoreVec(into, {point.value[0], point.value[1], point.value[2], ImageOne()});
  };
  load_point(span.key, field);
  if (!span.interpolate) return;
  rex::GuestLocal<Vec4> next;
  load_point(span.next, next.address());
  VecLerp(field, field, next.address(), span.t);
}

void EvaluateRoll(uint32_t track, Sample sample, float time, CameraRecord& cam) {
  KeySpan span;
  if (!FindSpan(track, kValueKeySize, sample, time, span)) return;
  float roll = rex::Load<float>(span.key + 4);
  if (span.interpolate) roll = Blend(roll, rex::Load<float>(span.next + 4), span.t);
  cam.roll = roll;
}

void EvaluateViewAngle(uint32_t track, Sample sample, float time, CameraRecord& cam) {
  KeySpan span;
  if (!FindSpan(track, kValueKeySize, sample, time, span)) return;
  float angle = ClampViewAngle(rex::Load<float>(span.key + 4));
  if (span.interpolate) angle = ClampViewAngle(Blend(angle, rex::Load<float>(span.next + 4), span.t));
  cam.view_angle = angle;
}

}  // namespace

void CameraTrackEvaluate(uint32_t cam, uint32_t data, uint32_t clip_index, float time) {
  const MotionClip& clip = rex::GuestPtr<MotionClip>(rex::GuestPtr<CameraCurveFile>(data)->clips)[clip_index];
  const uint32_t kind = clip.flags;
  const int32_t frame_count = clip.frame_count;
  const uint32_t tracks = clip.tracks;
  const Sample sample =
      static_cast<double>(frame_count) - 1.0 > static_cast<double>(time) ? Sample::kAtTime : Sample::kLastKey;
  CameraRecord& record = *rex::GuestPtr<CameraRecord>(cam);
  EvaluatePoint(rex::Load<uint32_t>(tracks + 0), sample, time, cam + offsetof(CameraRecord, eye));
  EvaluatePoint(rex::Load<uint32_t>(tracks + 4), sample, time, cam + offsetof(CameraRecord, target));
  EvaluateRoll(rex::Load<uint32_t>(tracks + 8), sample, time, record);
  if ((kind & kClipHasViewAngle) != 0) EvaluateViewAngle(rex::Load<uint32_t>(tracks + 12), sample, time, record);
  record.flags = record.flags | kCameraOrientationStale;
}
REX_FUNC(CameraTrackEvaluate);
