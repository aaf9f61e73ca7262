/*
 * Checks the primitive vertex calls against a builder object faked in guest memory. Two slots of
 * its function table lead to recorders that append what they receive to a host-side list, and the
 * tests compare that list with numbers worked out by hand. The fixture also supplies a zeroed work
 * block and the draw scratch, and opens a batch by writing the kind and state flags directly. The
 * list is static and outlives a test, so set-up must clear it before anything is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"

namespace {

// One vertex as the primitive buffer received it.
struct BufferVertex {
  float x, y, z;
  uint32_t colour;
  bool textured;
  float u, v;
};

// A function-local static, because the recorders are free functions that have no fixture to write
// into.
std::vector<BufferVertex>& Received() {
  static std::vector<BufferVertex> vertices;
  return vertices;
}

// Converts the big-endian guest floats and copies them at call time, so the guest memory can be
// reused afterwards. Only three floats of the position are read; the fourth is ignored.
BufferVertex Read(uint32_t position, uint32_t colour, bool textured, float u, float v) {
  const auto& p = *rex::GuestPtr<std::array<rex::be<float>, 3>>(position);
  return {p[0], p[1], p[2], rex::Load<uint32_t>(colour), textured, u, v};
}

}  // namespace

// The colour arrives as an address, not a value. Recording `textured` as false here and true in
// the other recorder shows a test which table slot was called.
void BatchRecVertexPC(uint32_t, uint32_t position, uint32_t colour) {
  Received().push_back(Read(position, colour, false, 0.0f, 0.0f));
}
void BatchRecVertexPCT(uint32_t, uint32_t position, uint32_t colour, float u, float v) {
  Received().push_back(Read(position, colour, true, u, v));
}
REX_FUNC(BatchRecVertexPC);
REX_FUNC(BatchRecVertexPCT);

namespace {

// Both builder indices stored in SetUp must stay below this, or the stores would land past the end
// of the allocation.
constexpr uint32_t kTableWords = 12;
constexpr uint32_t kVertexScratchBytes = 0x100;
constexpr uint32_t kVertexColourBase = 0x2;
constexpr uint32_t kTexelCoordinates = 0x40000000;

class PrimVertexTest : public qvr1::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Received().clear();
    // One word for the object itself, then its table: 4 + 4 * 12 = 52 bytes. The zero fill leaves
    // the slots that are not set below at 0.
    buffer_ = MemAlloc(4 + 4 * kTableWords);
    std::fill_n(rex::GuestPtr(buffer_), 4 + 4 * kTableWords, uint8_t{0});
    const uint32_t table = buffer_ + 4;
    // The object's first word holds the address of the table that follows it.
    rex::Store(buffer_, table);
    rex::Store(table + 4 * kBuilderVertexPC.index, rex::GuestAddressOfFunction<&BatchRecVertexPC>());
    rex::Store(table + 4 * kBuilderVertexPCT.index, rex::GuestAddressOfFunction<&BatchRecVertexPCT>());
    gSystem->component_1.object = buffer_;
    work_ = MemAlloc(sizeof(SystemWork));
    std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), uint8_t{0});
    *gSystemWork = work_;
    scratch_ = MemAlloc(kVertexScratchBytes);
    *gDrawScratch = {scratch_, scratch_ + kVertexScratchBytes, 0, 0};
    DrawStateDataInit();
    DrawStateReset();
    // Scale 1 and offset 0 pass positions through unchanged, so a test that needs a transform sets
    // its own.
    SetScreen(1.0f, 1.0f, 0.0f, 0.0f);
    // Room for eight slots of four floats, used through Float4.
    points_ = MemAlloc(16 * 8);
  }
  void TearDown() override {
    MemHeapFree(points_);
    MemHeapFree(scratch_);
    MemHeapFree(work_);
    MemHeapFree(buffer_);
    RenderTest::TearDown();
  }
  // Opens a batch of `kind` without the renderer: the vertex path reads only the kind and the work block.
  void Open(int32_t kind, uint32_t state_flags) {
    *gPrimBatchKind = kind;
    SystemWorkAt(work_).render_state.flags = state_flags;
  }
  // The arguments take the scale first, while the work block's struct stores the offset first.
  void SetScreen(float scale_x, float scale_y, float offset_x, float offset_y) {
    SystemWorkAt(work_).screen = {offset_x, offset_y, scale_x, scale_y};
  }
  // Four floats at slot i of the points area.
  uint32_t Float4(uint32_t i, float a, float b, float c, float d) {
    // Slots 0 to 7 fit the area. Writing a slot replaces its earlier floats, so two arguments of
    // one call need different slots.
    const uint32_t at = points_ + 16 * i;
    *rex::GuestPtr<std::array<rex::be<float>, 4>>(at) = {a, b, c, d};
    return at;
  }
  uint32_t work_ = 0;
  uint32_t scratch_ = 0;
  uint32_t buffer_ = 0;
  uint32_t points_ = 0;
};

TEST_F(PrimVertexTest, ColourPacksAsArgbWithClampedChannels) {
  struct Case {
    const char* what;
    std::array<float, 4> rgba;
    uint32_t packed;
  };
  // Input order is red, green, blue, alpha, and alpha ends up in the top byte. In the second case
  // 0.2, 0.4, 0.6 and 0.8 times 255 give 0x33, 0x66, 0x99 and 0xCC. In the third, 0.5 gives 127.5
  // and is expected as 0x7F, with the fraction dropped.
  const Case cases[] = {
      {"opaque red", {1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
      {"channels in order", {0.2f, 0.4f, 0.6f, 0.8f}, 0xCC336699u},
      {"out of range is clamped", {2.0f, -1.0f, 0.5f, 1.5f}, 0xFFFF007Fu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ColorPackArgb(Float4(0, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3])), c.packed);
  }
}

TEST_F(PrimVertexTest, VertexIsScaledOffsetAndCarriesItsColour) {
  Open(2, kVertexColourBase);
  SetScreen(2.0f, 0.5f, 10.0f, 20.0f);
  PrimVertexColor(Float4(0, 3.0f, 8.0f, 0.25f, 1.0f), Float4(1, 0.0f, 1.0f, 0.0f, 1.0f));
  ASSERT_EQ(Received().size(), 1u);
  const BufferVertex& v = Received()[0];
  // x is 3 * 2 + 10 and y is 8 * 0.5 + 20; z passes through without scale or offset.
  EXPECT_FLOAT_EQ(v.x, 16.0f);
  EXPECT_FLOAT_EQ(v.y, 24.0f);
  EXPECT_FLOAT_EQ(v.z, 0.25f);
  EXPECT_EQ(v.colour, 0xFF00FF00u);
  EXPECT_FALSE(v.textured);
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_count, 1u);
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_format, kVertexPosition | kVertexColour);
}

TEST_F(PrimVertexTest, TexelCoordinatesBecomeUnitCoordinatesOnlyWhenAsked) {
  SystemWorkAt(work_).texture.description.width = 256;
  SystemWorkAt(work_).texture.description.height = 64;
  const uint32_t position = Float4(0, 0.0f, 0.0f, 0.0f, 1.0f);
  const uint32_t texel = Float4(1, 128.0f, 16.0f, 0.0f, 0.0f);
  // With the flag, the texel (128, 16) is divided by the 256 x 64 texture, giving (0.5, 0.25). The
  // second open clears the flag and the same texel arrives as it was passed.
  Open(2, kTexelCoordinates);
  PrimVertexUV(position, texel);
  Open(2, 0);
  PrimVertexUV(position, texel);
  ASSERT_EQ(Received().size(), 2u);
  EXPECT_TRUE(Received()[0].textured);
  EXPECT_FLOAT_EQ(Received()[0].u, 0.5f);
  EXPECT_FLOAT_EQ(Received()[0].v, 0.25f);
  EXPECT_FLOAT_EQ(Received()[1].u, 128.0f);
  EXPECT_FLOAT_EQ(Received()[1].v, 16.0f);
}

// Uses the same texel and texture size as the test before, so the difference comes from the entry
// alone: u halves from 0.5 to 0.25 and v stays at 0.25.
TEST_F(PrimVertexTest, TextureSetEntryScalesTexelCoordinatesOnlyWhereItHasASize) {
  SystemWorkAt(work_).texture.description.width = 256;
  SystemWorkAt(work_).texture.description.height = 64;
  const uint32_t entry = MemAlloc(32);
  std::fill_n(rex::GuestPtr(entry), 32, uint8_t{0});
  rex::Store<int16_t>(entry + 8, 64);    // image width
  rex::Store<int16_t>(entry + 16, 128);  // texture width; the height pair is empty
  rex::Store<int16_t>(entry + 10, 32);
  SystemWorkAt(work_).texture.entry = entry;
  Open(2, kTexelCoordinates);
  PrimVertexUV(Float4(0, 0.0f, 0.0f, 0.0f, 1.0f), Float4(1, 128.0f, 16.0f, 0.0f, 0.0f));
  ASSERT_EQ(Received().size(), 1u);
  EXPECT_FLOAT_EQ(Received()[0].u, 0.25f);  // 128 x 64/128 over 256
  EXPECT_FLOAT_EQ(Received()[0].v, 0.25f);  // no texture height: 16 over 64, not infinite
}

TEST_F(PrimVertexTest, RectangleCornerPairBecomesTwoTriangles) {
  Open(4, 0);
  SetScreen(1.0f, 1.0f, 5.0f, 0.0f);
  PrimVertex(Float4(0, 0.0f, 0.0f, 0.5f, 1.0f));
  EXPECT_TRUE(Received().empty()) << "the first corner waits for its pair";
  PrimVertex(Float4(1, 4.0f, 2.0f, 0.5f, 1.0f));
  ASSERT_EQ(Received().size(), 6u);
  // The corners (0, 0) and (4, 2) move right by 5. The two triangles share the edge from (9, 0) to
  // (5, 2).
  const std::array<std::array<float, 2>, 6> expected = {{{5, 0}, {9, 0}, {5, 2}, {5, 2}, {9, 0}, {9, 2}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(Received()[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(Received()[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(Received()[i].z, 0.5f);
    EXPECT_EQ(Received()[i].colour, 0xFFFFFFFFu);
  }
  // The count follows the two corners passed in, not the six vertices sent to the buffer.
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_count, 2u);
}

TEST_F(PrimVertexTest, VertexWithNoBatchOpenIsRefused) {
  // Stops the test if a batch is already open, since the refusal would then not be exercised.
  ASSERT_EQ(*gPrimBatchKind, kPrimBatchNone);
  PrimVertex(Float4(0, 1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(SystemWorkAt(work_).batch.vertex_count, 0u);
}

TEST_F(PrimVertexTest, ScreenMatrixMapsFrameCornersToClipCorners) {
  const uint32_t matrix = MemAlloc(64);
  PrimScreenMatrix(matrix, 640.0f, 480.0f);
  const Matrix44& m = *rex::GuestPtr<Matrix44>(matrix);
  // Row vector (x, y, 0, 1) times the matrix.
  const auto map = [&m](float x, float y) {
    // Elements 0, 4 and 12 make x, and 1, 5 and 13 make y; z is 0, so its row drops out. The y
    // axis flips: the frame's top, y = 0, maps to 1 and its bottom to -1.
    return std::array<float, 2>{x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]};
  };
  EXPECT_EQ(map(0.0f, 0.0f), (std::array<float, 2>{-1.0f, 1.0f}));
  EXPECT_EQ(map(640.0f, 480.0f), (std::array<float, 2>{1.0f, -1.0f}));
  EXPECT_FLOAT_EQ(m.m[15], 1.0f);
  MemHeapFree(matrix);
}

}  // namespace
