/*
 * Draws or applies the screen event objects: copies of the screen, a mask polygon, a fade, a
 * viewport and a texture scroll. Each entry takes an object address, decodes the object's argument
 * words as raw floats or as integers, and passes the result to the render code, mostly through a
 * vector in guest memory. The two animated kinds, the fading copy and the scroll, also ask whether
 * their context is paused.
 */
#include "game/script/screen/screen_draws.h"

#include <bit>
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/render/view/view_setup.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/screen/screen_objects.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kBothModeWords = 2;
constexpr uint32_t kMaskModeWord = 0x30000;  // depth test on, function 1
constexpr int32_t kFadeLevelNear = 0xFFFFFF;
constexpr uint32_t kMaskBatchTexture = 2;
constexpr uint32_t kMaskDrawFlags = 0x900;
constexpr int32_t kNoTexture = -1;

// Reinterprets the word's bits, while IntWordAsFloat converts its value: 0x3F800000 gives 1.0 here
// and 1065353216.0 there.
float FloatWord(uint32_t object, uint32_t k) { return std::bit_cast<float>(EventObjectArgument(object, k)); }
float IntWordAsFloat(uint32_t object, uint32_t k) {
  return static_cast<float>(static_cast<int32_t>(EventObjectArgument(object, k)));
}

// Four floats of the words first, first - 1, ..., first - 3.
template <float (*Read)(uint32_t, uint32_t)>
Vec4 FourWords(uint32_t object, uint32_t first) {
  return Vec4{Read(object, first), Read(object, first - 1), Read(object, first - 2), Read(object, first - 3)};
}

void DrawScreenCopyIn(const Vec4& colour) {
  // DrawScreenCopy takes a guest address, so the colour is first copied into a guest local.
  rex::GuestLocal<Vec4> local;
  *local = colour;
  DrawScreenCopy(local.address());
}

// Moves x into [0, 1) by whole steps: adding 1 while below 0, then
// subtracting 1 while not below 1. The remainder gives the same value
// without the steps (each step but the last is exact); an infinite or NaN
// position, which no number of steps would move, becomes 0.
float WrapUnit(float x) {
  const float wrapped = qvr1::gf::WrapAngle(x, 1.0f);
  // For example, 1.25 becomes 0.25 and -0.25 becomes 0.75.
  return std::isnan(wrapped) ? 0.0f : wrapped;
}

}  // namespace

void EventObjScreenCopyDraw(uint32_t object) { DrawScreenCopyIn(FourWords<FloatWord>(object, 3)); }
REX_FUNC_AT(EventObjScreenCopyDraw, 0x82150368);

void EventObjScreenCopyFadeDraw(uint32_t object) {
  // A paused context draws the copy at full alpha, whatever the counter holds.
  float alpha = 1.0f;
  if (!ScreenObjectContextPaused(object)) {
    const int32_t n = ScreenObjectWork(object).counter;
    // The addition is done unsigned because a signed overflow at the largest counter would be
    // undefined.
    const auto next = static_cast<int32_t>(static_cast<uint32_t>(n) + 1);
    const float q = static_cast<float>(n) / static_cast<float>(next);
    const float q2 = q * q;
    // Alpha is (n / (n + 1)) cubed: a counter of 0 gives 0, 1 gives 0.125 and 3 gives about 0.42,
    // approaching 1 as the counter grows.
    alpha = q2 * q;
  }
  DrawScreenCopyIn(Vec4{1.0f, 1.0f, 1.0f, alpha});
}
REX_FUNC_AT(EventObjScreenCopyFadeDraw, 0x821503B8);

void EventObjMaskPolygonDraw(uint32_t object) {
  const auto n = static_cast<int32_t>(EventObjectArgument(object, 0));
  if (n > kMaskPolygonMaxVertices) {
    rex::log::Get("script").error("a mask polygon of {} vertices refused: its stack copy holds at most {}", n,
                                  kMaskPolygonMaxVertices);
  }
  // Fewer than three vertices, including a negative count, make no polygon; that case is not
  // logged, unlike too many. Both reset the fade level to 0 and draw nothing.
  if (n < 3 || n > kMaskPolygonMaxVertices) {
    ScreenFadeSet(0, 0);
    return;
  }
  const float z = gEventViewParams->far_distance;
  // The previous mode word is kept so that it can be put back once the mask is drawn.
  const uint32_t saved = DrawSwapModeWord(kBothModeWords, kMaskModeWord);
  ScreenFadeSet(0, kFadeLevelNear);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, 0.0f};
  PrimBeginKind6(kMaskBatchTexture, kMaskDrawFlags, colour.address(), kNoTexture, 0, 0);
  rex::GuestLocal<Vec4> vertex;
  // Word 0 is the count, so vertex j takes its first coordinate from word 2j and its second from
  // word 2j - 1; a triangle uses words 1 to 6.
  for (uint32_t j = 1; j <= static_cast<uint32_t>(n); ++j) {
    *vertex = Vec4{FloatWord(object, 2 * j), FloatWord(object, 2 * j - 1), z, 1.0f};
    PrimVertex(vertex.address());
  }
  // Flushed before the mode word is restored, so that the batch is drawn under the mask's mode.
  PrimFlush();
  DrawSwapModeWord(kBothModeWords, saved);
}
REX_FUNC_AT(EventObjMaskPolygonDraw, 0x821504A8);

void EventObjScreenFadeDraw(uint32_t object) {
  rex::GuestLocal<Vec4> colour;
  *colour = FourWords<IntWordAsFloat>(object, 4);
  // Word 0 is a float distance, while words 4 to 1 are integer colour parts, so the two need
  // different readers.
  const int32_t level = qvr1::gf::ToInt32Saturating(ViewProjectDepth(kCurrentView, FloatWord(object, 0)));
  ScreenFadeSet(static_cast<int32_t>(colour.address()), level);
}
REX_FUNC_AT(EventObjScreenFadeDraw, 0x821511D0);

void EventObjViewportDraw(uint32_t object) {
  rex::GuestLocal<Vec4> rectangle;
  *rectangle = FourWords<IntWordAsFloat>(object, 3);
  ViewSetViewport(rectangle.address(), 0);
}
REX_FUNC_AT(EventObjViewportDraw, 0x82151278);

void EventObjTextureScrollRun(uint32_t object) {
  TextureScrollBlock& scroll = ThreadOwnBlock<TextureScrollBlock>(ScreenObjectThread(object));
  // A pause stops both the movement and the countdown, but the offsets are still published below,
  // so the texture holds its position.
  if (!ScreenObjectContextPaused(object)) {
    // With u at 0.75 and a step of 0.5, the sum 1.25 wraps to 0.25.
    scroll.u = WrapUnit(scroll.u + scroll.step_u);
    scroll.v = WrapUnit(scroll.v + scroll.step_v);
    ScriptTaskWork& work = ScreenObjectWork(object);
    work.scroll_count = static_cast<int32_t>(static_cast<uint32_t>(work.scroll_count) - 1);
  }
  *gTextureScrollU = scroll.u;
  *gTextureScrollV = scroll.v;
}
REX_FUNC_AT(EventObjTextureScrollRun, 0x82150E50);
