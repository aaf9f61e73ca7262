/*
 * Draws a lens glare over the screen for a light, with one task record for each spawned block. The
 * update measures how far the camera faces the light and where the light falls on the screen and
 * in depth; the draw relies on those stored results. Each draw first moves a stored intensity up
 * or down a step, then paints a glow at the light and four tinted elements along the line through
 * the light and the screen centre. While it paints, the light's place and depth stand in the
 * system work block, and they are cleared afterwards.
 */
#include "game/stage/objects/stage_layer.h"

#include <algorithm>
#include <array>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kLayerPass = 4;
constexpr uint32_t kLayerBatchTexture = 1;
constexpr uint32_t kLayerBatchFlags = 0x822;
constexpr int32_t kLayerGlowTexture = 8;
constexpr int32_t kLayerElementTexture = 9;
constexpr uint64_t kLayerBatchState = 0x48;
constexpr int32_t kLayerElements = 4;

// A flare element: its factor (size, alpha and spacing) and its colour, as image floats.
struct LayerElement {
  // A reference that st::ImageFloat resolves while drawing, which lets the table be constexpr
  // although its values live in the image.
  uint32_t factor;
  std::array<uint32_t, 3> colour;
};
// The first three rows give the strong colour to red, green and blue in turn; the fourth gives red
// and blue the same value.
constexpr std::array<LayerElement, kLayerElements> kLayerElementTable = {{
    {st::kLayerElementFactor1, {st::kLayerColourStrong, st::kLayerElementFactor4, st::kLayerElementFactor4}},
    {st::kLayerElementFactor2, {st::kLayerElementFactor4, st::kLayerColourStrong, st::kLayerElementFactor4}},
    {st::kLayerElementAlpha, {st::kLayerElementFactor4, st::kLayerElementFactor4, st::kLayerColourStrong}},
    {st::kLayerElementFactor4, {st::kLayerElementAlpha, st::kLayerElementFactor4, st::kLayerElementAlpha}},
}};

StageLayerWork& LayerWork(uint32_t record) { return *rex::GuestPtr<StageLayerWork>(EffectWorkArea(record)); }

// The glare's quads: the texture coordinates of the four corners, the vertex, its colour.
struct LayerQuad {
  rex::GuestLocal<std::array<Vec4, 4>> uv;
  rex::GuestLocal<Vec4> vertex;
  rex::GuestLocal<Vec4> colour;
  // Bit 0 of the corner index selects u and bit 1 selects v, the same bits Turn uses for x and y.
  // Corner 2 is thus uv (0, 1) at (low, high); changing one order without the other would distort
  // the texture.
  LayerQuad() {
    *uv = {Vec4{0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
  }

  // Corner i of the square (low, high) turned about z by `angle` into the vertex.
  void Turn(uint32_t i, float low, float high, float angle) {
    *vertex = Vec4{(i & 1) != 0 ? high : low, (i & 2) != 0 ? high : low, 0.0f, 1.0f};
    // The current matrix serves as scratch space for the rotation, so it is saved first and
    // restored once the vertex is turned.
    MatrixSaveCurrent(gMatrixIdentity.address());
    MatrixLoadRotateZ(angle);
    MatrixTransformVector(vertex.address(), vertex.address());
    MatrixRestoreSaved();
  }
  void Emit(uint32_t i) {
    // Turn ran the vertex through a matrix in place, so w is set again here and not relied on.
    vertex->w = 1.0f;
    PrimVertexColorUV(vertex.address(), colour.address(), rex::GuestAddressOf(&(*uv)[i]));
  }
};

// The intensity after one drawn frame: down a step while the camera looks away,
// up a step while the light is on the screen, down a step while it is off it.
float NextIntensity(const StageLayerWork& w, float x, float y) {
  const float step = st::ImageFloat(st::kLayerIntensityStep);
  float intensity = w.intensity;
  // This step and the on-screen step below add up. Looking away with the light off the screen
  // takes two steps down; looking away while its projected point is on the screen cancels out and
  // holds the intensity.
  if (w.alignment < 0.0f) intensity = intensity - step;
  // The distance past the edge, 0 inside and on the edge itself: with an extent of 1280, 1290
  // gives 10, -5 gives 5 and 1280 gives 0. Only zero or not matters to the caller.
  const auto outside = [](float v, float extent) { return v < 0.0f ? -v : (v > extent ? v - extent : 0.0f); };
  const float dx = outside(x, *gFrameDisplayWidth);
  const float dy = outside(y, *gFrameDisplayHeight);
  intensity = dx == 0.0f && dy == 0.0f ? intensity + step : intensity - step;
  // Clamped after both steps, so a long time off the screen builds up no debt: the light brightens
  // again on its first good frame.
  return std::clamp(intensity, 0.0f, 1.0f);
}

void DrawGlare(const StageLayerWork& w, float x, float y) {
  DrawSwapStateFlag(0, 1);
  EffectSelectStageTexture();
  MatrixPush(0);
  const float centre = st::ImageFloat(st::kHalf);
  const float spacing = st::ImageFloat(st::kLayerFlareSpacing);
  // Fms is a x b - c, so this is the way from the light to the screen centre, times the spacing.
  // For a width of 1280, a centre of 0.5 and x 320 the distance is 320. A light at the very centre
  // gives 0 and the elements stack on it.
  const float gx = spacing * qvr1::gf::Fms(*gFrameWidth, centre, x);
  const float gy = spacing * qvr1::gf::Fms(*gFrameHeight, centre, y);
  const float vertical = st::ImageFloat(st::kLayerVerticalScale);
  const float alignment = w.alignment;
  const float intensity = w.intensity;
  LayerQuad quad;

  PrimBeginKind6(kLayerBatchTexture, kLayerBatchFlags, 0, kLayerGlowTexture, kLayerBatchState, 0);
  *quad.colour = Vec4{1.0f, 1.0f, 1.0f, st::ImageFloat(st::kLayerGlowAlpha) * intensity};
  const float glow_angle = alignment * st::ImageFloat(st::kLayerGlowTurn);
  for (uint32_t i = 0; i < 4; ++i) {
    quad.Turn(i, st::ImageFloat(st::kLayerGlowLow), st::ImageFloat(st::kLayerGlowHigh), glow_angle);
    quad.vertex->x = quad.vertex->x + x;
    // The corner was turned about the origin and is moved to the light only now, so the turn
    // cannot swing it away. Here `vertical` scales the light's y but not the corner's.
    quad.vertex->y = qvr1::gf::Fma(y, vertical, quad.vertex->y);
    quad.Emit(i);
  }
  PrimFlush();

  PrimBeginKind6(kLayerBatchTexture, kLayerBatchFlags, 0, kLayerElementTexture, kLayerBatchState, 0);
  // k counts from 1 because it also multiplies the spacing; from 0 the first element would sit on
  // the light itself.
  for (int32_t k = 1; k <= kLayerElements; ++k) {
    const LayerElement& element = kLayerElementTable[static_cast<size_t>(k - 1)];
    const float f = st::ImageFloat(element.factor);
    const float size = f * st::ImageFloat(st::kLayerElementSize);
    *quad.colour = Vec4{st::ImageFloat(element.colour[0]), st::ImageFloat(element.colour[1]),
                        st::ImageFloat(element.colour[2]), (intensity * f) * st::ImageFloat(st::kLayerElementAlpha)};
    if (k > 1) PrimSetTexture(kBatchOwnTexture);
    // The distance grows with k / f: the second element with a factor of 0.5 lies 4 x gx from the
    // light. A factor of 0 gets 1 here to avoid the division; its size and alpha are 0 anyway.
    const float t = f == 0.0f ? 1.0f : 1.0f / f;
    const auto kf = static_cast<float>(k);
    const float angle = (alignment * f) * st::ImageFloat(st::kLayerElementTurn);
    for (uint32_t i = 0; i < 4; ++i) {
      quad.Turn(i, -size, size, angle);
      quad.vertex->x = quad.vertex->x + x + (kf * t) * gx;
      // Unlike the glow, the whole sum is scaled by `vertical`, the corner's own y included, so
      // the element's shape changes along with its place.
      quad.vertex->y = (quad.vertex->y + (kf * gy) * t + y) * vertical;
      quad.Emit(i);
    }
  }
  PrimFlush();
  MatrixPop(1);
  DrawSwapStateFlag(0, 0);
}

}  // namespace

void StageLayerSpawn(uint32_t block) {
  const uint32_t record = EffectTaskCreate(kStageLayerPriority, st::kStageLayerRecordName, 0,
                                           rex::GuestAddressOfFunction<&StageLayerDraw>(),
                                           rex::GuestAddressOfFunction<&StageLayerUpdate>());
  if (record == 0) return;
  // The block already has the layout of StageLayerWork, and its intensity is the starting value,
  // since nothing else sets one before the first draw.
  sdk::crt::memcpy(EffectWorkArea(record), block, sizeof(StageLayerWork));
  EffectRecordSetPasses(record, kLayerPass);
}

void StageLayerUpdate(uint32_t record) {
  StageLayerWork& w = LayerWork(record);
  const uint32_t light = rex::GuestAddressOf(&w.light);
  rex::GuestLocal<Matrix44> camera;
  rex::GuestLocal<Vec4> forward;
  rex::GuestLocal<Vec4> light_in_camera;
  rex::GuestLocal<Vec4> eye;
  rex::GuestLocal<Vec4> reference;
  *forward = Vec4{0.0f, 0.0f, st::ImageFloat(st::kLayerForwardDistance), 1.0f};
  EffectCameraMatrix(camera.address(), 0);
  // The camera matrix is current from here to the restore; the two transforms and the eye position
  // all depend on it.
  MatrixSaveCurrent(camera.address());
  MatrixTransformPoint(forward.address(), forward.address());
  MatrixTransformPoint(light_in_camera.address(), light);
  MatrixGetTranslation(eye.address());
  MatrixRestoreSaved();
  // The reference is the light plus the camera position, not their difference.
  VecSubTo(forward.address(), forward.address(), eye.address());
  VecAddTo(reference.address(), light, eye.address());
  VecNormalize(forward.address());
  VecNormalizeTo(reference.address(), reference.address());
  // Both vectors are normalised, so only the angle between them counts. A negative result, more
  // than 90 degrees apart, is what the draw treats as looking away.
  w.alignment = VecDot(forward.address(), reference.address());

  ScreenProjectPoint(rex::GuestAddressOf(&w.screen_x), light, gViewMatrix.address());

  rex::GuestLocal<Vec4> projected;
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixTransformPoint(projected.address(), light_in_camera.address());
  MatrixRestoreSaved();
  MatrixPush(gProjMatrix.address());
  MatrixTransformPoint(projected.address(), projected.address());
  MatrixPop(1);
  // The divide by w is done by hand because the point has only been multiplied by the projection
  // matrix. The draw passes this depth on with the flare request.
  w.depth = static_cast<float>(projected->z) / static_cast<float>(projected->w);
}

void StageLayerDraw(uint32_t record) {
  // The flare's batches test the light against the depth of the scene drawn so far.
  RenderResolveDepthTarget(PlatformRenderer());
  StageLayerWork& w = LayerWork(record);
  const float x = w.screen_x;
  const float y = w.screen_y;
  SystemWork& system = SystemWorkAt(SystemWorkBlock());
  Vec4& request = system.front.aux_constant;  // the flare request: x / width, y / height, depth
  request.x = x / *gFrameWidth;
  request.y = y / *gFrameHeight;
  // While the camera looks away the projected depth is not used and 1.0 takes its place.
  request.z = w.alignment >= 0.0f ? static_cast<float>(w.depth) : 1.0f;
  system.switches.aux_texture_switch = 1;
  // Stepped before the test, so a light coming back from 0 is drawn in the same frame. The step is
  // per draw and not scaled by the effect time step.
  w.intensity = NextIntensity(w, x, y);
  if (w.intensity > 0.0f) DrawGlare(w, x, y);
  // DrawGlare has flushed both its batches by now, so clearing the request cannot affect them.
  // This also runs when the glare was skipped, which keeps the request from reaching later draws.
  request.x = 0.0f;
  request.y = 0.0f;
  request.z = 0.0f;
  system.switches.aux_texture_switch = 0;
}

REX_FUNC(StageLayerSpawn);
REX_FUNC(StageLayerUpdate);
REX_FUNC(StageLayerDraw);
