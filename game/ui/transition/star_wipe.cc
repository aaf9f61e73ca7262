/*
 * Draws one frame of a wipe whose shapes shrink onto a centre as the progress rises.
 * TransitionDrawB advances the shared spin angle, has FrameOf turn progress and type into a
 * position, scale and alpha, then draws the layout's stars or single shape, the ring, the disc and
 * last the full-screen rectangle. At progress 0 nothing is drawn, and at 1 only the rectangle is.
 * The helpers share one StarWipeScratch, whose colour must be filled before Shape, Stars or
 * FullScreen passes its address on.
 */
#include "game/ui/transition/star_wipe.h"

#include <algorithm>

#include "game/core/math/math_types.h"
#include "game/core/math/vec4.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset_scope.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/ui/transition/constants.h"
#include "game/ui/transition/star_wipe_layouts.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/math_functions.h"

namespace {

constexpr uint32_t kShapeTexture = 1;
constexpr uint32_t kGlowTexture = 2;
constexpr uint32_t kShapeDrawFlags = 0x900;
constexpr uint32_t kGlowDrawFlags = 0xC12;
constexpr uint64_t kShapeStateB = 0x44;
constexpr uint64_t kDiscStateB = 0x48;
constexpr int32_t kStarRimPoints = 11;
constexpr int32_t kRingPoints = 65;
constexpr int32_t kDiscPoints = 33;

float Sin(float a) { return static_cast<float>(sdk::crt::sin(a)); }
float Cos(float a) { return static_cast<float>(sdk::crt::cos(a)); }

// Where and how large this frame's shapes are.
struct Frame {
  float p, q;      // progress and what is left of it
  float x, y;      // the centre
  float scale;     // s
  int32_t layout;  // n
  float alpha;     // min(p x Ka, 1.0)
};

// Types below 12 use the type itself as the layout and stay on the fixed centre at scale 1.0. The
// alpha grows kAlphaRate times as fast as the progress and stops at 1.0.
Frame FrameOf(float progress, int32_t type) {
  Frame f{progress,
          1.0f - progress,
          star_wipe::kCentreX,
          star_wipe::kCentreY,
          1.0f,
          type,
          std::min(progress * star_wipe::kAlphaRate, 1.0f)};
  if (type >= kStarWipeFirstWhiteType) {
    const float a = progress * star_wipe::kOrbit;
    // Type 12 gives layout 12 - 11 = 1, and type 19 gives layout 8, the single shape.
    f.layout = type - (kStarWipeFirstWhiteType - 1);
    f.scale = star_wipe::kWhiteScale;
    // The distance from the centre carries the factor q, so the spiral closes on the fixed centre
    // as the progress nears 1. At progress 0 the angle is 0 and the whole offset lies along y.
    f.x = star_wipe::kCentreX + f.q * star_wipe::kCentreY * Sin(a);
    f.y = star_wipe::kCentreY + f.q * star_wipe::kCentreY * star_wipe::kVertical * Cos(a);
  }
  return f;
}

// Guest vectors for the vertices of one call.
struct StarWipeScratch {
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> corner;

  void Vertex(float x, float y, float z) {
    *position = Vec4{x, y, z, 1.0f};
    PrimVertex(position.address());
  }
  void ColourVertex(float x, float y, float z, const Vec4& c) {
    *position = Vec4{x, y, z, 1.0f};
    *colour = c;
    PrimVertexColor(position.address(), colour.address());
  }
};

// Sends the layout's 16 corners as they stand, with neither a centre vertex nor the spin angle, so
// this shape shrinks without turning. The caller flushes.
void Shape(StarWipeScratch& s, const Frame& f, const StarWipeLayout& layout) {
  PrimBeginKind6(kShapeTexture, kShapeDrawFlags, s.colour.address(), kNoTextureIndex, kShapeStateB, 0);
  const float reach = f.q * star_wipe::kShapeScale * f.scale;
  for (const StarWipePoint& corner : layout.points) {
    s.Vertex(f.x + reach * corner.x, f.y + reach * star_wipe::kVertical * corner.y, star_wipe::kShapeDepth);
  }
}

void Stars(StarWipeScratch& s, const Frame& f, const StarWipeLayout& layout) {
  // The size factor applies to the star itself and not to its distance from the centre. At
  // progress 0.25 with layout 2 and scale 1.0, outer is 0.75 x 0.6 = 0.45 of kShapeScale, while
  // reach is 0.75 of it.
  const float outer = f.q * layout.size * f.scale * star_wipe::kShapeScale;
  const float inner = outer * star_wipe::kStarInner;
  const float reach = f.q * star_wipe::kShapeScale * f.scale;
  const float w = gTransition->spin_angle;
  bool first = true;
  for (const StarWipePoint& star : layout.points) {
    // Only the first star begins the batch; the later ones set the texture again before their
    // vertices, and one flush by the caller ends them all.
    if (first) {
      PrimBeginKind6(kGlowTexture, kShapeDrawFlags, s.colour.address(), kNoTextureIndex, kShapeStateB, 0);
      first = false;
    } else {
      PrimSetTexture(kGlowTexture);
    }
    // Rotates the star's place about the centre: at a quarter turn (0.4, 0.0) becomes (0.0, 0.4).
    // The rim angles below leave w out, so a star travels round without turning on itself. The
    // vertical factor comes after the rotation, as it belongs to the screen axes.
    const float cx = f.x + reach * (star.x * Cos(w) - star.y * Sin(w));
    const float cy = f.y + reach * star_wipe::kVertical * (star.x * Sin(w) + star.y * Cos(w));
    s.Vertex(cx, cy, star_wipe::kShapeDepth);
    for (int32_t k = 0; k < kStarRimPoints; ++k) {
      const float angle = star_wipe::kStarAngle + static_cast<float>(k) * star_wipe::kStarStep;
      // Even points lie on the outer radius and odd ones on the inner, so the first and the last
      // (k = 10) are both outer.
      const float r = (k % 2 == 0) ? outer : inner;
      s.Vertex(cx + r * Cos(angle), cy + r * star_wipe::kVertical * Sin(angle), star_wipe::kShapeDepth);
    }
  }
}

// The radius ignores the frame's scale, unlike the disc's. The colour address is 0 because each
// vertex brings its own colour.
void Ring(StarWipeScratch& s, const Frame& f) {
  const float radius = star_wipe::kRingRadius * f.q;
  PrimBeginKind6(kGlowTexture, kGlowDrawFlags, 0, kNoTextureIndex, kShapeStateB, 0);
  s.ColourVertex(f.x, f.y, star_wipe::kRingDepth, Vec4{1.0f, loading::kHalf, 0.0f, f.p});
  for (int32_t i = 0; i < kRingPoints; ++i) {
    const float step = static_cast<float>(i) * star_wipe::kRingStep;
    const float angle = star_wipe::kRingAngle + step;
    // Cos(step) + 1 runs from 2 at the first point to 0 at a step of half a turn, so brightness
    // falls to kRingBase there and rises again. The clamp below keeps each component at 1.0 or
    // less.
    const float c = (Cos(step) + 1.0f) * loading::kHalf * star_wipe::kShapeScale + star_wipe::kRingBase;
    *s.corner = Vec4{c, c * loading::kHalf, c * star_wipe::kRingBlue, f.alpha};
    Vec4ClampMaxTo(s.corner.address(), s.corner.address(), 1.0f);
    s.ColourVertex(f.x + radius * Cos(angle), f.y + radius * star_wipe::kVertical * Sin(angle), star_wipe::kRingDepth,
                   *s.corner);
  }
  PrimFlush();
}

void Disc(StarWipeScratch& s, const Frame& f) {
  // The offset fades faster than the radius: with scale 1.0, m is 2 at q = 1, 0.75 at q = 0.5 and
  // 0 at q = 0, so the disc ends on the centre.
  const float m = (1.0f + f.q) * f.q * f.scale;
  const float radius = star_wipe::kDiscRadius * f.q * f.scale;
  const float x = f.x - m * star_wipe::kDiscOffsetX;
  const float y = f.y - m * star_wipe::kDiscOffsetY;
  PrimBeginKind6(kGlowTexture, kGlowDrawFlags, 0, kNoTextureIndex, kDiscStateB, 0);
  s.ColourVertex(x, y, star_wipe::kShapeDepth, Vec4{1.0f, 1.0f, 1.0f, f.alpha});
  for (int32_t i = 0; i < kDiscPoints; ++i) {
    const float angle = star_wipe::kRingAngle + static_cast<float>(i) * star_wipe::kDiscStep;
    s.ColourVertex(x + radius * Cos(angle), y + radius * star_wipe::kVertical * Sin(angle), star_wipe::kShapeDepth,
                   Vec4{1.0f, 1.0f, 1.0f, f.p * loading::kHalf});
  }
  PrimFlush();
}

void FullScreen(StarWipeScratch& s, bool white) {
  const float level = white ? 1.0f : 0.0f;
  *s.colour = Vec4{level, level, level, 1.0f};
  PrimBeginKind4(kShapeDrawFlags, s.colour.address(), kNoTextureIndex, kShapeStateB, 0);
  *s.position = Vec4{0.0f, 0.0f, star_wipe::kRectangleDepth, 1.0f};
  *s.corner = Vec4{*gFrameWidth, *gFrameHeight, star_wipe::kRectangleDepth, 1.0f};
  PrimVertex2(s.position.address(), s.corner.address());
  PrimFlush();
}

}  // namespace

void TransitionDrawB(float progress) {
  TransitionState& t = *gTransition;
  // Stands before the early return, so the angle moves on even in a call that draws nothing.
  t.spin_angle = t.spin_angle - star_wipe::kSpinStep;
  if (progress == 0.0f) return;
  const Frame f = FrameOf(progress, t.type);
  ScreenFadeSet(0, 0);
  ScreenOffsetScope offset((*gFrameWidth - loading::kLayoutWidth) * loading::kHalf, 0.0f);
  StarWipeScratch s;
  if (progress != 1.0f) {
    const StarWipeLayout layout = StarWipeLayoutOf(f.layout);
    *s.colour = Vec4{1.0f, loading::kHalf, 0.0f, f.alpha};
    if (f.layout == kStarWipeShapeLayout) {
      Shape(s, f, layout);
    } else {
      Stars(s, f, layout);
    }
    // Ends the batch of Shape or Stars, which do not flush themselves; Ring, Disc and FullScreen
    // do.
    PrimFlush();
    Ring(s, f);
    Disc(s, f);
  }
  // The rectangle's corners are given in whole-frame coordinates, so the layout's horizontal
  // offset must be gone before it is drawn.
  offset.Restore();
  FullScreen(s, t.type >= kStarWipeFirstWhiteType);
}

REX_FUNC(TransitionDrawB);
