// Evaluation of the two key tracks of a shape entry at a time.
#include <cstddef>
#include <cstring>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace gf = qvr1::gf;

// A time at or past the period is wrapped by whole periods (the count and
// the product taken as 32-bit integers); a time below it is used as it is.
float WrapTime(float time, int32_t period) {
  const auto length = static_cast<float>(period);
  if (time < length) return time;
  const int32_t periods = gf::ToInt32Saturating(time / length);
  const auto whole = static_cast<int32_t>(static_cast<uint32_t>(periods) * static_cast<uint32_t>(period));
  return time - static_cast<float>(whole);
}

// The keys around a time: `previous` is the last key at or before its whole
// part; `next` the key after it, or 0 when the previous key is to be held
// (the time is on its frame, before the first key or past the last key).
struct KeyPair {
  uint32_t previous = 0;
  uint32_t next = 0;
};

KeyPair FindKeys(uint32_t keys, int32_t count, uint32_t key_size, float time) {
  const int32_t frame = gf::ToInt32Saturating(time);
  int32_t i = 0;
  while (i < count && rex::Load<int32_t>(keys + static_cast<uint32_t>(i) * key_size) <= frame) ++i;
  if (i == 0) return {keys, 0};
  const uint32_t previous = keys + static_cast<uint32_t>(i - 1) * key_size;
  if (i == count || rex::Load<int32_t>(previous) == frame) return {previous, 0};
  return {previous, previous + key_size};
}

// How far the time lies from the previous key's frame towards the next key's.
float Fraction(const KeyPair& pair, float time) {
  const int32_t previous = rex::Load<int32_t>(pair.previous);
  const auto span =
      static_cast<int32_t>(static_cast<uint32_t>(rex::Load<int32_t>(pair.next)) - static_cast<uint32_t>(previous));
  return (time - static_cast<float>(previous)) / static_cast<float>(span);
}

float Blend(float previous, float next, float u) {
  if (previous == next) return previous;
  return gf::Fma(next, u, previous * (1.0f - u));
}

// The keys to interpolate between at a time, and how far between them; or,
// when there is nothing to interpolate, an empty segment after the held key
// was copied whole into the value buffer (or, with no keys, nothing was).
struct Segment {
  uint32_t previous = 0;
  uint32_t next = 0;
  float u = 0.0f;
};

Segment PrepareTrack(uint32_t keys, int32_t count, uint32_t key_size, int32_t period, uint32_t values, float time) {
  if (count <= 0) return {};
  const float wrapped = WrapTime(time, period);
  const KeyPair pair = FindKeys(keys, count, key_size, wrapped);
  if (pair.next != 0) return {pair.previous, pair.next, Fraction(pair, wrapped)};
  std::memcpy(rex::GuestPtr(values), rex::GuestPtr(pair.previous), key_size);
  return {};
}

}  // namespace

void ShapeDataEvaluate(uint32_t binding, float time) { ShapeEvalTracks(binding, time); }

void ShapeEvalTracks(uint32_t binding, float time) {
  const ShapeBinding& b = *rex::GuestPtr<ShapeBinding>(binding);
  if (b.frame_values != 0) ShapeEvalFrameTrack(b.entry, b.frame_values, time);
  if (b.part_values != 0) ShapeEvalPartTrack(b.entry, b.part_values, time);
}

void ShapeEvalFrameTrack(uint32_t entry, uint32_t values, float time) {
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  const Segment segment =
      PrepareTrack(e.frame_keys, e.frame_key_count, sizeof(ShapeFrameKey), e.frame_period, values, time);
  if (segment.next == 0) return;
  const ShapeFrameKey& previous = *rex::GuestPtr<ShapeFrameKey>(segment.previous);
  const ShapeFrameKey& next = *rex::GuestPtr<ShapeFrameKey>(segment.next);
  ShapeFrameKey& out = *rex::GuestPtr<ShapeFrameKey>(values);
  out.scale_x = Blend(previous.scale_x, next.scale_x, segment.u);
  out.scale_y = Blend(previous.scale_y, next.scale_y, segment.u);
  out.angle = Blend(previous.angle, next.angle, segment.u);
  const uint32_t position = offsetof(ShapeFrameKey, position);
  VecLerp(values + position, segment.previous + position, segment.next + position, segment.u);
}

void ShapeEvalPartTrack(uint32_t entry, uint32_t values, float time) {
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  const Segment segment =
      PrepareTrack(e.part_keys, e.part_key_count, sizeof(ShapePartKey), e.part_period, values, time);
  if (segment.next == 0) return;
  const uint32_t colour = offsetof(ShapePartKey, colour);
  if (std::memcmp(rex::GuestPtr(segment.previous + colour), rex::GuestPtr(segment.next + colour), sizeof(Vec4)) == 0) {
    std::memcpy(rex::GuestPtr(values), rex::GuestPtr(segment.previous), sizeof(ShapePartKey));
    return;
  }
  Vec4Lerp(values + colour, segment.previous + colour, segment.next + colour, segment.u);
  const ShapePartKey& previous = *rex::GuestPtr<ShapePartKey>(segment.previous);
  ShapePartKey& out = *rex::GuestPtr<ShapePartKey>(values);
  out.texture_index = previous.texture_index;
  out.batch_state = previous.batch_state;
  std::memcpy(out.tex_rect, previous.tex_rect, sizeof(out.tex_rect));
}

REX_FUNC(ShapeDataEvaluate);
REX_FUNC(ShapeEvalTracks);
REX_FUNC(ShapeEvalFrameTrack);
REX_FUNC(ShapeEvalPartTrack);
