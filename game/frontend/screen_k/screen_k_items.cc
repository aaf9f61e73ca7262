// The carousel's items. Every step is single precision: a product or sum is
// rounded before it is used, sine and cosine are taken in double precision of
// the single argument and rounded, and each step the item's arithmetic writes
// as a x b + c (or c - a x b) is rounded once, at its end.
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_k/screen_k_parts.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/cpu/registration.h"

namespace {

float ScreenKSin(float angle) { return qvr1::gf::Single(std::sin(static_cast<double>(angle))); }
float ScreenKCos(float angle) { return qvr1::gf::Single(std::cos(static_cast<double>(angle))); }

// The screen point the ring stands about: x and y of the template image's first frame key.
void ScreenKRingCentre(float& x, float& y) {
  x = 0.0f;
  y = 0.0f;
  const uint32_t entry = ScreenKImageEntry(0, screen_k::kTemplateImage);
  if (entry == 0) return;
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  if (e.frame_key_count < 1) return;
  const ShapeFrameKey& key = *rex::GuestPtr<ShapeFrameKey>(e.frame_keys);
  x = key.position.x;
  y = key.position.y;
}

// One frame of a movement: the remaining count, at least 1 (a movement is
// never started with less), as the fraction of what is left.
float ScreenKStepFraction(const ScreenKItemWork& item) {
  const int32_t remaining = item.remaining < 1 ? 1 : item.remaining.Get();
  return 1.0f / static_cast<float>(remaining);
}

// Counts a movement's frame; true when it is over.
bool ScreenKMovementEnds(ScreenKItemWork& item) {
  const int32_t remaining = item.remaining - 1;
  item.remaining = remaining;
  return remaining <= 0;
}

}  // namespace

float ScreenKSlotAngle(int32_t slot, int32_t count) {
  return static_cast<float>(slot) * screen_k::kFullTurn / static_cast<float>(count);
}

void ScreenKItemPlace(uint32_t task) {
  using namespace screen_k;
  ScreenKItemWork& item = ScreenKItemOf(task);
  if (item.element == 0) return;
  const float r = item.radius, phi = item.tilt, theta = item.angle;
  const float a = r * ScreenKSin(theta);
  const float b = r * ScreenKCos(theta);
  const float ring_sin = kRingRadius * ScreenKSin(kRingTilt);
  const float u = qvr1::gf::Fma(-b, ScreenKSin(phi), ring_sin);
  const float view_cos = ScreenKCos(kViewTilt), view_sin = ScreenKSin(kViewTilt);
  const float z = (qvr1::gf::Fma(u, view_cos, a * view_sin) + kDepthOffset) + (-ring_sin);
  float scale = (kDepthOffset - ring_sin) / z;
  float centre_x = 0.0f, centre_y = 0.0f;
  ScreenKRingCentre(centre_x, centre_y);
  const float across = qvr1::gf::Fma(-u, view_sin, a * view_cos);
  const float x = qvr1::gf::Fma(across, scale, centre_x);
  const float y = qvr1::gf::Fma(scale * b, ScreenKCos(phi), centre_y - kRingRadius * ScreenKCos(kRingTilt));
  SpriteElementWork& element = ScreenKElementOf(item.element);
  element.position = Vec4{x, y, z, 1.0f};
  if (theta == 0.0f) scale = 1.0f;
  ShapeFrameKey& frame = *rex::GuestPtr<ShapeFrameKey>(element.desc.track_a);
  frame.scale_x = scale;
  frame.scale_y = scale;
  const float shade = scale < 1.0f ? scale : 1.0f;
  ShapePartKey& part = *rex::GuestPtr<ShapePartKey>(element.desc.track_b);
  part.colour.x = shade;
  part.colour.y = shade;
  part.colour.z = shade;
}

void ScreenKItemApproach(uint32_t task) {
  using namespace screen_k;
  ScreenKItemWork& item = ScreenKItemOf(task);
  const float k = ScreenKStepFraction(item);
  item.radius = qvr1::gf::Fma(kRingRadius - item.radius, k, item.radius);
  item.tilt = qvr1::gf::Fma(kRingTilt - item.tilt, k, item.tilt);
  item.angle = item.angle + kApproachStep;
  if (ScreenKMovementEnds(item)) {
    item.radius = kRingRadius;
    item.tilt = kRingTilt;
    ScreenKSwitchTo<&ScreenKItemPlace>(task);
  }
  ScreenKItemPlace(task);
}

void ScreenKItemRotate(uint32_t task) {
  ScreenKItemWork& item = ScreenKItemOf(task);
  const int32_t count = ScreenKItemCount();
  const int32_t slot = item.slot;
  const float k = ScreenKStepFraction(item);
  const float slot_angle = ScreenKSlotAngle(slot, count);
  // The item that crosses the ring's join goes the short way, in the turn's direction.
  float goal = slot_angle;
  if (slot == 0 && item.direction > 0) {
    goal = screen_k::kFullTurn;
  } else if (slot == count - 1 && item.direction < 0) {
    goal = slot_angle - screen_k::kFullTurn;
  }
  item.angle = qvr1::gf::Fma(goal - item.angle, k, item.angle);
  if (ScreenKMovementEnds(item)) {
    item.angle = slot_angle;
    ScreenKSwitchTo<&ScreenKItemPlace>(task);
  }
  ScreenKItemPlace(task);
}

REX_FUNC(ScreenKItemPlace);
REX_FUNC(ScreenKItemApproach);
REX_FUNC(ScreenKItemRotate);
