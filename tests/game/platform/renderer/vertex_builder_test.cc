/*
 * Checks how the vertex builder packs vertices into the renderer's frame arena and turns them into
 * draw commands. A primitive is begun, given vertices one call at a time or as a host array, and
 * ended; the end records the draw if there is enough to draw, and resets the builder. The fixture
 * fills each arena and a guard area behind it with 0xEE, so the tests can see both what was
 * written and what was left alone. Packed data and builder fields have to be read before the end
 * call, which clears them.
 */
#include <cstring>
#include <span>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/platform/renderer_fixture.h"

namespace {

using qvr1::testing::RendererTest;
namespace gpu = sdk::gpu;

class VertexBuilderTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    const uint32_t renderer_ref = MemAlloc(sizeof(SharedRef));
    PlatformShare(renderer_ref, renderer_);  // this use stays: the fixture deletes the renderer
    builder_ = VertexBuilderInit(MemAlloc(sizeof(VertexBuilder)), renderer_ref);
    position_ = MemAlloc(12);
    UseArena(0x400);
    rex::Store<float>(position_, 1.0f);
    rex::Store<float>(position_ + 4, 2.0f);
    rex::Store<float>(position_ + 8, 3.0f);
  }
  void TearDown() override {
    // The builder goes first, while the renderer it refers to still exists.
    VertexBuilderDelete(builder_, 1);
    RendererTest::TearDown();
  }
  // A fresh arena of `bytes`, followed by guard bytes.
  void UseArena(uint32_t bytes) {
    arena_ = MemAlloc(bytes + kGuard);
    std::memset(rex::GuestPtr<uint8_t>(arena_), 0xEE, bytes + kGuard);
    // The low bit of the frame index picks one of two arenas, so the block must be put in the
    // current frame's entry to be used. The size leaves out the guard, so a write into the guard
    // is a write past the arena.
    render().frame_arena[render().frame_index & 1] = {arena_, bytes, arena_};
  }
  // Begins a strip and adds the same vertex repeatedly, leaving the primitive open so that a test
  // can look at the builder before it calls the end operation.
  void Strip(uint32_t vertices) {
    rex::CallOperation(builder_, kBuilderBegin, kShapeStrip, kKindTriangles);
    for (uint32_t k = 0; k < vertices; ++k) {
      rex::CallOperation(builder_, kBuilderVertexPT, position_, 0.25f, 0.75f);
    }
  }
  // Refers to the live record in guest memory, so each read shows the present state; a test that
  // needs values from before the end call must copy them.
  const VertexBuilder& builder() { return *rex::GuestPtr<VertexBuilder>(builder_); }

  static constexpr uint32_t kGuard = 64;
  uint32_t position_ = 0;
  uint32_t builder_ = 0;
  uint32_t arena_ = 0;
};

TEST_F(VertexBuilderTest, FourVertexStripPacksPositionAndTexCoordsAndDrawsTwoTriangles) {
  Strip(4);
  // Three position floats and two texture coordinates: 12 + 8 = 20 bytes.
  EXPECT_EQ(builder().stride, 20u);
  EXPECT_EQ(builder().format, kAttributePosition | kAttributeTexCoord);
  EXPECT_EQ(builder().vertex_count, 4u);
  const uint32_t data = builder().vertex_data;
  EXPECT_EQ(data % 16, 0u);
  // The fourth vertex starts 60 bytes in, so reading it back also proves the stride used between
  // vertices.
  const uint32_t last = data + 3 * 20;
  EXPECT_EQ(rex::Load<float>(last), 1.0f);
  EXPECT_EQ(rex::Load<float>(last + 8), 3.0f);
  EXPECT_EQ(rex::Load<float>(last + 12), 0.25f);
  EXPECT_EQ(rex::Load<float>(last + 16), 0.75f);

  rex::CallOperation(builder_, kBuilderEnd);
  const auto& commands = gpu::GpuFrameCommands(device_);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].primitive, 6u);
  EXPECT_EQ(commands[0].count, 4u);  // two triangles of a strip
  EXPECT_EQ(builder().vertex_data, 0u);
  EXPECT_EQ(builder().format, 0u);
  EXPECT_EQ(builder().stride, 0u);
}

TEST_F(VertexBuilderTest, PrimitiveTypesAndCounts) {
  struct Case {
    uint32_t kind, shape, vertices, type;
    // Signed, because a strip's count is its vertices less two and goes down to -2 for an empty
    // one. Lists divide and drop the remainder: 7 vertices make 2 triangles, 5 make 2 lines. A fan
    // of lines has no primitive type and gives 0 for both.
    int32_t primitives;
  } cases[] = {
      {kKindLines, kShapeList, 5, 2, 2},       {kKindLines, kShapeStrip, 4, 3, 3},
      {kKindLines, kShapeFan, 4, 0, 0},        {kKindTriangles, kShapeList, 7, 4, 2},
      {kKindTriangles, kShapeStrip, 2, 6, 0},  {kKindTriangles, kShapeFan, 5, 5, 3},
      {kKindTriangles, kShapeStrip, 0, 6, -2},
  };
  for (const Case& c : cases) {
    const uint32_t type = VertexBuilderPrimitiveType(c.kind, c.shape);
    EXPECT_EQ(type, c.type) << c.kind << c.shape;
    EXPECT_EQ(VertexBuilderPrimitiveCount(type, c.vertices), c.primitives) << c.kind << c.shape;
  }
}

TEST_F(VertexBuilderTest, TooFewVerticesDrawNothingButResetTheBuilder) {
  // Two vertices of a strip make 2 - 2 = 0 triangles, so the end call has nothing to draw.
  Strip(2);
  rex::CallOperation(builder_, kBuilderEnd);
  EXPECT_TRUE(gpu::GpuFrameCommands(device_).empty());
  EXPECT_EQ(builder().vertex_count, 0u);
  EXPECT_EQ(builder().vertex_data, 0u);
}

TEST_F(VertexBuilderTest, AnExhaustedArenaDropsThePrimitiveWithoutWritingOutsideIt) {
  UseArena(48);  // room for two vertices of 20 bytes, not four
  Strip(4);
  rex::CallOperation(builder_, kBuilderEnd);
  EXPECT_TRUE(gpu::GpuFrameCommands(device_).empty());
  // The guard starts right after the 48 bytes the arena admits to, and must still hold its
  // filling.
  for (uint32_t k = 0; k < kGuard; ++k) ASSERT_EQ(rex::Load<uint8_t>(arena_ + 48 + k), 0xEEu) << k;

  UseArena(0x100);  // the next frame's arena has room again
  // Three vertices need 60 of the 256 bytes. The single command counted below also shows that the
  // dropped strip recorded none.
  Strip(3);
  rex::CallOperation(builder_, kBuilderEnd);
  EXPECT_EQ(gpu::GpuFrameCommands(device_).size(), 1u);
}

TEST_F(VertexBuilderTest, CompositeVertexPacksAttributesInOrder) {
  const uint32_t colour = MemAlloc(4);
  rex::Store<uint32_t>(colour, 0x11223344);
  rex::CallOperation(builder_, kBuilderBegin, kShapeList, kKindTriangles);
  // The position is passed as the normal too, so the normal's first float must read 1.0. The
  // offsets are 0 for position, 12 for normal, 24 for colour and 28 for texture coordinates, which
  // end at 36.
  VertexBuilderVertexPNCT(builder_, position_, position_, colour, 0.5f, 0.5f);
  EXPECT_EQ(builder().stride, 36u);
  EXPECT_EQ(builder().format, 0x39u);
  const uint32_t data = builder().vertex_data;
  EXPECT_EQ(rex::Load<float>(data + 12), 1.0f);  // the normal follows the position
  EXPECT_EQ(rex::Load<uint32_t>(data + 24), 0x11223344u);
  EXPECT_EQ(rex::Load<float>(data + 28), 0.5f);
}

TEST_F(VertexBuilderTest, HostVerticesPackAsTheirCallsWould) {
  const VertexBuilderHostVertex vertices[] = {
      {1.0f, 2.0f, 3.0f, 0x11223344u, 0.25f, 0.75f},
      {-4.5f, 5.0f, 0.0f, 0xFF000080u, 1.0f, 0.0f},
      {7.0f, -8.0f, 9.5f, 0x00FFFFFFu, -0.5f, 2.0f},
  };
  // Holds one vertex in guest memory for the calls: the position in the first 12 bytes, the colour
  // at 12.
  const uint32_t words = MemAlloc(16);
  for (const bool textured : {false, true}) {
    SCOPED_TRACE(textured);
    // The same vertices through the calls, then from the host into a fresh arena.
    std::vector<uint8_t> bytes[2];
    VertexBuilder state[2];
    for (int pass = 0; pass < 2; ++pass) {
      // Both passes start from a newly filled arena, so any difference in the bytes comes from the
      // way the vertices were added.
      UseArena(0x100);
      rex::CallOperation(builder_, kBuilderBegin, kShapeList, kKindTriangles);
      if (pass == 0) {
        for (const VertexBuilderHostVertex& v : vertices) {
          rex::Store<float>(words, v.x);
          rex::Store<float>(words + 4, v.y);
          rex::Store<float>(words + 8, v.z);
          rex::Store<uint32_t>(words + 12, v.colour);
          if (textured) {
            rex::CallOperation(builder_, kBuilderVertexPCT, words, words + 12, v.u, v.v);
          } else {
            rex::CallOperation(builder_, kBuilderVertexPC, words, words + 12);
          }
        }
      } else {
        ASSERT_TRUE(VertexBuilderAppendHost(builder_, vertices, textured));
      }
      // A copy, taken now because the end call below resets the record.
      state[pass] = builder();
      const uint8_t* data = rex::GuestPtr<uint8_t>(builder().vertex_data);
      // Takes 64 bytes beyond the third vertex as well, so a path that writes too far differs from
      // the other even if its vertices match.
      bytes[pass].assign(data, data + 3 * builder().stride + kGuard);
      rex::CallOperation(builder_, kBuilderEnd);
    }
    EXPECT_EQ(bytes[1], bytes[0]);
    EXPECT_EQ(state[1].stride, state[0].stride);
    EXPECT_EQ(state[1].format, state[0].format);
    EXPECT_EQ(state[1].vertex_count, 3u);
    // One draw from each pass. Clearing them afterwards lets the textured round count to two
    // again.
    EXPECT_EQ(gpu::GpuFrameCommands(device_).size(), 2u);
    gpu::GpuClearFrameCommands(device_);
  }
}

// The host's vertices are refused, nothing written, where the calls must run:
// an operation replaced in the table, an arena without room for them all, a
// primitive not begun or already dropped.
TEST_F(VertexBuilderTest, HostVerticesAreRefusedWhereOnlyTheCallsAreRight) {
  const VertexBuilderHostVertex vertices[3] = {};
  const uint32_t own_table = builder().table;
  // The replacements are made in a copy, so the builder's own table stays intact for comparison
  // and for restoring.
  const uint32_t replaced_table = MemAlloc(kBuilderSlotCount * 4);
  std::memcpy(rex::GuestPtr<uint8_t>(replaced_table), rex::GuestPtr<uint8_t>(own_table), kBuilderSlotCount * 4);
  struct Case {
    const char* name;
    uint32_t replaced_slot;  // 0: the builder's own table
    uint32_t arena_bytes;
    bool begun;
    bool textured;
  } cases[] = {
      {"position replaced", kBuilderPosition.index, 0x100, true, false},
      {"colour replaced", kBuilderColour.index, 0x100, true, true},
      {"texture coordinate replaced", kBuilderTexCoord.index, 0x100, true, true},
      {"composite replaced", kBuilderVertexPC.index, 0x100, true, false},
      {"no room for the third", 0, 60, true, true},
      {"not begun", 0, 0x100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseArena(c.arena_bytes);
    // Undoes the previous round's replacement, so each case differs from the real table in one
    // slot at most.
    std::memcpy(rex::GuestPtr<uint8_t>(replaced_table), rex::GuestPtr<uint8_t>(own_table), kBuilderSlotCount * 4);
    if (c.replaced_slot != 0) {
      // Any function other than the slot's own would do; this one only has to make the slot
      // differ.
      rex::Store<uint32_t>(replaced_table + c.replaced_slot * 4, rex::GuestAddressOfFunction<&VertexBuilderNormal>());
    }
    rex::GuestPtr<VertexBuilder>(builder_)->table = replaced_table;
    if (c.begun) VertexBuilderBegin(builder_, kShapeList, kKindTriangles);
    EXPECT_FALSE(VertexBuilderAppendHost(builder_, vertices, c.textured));
    EXPECT_EQ(builder().vertex_count, 0u);
    EXPECT_EQ(builder().format, 0u);
    // Covers the whole block, arena and guard. The vertices are all zeros, so even one written
    // byte would stand out against the filling.
    for (uint32_t k = 0; k < c.arena_bytes + kGuard; ++k) ASSERT_EQ(rex::Load<uint8_t>(arena_ + k), 0xEEu) << k;
    VertexBuilderEnd(builder_);
  }
  // The builder gets its own table back before the fixture deletes it.
  rex::GuestPtr<VertexBuilder>(builder_)->table = own_table;
}

}  // namespace
