// The device's render states drawn through the GL back end on both paths and
// read back: orientation (row 0 at the top), the primitive types, culling by
// the winding seen on the picture, scissor, viewport, colour mask, alpha test
// and depth, the texture formats (sampled, and the float and two-channel ones
// as render targets), the depth resolve between the two depth formats and the
// anisotropy of the samplers. Every case is a flat
// fill, so each pixel is exact: lit where the draw covers it in the vertex
// colour (or the texel), else the clear colour.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_texture.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kTargetSize = 32;
constexpr uint32_t kColourFormat = 0x18280186;
constexpr uint32_t kFloat2 = 0x2C23A5;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

using qvr1::testing::Box;
using Vertex = qvr1::testing::BoxVertex;
using qvr1::testing::VertexElement;

class GlDeviceStatesTest : public qvr1::testing::PlatformTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    PlatformTest::SetUp();
    RegisterHostPrograms();
    qvr1::testing::InstallGlBackend(GetParam());
    target_ = gpu::GpuCreatePhysicalResource(kTargetSize, kTargetSize, kColourFormat, 0, 0);
    depth_ = gpu::GpuCreatePhysicalResource(kTargetSize, kTargetSize, gpu::kDepthFormat24S8, 0, 0);
    boxes_.emplace(device_, kTargetSize, kTargetSize);
    boxes_->Bind();
    gpu::GpuSetRenderTarget(device_, 0, target_);
    gpu::GpuSetCullMode(device_, 0);
    gpu::GpuSetZEnable(device_, 0);
  }
  void TearDown() override {
    boxes_.reset();
    for (const uint32_t object : {target_, depth_}) {
      if (object != 0) gpu::GpuRelease(object);
    }
    gpu::GpuInstallBackend(nullptr);
    PlatformTest::TearDown();
  }
  void Clear() { gpu::GpuClear(device_, 0, 0, 0x3F, kOpaqueBlack, 1.0f, 0); }
  void Draw(uint32_t primitive, const std::vector<Vertex>& vertices) { boxes_->Draw(primitive, vertices); }
  void DrawBox(const Box& b, uint32_t colour, float z = 0.5f) { boxes_->DrawBox(b, colour, z); }
  // Every pixel of the target: `colour` where `lit` holds, the clear colour elsewhere.
  void ExpectPicture(const std::function<bool(int, int)>& lit, uint32_t colour, const std::string& what) {
    ExpectColours([&](int x, int y) { return lit(x, y) ? colour : kOpaqueBlack; }, what);
  }
  // Every pixel of the target (or of `object`, a depth texture read as grey) in the colour 0xRRGGBB `expected`
  // gives it (alpha is not compared).
  void ExpectColours(const std::function<uint32_t(int, int)>& expected, const std::string& what, uint32_t object = 0) {
    const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(object != 0 ? object : target_);
    ASSERT_EQ(drawn.width, static_cast<int>(kTargetSize)) << what;
    int wrong = 0;
    for (int y = 0; y < drawn.height; ++y) {
      for (int x = 0; x < drawn.width; ++x) {
        const uint8_t* p = drawn.Pixel(x, y);
        const uint32_t seen = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        const uint32_t want = expected(x, y) | 0xFF000000u;
        if (seen != want && wrong++ < 3)
          ADD_FAILURE() << what << ": pixel " << x << "," << y << std::hex << " is " << seen << " not " << want;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  }
  // The screen pass's copy (vertex 0, pixel 0) of the texture onto the target's top-left `size` x `size`
  // pixels, sampled nearest, over a clear target; the boxes' programs and the viewport are back after it.
  void CopyOnto(uint32_t texture, uint32_t size) {
    const qvr1::testing::HostShaders copy(0, 0);
    rex::GuestLocal<gpu::GpuVertexElement[3]> elements;
    (*elements)[0] = VertexElement(0, kFloat2, 0);
    (*elements)[1] = VertexElement(8, kFloat2, 5);
    (*elements)[2] = VertexElement(0, 0xFFFFFFFF, 0);
    (*elements)[2].stream = gpu::kDeclarationEndStream;
    const uint32_t declaration = gpu::GpuCreateVertexDeclaration(elements.address());
    rex::GuestLocal<rex::be<uint32_t>[6]> strides;
    (*strides)[0] = sizeof(gpu::ScreenVertex);
    gpu::GpuBindVertexShader(copy.vertex(), 0, declaration, strides.address(), copy.pixel());
    gpu::GpuSetVertexShader(device_, copy.vertex());
    gpu::GpuSetPixelShader(device_, copy.pixel());
    gpu::GpuSetViewportEnable(device_, 0);
    gpu::GpuSetTexture(device_, 0, texture, 0);
    const auto far = static_cast<float>(size);
    rex::GuestLocal<gpu::ScreenVertex[3]> corners;
    (*corners)[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    (*corners)[1] = {far, 0.0f, 1.0f, 0.0f};
    (*corners)[2] = {0.0f, far, 0.0f, 1.0f};
    Clear();
    gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, corners.address(), sizeof(gpu::ScreenVertex));
    gpu::GpuSetTexture(device_, 0, 0, 0);
    gpu::GpuSetViewportEnable(device_, 1);
    boxes_->Bind();
    gpu::GpuRelease(declaration);
  }

  uint32_t target_ = 0, depth_ = 0;
  std::optional<qvr1::testing::ColouredBoxes> boxes_;
};

constexpr uint32_t kPureWhite = 0xFFFFFFFF, kPureRed = 0xFFFF0000, kPureGreen = 0xFF00FF00;

TEST_P(GlDeviceStatesTest, PrimitivesLandWhereTheirPixelsAreWithRowZeroAtTheTop) {
  const Box top_left{0, 0, 16, 8};
  Clear();
  DrawBox(top_left, kPureWhite);
  ExpectPicture([&](int x, int y) { return top_left.Holds(x, y); }, kPureWhite, "rectangle list");
  // The same box as a strip, a fan and a triangle list.
  const float l = 4, t = 20, r = 28, b = 28;
  const Box lower{4, 20, 28, 28};
  const std::vector<std::pair<uint32_t, std::vector<Vertex>>> shapes = {
      {6, {{l, t, 0, kPureRed}, {r, t, 0, kPureRed}, {l, b, 0, kPureRed}, {r, b, 0, kPureRed}}},
      {5, {{l, t, 0, kPureRed}, {r, t, 0, kPureRed}, {r, b, 0, kPureRed}, {l, b, 0, kPureRed}}},
      {4,
       {{l, t, 0, kPureRed},
        {r, t, 0, kPureRed},
        {l, b, 0, kPureRed},
        {l, b, 0, kPureRed},
        {r, t, 0, kPureRed},
        {r, b, 0, kPureRed}}}};
  for (const auto& [primitive, vertices] : shapes) {
    Clear();
    Draw(primitive, vertices);
    ExpectPicture([&](int x, int y) { return lower.Holds(x, y); }, kPureRed, "primitive " + std::to_string(primitive));
  }
  // A line along row 10 lights that row between its ends.
  Clear();
  Draw(2, {{2.0f, 10.5f, 0, kPureGreen}, {30.0f, 10.5f, 0, kPureGreen}});
  ExpectPicture([](int x, int y) { return y == 10 && x >= 2 && x < 30; }, kPureGreen, "line list");
}

TEST_P(GlDeviceStatesTest, CullingFollowsTheWindingSeenOnThePicture) {
  const Box box{8, 8, 24, 24};
  // A rectangle list keeps its first triangle's winding: top-left, top-right,
  // bottom-left is clockwise on the picture (y down), the other order counter-clockwise.
  const Vertex top_left{8, 8, 0, kPureWhite}, top_right{24, 8, 0, kPureWhite}, bottom_left{8, 24, 0, kPureWhite};
  const std::vector<Vertex> clockwise = {top_left, top_right, bottom_left};
  const std::vector<Vertex> counter = {top_left, bottom_left, top_right};
  struct Case {
    uint32_t cull;
    bool clockwise_drawn, counter_drawn;
  };
  for (const Case& c : {Case{0, true, true}, Case{2, false, true}, Case{6, true, false}}) {
    gpu::GpuSetCullMode(device_, c.cull);
    for (const bool is_clockwise : {true, false}) {
      Clear();
      Draw(gpu::kPrimitiveRectList, is_clockwise ? clockwise : counter);
      const bool drawn = is_clockwise ? c.clockwise_drawn : c.counter_drawn;
      ExpectPicture([&](int x, int y) { return drawn && box.Holds(x, y); }, kPureWhite,
                    "cull " + std::to_string(c.cull) + (is_clockwise ? " clockwise" : " counter-clockwise"));
    }
  }
}

TEST_P(GlDeviceStatesTest, ScissorViewportAndColourMaskLimitWhatADrawWrites) {
  const Box all{0, 0, 32, 32};
  // Scissor: the applied rectangle while enabled.
  const Box scissor{6, 4, 20, 12};
  rex::GuestLocal<gpu::GpuRect> rect;
  *rect = {scissor.left, scissor.top, scissor.right, scissor.bottom};
  gpu::GpuSetScissorRect(device_, rect.address());
  gpu::GpuSetScissorEnable(device_, 1);
  Clear();  // a clear ignores the scissor
  ExpectPicture([](int, int) { return false; }, kOpaqueBlack, "clear");
  DrawBox(all, kPureWhite);
  ExpectPicture([&](int x, int y) { return scissor.Holds(x, y); }, kPureWhite, "scissor");
  gpu::GpuSetScissorEnable(device_, 0);
  // A custom viewport: the whole clip space lands in its rectangle.
  gpu::GpuDevice& d = device();
  d.viewport = {1, 16.0f, 8.0f, 16.0f, 8.0f};
  Clear();
  DrawBox(all, kPureWhite);
  ExpectPicture([](int x, int y) { return x >= 16 && y >= 8 && y < 16; }, kPureWhite, "viewport");
  // The viewport off: positions are pixels of the target whatever the matrix.
  gpu::GpuSetViewportEnable(device_, 0);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  rex::GuestLocal<rex::be<float>[16]> matrix;
  for (int k = 0; k < 16; ++k) (*matrix)[k] = identity[k];
  gpu::GpuSetVertexShaderConstantF(device_, 0, matrix.address(), 4, 0);
  Clear();
  DrawBox({2, 3, 9, 30}, kPureWhite);
  ExpectPicture([](int x, int y) { return x >= 2 && x < 9 && y >= 3 && y < 30; }, kPureWhite, "viewport off");
  // Colour mask bit 0 writes red only.
  gpu::GpuSetColorWriteEnable(device_, 1);
  Clear();
  DrawBox({2, 3, 9, 30}, kPureWhite);
  ExpectPicture([](int x, int y) { return x >= 2 && x < 9 && y >= 3 && y < 30; }, kPureRed, "colour mask");
}

TEST_P(GlDeviceStatesTest, AlphaTestAndDepthTestDropPixels) {
  const Box box{4, 4, 28, 28};
  // Alpha 128 against reference 127 and 128 with "greater" (4).
  gpu::GpuSetAlphaTestEnable(device_, 1);
  gpu::GpuSetAlphaFunc(device_, 4);
  for (const uint32_t reference : {127u, 128u}) {
    gpu::GpuSetAlphaRef(device_, reference);
    Clear();
    DrawBox(box, 0x80FFFFFF);
    ExpectPicture([&](int x, int y) { return reference == 127 && box.Holds(x, y); }, kPureWhite,
                  "alpha reference " + std::to_string(reference));
  }
  gpu::GpuSetAlphaTestEnable(device_, 0);
  // Depth less-equal: a far box behind a near one stays hidden; "always" draws it.
  gpu::GpuSetDepthStencil(device_, depth_);
  gpu::GpuSetZEnable(device_, 1);
  gpu::GpuSetZWriteEnable(device_, 1);
  const Box near_box{0, 0, 16, 32};
  for (const uint32_t func : {3u, 7u}) {
    gpu::GpuSetZFunc(device_, func);
    Clear();
    DrawBox(near_box, kPureRed, 0.25f);
    DrawBox(box, kPureGreen, 0.75f);
    const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target_);
    const uint8_t* overlap = drawn.Pixel(10, 10);
    const uint8_t* far_only = drawn.Pixel(20, 10);
    EXPECT_EQ(overlap[0], func == 3 ? 255 : 0) << func;
    EXPECT_EQ(overlap[1], func == 3 ? 0 : 255) << func;
    EXPECT_EQ(far_only[1], 255) << func;
  }
}

// A draw with colour writes off still writes depth, and one whose depth test never passes writes nothing (the
// back end leaves out only the draws that can change no pixel).
TEST_P(GlDeviceStatesTest, ADrawWithoutColourWritesStillWritesDepth) {
  const Box left{0, 0, 16, 32}, all{0, 0, 32, 32};
  gpu::GpuSetDepthStencil(device_, depth_);
  gpu::GpuSetZEnable(device_, 1);
  gpu::GpuSetZWriteEnable(device_, 1);
  gpu::GpuSetZFunc(device_, 3);  // less-equal
  Clear();
  gpu::GpuSetColorWriteEnable(device_, 0);
  DrawBox(left, kPureRed, 0.25f);
  gpu::GpuSetColorWriteEnable(device_, 0xF);
  DrawBox(all, kPureGreen, 0.75f);
  ExpectPicture([&](int x, int y) { return !left.Holds(x, y); }, kPureGreen, "depth written without colour");
  gpu::GpuSetZFunc(device_, 0);  // never
  DrawBox(all, kPureRed, 0.0f);
  ExpectPicture([&](int x, int y) { return !left.Holds(x, y); }, kPureGreen, "depth test never passes");
}

// Big-endian bytes of 32-bit texels, one row.
std::vector<uint8_t> WordRow(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (const uint32_t word : words) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
  }
  return bytes;
}

TEST_P(GlDeviceStatesTest, TexturesOfEachFormatSampleAsTheirTexels) {
  // Row 1 of each 4x4 texture holds one texel, the other rows another; each is drawn texel for texel.
  const std::vector<uint8_t> colour_block = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0x00, 0x00};  // red, blue, indices
  std::vector<uint8_t> bc2(8, 0xFF), bc3 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
  bc2.insert(bc2.end(), colour_block.begin(), colour_block.end());
  bc3.insert(bc3.end(), colour_block.begin(), colour_block.end());
  struct Case {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> rows[4];  // bytes of each row (of the one block row for block formats)
    uint32_t row_one, other_rows;  // the colours drawn, 0xRRGGBB
  };
  const std::vector<uint8_t> red_row = WordRow({0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000});
  const std::vector<uint8_t> blue_row = WordRow({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF});
  const std::vector<uint8_t> grey_row = {0x40, 0x40, 0x40, 0x40};
  // One float a texel, shown as (r, 1, 1, 1).
  const uint32_t quarter = std::bit_cast<uint32_t>(64.0f / 255.0f),
                 three_quarters = std::bit_cast<uint32_t>(192.0f / 255.0f);
  const std::vector<uint8_t> float_row = WordRow({quarter, quarter, quarter, quarter});
  const std::vector<uint8_t> float_rest = WordRow({three_quarters, three_quarters, three_quarters, three_quarters});
  // Two 16-bit channels a texel, the first in the word's low half, shown as (r, g, 1, 1).
  const std::vector<uint8_t> pair_row = WordRow({0x4040C0C0, 0x4040C0C0, 0x4040C0C0, 0x4040C0C0});
  const std::vector<uint8_t> pair_rest = WordRow({0xC0C04040, 0xC0C04040, 0xC0C04040, 0xC0C04040});
  const Case cases[] = {
      {"32-bit colour", kColourFormat, {red_row, blue_row, red_row, red_row}, 0x0000FF, 0xFF0000},
      {"8-bit", 0x28000002, {grey_row, grey_row, grey_row, grey_row}, 0x404040, 0x404040},
      {"BC1", gpu::kFormatBc1, {colour_block}, 0x0000FF, 0xFF0000},
      {"BC2", gpu::kFormatBc2, {bc2}, 0x0000FF, 0xFF0000},
      {"BC3", gpu::kFormatBc3, {bc3}, 0x0000FF, 0xFF0000},
      {"32-bit float", 0x2DA2ABA4, {float_rest, float_row, float_rest, float_rest}, 0x40FFFF, 0xC0FFFF},
      {"two 16-bit channels", 0x2D200199, {pair_rest, pair_row, pair_rest, pair_rest}, 0xC040FF, 0x40C0FF},
  };
  for (const Case& c : cases) {
    const uint32_t texture = gpu::GpuCreateTexture(4, 4, 1, 1, 0, c.format, 0, 0);
    const auto* t = rex::GuestPtr<gpu::GpuTexture>(texture);
    for (uint32_t row = 0; row < 4; ++row) {
      for (size_t k = 0; k < c.rows[row].size(); ++k)
        rex::Store<uint8_t>(t->header.data + row * t->pitch + k, c.rows[row][k]);
    }
    CopyOnto(texture, 4);
    ExpectColours(
        [&](int x, int y) {
          if (x >= 4 || y >= 4) return kOpaqueBlack & 0xFFFFFF;
          return y == 1 ? c.row_one : c.other_rows;
        },
        c.name);
    gpu::GpuRelease(texture);
  }
}

// The platform's factory's float kind (5) and two-channel kind (6) as render
// targets: what a draw leaves in the surface reaches the texture through the
// resolve and samples back in the format's channels.
TEST_P(GlDeviceStatesTest, FloatAndTwoChannelTargetsResolveWhatWasDrawnIntoThem) {
  const Box left_half{0, 0, 16, 32};
  struct Case {
    const char* name;
    uint32_t kind;
    uint32_t drawn, cleared;  // 0xRRGGBB as sampled
  };
  const Case cases[] = {{"32-bit float", 5, 0x40FFFF, 0x00FFFF}, {"two 16-bit channels", 6, 0x4080FF, 0x0000FF}};
  const uint32_t ref = MemAlloc(sizeof(SharedRef));
  for (const Case& c : cases) {
    *rex::GuestPtr<SharedRef>(ref) = {};
    RenderCreateTexture(ref, renderer_, c.kind, kTargetSize, kTargetSize, kTextureFlagRenderTarget, 0);
    const RenderTexture& made = *RenderTextureAt(rex::GuestPtr<SharedRef>(ref)->object);
    ASSERT_NE(made.surface, 0u) << c.name;
    gpu::GpuSetRenderTarget(device_, 0, made.surface);
    Clear();
    DrawBox(left_half, 0xFF4080C0);
    gpu::GpuResolve(device_, 0, 0, made.texture, 0, 0, 0, 0, 0.0f, 0, 0);
    gpu::GpuSetRenderTarget(device_, 0, target_);
    CopyOnto(made.texture, kTargetSize);
    ExpectColours([&](int x, int y) { return left_half.Holds(x, y) ? c.drawn : c.cleared; }, c.name);
    StdSharedRelease(rex::GuestPtr<SharedRef>(ref)->control);
  }
  MemHeapFree(ref);
}

// A depth resolve between the two depth formats (whose depth GL does not blit
// from one into the other) copies the depth: the whole target, then a
// rectangle moved to a point, each side read back as depth.
TEST_P(GlDeviceStatesTest, ADepthResolveBetweenTheTwoDepthFormatsCopiesTheDepth) {
  const qvr1::testing::LogCapture log;
  rex::GuestLocal<gpu::GpuSurfaceParameters> parameters;
  // Depth surfaces of one EDRAM base and size share one host texture: the float one sits clear of the fixture's.
  parameters->edram_base = 200;
  const Box left_half{0, 0, 16, 32};
  struct Case {
    const char* name;
    uint32_t source, destination;
  };
  const Case cases[] = {{"24-bit into float", gpu::kDepthFormat24S8, gpu::kDepthFormat24FS8},
                        {"float into 24-bit", gpu::kDepthFormat24FS8, gpu::kDepthFormat24S8}};
  for (const Case& c : cases) {
    const uint32_t source = gpu::GpuCreatePhysicalResource(
        kTargetSize, kTargetSize, c.source, 0, c.source == gpu::kDepthFormat24S8 ? 0 : parameters.address());
    const uint32_t texture = gpu::GpuCreateTexture(kTargetSize, kTargetSize, 1, 1, 0, c.destination, 0, 0);
    // The source's depth: 0.2 on the left half, 1 elsewhere.
    gpu::GpuSetDepthStencil(device_, source);
    gpu::GpuSetZEnable(device_, 1);
    gpu::GpuSetZFunc(device_, 7);  // always
    gpu::GpuSetZWriteEnable(device_, 1);
    Clear();
    DrawBox(left_half, kPureWhite, 0.2f);
    gpu::GpuResolve(device_, gpu::kResolveDepthFlag, 0, texture, 0, 0, 0, 0, 0.0f, 0, 0);
    const auto depth_grey = [&](bool moved) {
      return [=](int x, int y) -> uint32_t {
        // Columns 8 to 23 of the top 8 rows, moved to the bottom left corner.
        const bool from_moved = moved && y >= 24 && x < 16;
        const int source_x = from_moved ? x + 8 : x;
        return left_half.Holds(source_x, 0) ? 0x333333 : 0xFFFFFF;
      };
    };
    ExpectColours(depth_grey(false), c.name, texture);
    rex::GuestLocal<gpu::GpuRect> rect;
    *rect = {8, 0, 24, 8};
    rex::GuestLocal<rex::be<int32_t>[2]> point;
    (*point)[0] = 0;
    (*point)[1] = 24;
    gpu::GpuResolve(device_, gpu::kResolveDepthFlag, rect.address(), texture, point.address(), 0, 0, 0, 0.0f, 0, 0);
    ExpectColours(depth_grey(true), std::string(c.name) + ", moved", texture);
    gpu::GpuSetDepthStencil(device_, 0);
    gpu::GpuRelease(texture);
    gpu::GpuRelease(source);
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
}

// A stage whose fetch constant asks for anisotropy samples with the video
// setting's most anisotropy, within the driver's; other stages with none.
TEST_P(GlDeviceStatesTest, AnisotropicStagesTakeTheSettingsAnisotropyWithinTheDriversMost) {
  GLfloat driver_most = 0;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &driver_most);
  ASSERT_GE(driver_most, 2.0f) << "the test's GL driver filters anisotropically";
  const int32_t saved = FLAGS_anisotropic_override_storage_();
  struct Case {
    int32_t setting;
    float wanted;  // before the driver's most
  };
  for (const Case& c : {Case{-1, 1024.0f}, Case{0, 1.0f}, Case{1, 1.0f}, Case{3, 4.0f}, Case{5, 16.0f}}) {
    SCOPED_TRACE(c.setting);
    FLAGS_anisotropic_override_storage_() = c.setting;
    // The back end reads the setting as it starts; the old one goes first, taking its context.
    gpu::GpuInstallBackend(nullptr);
    qvr1::testing::InstallGlBackend(GetParam());
    auto& stages = rex::GuestPtr<gpu::GpuDevice>(device_)->fetch_constants;
    stages[0][3] = 1u << 19 | 1u << 21;  // linear within a level
    stages[0][4] = 3u << 10;             // anisotropic
    stages[1][3] = stages[0][3];
    stages[1][4] = 0;
    Clear();
    DrawBox({0, 0, 8, 8}, kPureWhite);
    for (GLuint unit : {0u, 1u}) {
      glActiveTexture(GL_TEXTURE0 + unit);
      GLint sampler = 0;
      glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
      ASSERT_NE(sampler, 0);
      GLfloat anisotropy = 0;
      glGetSamplerParameterfv(static_cast<GLuint>(sampler), GL_TEXTURE_MAX_ANISOTROPY, &anisotropy);
      EXPECT_EQ(anisotropy, unit == 0 ? std::min(c.wanted, driver_most) : 1.0f) << "unit " << unit;
    }
    glActiveTexture(GL_TEXTURE0);
  }
  FLAGS_anisotropic_override_storage_() = saved;
}

INSTANTIATE_TEST_SUITE_P(Paths, GlDeviceStatesTest, ::testing::Values("45", "33"));

}  // namespace
