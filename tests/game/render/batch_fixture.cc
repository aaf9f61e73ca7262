/*
 * Builds and takes down the guest state that batch tests draw with, and turns the device's
 * recorded draws into vertices they can compare. Set-up goes from the system object to the work
 * block, draw state and matrices, and builds the render resources last because they need the work
 * block and the renderer. It then discards the commands recorded so far, so a test starts with an
 * empty record. Teardown lets go of the shared targets, the primitive group and the builder before
 * the base fixture ends.
 */
#include "tests/game/render/batch_fixture.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

namespace {

namespace gpu = sdk::gpu;

constexpr uint32_t kScratchBytes = 0x100;
constexpr uint32_t kArenaBytes = 0x4000;
// Three floats and a colour word make 16 bytes; two more floats make 24. Decode tells the layouts
// apart by stride alone.
constexpr uint32_t kColouredStride = 16;  // position, colour
constexpr uint32_t kTexturedStride = 24;  // position, colour, texture coordinates

// A big-endian word or float of a recorded vertex.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  // Copied rather than read in place, as a byte offset in the vector need not be aligned for a
  // word. The caller makes sure that four bytes remain at `at`.
  rex::be<uint32_t> word;
  std::memcpy(&word, bytes.data() + at, sizeof(word));
  return word;
}
// The byte order is put right by Word first; only then are the bits taken as a float.
float Float(const std::vector<uint8_t>& bytes, size_t at) { return std::bit_cast<float>(Word(bytes, at)); }

qvr1::testing::DrawnBatch Decode(const gpu::GpuCommand& draw) {
  qvr1::testing::DrawnBatch batch{draw.primitive, draw.stride, {}, {}};
  std::copy_n(draw.textures.begin(), 3, batch.textures);
  const bool textured = draw.stride == kTexturedStride;
  // Too short for a position and a colour, so the batch keeps its primitive, stride and textures
  // but has no vertices. It also keeps a stride of 0 out of the loop below, which would never
  // advance.
  if (draw.stride < kColouredStride) return batch;
  // Only whole vertices are read: 50 bytes at stride 16 give three, and the last two bytes are
  // left.
  for (size_t at = 0; at + draw.stride <= draw.vertices.size(); at += draw.stride) {
    batch.vertices.push_back({Float(draw.vertices, at), Float(draw.vertices, at + 4), Float(draw.vertices, at + 8),
                              Word(draw.vertices, at + 12), textured ? Float(draw.vertices, at + 16) : 0.0f,
                              textured ? Float(draw.vertices, at + 20) : 0.0f});
  }
  return batch;
}

}  // namespace

namespace qvr1::testing {

std::vector<DrawnBatch> DrawnBatches(const std::vector<gpu::GpuCommand>& commands) {
  std::vector<DrawnBatch> batches;
  for (const gpu::GpuCommand& command : commands) {
    // Clears and other commands are skipped, so indexes into the result count draws only.
    if (command.kind == gpu::GpuCommand::Kind::kDraw) batches.push_back(Decode(command));
  }
  return batches;
}

std::vector<DrawnBatch> BatchTest::TakeDrawnBatches() { return DrawnBatches(gpu::GpuTakeFrameCommands(device_)); }

void BatchTest::DropFrameCommands() { gpu::GpuClearFrameCommands(device_); }

void BatchTest::SetUp() {
  RendererTest::SetUp();
  // Comes before the renderer is stored, because clearing afterwards would wipe it.
  SystemObjectClear(gSystem.address());
  gSystem->renderer.object = renderer_;
  builder_ = UseSystemVertexBuilder(kArenaBytes);
  work_ = MemAlloc(sizeof(SystemWork));
  // Tests rely on fields they do not set being 0, such as the side bar switches and the texture
  // description.
  std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), uint8_t{0});
  *gSystemWork = work_;
  const uint32_t scratch = MemAlloc(kScratchBytes);
  *gDrawScratch = {scratch, scratch + kScratchBytes, 0, 0};
  DrawStateDataInit();
  DrawStateReset();
  MatrixStackInit();
  // Multiples of 5 below 16 are 0, 5, 10 and 15, the diagonal, so this is the identity and
  // positions are not transformed.
  for (int i = 0; i < 16; ++i) gMatrixCurrent->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
  *gFrameWidth = kFrameWidth;
  *gFrameHeight = kFrameHeight;
  SetScreen(1.0f, 1.0f, 0.0f, 0.0f);
  PrimGroupInit(rex::GuestAddressOf(&SystemWorkAt(work_).prim_group));  // as the work block's construction leaves it
  // A failed build ends set-up here, and the test body is then not run.
  ASSERT_EQ(RenderResourcesBuild(work_, renderer_), 1u);
  gpu::GpuClearFrameCommands(device_);
}

void BatchTest::TearDown() {
  // The targets' graphics objects live in memory of the stand-in's own, which
  // outlives the test's heap.
  SystemWork& work = SystemWorkAt(work_);
  PrimOwnerRelease(rex::GuestAddressOf(&work.prim_group));
  for (SharedRef* ref : {&work.target_320x720, &work.target_640x480, &work.region.target, &work.target_display_k3f7,
                         &work.target_640x360, &work.target_display}) {
    // Drops this block's share of the target, then the reference is blanked so that it cannot be
    // released a second time.
    StdSharedRelease(ref->control);
    *ref = SharedRef{};
  }
  PrimGroupDestroy(rex::GuestAddressOf(&work.prim_group));
  VertexBuilderDelete(builder_, 1);
  // The system object still holds the renderer's address, so it is cleared before the base
  // teardown.
  SystemObjectClear(gSystem.address());
  RendererTest::TearDown();
}

// Follows the shader to its microcode, whose block holds the program number.
uint32_t BatchTest::ProgramOf(uint32_t shader) {
  const uint32_t code = rex::GuestPtr<gpu::GpuShader>(shader)->microcode;
  return rex::GuestPtr<ProgramCode>(code)->number;
}

std::array<float, 4> BatchTest::VertexConstant(uint32_t r) {
  const auto& c = device().vertex_constants[r];
  return {c[0], c[1], c[2], c[3]};
}

std::array<float, 4> BatchTest::PixelConstant(uint32_t r) {
  const auto& c = device().pixel_constants[r];
  return {c[0], c[1], c[2], c[3]};
}

// Everything but the id stays 0, including the width and height, so a test that depends on the
// size has to set it.
uint32_t BatchTest::TextureObject(uint32_t id) {
  const uint32_t texture = MemAlloc(sizeof(RenderTexture));
  std::fill_n(rex::GuestPtr(texture), sizeof(RenderTexture), uint8_t{0});
  rex::GuestPtr<RenderTexture>(texture)->texture = id;
  return texture;
}

void BatchTest::UseTextureSet(uint32_t texture_object) {
  // One header, a one-word offset table and one entry, in that order.
  const uint32_t bytes = kTextureSetHeaderSize + 4 + sizeof(TextureEntry);
  const uint32_t set = MemAlloc(bytes);
  std::fill_n(rex::GuestPtr(set), bytes, uint8_t{0});
  auto* header = rex::GuestPtr<TextureSetHeader>(set);
  header->count = 1;
  header->table_offset = kTextureSetHeaderSize;
  const uint32_t entry = set + kTextureSetHeaderSize + 4;
  // The table holds offsets from the start of the set, not addresses.
  rex::Store<uint32_t>(set + kTextureSetHeaderSize, entry - set);
  rex::GuestPtr<TextureEntry>(entry)->texture = texture_object;
  // A set has to be known to the work block before it is made current, since TextureSetBind binds
  // nothing from an unknown one.
  SystemWorkListAddB(work_, set);
  TaskSetCurrentData(set, 0);
}

void BatchTest::SetScreen(float scale_x, float scale_y, float offset_x, float offset_y) {
  SystemWorkAt(work_).screen = {offset_x, offset_y, scale_x, scale_y};
}

}  // namespace qvr1::testing
