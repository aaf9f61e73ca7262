// The device's render states drawn through the GL back end on both paths and
// read back: orientation (row 0 at the top), the primitive types, culling by
// the winding seen on the picture, scissor, viewport, colour mask, alpha test
// and depth, and the anisotropy of the samplers. Every case is a flat fill, so each pixel is exact: lit where the
// draw covers it in the vertex colour, else the clear colour.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/device/host_programs.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/gl_context.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kTargetSize = 32;
constexpr uint32_t kColourFormat = 0x18280186;
constexpr uint32_t kFloat2 = 0x2C23A5;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

using qvr1::testing::Box;
using Vertex = qvr1::testing::BoxVertex;

gpu::GpuVertexElement Element(uint16_t offset, uint32_t type, uint8_t usage) {
  gpu::GpuVertexElement e{};
  e.offset = offset;
  e.type = type;
  e.usage = usage;
  return e;
}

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
    const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target_);
    ASSERT_EQ(drawn.width, static_cast<int>(kTargetSize)) << what;
    int wrong = 0;
    for (int y = 0; y < drawn.height; ++y) {
      for (int x = 0; x < drawn.width; ++x) {
        const uint8_t* p = drawn.Pixel(x, y);
        const uint32_t seen = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        const uint32_t expected = lit(x, y) ? colour | 0xFF000000u : kOpaqueBlack;
        if (seen != expected && wrong++ < 3)
          ADD_FAILURE() << what << ": pixel " << x << "," << y << std::hex << " is " << seen << " not " << expected;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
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

TEST_P(GlDeviceStatesTest, TexturesOfEachFormatSampleAsTheirTexels) {
  // The screen pass's copy (vertex 0, pixel 0) of a 4x4 texture onto the target's top-left corner, nearest.
  const uint32_t records = sdk::sys::SysMemAllocDefault(16, 0);
  rex::Store<uint32_t>(records, 'V' << 24);
  rex::Store<uint32_t>(records + 4, 0);
  rex::Store<uint32_t>(records + 8, 'P' << 24);
  rex::Store<uint32_t>(records + 12, 0);
  const uint32_t copy_vertex = gpu::GpuCreateVertexShader(records);
  const uint32_t copy_pixel = gpu::GpuCreatePixelShader(records + 8);
  rex::GuestLocal<gpu::GpuVertexElement[3]> elements;
  (*elements)[0] = Element(0, kFloat2, 0);
  (*elements)[1] = Element(8, kFloat2, 5);
  (*elements)[2] = Element(0, 0xFFFFFFFF, 0);
  (*elements)[2].stream = gpu::kDeclarationEndStream;
  const uint32_t declaration = gpu::GpuCreateVertexDeclaration(elements.address());
  rex::GuestLocal<rex::be<uint32_t>[6]> strides;
  (*strides)[0] = sizeof(gpu::ScreenVertex);
  gpu::GpuBindVertexShader(copy_vertex, 0, declaration, strides.address(), copy_pixel);
  gpu::GpuSetVertexShader(device_, copy_vertex);
  gpu::GpuSetPixelShader(device_, copy_pixel);
  gpu::GpuSetViewportEnable(device_, 0);
  rex::GuestLocal<gpu::ScreenVertex[3]> corners;
  (*corners)[0] = {0.0f, 0.0f, 0.0f, 0.0f};
  (*corners)[1] = {4.0f, 0.0f, 1.0f, 0.0f};
  (*corners)[2] = {0.0f, 4.0f, 0.0f, 1.0f};

  // Row 1 of each texture is blue, the others red (8-bit: grey 0x40).
  const std::vector<uint8_t> colour_block = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0x00, 0x00};  // red, blue, indices
  std::vector<uint8_t> bc2(8, 0xFF), bc3 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
  bc2.insert(bc2.end(), colour_block.begin(), colour_block.end());
  bc3.insert(bc3.end(), colour_block.begin(), colour_block.end());
  struct Case {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> rows[4];  // bytes of each row (of the one block row for block formats)
    bool grey;
  };
  const std::vector<uint8_t> red_row = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  const std::vector<uint8_t> blue_row = {0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF};
  const std::vector<uint8_t> grey_row = {0x40, 0x40, 0x40, 0x40};
  const Case cases[] = {{"32-bit colour", kColourFormat, {red_row, blue_row, red_row, red_row}, false},
                        {"8-bit", 0x28000002, {grey_row, grey_row, grey_row, grey_row}, true},
                        {"BC1", gpu::kFormatBc1, {colour_block}, false},
                        {"BC2", gpu::kFormatBc2, {bc2}, false},
                        {"BC3", gpu::kFormatBc3, {bc3}, false}};
  for (const Case& c : cases) {
    const uint32_t texture = gpu::GpuCreateTexture(4, 4, 1, 1, 0, c.format, 0, 0);
    const auto* t = rex::GuestPtr<gpu::GpuTexture>(texture);
    for (uint32_t row = 0; row < 4; ++row) {
      for (size_t k = 0; k < c.rows[row].size(); ++k)
        rex::Store<uint8_t>(t->header.data + row * t->pitch + k, c.rows[row][k]);
    }
    gpu::GpuSetTexture(device_, 0, texture, 0);
    Clear();
    gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, corners.address(), sizeof(gpu::ScreenVertex));
    if (c.grey) {
      ExpectPicture([](int x, int y) { return x < 4 && y < 4; }, 0xFF404040, c.name);
    } else {
      const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target_);
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          const uint8_t* p = drawn.Pixel(x, y);
          const bool blue = y == 1;
          EXPECT_EQ(p[0], blue ? 0 : 255) << c.name << " " << x << "," << y;
          EXPECT_EQ(p[2], blue ? 255 : 0) << c.name << " " << x << "," << y;
        }
      }
      EXPECT_EQ(drawn.Pixel(4, 0)[0], 0) << c.name;
    }
    gpu::GpuSetTexture(device_, 0, 0, 0);
    gpu::GpuRelease(texture);
  }
  boxes_->Bind();
  for (const uint32_t object : {copy_vertex, copy_pixel, declaration}) gpu::GpuRelease(object);
  sdk::sys::SysMemFreeDefault(records, 0);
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
