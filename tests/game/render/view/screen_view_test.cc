// Render settings and the screen layout, the projection set-up, the view
// matrix and the viewport, and the frame's draw set-up, over a renderer double
// whose operations record what they are given.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

// What the renderer double reports and saw.
struct RendererDouble {
  // The default output is 16 : 9 at 1280 x 720; viewport cases that need another size overwrite
  // width and height after clearing the record.
  float extent_x = 16.0f, extent_y = 9.0f;
  int32_t width = 1280, height = 720;
  std::vector<std::array<float, 6>> projections_built;
  // Holds the guest addresses of the matrices, while views_set holds copies of their contents, so
  // a projection has to be read at its address after the call.
  std::vector<uint32_t> projections_set;
  std::vector<std::array<float, 16>> views_set;
  std::vector<std::array<int32_t, 4>> rectangles;
  std::vector<uint32_t> scissor_switches;
  std::vector<float> scaled_params;
  std::vector<uint32_t> colour_targets;
};
// The operations below are free functions without access to the fixture, so they record into this
// global; SetUp clears it to keep one test's calls out of the next.
RendererDouble g_renderer;

std::array<float, 16> Floats16At(uint32_t m) {
  std::array<float, 16> value;
  for (int i = 0; i < 16; ++i) value[i] = rex::Load<float>(m + 4u * i);
  return value;
}

}  // namespace

float ScreenTestExtentX(uint32_t) { return g_renderer.extent_x; }
float ScreenTestExtentY(uint32_t) { return g_renderer.extent_y; }
int32_t ScreenTestWidth(uint32_t) { return g_renderer.width; }
int32_t ScreenTestHeight(uint32_t) { return g_renderer.height; }
// Records the six bounds, then fills out with the device library's own perspective matrix, so the
// code under test goes on with real contents in that matrix.
void ScreenTestBuildProjection(uint32_t, uint32_t out, float l, float r, float b, float t, float n, float f) {
  g_renderer.projections_built.push_back({l, r, b, t, n, f});
  sdk::gpu::GpuPerspectiveOffCenterRH(out, l, r, b, t, n, f);
}
void ScreenTestSetProjection(uint32_t, uint32_t m) { g_renderer.projections_set.push_back(m); }
void ScreenTestSetView(uint32_t, uint32_t m) { g_renderer.views_set.push_back(Floats16At(m)); }
void ScreenTestScissorRect(uint32_t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  g_renderer.rectangles.push_back({x0, y0, x1, y1});
}
void ScreenTestScissorEnable(uint32_t, uint32_t on) { g_renderer.scissor_switches.push_back(on); }
void ScreenTestSetGamma(uint32_t, float value) { g_renderer.scaled_params.push_back(value); }
// Keeps the colour target alone; the two arguments after it are dropped, so no test here can check
// them.
void ScreenTestSetTarget(uint32_t, uint32_t colour, uint32_t, uint32_t) { g_renderer.colour_targets.push_back(colour); }
REX_FUNC(ScreenTestExtentX);
REX_FUNC(ScreenTestExtentY);
REX_FUNC(ScreenTestWidth);
REX_FUNC(ScreenTestHeight);
REX_FUNC(ScreenTestBuildProjection);
REX_FUNC(ScreenTestSetProjection);
REX_FUNC(ScreenTestSetView);
REX_FUNC(ScreenTestScissorRect);
REX_FUNC(ScreenTestScissorEnable);
REX_FUNC(ScreenTestSetGamma);
REX_FUNC(ScreenTestSetTarget);

namespace {

using rex::Operation;

class ScreenViewTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_renderer = {};
    // The region holds the object in its first 16 bytes and the operation table behind them; the
    // object's first word points at the table, which is how calls find their slot.
    const uint32_t table = renderer_.address() + 16;
    rex::Store<uint32_t>(renderer_.address(), table);
    // These eleven slots are the ones the double fills. Code under test that calls another
    // renderer operation needs its slot added here first.
    rex::WriteOperationSlots(
        rex::GuestPtr<rex::OperationTable<kRenderSlotCount>>(table)->slots,
        {Operation<&ScreenTestExtentX>(kRenderSlotGetAspectX), Operation<&ScreenTestExtentY>(kRenderSlotGetAspectY),
         Operation<&ScreenTestWidth>(kRenderSlotGetDisplayWidth),
         Operation<&ScreenTestHeight>(kRenderSlotGetDisplayHeight),
         Operation<&ScreenTestBuildProjection>(kRenderSlotBuildProjection),
         Operation<&ScreenTestSetProjection>(kRenderSlotSetProjection),
         Operation<&ScreenTestSetView>(kRenderSlotSetView),
         Operation<&ScreenTestScissorRect>(kRenderSlotSetScissorRect),
         Operation<&ScreenTestScissorEnable>(kRenderSlotSetScissorEnable),
         Operation<&ScreenTestSetGamma>(kRenderSlotSetGamma), Operation<&ScreenTestSetTarget>(kRenderSlotSetTarget)});
    gSystem->renderer.object = renderer_.address();
    *gSystemWork = work_.address();
    DrawStateDataInit();
    MatrixStackInit();
    // Indices 0, 5, 10 and 15 are the diagonal, so a test starts with the identity as its current
    // matrix.
    for (int i = 0; i < 16; ++i) gMatrixCurrent->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  }
  // A caller's settings record.
  RenderSettings& Record() { return *rex::GuestPtr<RenderSettings>(record_.address()); }
  uint32_t record() const { return record_.address(); }
  // Fills the record that RenderSettingsApply(0) reads. The fixed 0 and 1 are the colour and depth
  // formats, both of four bytes a pixel; the reduced flag, use_virtual and the sizes are what the
  // tests vary. It derives nothing until the settings are applied.
  static void Default(uint8_t reduced, uint8_t use_virtual, int16_t w, int16_t h, int16_t vw, int16_t vh) {
    *gDefaultRenderSettings = {reduced, 0, 1, use_virtual, w, h, vw, vh, 0, 0};
  }

  // Sixteen bytes for the object and four for each slot of the table placed behind it.
  qvr1::testing::GuestRegion renderer_{16 + 4 * kRenderSlotCount};
  qvr1::testing::GuestRegion work_{sizeof(SystemWork)};
  qvr1::testing::GuestRegion record_{sizeof(RenderSettings)};
};

// Each row applies one record, as the default or as a caller's, and compares the derived globals.
// The buffer sizes follow from the output size: 1280 x 720 x 4 = 3686400, and 1280 x 360 x 2 =
// 921600 when the height is reduced.
TEST_F(ScreenViewTest, ApplyingSettingsDerivesTheScreenState) {
  struct Case {
    const char* name;
    bool is_default;
    RenderSettings settings;
    uint32_t flags;
    // Expected:
    int32_t height_int;
    // The scales are output pixels for one virtual unit, as in 640 / 320 = 2. With a reduced
    // height the vertical one is doubled again, so 360 / 447.75 x 2 equals the 720 / 447.75 of the
    // full height.
    float virtual_width, scale_x, scale_y;
    uint8_t colour_bytes, depth_bytes;
    int32_t colour_buffer, depth_buffer;
    uint32_t depth_mask;
    float depth_max;
  };
  // This is 447.75, not the record's 448: the default's vertical scale comes from the virtual
  // width and the renderer's aspect. A caller's record uses its own virtual height instead, as 480
  // / 240 = 2 in the table shows.
  constexpr float kD = (796.0f / 16.0f) * 9.0f;  // the default's (VW / A) x B
  // In the last row neither format is of a known class: the byte counts, the mask and the depth
  // maximum keep their earlier values, and the buffers are sized at one byte a pixel, 640 x 480 =
  // 307200.
  const Case cases[] = {
      {"Default",
       true,
       {0, 0, 1, 1, 1280, 720, 796, 448, 3, 5},
       0,
       720,
       796,
       1280.0f / 796.0f,
       720.0f / kD,
       4,
       4,
       3686400,
       3686400,
       0x00FFFFFF,
       kDepthMax32},
      {"DefaultReduced",
       true,
       {1, 2, 2, 1, 1280, 720, 796, 448, 0, 0},
       0,
       360,
       796,
       1280.0f / 796.0f,
       360.0f / kD * 2.0f,
       2,
       2,
       921600,
       921600,
       0xFFFF,
       kDepthMax16},
      {"DefaultAspect",
       true,
       {0, 0, 0, 1, 1280, 720, 796, 448, 0, 0},
       1,
       720,
       796,
       (1280.0f * 9.0f) / (16.0f * 796.0f),
       720.0f / kD,
       4,
       4,
       3686400,
       3686400,
       0xFFFFFFFF,
       kDepthMax32},
      {"CallersReducedIsIgnored",
       false,
       {5, 10, 10, 1, 640, 480, 320, 240, 0, 0},
       0,
       480,
       320,
       2.0f,
       2.0f,
       2,
       2,
       614400,
       614400,
       0xFFFF,
       kDepthMax16},
      {"CallersWithoutVirtualSize",
       false,
       {0, 1, 0, 0, 640, 480, 320, 240, 0, 0},
       0,
       480,
       640,
       1.0f,
       1.0f,
       4,
       4,
       1228800,
       1228800,
       0xFFFFFFFF,
       kDepthMax32},
      {"UnclassifiedFormatsKeepTheirBytes",
       false,
       {0, 3, 7, 0, 640, 480, 0, 0, 0, 0},
       0,
       480,
       640,
       1.0f,
       1.0f,
       0x5A,
       0x5B,
       307200,
       307200,
       0x12345678,
       3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are stored directly because RenderSetDisplayFlags would derive state by itself,
    // and the row is meant to show what RenderSettingsApply makes of them.
    gScreenState->display_flags = c.flags;
    // These marker values, with the mask and depth maximum below, let the last row tell a field
    // left alone from a field written with a default.
    gScreenState->colour_bytes_per_pixel = 0x5A;
    gScreenState->depth_bytes_per_pixel = 0x5B;
    gScreenState->depth_mask = 0x12345678;
    *gFrameNearDepth = 3.0f;
    if (c.is_default) {
      *gDefaultRenderSettings = c.settings;
      // Address 0 selects gDefaultRenderSettings, the one path on which reduced_height takes
      // effect.
      RenderSettingsApply(0);
    } else {
      Record() = c.settings;
      RenderSettingsApply(record());
      // The apply writes into the caller's record: the 5 given in CallersReducedIsIgnored reads
      // back as 0, and its height stays 480.
      EXPECT_EQ(Record().reduced_height, 0) << "a caller's record never reduces the height";
    }
    const ScreenState& s = *gScreenState;
    EXPECT_EQ(s.using_default, c.is_default ? 1 : 0);
    EXPECT_EQ(s.width_int, c.settings.width);
    EXPECT_EQ(s.height_int, c.height_int);
    EXPECT_EQ(*gFrameWidth, c.virtual_width);
    // The frame height is the record's virtual height even where use_virtual is 0. In
    // CallersWithoutVirtualSize the width falls back to 640 while the height is still 240.
    EXPECT_EQ(*gFrameHeight, static_cast<float>(c.settings.virtual_height));
    EXPECT_FLOAT_EQ(*gFrameExtentX, c.scale_x);
    EXPECT_FLOAT_EQ(*gFrameExtentY, c.scale_y);
    // The count uses the height after reduction, 1280 x 360 = 460800 in DefaultReduced, and the
    // buffer sizes build on it.
    EXPECT_EQ(s.colour_pixel_count, c.settings.width * c.height_int);
    EXPECT_EQ(s.colour_bytes_per_pixel, c.colour_bytes);
    EXPECT_EQ(s.depth_bytes_per_pixel, c.depth_bytes);
    EXPECT_EQ(s.colour_buffer_bytes, c.colour_buffer);
    EXPECT_EQ(s.depth_buffer_bytes, c.depth_buffer);
    EXPECT_EQ(s.depth_mask, c.depth_mask);
    EXPECT_EQ(*gFrameNearDepth, c.depth_max);
    EXPECT_EQ(s.target_word_a, c.settings.target_word_a);
    // The target words count blocks of 8192 bytes, so the first row's 3 and 5 become offsets 24576
    // and 40960.
    EXPECT_EQ(s.target_offset_a, static_cast<uint32_t>(c.settings.target_word_a) << 13);
    EXPECT_EQ(s.target_offset_b, static_cast<uint32_t>(c.settings.target_word_b) << 13);
  }
}

// Display flags act at once while the default record is applied, and are merely stored while a
// caller's record is. Bits 1-2 drive the layout and the fixed-point origin, bit 0 the frame
// extents.
TEST_F(ScreenViewTest, DisplayFlagsLayOutTheDefaultScreenOnly) {
  struct Case {
    uint32_t flags;
    // With bits 1-2 set the layout is wider than the 320 virtual units, and layout_offset_x is a
    // share of that surplus; flags 4 widen it too but leave the offset at 0.
    float layout_width, offset_x, fixed_scale_x;
    // Origins are in sixteenths of a pixel with the screen's middle at 0x8000, so 8 * 640 is half
    // of 640 pixels. Flags 2 start 1280 sixteenths, or 80 pixels, further right than flags 4;
    // 0x7600 is 0x8000 - 4 * 640, 160 pixels further right.
    int32_t origin_x;
  };
  // 640 x 480 pixels over a 320 x 240 virtual screen: 32 sixteenths a unit across.
  const Case cases[] = {
      {2, 320 * kLayoutWidthScale, kLayoutShiftA * (320 * kLayoutWidthScale - 320), 32 * kLayoutAspect,
       0x8000 - 6 * 640},
      {4, 320 * kLayoutWidthScale, 0, 32 * kLayoutAspect, 0x8000 - 8 * 640},
      {6, 320 * kLayoutWidthScale, kLayoutShiftB * (320 * kLayoutWidthScale - 320), 32 * kLayoutAspect, 0x7600},
      {0, 320, 0, 32, 0x8000 - 8 * 640},
  };
  Default(0, 1, 640, 480, 320, 240);
  RenderSettingsApply(0);
  // The rows differ from their predecessors in bits 1-2, and that difference is what triggers the
  // recomputation. A new row that repeats those bits would see the layout of the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const uint32_t old = gScreenState->display_flags;
    EXPECT_EQ(RenderSetDisplayFlags(c.flags), old);
    const ScreenState& s = *gScreenState;
    EXPECT_FLOAT_EQ(s.layout_width, c.layout_width);
    EXPECT_EQ(s.layout_height, 240.0f);
    EXPECT_FLOAT_EQ(s.layout_offset_x, c.offset_x);
    EXPECT_FLOAT_EQ(s.fixed_scale_x, c.fixed_scale_x);
    EXPECT_EQ(s.fixed_scale_y, 32.0f);
    EXPECT_EQ(s.fixed_origin_x, c.origin_x);
    EXPECT_EQ(s.fixed_origin_y, 0x8000 - 8 * 480);
  }

  RenderSetDisplayFlags(2);
  // Plants a width that a recomputation would overwrite. Going from 2 to 3 changes bit 0 alone, so
  // the planted 1.0 has to survive while the two extents below change.
  gScreenState->layout_width = 1.0f;
  EXPECT_EQ(RenderSetDisplayFlags(3), 2u);
  EXPECT_EQ(gScreenState->layout_width, 1.0f) << "the layout is recomputed only when bits 1-2 change";
  EXPECT_FLOAT_EQ(*gFrameExtentX, (640.0f * kAspectNumerator) / (kAspectDenominator * 320.0f));
  EXPECT_FLOAT_EQ(*gFrameExtentY, 480.0f / (kLayoutAspect * 320.0f));
  EXPECT_EQ(RenderSetDisplayFlags(3), 3u) << "the same flags recompute nothing";

  Record() = {0, 0, 0, 1, 640, 480, 320, 240, 0, 0};
  RenderSettingsApply(record());
  // A snapshot taken with the caller's record applied. The next call changes bits 1-2, from 3 to
  // 4, which would move the layout if the default were in use.
  const ScreenState before = *gScreenState;
  EXPECT_EQ(RenderSetDisplayFlags(4), 3u);
  EXPECT_EQ(gScreenState->display_flags, 4u);
  EXPECT_EQ(gScreenState->layout_width, before.layout_width) << "a caller's record is applied: nothing derived";
  // Applying the default again picks up the flags stored meanwhile. Flags 4 have bit 0 clear, so
  // the extent is the plain 640 / 320 = 2.
  RenderSettingsApply(0);
  EXPECT_FLOAT_EQ(*gFrameExtentX, 2.0f) << "bit 0 of the stored flags is clear again";
}

TEST_F(ScreenViewTest, TheScaledParameterAndTheRecordsTargetsReachTheRenderer) {
  RenderSetScaledParam(3.0f);
  ASSERT_EQ(g_renderer.scaled_params.size(), 1u);
  EXPECT_FLOAT_EQ(g_renderer.scaled_params[0], kLevelBase + 3.0f * kLevelScaleA * kLevelScaleB);
  // At 640 x 360 the bind is expected to hand the renderer the work block's own target of that
  // size, compared by its guest address. Comparing the whole vector also proves that a single
  // target was set.
  Record() = {0, 0, 0, 0, 640, 360, 0, 0, 1, 0};
  RenderSettingsApplyAndBind(record(), 0);
  EXPECT_EQ(g_renderer.colour_targets,
            (std::vector<uint32_t>{rex::GuestAddressOf(&SystemWorkAt(work_.address()).target_640x360)}));
  EXPECT_EQ(gScreenState->width_int, 640);
}

// A lens: focal lengths, principal point, near and far, and the depth values there.
ViewParams Lens(float extent, float focal, float zoom) {
  // Zeroes the fields not named below, so a test sees nothing left over from an earlier lens.
  ViewParams v{};
  v.inputs[0] = extent;
  v.inputs[1] = extent;
  v.extent_x = focal;
  v.extent_y = focal;
  // Both coordinates at kViewCentre mean an unshifted lens; the frustum then comes out symmetric,
  // and a test shifts it by adding to one of them.
  v.inputs_b[0] = kViewCentre;
  v.inputs_b[1] = kViewCentre;
  v.near_distance = 2.0f;
  v.far_distance = 200.0f;
  v.far_depth = 1.0f;
  v.near_depth = 0.0f;
  v.projection_scale = zoom;
  return v;
}

TEST_F(ScreenViewTest, TheProjectionCompletesTheLensAndBuildsEveryMatrix) {
  // Without a virtual size one unit is one output pixel, so the expected spans below can be read
  // straight from 1280 x 720.
  Default(0, 0, 1280, 720, 1280, 720);
  RenderSettingsApply(0);
  rex::GuestLocal<ViewParams> lens;
  *lens = Lens(100.0f, 2.0f, 1.0f);
  // Two zero spans leave the size to the call, which takes the larger of the screen's span and the
  // lens's own extent for culling.
  ViewSetProjection(lens.address(), 0.0f, 0.0f);
  const ViewParams& v = *gViewCurrent;
  EXPECT_NEAR(ViewProjectDepth(0, 2.0f), 0.0f, 1e-6f) << "the near plane's depth value";
  EXPECT_NEAR(ViewProjectDepth(0, 200.0f), 1.0f, 1e-6f) << "the far plane's";
  // The screen gives 640 / 2 = 320, which beats the lens's extent of 100, and the scale is its
  // reciprocal; vertically it is 360 / 2 = 180.
  EXPECT_EQ(v.cull_scale_x, 1.0f / 320.0f) << "(1280 / 2) / focal 2";
  EXPECT_EQ(v.cull_scale_y, 1.0f / 180.0f);
  EXPECT_FLOAT_EQ(v.radius_factor, std::sqrt(1.0f + v.cull_scale_y * v.cull_scale_y));
  EXPECT_EQ(v.half_focal_x, 1.0f);
  EXPECT_EQ(gProjMatrix->m[0], 1.0f / 100.0f) << "the lens's own extent, though culling takes more";
  // These two terms are (far + near) / (far - near) and -2 x far x near / (far - near). Applied to
  // a distance and divided by it they give -1 at 2 and 1 at 200, unlike the 0 to 1 of
  // ViewProjectDepth above.
  EXPECT_FLOAT_EQ(gProjMatrix->m[10], 202.0f / 198.0f);
  EXPECT_FLOAT_EQ(gProjMatrix->m[14], -2.0f * 200.0f * 2.0f / 198.0f);
  EXPECT_EQ(gScreenMapMatrix->m[0], 200.0f);
  ASSERT_EQ(g_renderer.projections_built.size(), 1u);
  const std::array<float, 6> frustum = {-640, 640, -360, 360, 2, 200};  // n x (W / 2) / focal
  EXPECT_EQ(g_renderer.projections_built[0], frustum);
  // Compares addresses: the matrix set on the renderer has to be gPlatformProjMatrix itself, not a
  // copy with equal contents.
  EXPECT_EQ(g_renderer.projections_set, (std::vector<uint32_t>{gPlatformProjMatrix.address()}));
  // The cull planes are those of that frustum.
  qvr1::testing::GuestRegion expected(sizeof(SystemWork));
  // The builder takes a work block's address, so the reference planes go into a second region of
  // that size. The comparison is of bytes, so both sides must get exactly the same bounds, even to
  // the last bit.
  ViewFrustumPlanesBuild(expected.address(), -640, 640, -360, 360, 2, 200);
  EXPECT_EQ(std::memcmp(SystemWorkAt(work_.address()).cull_planes, SystemWorkAt(expected.address()).cull_planes,
                        sizeof(CullPlane) * kCullPlaneCount),
            0);

  *lens = Lens(500.0f, 2.0f, 1.0f);
  ViewSetProjection(lens.address(), 0.0f, 0.0f);
  EXPECT_EQ(gViewCurrent->cull_scale_x, 1.0f / 500.0f) << "a larger extent of the lens wins";
  ViewSetProjection(lens.address(), 64.0f, 36.0f);
  // A span given by the caller replaces both other sources, even a smaller one: 64 / 2 = 32,
  // although the lens's extent is still 500.
  EXPECT_EQ(gViewCurrent->cull_scale_x, 1.0f / 32.0f) << "explicit spans";
}

// The reduced height is 360 rows. Culling halves the vertical focal length along with it and so
// keeps the scale of the full height; the frustum divides by the unhalved length and comes out
// half as tall.
TEST_F(ScreenViewTest, ReducedHeightHalvesTheFocalLengthOfTheCullingButNotOfTheFrustum) {
  Default(1, 0, 1280, 720, 1280, 720);
  RenderSettingsApply(0);
  rex::GuestLocal<ViewParams> lens;
  *lens = Lens(1.0f, 2.0f, 1.0f);
  ViewSetProjection(lens.address(), 0.0f, 0.0f);
  EXPECT_EQ(gViewCurrent->cull_scale_y, 1.0f / 180.0f) << "(360 / 2) / (2 x 0.5)";
  EXPECT_EQ(gViewCurrent->half_focal_y, 0.5f);
  EXPECT_EQ(gViewCurrent->extent_y, 2.0f) << "the record keeps its own";
  // Index 3 is the top bound. At full height the same lens gives 360.
  EXPECT_EQ(g_renderer.projections_built[0][3], 180.0f) << "2 x (360 / 2) / 2";
}

TEST_F(ScreenViewTest, ANullLensIsTheDefaultAndItsNearDistanceServesOnce) {
  Default(0, 1, 1280, 720, 796, 448);
  RenderSettingsApply(0);
  *gDefaultNearDistance = 5.0f;
  ViewSetProjection(0, 0.0f, 0.0f);
  EXPECT_EQ(gViewCurrent->near_distance, 5.0f);
  EXPECT_EQ(*gDefaultNearDistance, 1.0f);
  EXPECT_EQ(gViewCurrent->extent_x, *gFrameExtentX);
  EXPECT_FLOAT_EQ(gViewCurrent->inputs[0], kViewExtentUnits / *gFrameExtentX);
}

// Unlike the perspective path, this one does not go through the renderer's build operation:
// projections_built stays empty, and the finished matrix is still set once.
TEST_F(ScreenViewTest, TheOrthographicTwinSpansTheVirtualScreen) {
  Default(0, 1, 1280, 720, 796, 448);
  RenderSettingsApply(0);
  rex::GuestLocal<ViewParams> lens;
  *lens = Lens(1.0f, 2.0f, 1.0f);
  lens->inputs_b[0] = kViewCentre + 10.0f;
  ViewSetProjectionOrtho(lens.address(), 0.0f, 0.0f);
  EXPECT_TRUE(g_renderer.projections_built.empty());
  EXPECT_EQ(g_renderer.projections_set.size(), 1u);
  rex::GuestLocal<Matrix44> expected;
  // The halves are those of the virtual size, 448 / 2 = 224 and 796 / 2 = 398, not of the 1280 x
  // 720 output. The principal point's shift of 10 moves the first pair of bounds.
  sdk::gpu::GpuOrthoOffCenterRH(expected.address(), 10.0f - 224.0f, 10.0f + 224.0f, -398.0f, 398.0f, 2.0f, 200.0f);
  EXPECT_EQ(std::memcmp(gPlatformProjMatrix.get(), expected.get(), sizeof(Matrix44)), 0);
}

TEST_F(ScreenViewTest, TheViewMatrixIsTheCurrentMatrixWhenNoneIsGiven) {
  // Sixteen different values make a transposed copy visible: element 4 would then hold 2 instead
  // of 5.
  for (int i = 0; i < 16; ++i) gMatrixCurrent->m[i] = static_cast<float>(i + 1);
  // Twice the identity, so an element of the product is double that of the view, 5 becoming 10.
  for (int i = 0; i < 16; ++i) gProjMatrix->m[i] = i % 5 == 0 ? 2.0f : 0.0f;
  ViewSetMatrix(0);
  ASSERT_EQ(g_renderer.views_set.size(), 1u);
  EXPECT_EQ(g_renderer.views_set[0][4], 5.0f);
  EXPECT_EQ(gViewMatrix->m[4], 5.0f);
  EXPECT_EQ(gViewProj->m[4], 10.0f) << "the projection x the view";
}

TEST_F(ScreenViewTest, ViewportsAreScaledFromVirtualUnitsToOutputPixels) {
  struct Case {
    const char* name;
    uint8_t use_virtual;
    int32_t output_width, output_height;
    uint32_t flags;
    // The four values are two corners, not a corner and a size: the raw row's 10.7 and 330.9 are
    // cut to 10 and 330, with nothing added.
    std::array<float, 4> rect;
    // Non-zero skips the scaling and merely drops the fractions.
    int32_t raw;
    std::array<int32_t, 4> pixels;
  };
  const Case cases[] = {
      {"Raw", 1, 1280, 720, 0, {10.7f, 20.2f, 330.9f, 250.0f}, 1, {10, 20, 330, 250}},
      {"Virtual", 1, 1280, 720, 0, {0, 0, 640, 480}, 0, {0, 0, 1280, 720}},
      {"SmallOutputStretchesHeight", 1, 640, 360, 0, {0, 0, 640, 480}, 0, {0, 0, 640, 480}},
      {"PixelsNotStretched", 0, 640, 360, 0, {0, 0, 640, 480}, 0, {0, 0, 640, 360}},
      {"Squeezed", 1, 1280, 720, 2, {0, 0, 640, 480}, 0, {160, 0, 1120, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_renderer = {};
    // The output size is asked of the renderer and can differ from the record's 1280 x 720. In
    // SmallOutputStretchesHeight the output has 360 rows, yet 480 virtual units still map to 480.
    g_renderer.width = c.output_width;
    g_renderer.height = c.output_height;
    Default(0, c.use_virtual, 1280, 720, 640, 480);
    // Replaces the record just written so that its pixel size equals the 640 x 480 rectangle; the
    // output's 360 rows then scale 480 down to 360.
    if (c.use_virtual == 0) Default(0, 0, 640, 480, 640, 480);
    RenderSettingsApply(0);
    // Stored after the apply, so the viewport call has to react to the flags itself. Squeezed maps
    // the full width to three quarters of 1280, 960 pixels, centred from 160 to 1120.
    gScreenState->display_flags = c.flags;
    rex::GuestLocal<std::array<rex::be<float>, 4>> rect;
    for (int i = 0; i < 4; ++i) (*rect)[i] = c.rect[i];
    ViewSetViewport(rect.address(), c.raw);
    EXPECT_EQ(g_renderer.scissor_switches, (std::vector<uint32_t>{1}));
    EXPECT_EQ(g_renderer.rectangles, (std::vector<std::array<int32_t, 4>>{c.pixels}));
  }
  g_renderer = {};
  // The last row left flags 2 behind, which would squeeze the rectangle and hide the plain shift
  // by 10.
  gScreenState->display_flags = 0;
  SystemWorkAt(work_.address()).screen.offset_x = 10.0f;
  Default(0, 0, 1280, 720, 1280, 720);
  RenderSettingsApply(0);
  rex::GuestLocal<std::array<rex::be<float>, 4>> rect;
  *rect = {0.0f, 0.0f, 100.0f, 100.0f};
  ViewSetViewport(rect.address(), 0);
  EXPECT_EQ(g_renderer.rectangles[0], (std::array<int32_t, 4>{10, 0, 110, 100})) << "moved by the screen offset";
  // A null rectangle switches the scissor off and sets no rectangle, so the count below stays at
  // one.
  ViewSetViewport(0, 0);
  EXPECT_EQ(g_renderer.scissor_switches, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(g_renderer.rectangles.size(), 1u);
}

TEST_F(ScreenViewTest, TheFrameStartsWithAnEmptyScratchAreaQueuesAndDefaultHooks) {
  qvr1::testing::GuestRegion scratch(kDrawScratchBytes);
  DrawInit(scratch.address(), 0);
  for (uint32_t slot = 0; slot < kDrawHookCount; ++slot) {
    // DrawInit leaves the hook slots at 0 except kDrawHookBatchB, which gets the default
    // function's guest address.
    EXPECT_EQ(gDrawHookTable->hooks[slot],
              slot == kDrawHookBatchB ? rex::GuestAddressOfFunction<&DrawHookDefault>() : 0u)
        << slot;
  }
  EXPECT_EQ(DrawScratchAlloc(1), scratch.address());
  // The first request was for one byte, yet the cursor moved by 16: allocations are rounded up to
  // that step.
  EXPECT_EQ(DrawScratchAlloc(1), scratch.address() + 16);
  gPartQueues->queue[0].count = 3;
  gPartQueues->queue[1].count = 4;
  *gMeshProgramId = 0x700;
  *gDrawStateFlag = 1;
  // The first pass resets the state dirtied above, the second a state already reset, and both must
  // end the same. The cursor returns to the start of the area, so scratch memory from before a
  // reset is handed out again.
  for (int twice = 0; twice < 2; ++twice) {
    DrawFrameReset();
    EXPECT_EQ(gDrawScratch->cursor, scratch.address());
    EXPECT_EQ(gPartQueues->queue[0].count, 0);
    EXPECT_EQ(gPartQueues->queue[1].count, 0);
    EXPECT_EQ(*gMeshProgramId, -1);
    EXPECT_EQ(*gDrawStateFlag, 0u);
  }
}

}  // namespace
