// The GL back end's own duties over a frame, on both paths: once its caches
// hold a frame's objects, the frame's draws, clears and resolves, its present
// pass and hand-over (and the device's record of them) make no heap
// allocation; a draw of more user vertices than the streaming ring holds is
// drawn whole, and the draws after it stream as before; what the driver reports is logged once per
// problem, through its debug output where the context offers it and through
// the error flags at the frame's end where it does not; and the objects the
// caches make carry labels naming what they hold, for the tools that show them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/platform/device/host_programs.h"
#include "rex/memory/guest_access.h"
#include "rex/ui/guest_gl_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_presentation.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/game/platform/gl_coloured_boxes.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/gl/gl_context.h"
#include "tests/support/host/log_capture.h"

namespace {

// The heap allocations this thread makes while counting, by the operator new below.
thread_local bool t_counting_allocations = false;
thread_local uint64_t t_counted_allocations = 0;

}  // namespace

// None is inlined: the compiler then sees each pair as the replaced operators it is, not as malloc() and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (t_counting_allocations) t_counted_allocations += 1;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// The nothrow form too, which the driver's compiler takes: each of these blocks is given back by the delete below.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (t_counting_allocations) t_counted_allocations += 1;
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace {

namespace gpu = sdk::gpu;

// The heap allocations `run` makes on this thread.
template <typename Run>
uint64_t AllocationsOf(Run run) {
  t_counted_allocations = 0;
  t_counting_allocations = true;
  run();
  t_counting_allocations = false;
  return t_counted_allocations;
}

// A context that hides the driver's debug output and object labels, as a context without them would.
class ContextWithoutDebugOutput final : public rex::ui::GuestGlContext {
 public:
  explicit ContextWithoutDebugOutput(std::unique_ptr<rex::ui::GuestGlContext> inner) : inner_(std::move(inner)) {}
  bool MakeCurrent() override { return inner_->MakeCurrent(); }
  void* ProcAddress(const char* name) override {
    const std::string_view entry(name);
    if (entry.starts_with("glDebugMessage") || entry == "glObjectLabel") return nullptr;
    return inner_->ProcAddress(name);
  }
  const std::string& description() const override { return inner_->description(); }
  bool shares_with_presenter() const override { return inner_->shares_with_presenter(); }

 private:
  std::unique_ptr<rex::ui::GuestGlContext> inner_;
};

class GlBackendDutiesTest : public qvr1::testing::PlatformTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static constexpr uint32_t kTargetSize = 32;
  static constexpr uint32_t kColourFormat = 0x18280186;
  static constexpr uint32_t kOpaqueBlack = 0xFF000000;
  static constexpr uint32_t kRed = 0xFFC02010;
  static constexpr uint32_t kTriangleList = 4;
  static constexpr uint32_t kStride = sizeof(qvr1::testing::BoxVertex);

  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    PlatformTest::SetUp();
    RegisterHostPrograms();
    qvr1::testing::InstallGlBackend(GetParam());
    Start();
  }
  // Installs the back end anew on a context without debug output.
  void RestartWithoutDebugOutput() {
    Stop();
    gpu::GpuInstallBackend(nullptr);
    qvr1::testing::ForceSoftwareGl();
    std::string error;
    std::unique_ptr<rex::ui::GuestGlContext> headless = rex::ui::CreateHeadlessGuestGlContext(&error);
    ASSERT_NE(headless, nullptr) << error;
    std::unique_ptr<gpu::GpuBackend> backend =
        gpu::CreateGlBackend(std::make_shared<ContextWithoutDebugOutput>(std::move(headless)), &error);
    ASSERT_NE(backend, nullptr) << error;
    gpu::GpuInstallBackend(std::move(backend));
    Start();
  }
  void TearDown() override {
    Stop();
    gpu::GpuInstallBackend(nullptr);
    PlatformTest::TearDown();
  }

  void Start() {
    target_ = gpu::GpuCreatePhysicalResource(kTargetSize, kTargetSize, kColourFormat, 0, 0);
    depth_ = gpu::GpuCreatePhysicalResource(kTargetSize, kTargetSize, gpu::kDepthFormat24S8, 0, 0);
    texture_ = gpu::GpuCreateTexture(kTargetSize, kTargetSize, 1, 1, 0, gpu::kFormatArgb8, 0, 0);
    boxes_.emplace(device_, kTargetSize, kTargetSize);
    boxes_->Bind();
    gpu::GpuSetRenderTarget(device_, 0, target_);
    gpu::GpuSetDepthStencil(device_, depth_);
    // The target is the surface presented: a present draws it into a frame texture and hands that over.
    device().back_buffer = target_;
    gpu::GpuSetCullMode(device_, 0);
    // A rectangle's three corners, two triangles, and the same four corners in static buffers.
    rectangle_ = Vertices({{2, 2, 0.5f, kRed}, {12, 2, 0.5f, kRed}, {2, 12, 0.5f, kRed}});
    triangles_ = Vertices({{16, 2, 0.5f, kRed},
                           {30, 2, 0.5f, kRed},
                           {16, 12, 0.5f, kRed},
                           {16, 12, 0.5f, kRed},
                           {30, 2, 0.5f, kRed},
                           {30, 12, 0.5f, kRed}});
    const std::vector<qvr1::testing::BoxVertex> quad = {
        {2, 16, 0.5f, kRed}, {12, 16, 0.5f, kRed}, {2, 30, 0.5f, kRed}, {12, 30, 0.5f, kRed}};
    // The declaration reads a texture coordinate 16 bytes into a vertex: the last vertex needs 8 bytes more.
    vertex_buffer_ = gpu::GpuCreateSmallObjectA(static_cast<uint32_t>(quad.size() * kStride + 8), 0, 0);
    Write(gpu::GpuResourceOpA(vertex_buffer_, 0, 0, 0), quad);
    gpu::GpuBufferUnlock(vertex_buffer_);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    index_buffer_ = gpu::GpuCreateSmallObjectB(sizeof(order), 0, 1, 0);
    const uint32_t indices = gpu::GpuResourceOpB(index_buffer_, 0, 0, 0);
    for (uint32_t k = 0; k < 6; ++k) rex::Store<uint16_t>(indices + 2 * k, order[k]);
    gpu::GpuResourceFlush(index_buffer_, indices, 0);
    // Two screen matrices (pixels of the target to clip space, the second halving
    // the depth), so that each frame sends the vertex constants again.
    constexpr float kScale = 2.0f / kTargetSize;
    const float rows[2][16] = {{kScale, 0, 0, 0, 0, -kScale, 0, 0, 0, 0, 1.0f, 0, -1, 1, 0, 1},
                               {kScale, 0, 0, 0, 0, -kScale, 0, 0, 0, 0, 0.5f, 0, -1, 1, 0, 1}};
    for (uint32_t m = 0; m < 2; ++m) {
      matrices_[m] = sdk::sys::SysMemAllocDefault(sizeof(rows[m]), 0);
      for (uint32_t k = 0; k < 16; ++k) rex::Store<float>(matrices_[m] + 4 * k, rows[m][k]);
    }
  }
  void Stop() {
    boxes_.reset();
    device().back_buffer = 0;
    for (uint32_t* object : {&target_, &depth_, &texture_, &vertex_buffer_, &index_buffer_}) {
      if (*object != 0) gpu::GpuRelease(*object);
      *object = 0;
    }
    for (uint32_t* block : {&rectangle_, &triangles_, &matrices_[0], &matrices_[1]}) {
      if (*block != 0) sdk::sys::SysMemFreeDefault(*block, 0);
      *block = 0;
    }
  }
  static void Write(uint32_t at, const std::vector<qvr1::testing::BoxVertex>& vertices) {
    for (const qvr1::testing::BoxVertex& v : vertices) {
      rex::Store<float>(at, v.x);
      rex::Store<float>(at + 4, v.y);
      rex::Store<float>(at + 8, v.z);
      rex::Store<uint32_t>(at + 12, v.colour);
      at += kStride;
    }
  }
  static uint32_t Vertices(const std::vector<qvr1::testing::BoxVertex>& vertices) {
    const uint32_t data = sdk::sys::SysMemAllocDefault(static_cast<uint32_t>(vertices.size() * kStride), 0);
    Write(data, vertices);
    return data;
  }

  // A frame: a clear, a rectangle list, a triangle list and an indexed draw
  // under two sets of vertex constants, the target resolved into a texture
  // that the last draw samples, and the present, which hands the frame over
  // (to no presenter here: the hand-over is made and refused). Each frame's
  // clear is a shade of blue of its own, so that no frame repeats the last
  // and every one is drawn.
  void Frame() {
    gpu::GpuClear(device_, 0, 0, 0x3F, kOpaqueBlack | (frames_++ & 0xFF), 1.0f, 0);
    gpu::GpuSetVertexShaderConstantF(device_, 0, matrices_[0], 4, 0);
    gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, rectangle_, kStride);
    gpu::GpuSetVertexShaderConstantF(device_, 0, matrices_[1], 4, 0);
    gpu::GpuDrawVerticesUP(device_, kTriangleList, 6, triangles_, kStride);
    gpu::GpuResolve(device_, 0, 0, texture_, 0, 0, 0, 0, 0.0f, 0, 0);
    gpu::GpuSetTexture(device_, 0, texture_, 0);
    gpu::GpuSetStreamSource(device_, 0, vertex_buffer_, 0, kStride, 0);
    gpu::GpuSetIndices(device_, index_buffer_);
    gpu::GpuDrawIndexedVertices(device_, kTriangleList, 0, 0, 6);
    gpu::GpuSetTexture(device_, 0, 0, 0);
    gpu::GpuPresent(device_);
  }
  bool Lit(int x, int y) {
    const rex::ui::FrameImage drawn = gpu::GpuActiveBackend().ReadBack(target_);
    const uint8_t* p = drawn.Pixel(x, y);
    return p[0] == 0xC0 && p[1] == 0x20 && p[2] == 0x10;
  }
  // A GL error made on the back end's context behind its back, as a fault of the back end would make it.
  static void MakeError(GLenum kind) {
    if (kind == GL_INVALID_ENUM) {
      glEnable(0xDEAD);
    } else {
      glBindTexture(GL_TEXTURE_2D, 0x7FFFFFFF);  // a name never made: an invalid operation in a core context
    }
  }
  static std::vector<std::string> LinesWith(const qvr1::testing::LogCapture& log, std::string_view text) {
    std::vector<std::string> lines = log.messages();
    std::erase_if(lines, [&](const std::string& line) { return line.find(text) == std::string::npos; });
    return lines;
  }

  std::optional<qvr1::testing::ColouredBoxes> boxes_;
  uint32_t target_ = 0, depth_ = 0, texture_ = 0, vertex_buffer_ = 0, index_buffer_ = 0;
  uint32_t rectangle_ = 0, triangles_ = 0;
  uint32_t matrices_[2] = {};
  uint32_t frames_ = 0;
};

// A frame of the same calls as the last is left out, its picture kept; one that
// blends over the picture the last left reads what that frame wrote, and is drawn
// every time.
TEST_P(GlBackendDutiesTest, AFrameRepeatingTheLastIsLeftOutUnlessItBlendsOverWhatTheLastLeft) {
  const uint32_t veil = Vertices({{0, 0, 0.5f, 0x80FFFFFF}, {32, 0, 0.5f, 0x80FFFFFF}, {0, 32, 0.5f, 0x80FFFFFF}});
  const auto draw = [&](bool clear, uint32_t vertices) {
    if (clear) gpu::GpuClear(device_, 0, 0, 0x3F, kOpaqueBlack, 1.0f, 0);
    gpu::GpuSetVertexShaderConstantF(device_, 0, matrices_[0], 4, 0);
    gpu::GpuSetAlphaBlendEnable(device_, clear ? 0 : 1);
    gpu::GpuSetSrcBlend(device_, 5);   // the source's alpha
    gpu::GpuSetDestBlend(device_, 6);  // one minus it
    gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, vertices, kStride);
    gpu::GpuPresent(device_);
    return gpu::GpuActiveBackend().LastFrameStats().draws;
  };
  EXPECT_EQ(draw(true, rectangle_), 1u);
  EXPECT_EQ(draw(true, rectangle_), 0u) << "the frame before's calls again";
  EXPECT_EQ(draw(true, rectangle_), 0u);
  EXPECT_TRUE(Lit(5, 5)) << "the box drawn by the first frame";
  uint8_t last = gpu::GpuActiveBackend().ReadBack(target_).Pixel(5, 5)[1];
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(draw(false, veil), 1u);
    const uint8_t green = gpu::GpuActiveBackend().ReadBack(target_).Pixel(5, 5)[1];
    EXPECT_NE(green, last) << "each veil changes the box";
    last = green;
  }
  sdk::sys::SysMemFreeDefault(veil, 0);
}

TEST_P(GlBackendDutiesTest, AFrameMakesNoHeapAllocationOnceTheCachesHoldItsObjects) {
  // The first frames make the host objects, the frame textures, the record's room and that of the back end's
  // three frame records, taken in turn.
  for (int frame = 0; frame < 6; ++frame) Frame();
  EXPECT_TRUE(Lit(5, 5) && Lit(20, 5) && Lit(5, 20)) << "the three draws reach the target";
  const uint64_t allocations = AllocationsOf([&] {
    for (int frame = 0; frame < 3; ++frame) Frame();
  });
  EXPECT_EQ(allocations, 0u) << "heap allocations in three frames";
}

TEST_P(GlBackendDutiesTest, ADrawOfMoreVerticesThanTheStreamingRingHoldsIsDrawnWhole) {
  // A triangle list over the whole target, one vertex more than 3 MiB holds.
  constexpr uint32_t kRingBytes = 3u << 20;
  const uint32_t count = (kRingBytes / kStride / 3 + 1) * 3;
  const uint32_t data = sdk::sys::SysMemAllocDefault(count * kStride, 0);
  const float big = 2.0f * kTargetSize;
  Write(data, {{0, 0, 0.5f, kRed}, {big, 0, 0.5f, kRed}, {0, big, 0.5f, kRed}});
  for (uint32_t k = 3; k < count; ++k) {
    std::memcpy(rex::GuestPtr<uint8_t>(data + k * kStride), rex::GuestPtr<uint8_t>(data + k % 3 * kStride), kStride);
  }
  qvr1::testing::LogCapture log;
  gpu::GpuClear(device_, 0, 0, 0x3F, kOpaqueBlack, 1.0f, 0);
  gpu::GpuSetVertexShaderConstantF(device_, 0, matrices_[0], 4, 0);
  gpu::GpuDrawVerticesUP(device_, kTriangleList, count, data, kStride);
  EXPECT_TRUE(Lit(16, 16) && Lit(kTargetSize - 2, kTargetSize - 2)) << "the draw covers the target";
  gpu::GpuClear(device_, 0, 0, 0x3F, kOpaqueBlack, 1.0f, 0);
  gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, rectangle_, kStride);
  EXPECT_TRUE(Lit(5, 5)) << "the next draw draws from the ring";
  gpu::GpuDrawVerticesUP(device_, kTriangleList, count, data, kStride);
  EXPECT_TRUE(Lit(kTargetSize - 2, kTargetSize - 2)) << "a second large draw draws";
  gpu::GpuPresent(device_);
  EXPECT_TRUE(LinesWith(log, "GL driver").empty()) << "the driver saw nothing wrong";
  sdk::sys::SysMemFreeDefault(data, 0);
}

TEST_P(GlBackendDutiesTest, EachProblemTheDriverReportsIsLoggedOnceWithItsSourceTypeAndId) {
  qvr1::testing::LogCapture log;
  Frame();
  EXPECT_TRUE(LinesWith(log, "GL driver").empty()) << "a frame of the back end's own calls raises no problem";
  for (const GLenum kind : {GL_INVALID_OPERATION, GL_INVALID_OPERATION, GL_INVALID_ENUM, GL_INVALID_OPERATION}) {
    MakeError(kind);
  }
  Frame();
  const std::vector<std::string> lines = LinesWith(log, "the GL driver reports");
  ASSERT_EQ(lines.size(), 2u) << "one line for each of the two problems";
  for (const std::string& line : lines) {
    EXPECT_NE(line.find("source API, type error, id "), std::string::npos) << line;
  }
  EXPECT_NE(lines[0].find("GL_INVALID_OPERATION"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("GL_INVALID_ENUM"), std::string::npos) << lines[1];
}

TEST_P(GlBackendDutiesTest, WithoutDebugOutputEachErrorIsReadAtTheFramesEndAndLoggedOnce) {
  RestartWithoutDebugOutput();
  qvr1::testing::LogCapture log;
  Frame();
  // One error a frame: GL may keep only the first error made until the flags are read.
  for (const GLenum kind : {GL_INVALID_OPERATION, GL_INVALID_OPERATION, GL_INVALID_ENUM, GL_INVALID_OPERATION}) {
    MakeError(kind);
    Frame();
  }
  EXPECT_EQ(LinesWith(log, "the GL driver reported").size(), 2u);
  EXPECT_EQ(LinesWith(log, "the GL driver reported GL_INVALID_OPERATION (0x0502)").size(), 1u);
  EXPECT_EQ(LinesWith(log, "the GL driver reported GL_INVALID_ENUM (0x0500)").size(), 1u);
}

TEST_P(GlBackendDutiesTest, TheObjectsTheCachesMakeAreLabelledWithWhatTheyHold) {
  Frame();
  gpu::GpuSetTexture(device_, 0, texture_, 0);
  gpu::GpuDrawVerticesUP(device_, gpu::kPrimitiveRectList, 3, rectangle_, kStride);
  const auto label = [](GLenum identifier, GLint name) {
    char text[256] = {};
    GLsizei length = 0;
    glGetObjectLabel(identifier, static_cast<GLuint>(name), sizeof(text), &length, text);
    return std::string(text, static_cast<size_t>(length));
  };
  GLint program = 0, framebuffer = 0, vertex_array = 0, texture = 0, sampler = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertex_array);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
  const auto hex = [](uint32_t address) { return fmt::format("0x{:08X}", address); };
  EXPECT_EQ(label(GL_PROGRAM, program), "program (vertex 3, pixel 27)");
  EXPECT_EQ(label(GL_FRAMEBUFFER, framebuffer), "target (" + hex(target_) + ", " + hex(depth_) + ")");
  const std::string vertices = label(GL_VERTEX_ARRAY, vertex_array);
  EXPECT_TRUE(vertices.starts_with("user vertices of declaration 0x") &&
              vertices.ends_with(", " + std::to_string(kStride) + " bytes apart"))
      << vertices;
  EXPECT_EQ(label(GL_TEXTURE, texture), "texture " + hex(texture_));
  EXPECT_TRUE(label(GL_SAMPLER, sampler).starts_with("sampler ")) << label(GL_SAMPLER, sampler);
}

INSTANTIATE_TEST_SUITE_P(Paths, GlBackendDutiesTest, ::testing::Values("45", "33"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string("Path") + info.param;
                         });

}  // namespace
