/*
 * Covers the resources behind the renderer: resolving the depth target, the cache of bound
 * shaders, the pool of texture loading workers, the matrix ring, and the creation, filling and
 * copying of textures. Objects are made in guest memory, often directly in a slot of the renderer,
 * and are checked through their fields, the recorded commands or the count of live GPU objects.
 * The loading tests come in two sorts: with the pool not started, jobs stay queued and can be
 * inspected; with it started, a poll or a bind waits for the worker. Jobs refer to their textures,
 * so the fixture holds the submitted references until the end of the test.
 */
#include <array>
#include <vector>

#include "game/platform/renderer/render_buffer.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/render_worker.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/texture_pool.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/threads.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

using qvr1::testing::RendererTest;
namespace gpu = sdk::gpu;

// Keeps the references returned by Submit until TearDown, so a texture stays alive while a queue
// or worker still refers to it.
class RenderResourcesTest : public RendererTest {
 protected:
  // A depth target texture with `rects` tiling rectangles, made current.
  RenderTexture& DepthTarget(std::vector<gpu::GpuRect> rects, uint32_t multisample) {
    // Writes the new reference straight into the renderer's slot. A test that replaces an earlier
    // depth target releases the old control first.
    RenderTextureNew(renderer_ + offsetof(Renderer, current_depth_target));
    auto& t = *rex::GuestPtr<RenderTexture>(render().current_depth_target.object);
    t.texture = gpu::GpuCreateTexture(64, 64, 1, 1, 0, gpu::kFormatArgb8, 0, 3);
    t.multisample = multisample;
    t.rect_count = static_cast<uint32_t>(rects.size());
    // The caller keeps the list within the size of t.rects; the tests pass none or three.
    for (size_t i = 0; i < rects.size(); ++i) t.rects[i] = rects[i];
    return t;
  }
  // The worker whose queue holds each texture, in submit order.
  std::vector<int> Queues(const std::vector<uint32_t>& textures) {
    std::vector<int> found;
    for (uint32_t texture : textures) {
      int owner = -1;
      for (int w = 0; w < 5; ++w) {
        const GuestVector& q = render().texture_pool.workers[w].queue;
        // The queue's bounds are guest byte addresses, hence the step by the size of a job instead
        // of by one.
        for (uint32_t at = q.begin; at < q.end; at += sizeof(TextureJob)) {
          if (rex::GuestPtr<TextureJob>(at)->texture.object == texture) owner = w;
        }
      }
      found.push_back(owner);
    }
    return found;
  }
  uint32_t Submit(uint32_t image, uint32_t size) {
    rex::GuestLocal<SharedRef> out;
    rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotLoadTexture), out.address(), renderer_, image, 0u,
                   size);
    // The list takes over this reference, which TearDown gives back once.
    held_.push_back(*out);
    return out->object;
  }
  void TearDown() override {
    for (const SharedRef& ref : held_) StdSharedRelease(ref.control);
    // Runs last, so that the references are released while everything the base fixture set up
    // still stands.
    RendererTest::TearDown();
  }
  std::vector<SharedRef> held_;
};

TEST_F(RenderResourcesTest, ResolveOfTheDepthTargetTileByTile) {
  RenderResolveDepthTarget(renderer_);
  // With no current depth target the resolve returns without recording a command.
  EXPECT_TRUE(gpu::GpuFrameCommands(device_).empty());
  DepthTarget({}, 1);
  RenderResolveDepthTarget(renderer_);
  ASSERT_EQ(gpu::GpuFrameCommands(device_).size(), 1u);
  // A target without rectangles gets one resolve of the whole surface. Its flags are 4 + 16 at
  // multisample 1, against the plain 4 of the tiles at multisample 0 below.
  EXPECT_EQ(gpu::GpuFrameCommands(device_)[0].flags, 20u);
  EXPECT_FALSE(gpu::GpuFrameCommands(device_)[0].has_rect);
  gpu::GpuClearFrameCommands(device_);
  StdSharedRelease(render().current_depth_target.control);
  DepthTarget({{0, 0, 32, 16}, {32, 0, 64, 16}, {0, 16, 64, 32}}, 0);
  RenderResolveDepthTarget(renderer_);
  const auto& commands = gpu::GpuFrameCommands(device_);
  // Three tiles with two commands each, a predication and a resolve, and then one more predication
  // with mask 0 that ends the per-tile selection: 3 * 2 + 1 = 7.
  ASSERT_EQ(commands.size(), 7u);
  // Tile i owns two neighbouring bits, 3 << 2 * i, which gives 3, 12 and 48.
  const uint32_t masks[] = {3, 12, 48};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(commands[2 * i].kind, gpu::GpuCommand::Kind::kPredication);
    EXPECT_EQ(commands[2 * i].flags, masks[i]);
    EXPECT_EQ(commands[2 * i + 1].flags, 4u);
    // Each tile is resolved to the place it came from: the destination point equals the
    // rectangle's left and top.
    EXPECT_EQ(commands[2 * i + 1].point[0], commands[2 * i + 1].rect[0]);
    EXPECT_EQ(commands[2 * i + 1].point[1], commands[2 * i + 1].rect[1]);
  }
  EXPECT_EQ(commands[6].flags, 0u);
  EXPECT_EQ(commands[5].rect[1], 16);
}

TEST_F(RenderResourcesTest, BoundShaderCacheCreatesOneShaderPerTriple) {
  const uint32_t code = MemAlloc(64);
  RenderResSetSlot(renderer_, 0, code);
  RenderResCreate(renderer_, 1, code);
  // Taken after the code is set up, so the differences below count just what the binds create.
  const uint32_t before = gpu::GpuLiveObjectCount();
  RenderBindShader(renderer_, 0, 1, 0);
  const uint32_t bound = device().vertex_shader;
  EXPECT_NE(bound, 0u);
  EXPECT_NE(device().pixel_shader, 0u);
  // The same triple again must find the cached shader: same address, and still one object more
  // than before.
  RenderBindShader(renderer_, 0, 1, 0);
  EXPECT_EQ(device().vertex_shader, bound);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), before + 1);
  // Leaving out the pixel shader makes a different triple, so a second vertex shader is created
  // although the vertex code is the same.
  RenderBindShader(renderer_, 0, kNoPixelShader, 0);
  EXPECT_EQ(device().pixel_shader, 0u);
  EXPECT_NE(device().vertex_shader, bound);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), before + 2);
  // Empties the list of bound shaders but keeps the vertex code they were made from.
  RenderResTableClear(res_table());
  EXPECT_EQ(rex::GuestPtr<RenderResTable>(res_table())->bound.end,
            rex::GuestPtr<RenderResTable>(res_table())->bound.begin);
  EXPECT_EQ(rex::GuestPtr<RenderResTable>(res_table())->vertex_code[0], code);
}

TEST_F(RenderResourcesTest, SixSubmitsRotateOverTheFiveWorkersAnUnfinishedLoadTimesOutAndCancelsDropTheirJobs) {
  std::vector<uint32_t> textures;
  // The pool is not started in this test, so no worker decodes the image and each job stays in its
  // queue. The sixth submit wraps around to worker 0.
  for (int i = 0; i < 6; ++i) textures.push_back(Submit(0x1000, 16));
  EXPECT_EQ(Queues(textures), (std::vector<int>{0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(textures[0])->load_state, kTextureLoadQueued);
  // A wait of 0 only asks: the result 0 means that the load has not finished.
  EXPECT_EQ(TextureWorkerPoolPoll(pool(), textures[0], 0), 0u);
  *gTextureLoadWaitMs = 1;
  rex::GuestVirtualCall(renderer_, kRenderSlotSetTexture, textures[0], 0u);
  // The bind gave up after its wait of 1 ms and left the sampler without a texture.
  EXPECT_EQ(device().textures[0], 0u);
  // Cancelling does two things, marking the texture abandoned and taking its job out of the
  // worker's queue.
  RenderTextureCancel(renderer_, textures[1]);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(textures[1])->load_state, kTextureLoadAbandoned);
  EXPECT_EQ(Queues({textures[1]}), std::vector<int>{-1});
  // Given a texture that is already queued, this call ends with the load abandoned and the job
  // gone, just as the cancel did; the next texture's job stays with worker 3.
  RenderWorkerSubmit(renderer_, textures[2]);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(textures[2])->load_state, kTextureLoadAbandoned);
  EXPECT_EQ(Queues({textures[2], textures[3]}), (std::vector<int>{-1, 3}));
  // Six jobs were submitted and two dropped. The dropped ones leave the pending list as well as
  // their queue, which makes 4.
  EXPECT_EQ(GuestVectorCount(pool() + offsetof(TextureWorkerPool, pending), sizeof(TextureJob)), 4u);
}

// The bind of a texture whose load is running waits for the load, with no time-out, and collects it.
TEST_F(RenderResourcesTest, ABindWaitsWithoutATimeOutUntilItsTextureIsDecoded) {
  EXPECT_EQ(uint32_t{*gTextureLoadWaitMs}, sdk::sys::kWaitForever);
  // The workers must run before the bind below, which waits without limit for one of them to
  // finish the load.
  TextureWorkerPoolStart(pool(), renderer_);
  const uint32_t texture = Submit(MemAlloc(16), 16);
  rex::GuestVirtualCall(renderer_, kRenderSlotSetTexture, texture, 0u);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->load_state, kTextureLoadReady);
  EXPECT_EQ(GuestVectorCount(pool() + offsetof(TextureWorkerPool, pending), sizeof(TextureJob)), 0u);
}

TEST_F(RenderResourcesTest, AWorkerCompletesEvenAnUndecodableImageAndPollCollectsIt) {
  TextureWorkerPoolStart(pool(), renderer_);
  const uint32_t image = MemAlloc(16);
  const uint32_t texture = Submit(image, 16);
  EXPECT_EQ(TextureWorkerPoolPoll(pool(), texture, sdk::sys::kWaitForever), 1u);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->load_state, kTextureLoadReady);
  // Ready means that the load has ended, not that it gave a picture. After a failed decode the
  // device texture stays 0, so code that sees the ready state still has to allow for that.
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->texture, 0u);
  // A cancel that comes after the end of the load changes nothing, so the state stays ready.
  RenderTextureCancel(renderer_, texture);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->load_state, kTextureLoadReady);
}

// Called through its table, as its users call it: a mesh's attachment walk
// brackets itself with the lock and the unlock.
TEST_F(RenderResourcesTest, MatrixRingRotatesItsFourBuffersAndSignAdjustsRecords) {
  rex::GuestLocal<SharedRef> ring_ref;
  rex::GuestCall(rex::GuestVirtualFunction(renderer_, kRenderSlotCreateMatrixRing), ring_ref.address(), renderer_, 0u);
  const uint32_t ring = ring_ref->object;
  auto& r = *rex::GuestPtr<RenderMatrixRing>(ring);
  const auto lock = [ring] { rex::GuestVirtualCall(ring, kRingLock); };
  const auto unlock = [ring] { rex::GuestVirtualCall(ring, kRingUnlock); };
  // An unlock without a lock before it must not move the ring on to its next buffer.
  unlock();
  EXPECT_EQ(r.index, 0u);
  lock();
  const uint32_t mapped = r.mapped;
  // Locking a locked ring keeps the buffer and its address, so nested users write to the same
  // memory.
  lock();
  EXPECT_EQ(r.mapped, mapped);
  rex::GuestLocal<Vec4[4]> v;
  (*v)[0] = {1, 2, 3, -1};
  (*v)[1] = {4, 5, 6, -1};
  (*v)[2] = {7, 8, 9, 0};
  (*v)[3] = {10, 11, 12, -2};
  rex::GuestVirtualCall(ring, kRingWrite, 127u, v.address(), v.address() + 16, v.address() + 32, v.address() + 48);
  // A record is 48 bytes, three rows of four floats, so record 127 begins at byte 6096. Here row i
  // holds the first three parts of vector i and then part i of the fourth vector negated, so 10,
  // 11 and 12 end the rows as -10, -11 and -12. The second vector also comes out negated.
  const auto* row = rex::GuestPtr<rex::be<float>>(mapped + 127 * 48);
  const float expected[12] = {1, 2, 3, -10, -4, -5, -6, -11, 7, 8, 9, -12};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<float>(row[i]), expected[i]) << i;
  // Each unlock moves on by one of the four buffers, so four rounds lead back to index 0 and the
  // address mapped at first.
  for (int k = 0; k < 4; ++k) {
    unlock();
    lock();
  }
  EXPECT_EQ(r.index, 0u);
  EXPECT_EQ(r.mapped, mapped);
  unlock();
  StdSharedRelease(ring_ref->control);
}

TEST_F(RenderResourcesTest, EdramExtentRoundsByMultisampleType) {
  rex::GuestLocal<gpu::GpuRect[2]> rects;
  (*rects)[0] = {0, 0, 100, 50};
  (*rects)[1] = {0, 0, 100, 50};
  rex::GuestLocal<rex::be<uint32_t>[2]> size;
  struct Case {
    // The 100x50 rectangle grows to 160x64, 160x56 or 120x56 for multisample 0, 1 and 2. A second,
    // equal rectangle changes nothing, so the widths are not added up. A count of 0 leaves both
    // outputs alone, which is why they are preset to 7 and 9 for each case.
    uint32_t count, multisample, width, height;
  } cases[] = {{1, 0, 160, 64}, {2, 0, 160, 64}, {1, 2, 120, 56}, {1, 1, 160, 56}, {0, 0, 7, 9}};
  for (const Case& c : cases) {
    (*size)[0] = 7;
    (*size)[1] = 9;
    RenderTextureEdramExtent(size.address(), size.address() + 4, rects.address(), c.count, c.multisample);
    EXPECT_EQ((*size)[0], c.width) << c.count << c.multisample;
    EXPECT_EQ((*size)[1], c.height) << c.count << c.multisample;
  }
}

TEST_F(RenderResourcesTest, ASecondCreateOnATextureFailsAndReleaseDropsItsObjects) {
  RenderTextureNew(renderer_ + offsetof(Renderer, depth_target));
  const uint32_t texture = render().depth_target.object;
  const uint32_t before = gpu::GpuLiveObjectCount();
  EXPECT_EQ(RenderTextureCreate(texture, 8, 4, 1, gpu::kFormatArgb8), 1u);
  const uint32_t device_texture = rex::GuestPtr<RenderTexture>(texture)->texture;
  // The refusal comes before anything is changed: both the device texture and the description of
  // the first create survive.
  EXPECT_EQ(RenderTextureCreate(texture, 16, 16, 1, gpu::kFormatArgb8), 0u);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->texture, device_texture);
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(texture)->desc.width, 8);
  RenderTextureFill(texture, 0xAB);
  // Offset 31 is the last byte of the first row, 8 texels of 4 bytes.
  EXPECT_EQ(rex::Load<uint8_t>(RenderTextureLock(texture) + 31), 0xAB);
  rex::GuestVirtualCall(texture, kTextureRelease);
  EXPECT_EQ(gpu::GpuLiveObjectCount(), before);
}

TEST_F(RenderResourcesTest, CopyRowsStepsTheTextureByItsPitchAndTheSourceByTheRowBytes) {
  RenderTextureNew(renderer_ + offsetof(Renderer, depth_target));
  const uint32_t texture = render().depth_target.object;
  ASSERT_EQ(RenderTextureCreate(texture, 8, 4, 1, gpu::kFormatArgb8), 1u);
  // Marks the whole texture with a value that the source bytes, 1 to 15, never take, so an
  // untouched byte can be told from a copied one.
  RenderTextureFill(texture, 0xAB);
  rex::GuestLocal<gpu::GpuLockedRect> locked;
  // Locked here just to learn the address and the pitch, which the checks need to find each row.
  gpu::GpuLockRect(rex::GuestPtr<RenderTexture>(texture)->texture, 0, locked.address(), 0, 0);
  const uint32_t bits = locked->bits;
  const uint32_t pitch = locked->pitch;
  // Five bytes is less than a row of the texture and no multiple of a texel, so mixing up the two
  // step sizes would put wrong bytes in the second row.
  constexpr uint32_t kRowBytes = 5;
  constexpr uint32_t kRows = 3;
  rex::GuestLocal<std::array<uint8_t, kRowBytes * kRows>> source;
  for (uint32_t i = 0; i < kRowBytes * kRows; ++i) (*source)[i] = static_cast<uint8_t>(i + 1);

  RenderTextureCopyRows(texture, kRowBytes, kRows, source.address());

  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kRowBytes; ++column) {
      // The source runs on without gaps: row 2, column 4 expects 2 * 5 + 4 + 1 = 15, its last
      // byte.
      EXPECT_EQ(rex::Load<uint8_t>(bits + row * pitch + column), row * kRowBytes + column + 1) << row << column;
    }
    // The rest of each row and the rows below keep what they held.
    EXPECT_EQ(rex::Load<uint8_t>(bits + row * pitch + kRowBytes), 0xAB) << row;
  }
  // The first byte of the fourth row shows that the copy stops after the rows asked for.
  EXPECT_EQ(rex::Load<uint8_t>(bits + kRows * pitch), 0xAB);
}

}  // namespace
