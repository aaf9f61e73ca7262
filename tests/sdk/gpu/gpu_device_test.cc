/*
 * Drives the graphics device through guest addresses and then looks at the results in three
 * places: the device structure in guest memory, the bytes of textures, and the list of commands
 * recorded for the frame. The fixture creates a device and a scratch block for each test;
 * arguments passed by pointer, such as rectangles, declarations, ramps and vertices, are written
 * into that block first. Objects are reference counted, so tests release the ones they create.
 */
#include <bit>
#include <cstdint>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/support/guest/guest_test.h"

namespace {

using namespace sdk::gpu;

class GpuDeviceTest : public qvr1::testing::GuestTest {
 protected:
  // The base fixture comes first, because the device and the scratch block are made on top of what
  // it sets up. TearDown goes in the opposite order.
  void SetUp() override {
    GuestTest::SetUp();
    device_ = GpuCreateDevice();
    scratch_ = sdk::sys::SysMemAllocDefault(0x2000, 0);
  }
  void TearDown() override {
    sdk::sys::SysMemFreeDefault(scratch_, 0);
    GpuDestroyDevice(device_);
    GuestTest::TearDown();
  }
  // Translates the guest address on each use, so checks read the structure as it is at that
  // moment.
  GpuDevice& device() { return *rex::GuestPtr<GpuDevice>(device_); }
  uint32_t device_ = 0;
  // Guest address of 0x2000 bytes for arguments; tests reuse it from its start for different
  // types.
  uint32_t scratch_ = 0;
};

TEST_F(GpuDeviceTest, ObjectsLiveUntilTheirLastRelease) {
  // Counts are compared with this baseline, so objects that were alive before the test do not
  // matter.
  const uint32_t before = GpuLiveObjectCount();
  const uint32_t buffer = GpuCreateSmallObjectB(64, 0, kIndexFormat32, 0);
  const uint32_t shader = GpuCreatePixelShader(0x1000);
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(GpuCreatePixelShader(0), 0u);
  EXPECT_EQ(GpuCreateSmallObjectB(0, 0, kIndexFormat16, 0), 0u);
  // Just the buffer and the first shader are counted: the two refused creations return 0 and leave
  // no object behind.
  EXPECT_EQ(GpuLiveObjectCount(), before + 2);
  GpuAddRef(buffer);
  // Release returns the references that remain. The creation and the AddRef make two, so this
  // gives 1 and the next call gives 0.
  EXPECT_EQ(GpuRelease(buffer), 1u);
  EXPECT_EQ(GpuRelease(buffer), 0u);
  EXPECT_EQ(GpuRelease(shader), 0u);
  EXPECT_EQ(GpuLiveObjectCount(), before);
}

TEST_F(GpuDeviceTest, DeclarationNeedsItsEndMarkerWithinTheLimit) {
  auto* element = rex::GuestPtr<GpuVertexElement>(scratch_);
  element[0].stream = 0;
  element[1].stream = kDeclarationEndStream;
  const uint32_t declaration = GpuCreateVertexDeclaration(scratch_);
  ASSERT_NE(declaration, 0u);
  // The end marker itself is not counted.
  EXPECT_EQ(rex::GuestPtr<GpuVertexDeclaration>(declaration)->element_count, 1u);
  GpuRelease(declaration);
  // Writes one element more than the limit and overwrites the earlier marker, so the search has to
  // give up at the limit instead of reading on.
  for (uint32_t k = 0; k <= kMaxDeclarationElements; ++k) element[k].stream = 0;
  EXPECT_EQ(GpuCreateVertexDeclaration(scratch_), 0u);
}

TEST_F(GpuDeviceTest, PolygonOffsetOfEachFaceFollowsItsScaleAndOffset) {
  // The setters take the bit pattern of a float, not a number to convert.
  GpuSetDepthBias(device_, std::bit_cast<uint32_t>(0.5f));
  EXPECT_EQ(device().polygon_offset[1], std::bit_cast<uint32_t>(0.5f));
  EXPECT_EQ(device().polygon_offset[3], std::bit_cast<uint32_t>(0.5f));
  EXPECT_TRUE(device().polygon_offset_front && device().polygon_offset_back);
  GpuSetSlopeScaleDepthBias(device_, std::bit_cast<uint32_t>(2.0f));
  EXPECT_EQ(device().polygon_offset[0], std::bit_cast<uint32_t>(2.0f * kSlopeScaleFactor));
  GpuSetDepthBias(device_, 0);
  // The bias is back to zero, but the slope scale of 2 still needs the offset switched on.
  EXPECT_TRUE(device().polygon_offset_front);
  // Negative zero has a nonzero bit pattern, so the test for no offset has to compare values as
  // floats and not as words.
  GpuSetSlopeScaleDepthBias(device_, std::bit_cast<uint32_t>(-0.0f));
  EXPECT_FALSE(device().polygon_offset_front || device().polygon_offset_back);
}

TEST_F(GpuDeviceTest, ScissorEnableReappliesTheStoredRectangle) {
  auto* rect = rex::GuestPtr<GpuRect>(scratch_);
  *rect = {1, 2, 30, 40};
  GpuSetScissorRect(device_, scratch_);
  // The rectangle is stored but not applied while the scissor is off. Enabling it below needs no
  // second GpuSetScissorRect.
  EXPECT_EQ(device().applied_scissor.right, 0);
  GpuSetScissorEnable(device_, 1);
  EXPECT_EQ(device().applied_scissor.right, 30);
  EXPECT_EQ(device().applied_scissor.bottom, 40);
}

TEST_F(GpuDeviceTest, GammaRampIsAppliedOnlyWhenItChanges) {
  auto* ramp = rex::GuestPtr<rex::be<uint16_t>>(scratch_);
  // Three channels of 256 entries one after another, so the last entry of the third is 2 * 256 +
  // 255 = 767.
  for (uint32_t i = 0; i < 768; ++i) ramp[i] = static_cast<uint16_t>(i);
  GpuSetGammaRamp(device_, 0, scratch_);
  GpuSetGammaRamp(device_, 0, scratch_);
  // The second call passes identical contents and does not raise the count.
  EXPECT_EQ(device().gamma_applied, 1u);
  EXPECT_EQ(device().gamma_ramp[2][255], 767);
}

// A texture's rows lie its row's bytes apart, rounded up to 128: an 8-bit texture keeps one byte a texel (a game
// that fills a 512-wide mask writes its rows 512 bytes apart), 32-bit colour four, BC1 eight bytes a block of four.
TEST_F(GpuDeviceTest, TextureRowsLieTheBytesOfTheirTexelsApart) {
  struct LayoutCase {
    const char* name;
    uint32_t format, width, pitch;
  };
  constexpr uint32_t kEightBit = 0x28000002;
  const LayoutCase cases[] = {{"8-bit, 512 wide", kEightBit, 512, 512},
                              {"8-bit, 100 wide", kEightBit, 100, 128},
                              {"32-bit colour, 512 wide", kFormatArgb8, 512, 2048},
                              {"BC1, 512 wide", kFormatBc1, 512, 1024}};
  for (const LayoutCase& c : cases) {
    // 100 one-byte texels round up to 128. A 512-wide BC1 level has 128 blocks in a row, and at 8
    // bytes each that is 1024.
    EXPECT_EQ(GpuLevelLayoutOf(c.format, c.width, 64, 0).pitch, c.pitch) << c.name;
    const uint32_t texture = GpuCreateTexture(c.width, 64, 1, 1, 0, c.format, 0, 0);
    // The created texture must agree with the layout function, or code using one to address the
    // other would land in the wrong row.
    EXPECT_EQ(rex::GuestPtr<GpuTexture>(texture)->pitch, c.pitch) << c.name;
    GpuRelease(texture);
  }
}

// The conversion takes a level of its own texture (the layout read from it),
// which already lies in the rows the device reads, and moves nothing; any other
// layout is refused.
TEST_F(GpuDeviceTest, AConversionKeepsALevelOfItsTextureAndRefusesAnyOtherLayout) {
  const uint32_t texture = GpuCreateTexture(64, 32, 1, 2, 0, kDepthFormat24S8, 0, 3);
  // Same size, levels and format as the first, so the layouts differ just in the texture they were
  // read from.
  const uint32_t other = GpuCreateTexture(64, 32, 1, 2, 0, kDepthFormat24S8, 0, 3);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  // A distinct pattern over the first 64 texels, one full row of level 0, checked again after all
  // conversions.
  for (uint32_t k = 0; k < 64; ++k) rex::Store<uint32_t>(t->header.data + 4 * k, 0x01020304u * k);
  auto* layout = rex::GuestPtr<GpuTextureLayout>(scratch_);
  struct Case {
    const char* name;
    uint32_t of, level;
    // Edits the layout after it has been read, to make one field disagree. The lambdas capture
    // nothing and so convert to this plain function pointer.
    void (*change)(GpuTextureLayout&);
    int32_t result;
  };
  const Case cases[] = {
      {"level 0", texture, 0, [](GpuTextureLayout&) {}, 0},
      {"level 1", texture, 1, [](GpuTextureLayout&) {}, 0},
      {"level 0 with another pitch", texture, 0, [](GpuTextureLayout& l) { l.pitch = l.pitch + 128; }, -1},
      {"level 0 in another format", texture, 0, [](GpuTextureLayout& l) { l.format = kAliasColourFormat; }, -1},
      {"level 1 with level 0's size", texture, 1, [](GpuTextureLayout& l) { l.width = 64; }, -1},
      {"another texture's level 0", other, 0, [](GpuTextureLayout&) {}, -1},
  };
  for (const Case& c : cases) {
    // Read afresh for each case, which overwrites the previous case's edit in the scratch block.
    ASSERT_EQ(GpuXgTextureLayout(c.of, c.level, scratch_), 0) << c.name;
    c.change(*layout);
    EXPECT_EQ(GpuXgConvertTexture(texture, scratch_), c.result) << c.name;
  }
  for (uint32_t k = 0; k < 64; ++k) EXPECT_EQ(rex::Load<uint32_t>(t->header.data + 4 * k), 0x01020304u * k) << k;
  GpuRelease(other);
  GpuRelease(texture);
}

TEST_F(GpuDeviceTest, ClearAndTiledResolveMoveRealPixels) {
  const uint32_t surface = GpuCreatePhysicalResource(8, 4, kFormatArgb8, 0, 0);
  const uint32_t texture = GpuCreateTexture(8, 4, 1, 1, 0, kFormatArgb8, 0, 3);
  GpuSetRenderTarget(device_, 0, surface);
  GpuClear(device_, 0, 0, 15, 0xFF112233, 1.0f, 0);
  auto* rect = rex::GuestPtr<GpuRect>(scratch_);
  *rect = {4, 0, 8, 2};
  // The destination point goes right behind the 16 bytes of the rectangle.
  rex::Store<int32_t>(scratch_ + 16, 4);
  rex::Store<int32_t>(scratch_ + 20, 0);
  GpuResolve(device_, 0, scratch_, texture, scratch_ + 16, 0, 0, 0, 0.0f, 0, 0);
  const auto* t = rex::GuestPtr<GpuTexture>(texture);
  // Column 5 of row 1 lies inside the rectangle of columns 4 to 7 and rows 0 and 1. The two checks
  // after it take column 3, left of it, and column 5 of row 2, below it; both must still be zero.
  EXPECT_EQ(rex::Load<uint32_t>(t->header.data + 4 * 5 + t->pitch), 0xFF112233u);
  EXPECT_EQ(rex::Load<uint32_t>(t->header.data + 4 * 3), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(t->header.data + 4 * 5 + 2 * t->pitch), 0u);
  const auto& commands = GpuFrameCommands(device_);
  // The clear and the resolve are recorded one command each, in call order.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].kind, GpuCommand::Kind::kResolve);
  EXPECT_EQ(commands[1].point[0], 4);
  GpuRelease(texture);
  GpuRelease(surface);
}

TEST_F(GpuDeviceTest, DrawsKeepTheBindingsInForceAndTheirUserVertices) {
  constexpr uint32_t kStride = 8;
  // Six words are 24 bytes, which is three vertices of 8 bytes.
  for (uint32_t word = 0; word < 6; ++word) rex::Store<uint32_t>(scratch_ + 4 * word, 0x11111111u * (word + 1));
  GpuSetTexture(device_, 2, 0x7000, 0);
  GpuSetStreamSource(device_, 1, 0x8000, 16, 24, 0);
  GpuDrawVerticesUP(device_, 4, 3, scratch_, kStride);
  // Changing the bindings after the draw must not reach back into it, so a command needs its own
  // copy of textures and streams.
  GpuSetTexture(device_, 2, 0, 0);
  GpuSetTexture(device_, 31, 0x7100, 0);
  GpuSetStreamSource(device_, 1, 0, 0, 0, 0);
  GpuDrawIndexedVertices(device_, 6, 0, 0, 12);
  GpuDrawVerticesUP(device_, 4, 3, 0x1000, kStride);  // nothing mapped there: no vertices to keep

  const auto& commands = GpuFrameCommands(device_);
  ASSERT_EQ(commands.size(), 3u);
  const GpuCommand& user = commands[0];
  EXPECT_EQ(user.textures[2], 0x7000u);
  // Slot 31 was bound after this draw, so it is still empty here.
  EXPECT_EQ(user.textures[31], 0u);
  EXPECT_EQ(user.streams[1].buffer, 0x8000u);
  EXPECT_EQ(user.streams[1].offset, 16u);
  EXPECT_EQ(user.streams[1].stride, 24u);
  EXPECT_EQ(user.stride, kStride);
  const auto* bytes = rex::GuestPtr<uint8_t>(scratch_);
  // The bytes are kept in guest order; no swapping takes place when the draw is recorded.
  EXPECT_EQ(user.vertices, std::vector<uint8_t>(bytes, bytes + 3 * kStride)) << "the vertices as the guest wrote them";
  const GpuCommand& indexed = commands[1];
  EXPECT_EQ(indexed.kind, GpuCommand::Kind::kDrawIndexed);
  EXPECT_EQ(indexed.textures[2], 0u);
  EXPECT_EQ(indexed.textures[31], 0x7100u);
  EXPECT_EQ(indexed.streams[1].buffer, 0u);
  EXPECT_TRUE(indexed.vertices.empty());
  // The draw is still recorded with its count, so a reader of the list has to check that vertices
  // is not empty before using it.
  EXPECT_EQ(commands[2].count, 3u);
  EXPECT_TRUE(commands[2].vertices.empty());
}

}  // namespace
