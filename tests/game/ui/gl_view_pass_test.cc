// The view silhouette pass drawn through the GL back end on both paths and
// read back: a one-quad model of the model tests' builder, fitted and drawn
// by ViewRender3D into the off-screen view target (the region's depth target,
// depth only). The quad's
// corners carried through the fitted view the pass stored in the target
// record and the projection in force say which pixels it covers; inside them
// the depth read back is below the cleared 1.0, outside (and outside the
// pass's square) it stays 1.0. The main target keeps its picture and is bound
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/hier_fit.h"
#include "game/platform/device/host_programs.h"
#include "game/platform/renderer/render_create_texture.h"
#include "game/platform/renderer/render_frame.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/ui/view/view_pass.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/gl/gl_context.h"

namespace {

namespace gpu = sdk::gpu;
using qvr1::testing::GuestFile;
using qvr1::testing::MeshPlan;

constexpr uint32_t kSilhouetteCanvas = 64;  // the corner of the view target checked
constexpr uint32_t kMainSize = 32;
constexpr uint32_t kMainGrey = 0xFF506070;
constexpr uint32_t kQuadStride = 44;  // the one-stream model declaration
// The projection in force while the pass draws (it sets none): the fitted view's
// x and y, -1..1 over the fitted box, become pixels 40 +- 40 of the 1024-pixel
// view target, and z 0..-200 depth 0..1. The quad's silhouette then begins
// inside the pass's square and runs past its far edges.
constexpr std::array<float, 16> kSilhouetteProjection = {0.078125f, 0, 0,       0, 0,          0.078125f, 0, 0,
                                                         0,         0, -0.005f, 0, -0.921875f, 0.921875f, 0, 1};

using Rows = std::array<float, 16>;

Rows Product(const Rows& a, const Rows& b) {
  Rows out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
    }
  }
  return out;
}

class GlViewPassTest : public qvr1::testing::BatchTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    QVR1_REQUIRE_GL_OR_SKIP();
    BatchTest::SetUp();
    RegisterHostPrograms();
    qvr1::testing::InstallGlBackend(GetParam());
    qvr1::testing::SetUpMathImage();
    DrawInit(Zeroed(kDrawScratchBytes), 0);
    PoolCreate(0x10000);
    HierDrawDataInit();
    HierFitDataInit();
    loader_.emplace();
    file_.emplace(0x4000);
    SystemWorkAt(work_).switches.model_draw_value = -1;
    gDrawModeWords->word[0] = 0;
    const uint32_t projection = Zeroed(sizeof(Matrix44));
    for (int k = 0; k < 16; ++k) rex::GuestPtr<Matrix44>(projection)->m[k] = kSilhouetteProjection[k];
    rex::GuestVirtualCall(renderer_, kRenderSlotSetProjection, projection);
    // The main target: the renderer's frame target, cleared grey.
    main_ = RenderFrameSlot(renderer_);
    RenderCreateTexture(main_, renderer_, 0, kMainSize, kMainSize, kTextureFlagRenderTarget, 0);
    none_ = Zeroed(sizeof(SharedRef));
    RenderSetTarget(renderer_, main_, none_, 0);
    RenderClear(renderer_, 15, kMainGrey, 1.0f, 0);
  }
  void TearDown() override {
    for (const uint32_t object : objects_) gpu::GpuRelease(object);
    if (main_ != 0 && rex::GuestPtr<SharedRef>(main_)->control != 0) {
      StdSharedRelease(rex::GuestPtr<SharedRef>(main_)->control);
      *rex::GuestPtr<SharedRef>(main_) = SharedRef{};
    }
    file_.reset();
    loader_.reset();
    if (gPoolState->buffer != 0) sdk::crt::free(gPoolState->buffer);
    BatchTest::TearDown();
    gpu::GpuInstallBackend(nullptr);
  }

  uint32_t Zeroed(uint32_t size) {
    const uint32_t block = MemAlloc(size);
    std::fill_n(rex::GuestPtr(block), size, uint8_t{0});
    return block;
  }
  // A holder word pair whose second word is the device buffer, as the mesh geometry keeps them.
  uint32_t Holder(uint32_t buffer) {
    const uint32_t holder = Zeroed(8);
    rex::Store<uint32_t>(holder + 4, buffer);
    objects_.push_back(buffer);
    return holder;
  }
  // The geometry of a quad over (-1, -1)-(1, 1) in the model's xy plane, facing +z, as two triangles.
  uint32_t QuadGeometry() {
    const std::array<std::array<float, 2>, 4> corners = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    const uint32_t vertices = gpu::GpuCreateSmallObjectA(4 * kQuadStride, 0, 0);
    const uint32_t data = gpu::GpuResourceOpA(vertices, 0, 0, 0);
    for (uint32_t k = 0; k < 4; ++k) {
      const float words[11] = {corners[k][0], corners[k][1], 0, 1, 0, 0, 0, 1, 0, 0, 0};
      for (uint32_t w = 0; w < 11; ++w)
        rex::Store<uint32_t>(data + k * kQuadStride + 4 * w, std::bit_cast<uint32_t>(words[w]));
      rex::Store<uint32_t>(data + k * kQuadStride + 16, 0);            // blend indices
      rex::Store<uint32_t>(data + k * kQuadStride + 32, 0xFFFFFFFFu);  // colour
    }
    gpu::GpuBufferUnlock(vertices);
    const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t indices = gpu::GpuCreateSmallObjectB(sizeof(order), 0, 1, 0);
    const uint32_t index_data = gpu::GpuResourceOpB(indices, 0, 0, 0);
    for (uint32_t k = 0; k < 6; ++k) rex::Store<uint16_t>(index_data + 2 * k, order[k]);
    gpu::GpuResourceFlush(indices, index_data, 0);
    const uint32_t geometry = Zeroed(sizeof(ModelGeometry));
    rex::GuestPtr<ModelGeometry>(geometry)->vertex_buffer = Holder(vertices);
    rex::GuestPtr<ModelGeometry>(geometry)->index_buffer = Holder(indices);
    return geometry;
  }
  // The view target's depth, read back as grey levels: 255 for the cleared 1.0.
  rex::ui::FrameImage ViewTargetDepth() {
    const uint32_t region = SystemWorkAt(work_).region.target.object;
    return gpu::GpuActiveBackend().ReadBack(rex::GuestPtr<RenderTexture>(region)->surface);
  }

  std::optional<qvr1::testing::LoaderPools> loader_;
  std::optional<GuestFile> file_;
  std::vector<uint32_t> objects_;
  uint32_t main_ = 0, none_ = 0;
};

TEST_P(GlViewPassTest, TheModelsSilhouetteLandsInTheViewTargetWhereTheStoredViewPutsIt) {
  MeshPlan mesh{.batches = {{.id = 0, .base_vertex = 0, .triangles = 2, .stride = kQuadStride}},
                .geometry = QuadGeometry()};
  mesh.sphere_centre = qvr1::testing::Floats3{0, 0, 0};
  mesh.sphere_radius = 1.5f;
  const uint32_t tree = qvr1::testing::WriteNodeTree(*file_, {{.name = "quad", .mesh = mesh}});
  const uint32_t point = Zeroed(sizeof(Vec4));
  *rex::GuestPtr<Vec4>(point) = Vec4{0.0f, 0.0f, -1.0f, 1.0f};  // fitted looking along -z
  const uint32_t view = Zeroed(sizeof(Matrix44));
  *rex::GuestPtr<Matrix44>(view) = *gMatrixIdentity;
  ViewSetTarget(0, view);
  ViewTargetReset();
  const uint32_t blocks = Zeroed(4);
  rex::Store<uint32_t>(blocks, ViewParamBlockCreateA(tree, point));
  gpu::GpuClearFrameCommands(device_);
  ViewRender3D(blocks, 1);

  const auto& commands = gpu::GpuFrameCommands(device_);
  const auto drawn = std::count_if(commands.begin(), commands.end(), [](const gpu::GpuCommand& c) {
    return c.kind == gpu::GpuCommand::Kind::kDrawIndexed;
  });
  EXPECT_EQ(drawn, 1) << "the quad's one batch";
  const gpu::GpuDevice& d = device();
  EXPECT_EQ(uint32_t{d.render_targets[0]},
            rex::GuestPtr<RenderTexture>(rex::GuestPtr<SharedRef>(main_)->object)->surface)
      << "the main target is bound again";
  const rex::ui::FrameImage main = gpu::GpuActiveBackend().ReadBack(d.render_targets[0]);
  for (int y = 0; y < static_cast<int>(kMainSize); ++y) {
    for (int x = 0; x < static_cast<int>(kMainSize); ++x) {
      const uint8_t* p = main.Pixel(x, y);
      ASSERT_EQ((uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]), kMainGrey & 0xFFFFFF) << x << ", " << y;
    }
  }

  // Where the stored view and the projection put the quad's corners, in pixels of the 1024-pixel view target.
  Rows fitted{};
  const RegionRecord& record = SystemWorkAt(work_).region;
  for (int k = 0; k < 16; ++k) fitted[k] = rex::GuestPtr<Matrix44>(rex::GuestAddressOf(&record.space_matrix))->m[k];
  const Rows clip_rows = Product(fitted, kSilhouetteProjection);
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const auto& [x, y] : std::array<std::array<float, 2>, 4>{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}) {
    const float cx = x * clip_rows[0] + y * clip_rows[4] + clip_rows[12];
    const float cy = x * clip_rows[1] + y * clip_rows[5] + clip_rows[13];
    const float cw = x * clip_rows[3] + y * clip_rows[7] + clip_rows[15];
    const float px = (cx / cw + 1.0f) * 512.0f, py = (1.0f - cy / cw) * 512.0f;
    left = std::min(left, px), right = std::max(right, px), top = std::min(top, py), bottom = std::max(bottom, py);
  }
  // The pass's square: pixels 1 to 61 of each axis.
  const float square_low = 1.0f, square_high = 62.0f;
  const rex::ui::FrameImage shown = ViewTargetDepth();
  int inside = 0;
  for (int y = 0; y < static_cast<int>(kSilhouetteCanvas); ++y) {
    for (int x = 0; x < static_cast<int>(kSilhouetteCanvas); ++x) {
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      const auto near_edge = [](float c, float low, float high) {
        return std::abs(c - low) < 1 || std::abs(c - high) < 1;
      };
      if (near_edge(cx, left, right) || near_edge(cy, top, bottom)) continue;
      const bool covered = cx > std::max(left, square_low) && cx < std::min(right, square_high) &&
                           cy > std::max(top, square_low) && cy < std::min(bottom, square_high);
      const uint8_t depth = shown.Pixel(x, y)[0];
      if (covered) {
        ++inside;
        ASSERT_LT(depth, 255) << "drawn at " << x << ", " << y;
      } else {
        ASSERT_EQ(depth, 255) << "untouched at " << x << ", " << y;
      }
    }
  }
  EXPECT_GT(inside, 100) << "the silhouette covers " << left << ".." << right << " x " << top << ".." << bottom;
}

INSTANTIATE_TEST_SUITE_P(Paths, GlViewPassTest, ::testing::Values("45", "33"));

}  // namespace
