/*
 * Turns an image and two key tracks into a queued quad, then draws it when the draw list calls
 * back. At request time both tracks are evaluated, and position, scaled corners, colour and
 * texture rectangle are written to a scratch record whose address is the queue entry's first
 * argument. At draw time only that record is read, so it must stay intact until the list has been
 * drawn. The record also carries the task data block that was current at the request, because the
 * drawing happens later.
 */
#include "game/ui/draw_list/positioned_draw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/element_quad.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/ui/draw_list/constants.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kGradientFlags = 0x60000936;
constexpr uint32_t kRotatedFlags = 0x60000924;
constexpr uint32_t kRectangleFlags = 0x60000926;
constexpr uint32_t kStatelessFlag = 0x800;
constexpr uint32_t kStripTexture = 1;
constexpr uint64_t kQuadStateC = 5;

// Where a track stands at a time: key k alone (exact), or k blended towards f by u.
struct TrackPoint {
  // k and f are guest addresses of keys, not indices. With exact set, u is 0 and only k is read.
  uint32_t k;
  uint32_t f;
  float u;
  bool exact;
};

// Serves both key types, so the frame number must stay the first word of ShapeFrameKey and of
// ShapePartKey.
int32_t FrameAt(uint32_t track, uint32_t key_size, int32_t index) {
  return rex::Load<int32_t>(track + static_cast<uint32_t>(index) * key_size);
}

// The key search: forward from the first key while the key's frame is below
// the time, one key back unless the frame equals it. A time past length - 1
// is taken as length - 1 and blended between its two keys like any other; a
// time before the first key (or NaN) gives the first key. Empty when no key
// within the track's length and the image's `key_count` keys reaches the time.
std::optional<TrackPoint> EvaluateTrack(uint32_t track, uint32_t key_size, float time, float length,
                                        int32_t key_count) {
  // For a length of 31 the last usable time is 30, so time 40 is evaluated as 30.
  const float limit = qvr1::gf::Single(static_cast<double>(length) - 1.0);
  const float t = time > limit ? limit : time;
  // Bounds the walk by the length as well as by the image's key count: length 29.5 allows 31 keys.
  // The clamp keeps the cast to an integer in range, and a length that is infinite or NaN allows
  // one key.
  const float key_bound =
      std::isfinite(length) ? std::clamp(std::ceil(length) + 1.0f, 1.0f, static_cast<float>(kTrackKeyLimit)) : 1.0f;
  const int32_t keys = std::min(static_cast<int32_t>(key_bound), key_count);
  if (keys <= 0) {
    rex::log::Get("ui").error("a key track at 0x{:08X} belongs to an image of {} keys; nothing is drawn", track,
                              key_count);
    return std::nullopt;
  }
  int32_t i = 0;
  while (i < keys && static_cast<float>(FrameAt(track, key_size, i)) < t) ++i;
  if (i == keys) {
    rex::log::Get("ui").error("a key track at 0x{:08X} has no key at or after time {} within its {} keys", track, t,
                              keys);
    return std::nullopt;
  }
  const uint32_t base = track;
  // With keys at frames 0, 10 and 20 and time 14, the walk stops at frame 20 and steps back to 10;
  // d is then 4, the span 10 and u 0.4. At time 10 it stops on the key itself and nothing is
  // blended.
  if (static_cast<float>(FrameAt(track, key_size, i)) != t) {
    if (i == 0) return TrackPoint{base, base, 0.0f, true};
    --i;
  }
  const int32_t frame = FrameAt(track, key_size, i);
  const uint32_t k = base + static_cast<uint32_t>(i) * key_size;
  const float d = qvr1::gf::Single(static_cast<double>(t) - static_cast<double>(frame));
  if (d == 0.0f) return TrackPoint{k, k, 0.0f, true};
  // After a step back, key i + 1 is the one the walk stopped at, so it lies within the bound. The
  // unsigned subtraction wraps where a signed one would overflow.
  const int32_t span =
      static_cast<int32_t>(static_cast<uint32_t>(FrameAt(track, key_size, i + 1)) - static_cast<uint32_t>(frame));
  return TrackPoint{k, k + key_size, qvr1::gf::Single(static_cast<double>(d) / static_cast<float>(span)), false};
}

// The difference is rounded to single before the fused multiply-add; from 1 to 2 at 0.4 gives 1.4.
float Blend(float from, float to, float u) { return qvr1::gf::Fma(qvr1::gf::Single(to - from), u, from); }

// Fills position and angle in the record. The scales go back through sx and sy, since the record
// keeps only corners that are already scaled.
void FillPosition(PositionedDrawRecord& r, const TrackPoint& p, uint32_t offset, uint32_t scale_pair, float& sx,
                  float& sy) {
  const auto& k = *rex::GuestPtr<ShapeFrameKey>(p.k);
  const auto& f = *rex::GuestPtr<ShapeFrameKey>(p.f);
  const uint32_t position = rex::GuestAddressOf(&r.position);
  if (p.exact) {
    sx = k.scale_x;
    sy = k.scale_y;
    r.angle = static_cast<float>(k.angle);
    r.position = k.position;
  } else {
    sx = Blend(k.scale_x, f.scale_x, p.u);
    sy = Blend(k.scale_y, f.scale_y, p.u);
    r.angle = Blend(k.angle, f.angle, p.u);
    VecLerp(position, rex::GuestAddressOf(&k.position), rex::GuestAddressOf(&f.position), p.u);
  }
  // Added after the blend and not scaled: scale_pair changes the quad's size, never its position.
  if (offset != 0) VecAdd(position, offset);
  if (scale_pair != 0) {
    sx = sx * rex::Load<float>(scale_pair);
    sy = sy * rex::Load<float>(scale_pair + 4);
  }
}

// Texture index, render state and texture rectangle are not blended: they hold key k's values
// until the next key is reached. Only the colour blends. An override key replaces the first three,
// while its own colour is ignored.
void FillAppearance(PositionedDrawRecord& r, const TrackPoint& p, uint32_t override_key, uint32_t colour_scale) {
  const auto& k = *rex::GuestPtr<ShapePartKey>(p.k);
  const auto& look = *rex::GuestPtr<ShapePartKey>(override_key != 0 ? override_key : p.k);
  r.texture_index = static_cast<uint32_t>(look.texture_index);
  r.render_state = static_cast<uint64_t>(look.batch_state);
  // The rectangle is stored as u, v, u, v: elements 0 and 2 are the horizontal pair, 1 and 3 the
  // vertical one.
  r.u_a = static_cast<float>(look.tex_rect[0]);
  r.u_b = static_cast<float>(look.tex_rect[2]);
  r.v_a = static_cast<float>(look.tex_rect[1]);
  r.v_b = static_cast<float>(look.tex_rect[3]);
  const uint32_t colour = rex::GuestAddressOf(&r.colour);
  if (p.exact) {
    r.colour = k.colour;
  } else {
    const auto& f = *rex::GuestPtr<ShapePartKey>(p.f);
    Vec4Lerp(colour, rex::GuestAddressOf(&k.colour), rex::GuestAddressOf(&f.colour), p.u);
  }
  if (colour_scale != 0) Vec4MulTo(colour, colour, colour_scale);
}

// Guest vectors for the vertices of one draw.
struct Vertex {
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> uv;

  // Sends the current value of colour with the vertex, so colour must be set before the call.
  void Emit(float x, float y, float z, float u, float v) {
    *position = Vec4{x, y, z, 1.0f};
    *uv = Vec4{u, v, 0.0f, 0.0f};
    PrimVertexColorUV(position.address(), colour.address(), uv.address());
  }
  // Sends no colour; DrawRotated hands the record's colour to the batch instead.
  void EmitUV(float x, float y, float z, float u, float v) {
    *position = Vec4{x, y, z, 1.0f};
    *uv = Vec4{u, v, 0.0f, 0.0f};
    PrimVertexUV(position.address(), uv.address());
  }
};

// The flag is added, not or-ed. The three style words already contain bit 0x800, so the sum
// carries: 0x60000936 becomes 0x60001136, where an OR would change nothing.
uint32_t FlagsFor(uint32_t flags, const PositionedDrawRecord& r) {
  return r.render_state == 0 ? flags + kStatelessFlag : flags;
}

void DrawGradient(const PositionedDrawRecord& r) {
  const int32_t texture = static_cast<int32_t>(static_cast<uint32_t>(r.texture_index));
  // The colour address is 0 here because each vertex brings its own.
  PrimBeginKind6(kStripTexture, FlagsFor(kGradientFlags, r), 0, texture, r.render_state, kQuadStateC);
  const float px = r.position.x, py = r.position.y, pz = r.position.z;
  Vertex v;
  const Vec4 colour = r.colour;
  // Only red, green and blue are halved: (0.8, 0.6, 0.4, 1) gives (0.4, 0.3, 0.2, 1) on the y1
  // edge. The alpha stays.
  const Vec4 shaded{colour.x * kHaloAlpha, colour.y * kHaloAlpha, colour.z * kHaloAlpha, colour.w};
  *v.colour = colour;
  v.Emit(px + r.x0, py + r.y0, pz, r.u_a, r.v_a);
  *v.colour = shaded;
  v.Emit(px + r.x0, py + r.y1, pz, r.u_a, r.v_b);
  *v.colour = colour;
  v.Emit(px + r.x1, py + r.y0, pz, r.u_b, r.v_a);
  *v.colour = shaded;
  v.Emit(px + r.x1, py + r.y1, pz, r.u_b, r.v_b);
}

// Needs the record's guest address besides the reference, because the batch takes the colour by
// address.
void DrawRotated(uint32_t record, const PositionedDrawRecord& r) {
  const int32_t texture = static_cast<int32_t>(static_cast<uint32_t>(r.texture_index));
  PrimBeginKind6(kStripTexture, FlagsFor(kRotatedFlags, r), record + offsetof(PositionedDrawRecord, colour), texture,
                 r.render_state, kQuadStateC);
  const float a = qvr1::gf::Single(static_cast<double>(r.angle) * kElementAngleUnit);
  const float s = qvr1::gf::Single(std::sin(static_cast<double>(a)));
  const float c = qvr1::gf::Single(std::cos(static_cast<double>(a)));
  const float px = r.position.x, py = r.position.y, pz = r.position.z;
  Vertex v;
  // Corners are relative to the position, so the quad turns about that point. With a sine of 1 and
  // a cosine of 0, corner (10, 0) lands at (0, 10) from it. The four calls below go in strip
  // order, left edge first.
  const auto corner = [&](float x, float y, float u, float w) {
    v.EmitUV(px + (x * c - y * s), py + (x * s + y * c), pz, u, w);
  };
  corner(r.x0, r.y0, r.u_a, r.v_a);
  corner(r.x0, r.y1, r.u_a, r.v_b);
  corner(r.x1, r.y0, r.u_b, r.v_a);
  corner(r.x1, r.y1, r.u_b, r.v_b);
}

void DrawRectangle(const PositionedDrawRecord& r) {
  const int32_t texture = static_cast<int32_t>(static_cast<uint32_t>(r.texture_index));
  PrimBeginKind4(FlagsFor(kRectangleFlags, r), 0, texture, r.render_state, kQuadStateC);
  const float px = r.position.x, py = r.position.y, pz = r.position.z;
  float ya = py + r.y0, yb = py + r.y1;
  Vertex v;
  *v.colour = r.colour;
  // One rectangle takes two opposite corners. ya and yb are captured by reference, so changing
  // them moves the next pair.
  const auto pair = [&] {
    v.Emit(px + r.x0, ya, pz, r.u_a, r.v_a);
    v.Emit(px + r.x1, yb, pz, r.u_b, r.v_b);
  };
  pair();
  if ((r.flags & kPositionedHalo) == 0) return;
  Vec4 faded = r.colour;
  // Only the alpha is reduced for the copies; the image itself was emitted at full alpha.
  faded.w = faded.w * kHaloAlpha;
  *v.colour = faded;
  ya -= 1.0f;
  yb -= 1.0f;
  pair();
  // Counted from the first copy, not from the image: with ya at 100 the copies lie at 99 and 101.
  ya += kHaloOffset;
  yb += kHaloOffset;
  pair();
}

}  // namespace

void DrawListAddByPosition(uint32_t image, uint32_t position_track, float position_time, float position_length,
                           uint32_t appearance_track, float appearance_time, float appearance_length,
                           uint32_t appearance_override, uint32_t position_offset, uint32_t flags,
                           uint32_t colour_scale, uint32_t scale_pair) {
  if (image == 0) return;  // an element without an image; its set-up logged it
  const auto& entry = *rex::GuestPtr<ShapeEntry>(image);
  const std::optional<TrackPoint> place =
      EvaluateTrack(position_track, sizeof(ShapeFrameKey), position_time, position_length, entry.frame_key_count);
  const std::optional<TrackPoint> look =
      EvaluateTrack(appearance_track, sizeof(ShapePartKey), appearance_time, appearance_length, entry.part_key_count);
  // Both tracks are checked before the allocation, so a dropped request uses no scratch space.
  if (!place || !look) return;
  const uint32_t record = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  if (record == 0) return;  // the scratch area is full; DrawScratchAlloc logged it
  auto& r = *rex::GuestPtr<PositionedDrawRecord>(record);
  r.data = static_cast<uint32_t>(*gTaskCurData);
  r.parameter = static_cast<uint32_t>(*gTaskCurParam);
  r.flags = flags;
  float sx = 0.0f, sy = 0.0f;
  FillPosition(r, *place, position_offset, scale_pair, sx, sy);
  // FillPosition must run first, as it supplies the scales; until then sx and sy are 0 and the
  // quad would have no extent.
  r.x0 = entry.corner0.x * sx;
  r.x1 = entry.corner1.x * sx;
  r.y0 = entry.corner0.y * sy;
  r.y1 = entry.corner1.y * sy;
  FillAppearance(r, *look, appearance_override, colour_scale);
  // The depth is the final z, with position_offset included, so an offset in z also changes the
  // drawing order.
  DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), record, 0, r.position.z);
}

void DrawListPositionedDraw(uint32_t record, uint32_t /*unused*/) {
  const auto& r = *rex::GuestPtr<PositionedDrawRecord>(record);
  // Not restored here; DrawListSortAndDraw puts the earlier block back after the last request.
  TaskSetCurrentData(r.data, r.parameter);
  // The gradient flag wins: such a request ignores its angle and its halo flag. The halo flag also
  // has no effect on a rotated quad.
  if ((r.flags & kPositionedGradient) != 0) {
    DrawGradient(r);
  } else if (!(static_cast<float>(r.angle) == 0.0f)) {
    DrawRotated(record, r);
  } else {
    DrawRectangle(r);
  }
  // Each request ends its own batch, whichever style drew it.
  PrimFlush();
}

// Applies no scale and leaves position, angle, colour, texture index, render state, flags and data
// block alone; the caller must set those before the record is drawn.
void PositionedDrawSetQuad(PositionedDrawRecord& r, const ShapeEntry& image, const ShapePartKey& look) {
  r.x0 = image.corner0.x;
  r.x1 = image.corner1.x;
  r.y0 = image.corner0.y;
  r.y1 = image.corner1.y;
  r.u_a = look.tex_rect[0];
  r.u_b = look.tex_rect[2];
  r.v_a = look.tex_rect[1];
  r.v_b = look.tex_rect[3];
}

REX_FUNC(DrawListAddByPosition);
REX_FUNC(DrawListPositionedDraw);
