/*
 * Draws a shape element through the three quad routines and compares the vertices given to the
 * primitive buffer, the draw commands and the mode word. Four entries in a copy of the vertex
 * builder's table point to recorders, which note the call and pass it on, so the real drawing
 * still takes place. A begin opens a submission in a shared list, vertices join the last one, and
 * an end marks it as drawn. A plain quad stays in the batch its caller opened, whereas the edge
 * pass finishes that batch and draws two more.
 */
#include "game/render/batch/element_quad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/render_resources.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"

namespace {

// One vertex as the primitive buffer received it.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// The vertices between one begin and its end of the primitive buffer.
struct Submission {
  uint32_t shape;
  std::vector<Vertex> vertices;
  bool drawn = false;
};

// The list outlives a test, so SetUp and the loops over cases have to clear it.
std::vector<Submission>& Submissions() {
  static std::vector<Submission> submissions;
  return submissions;
}

// Copies the values out of guest memory at once, so a caller may reuse its vectors. A begin must
// have been recorded before, because back() needs a submission to return.
void Record(uint32_t position, uint32_t colour, float u, float v) {
  const auto& p = *rex::GuestPtr<std::array<rex::be<float>, 3>>(position);
  Submissions().back().vertices.push_back({p[0], p[1], p[2], rex::Load<uint32_t>(colour), u, v});
}

}  // namespace

// The vertex builder's operations, recorded on their way through.
void ElementRecBegin(uint32_t builder, uint32_t shape, uint32_t kind) {
  // The entry starts as not drawn; only the matching end changes that, which is how a test tells a
  // pending batch from a finished one.
  Submissions().push_back({shape, {}});
  VertexBuilderBegin(builder, shape, kind);
}
void ElementRecEnd(uint32_t builder) {
  Submissions().back().drawn = true;
  VertexBuilderEnd(builder);
}
void ElementRecVertexPC(uint32_t builder, uint32_t position, uint32_t colour) {
  // This writer has no texture coordinates; they are noted as 0, which is also what the check
  // expects of untextured quads.
  Record(position, colour, 0.0f, 0.0f);
  VertexBuilderVertexPC(builder, position, colour);
}
void ElementRecVertexPCT(uint32_t builder, uint32_t position, uint32_t colour, float u, float v) {
  Record(position, colour, u, v);
  VertexBuilderVertexPCT(builder, position, colour, u, v);
}
REX_FUNC(ElementRecBegin);
REX_FUNC(ElementRecEnd);
REX_FUNC(ElementRecVertexPC);
REX_FUNC(ElementRecVertexPCT);

namespace {

namespace gpu = sdk::gpu;

// Draw flags whose colour mode takes the batch colour, so a vertex shows it.
constexpr uint32_t kBatchColourFlags = 0x100;
// Element colour (1, 0.5, 0.25, 1) packed, and with its alpha halved.
constexpr uint32_t kElementColour = 0xFFFF7F3Fu;
// Packing cuts off the fraction: 0.5 * 255 = 127.5 becomes 0x7F and 0.25 * 255 = 63.75 becomes
// 0x3F. The halved alpha is therefore 0x7F, not 0x80.
constexpr uint32_t kEdgeColour = 0x7FFF7F3Fu;

using ElementRoutine = void (*)(uint32_t, int32_t);

// A real renderer over the stand-in device with the start-up programs, the
// vertex builder as the primitive buffer (its operations recorded), a system
// work block and one element: corners (-4, -2) and (4, 2), at (100, 50, 0.25),
// texture corners (0.1, 0.2) and (0.3, 0.4).
class ElementQuadTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Submissions().clear();
    // The builder is made by the base SetUp, so its table can only be replaced after that.
    RecordBuilderOperations();
    element_ = MemAlloc(sizeof(ShapeElement));
    // Clears the fields not set below; angle and flags at 0 mean no turn and no edge pass.
    std::fill_n(rex::GuestPtr(element_), sizeof(ShapeElement), uint8_t{0});
    ShapeElement& e = Element();
    e.corner0 = {-4.0f, -2.0f, 0.0f, 1.0f};
    e.corner1 = {4.0f, 2.0f, 0.0f, 1.0f};
    e.tex_coord0 = {0.1f, 0.2f, 1.0f, 1.0f};
    e.tex_coord1 = {0.3f, 0.4f, 1.0f, 1.0f};
    e.position = {100.0f, 50.0f, 0.25f, 1.0f};
    e.colour = {1.0f, 0.5f, 0.25f, 1.0f};
    e.texture_index = -1;
    e.draw_flags = kBatchColourFlags;
  }
  // The builder keeps its operations; begin, end and the two vertex writers are recorded first.
  void RecordBuilderOperations() {
    // The changes go into a copy, so the table the builder came with stays as it is. Each slot is
    // a 4-byte guest address, found at 4 times its index.
    const uint32_t table = MemAlloc(4 * kBuilderSlotCount);
    std::copy_n(rex::GuestPtr<uint8_t>(rex::Load<uint32_t>(builder_)), 4 * kBuilderSlotCount,
                rex::GuestPtr<uint8_t>(table));
    rex::Store(table + 4 * kBuilderBegin.index, rex::GuestAddressOfFunction<&ElementRecBegin>());
    rex::Store(table + 4 * kBuilderEnd.index, rex::GuestAddressOfFunction<&ElementRecEnd>());
    rex::Store(table + 4 * kBuilderVertexPC.index, rex::GuestAddressOfFunction<&ElementRecVertexPC>());
    rex::Store(table + 4 * kBuilderVertexPCT.index, rex::GuestAddressOfFunction<&ElementRecVertexPCT>());
    // The object's first word points to its table. It is switched last, when the copy is complete,
    // and calls through the builder are recorded from here on.
    rex::Store(builder_, table);
  }
  ShapeElement& Element() { return *rex::GuestPtr<ShapeElement>(element_); }
  // The element dispatcher's batch: a strip of kind 6 in the element's colour.
  void OpenElementBatch() {
    // Flags and colour are taken from the element at this moment, so a test must change them
    // before it opens the batch.
    PrimBeginKind6(1, Element().draw_flags, element_ + offsetof(ShapeElement, colour), -1, kDrawBlendModeDefault, 0);
  }

  uint32_t element_ = 0;
};

// An expected corner after the position is added: (-4, -2) at (100, 50) gives (96, 48). The mixed
// corners take x and u from one element corner and y and v from the other.
struct Corner {
  float x, y, u, v;
};
// The element's corners c0..c3 at its position, with their texture coordinates.
constexpr Corner kCorners[4] = {
    {96, 48, 0.1f, 0.2f}, {104, 48, 0.3f, 0.2f}, {96, 52, 0.1f, 0.4f}, {104, 52, 0.3f, 0.4f}};

// Compares each vertex with the corner named by order, moved by shift_y. The coordinates are whole
// numbers or go through unchanged, so exact comparison works.
void ExpectCorners(const std::vector<Vertex>& got, const std::vector<int>& order, bool textured, float shift_y,
                   uint32_t colour) {
  // Checked first, so that the loop cannot read past the end of a shorter list.
  ASSERT_EQ(got.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    const Corner& c = kCorners[order[i]];
    EXPECT_EQ(got[i].x, c.x);
    EXPECT_EQ(got[i].y, c.y + shift_y);
    EXPECT_EQ(got[i].z, 0.25f);
    EXPECT_EQ(got[i].colour, colour);
    EXPECT_EQ(got[i].u, textured ? c.u : 0.0f);
    EXPECT_EQ(got[i].v, textured ? c.v : 0.0f);
  }
}

TEST_F(ElementQuadTest, QuadGoesIntoTheOpenBatchAsStripOrTriangles) {
  struct Case {
    const char* what;
    ElementRoutine routine;
    int32_t strip;
    bool textured;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"plain strip", &ElementDrawPlain, 1, false, {0, 1, 2, 3}},
      {"plain triangles repeat c1 and c2", &ElementDrawPlain, 0, false, {0, 1, 2, 1, 2, 3}},
      {"textured strip, mixed corners take u and v from both", &ElementDrawTextured, 1, true, {0, 1, 2, 3}},
      {"textured triangles", &ElementDrawTexturedKeep, 0, true, {0, 1, 2, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Submissions().clear();
    OpenElementBatch();
    c.routine(element_, c.strip);
    ASSERT_EQ(Submissions().size(), 1u);
    EXPECT_FALSE(Submissions()[0].drawn) << "the quad stays pending in the caller's batch";
    EXPECT_EQ(*gPrimBatchKind, 6);
    EXPECT_EQ(uint32_t{gDrawModeWords->word[0]}, kDrawModeWordDefault);
    ExpectCorners(Submissions()[0].vertices, c.order, c.textured, 0.0f, kElementColour);
    // Ends the pending batch, so the next case opens a new one; the quad comes out as a single
    // draw.
    PrimFlush();
    EXPECT_EQ(gpu::GpuTakeFrameCommands(device_).size(), 1u);
  }
}

TEST_F(ElementQuadTest, AngleTurnsTheCornersAboutTheElementOrigin) {
  // The angle is in degrees. Corner (-4, -2) turns into (2, -4) and lands at (102, 46).
  Element().angle = 90.0f;
  OpenElementBatch();
  ElementDrawPlain(element_, 1);
  // (x, y) becomes (-y, x) before the position is added.
  const std::array<std::array<float, 2>, 4> expected = {{{102, 46}, {102, 54}, {98, 46}, {98, 54}}};
  const std::vector<Vertex>& got = Submissions().at(0).vertices;
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // The sine and cosine of a right angle are not exact in floating point, hence the tolerance.
    EXPECT_NEAR(got[i].x, expected[i][0], 1e-5);
    EXPECT_NEAR(got[i].y, expected[i][1], 1e-5);
  }
  PrimFlush();
}

TEST_F(ElementQuadTest, EdgePassDrawsTwoShiftedCopiesInItsOwnBatch) {
  struct Case {
    const char* what;
    ElementRoutine routine;
    bool textured;
    uint32_t edge_draw_flags;
  };
  constexpr uint32_t kFlags = kBatchColourFlags | kElementDrawWithState;
  const Case cases[] = {
      {"plain: 0x1000 becomes 0x800", &ElementDrawPlain, false, kBatchColourFlags | kElementDrawNoState},
      {"textured: 0x1000 becomes 0x800", &ElementDrawTextured, true, kBatchColourFlags | kElementDrawNoState},
      {"textured, keeping 0x1000", &ElementDrawTexturedKeep, true, kFlags | kElementDrawNoState},
  };
  Element().flags = kElementFlagEdgePass;
  Element().draw_flags = kFlags;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Submissions().clear();
    OpenElementBatch();
    c.routine(element_, 0);
    // The caller's batch with the quad comes first, followed by one batch for each shifted copy.
    ASSERT_EQ(Submissions().size(), 3u);
    for (const Submission& s : Submissions()) {
      EXPECT_TRUE(s.drawn);
      EXPECT_EQ(s.shape, kShapeStrip);
    }
    ExpectCorners(Submissions()[0].vertices, {0, 1, 2, 1, 2, 3}, c.textured, 0.0f, kElementColour);
    // The copies lie one unit to either side in y, so the corner at y = 48 appears at 47 and 49
    // with half the alpha. They are strips of four vertices even though the quad itself was asked
    // for as triangles.
    ExpectCorners(Submissions()[1].vertices, {0, 1, 2, 3}, c.textured, -1.0f, kEdgeColour);
    ExpectCorners(Submissions()[2].vertices, {0, 1, 2, 3}, c.textured, 1.0f, kEdgeColour);
    // The edge pass leaves no batch open, so a caller that wants to draw more has to begin again,
    // as the top of this loop does.
    EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
    // The flags of the last batch can still be read after it has ended, and they show what the
    // edge copies were drawn with.
    EXPECT_EQ(uint32_t{*gPrimBatchDrawFlags}, c.edge_draw_flags);
    EXPECT_EQ(uint32_t{gDrawModeWords->word[0]}, kDrawModeWordDefault) << "the mode word is restored";
    // Taking the commands also empties the list, so each case counts its own three draws.
    const std::vector<gpu::GpuCommand> draws = gpu::GpuTakeFrameCommands(device_);
    ASSERT_EQ(draws.size(), 3u);
    for (const gpu::GpuCommand& draw : draws) {
      EXPECT_EQ(draw.primitive, VertexBuilderPrimitiveType(kKindTriangles, kShapeStrip));
    }
    // The edge copies were drawn under the edge mode word: alpha test on, reference 0x20 doubled.
    EXPECT_EQ(device().states[gpu::kStateAlphaTestEnable], 1u);
    // The device keeps the state applied last even though the mode word is back at its default, so
    // it can still be read here.
    EXPECT_EQ(device().states[gpu::kStateAlphaRef], 0x40u);
  }
}

}  // namespace
