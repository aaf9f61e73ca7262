// ModelDrawPart over a constructed renderer, the real render state build and
// colour routines, the texture-set binding and the graphics device stand-in,
// whose frame record keeps the bindings in force at the draw. The renderer's
// table is this test's copy, whose indexed draw notes the renderer's draw
// value before drawing through the renderer's own operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/model/model_part_draw_region.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_modes.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "tests/game/platform/renderer_fixture.h"

namespace gpu = sdk::gpu;

namespace {

// The renderer's own indexed draw, and its draw value as the draw was issued.
uint32_t g_renderer_draw_indexed = 0;
int32_t g_draw_value_at_draw = 0;

// Writes four floats to consecutive guest words, x at `out` and w at `out` + 12, which is one
// matrix row or one shader constant.
void StoreVec(uint32_t out, float x, float y, float z, float w) {
  for (float v : {x, y, z, w}) {
    rex::Store<float>(out, v);
    out += 4;
  }
}
void Identity(uint32_t m) {
  // The words where i % 5 is 0 are 0, 5, 10 and 15, the diagonal of a 4 x 4 matrix.
  for (uint32_t i = 0; i < 16; ++i) rex::Store<float>(m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}

}  // namespace

// Takes the place of the renderer's indexed draw in its table and passes the arguments on
// unchanged, so the draw still reaches the device and its frame record.
void ModelDrawTestDrawIndexed(uint32_t renderer, uint32_t type, uint32_t holder, uint32_t first, uint32_t second,
                              uint32_t count) {
  // The value has to be read before the call goes on: once ModelDrawPart has returned, the tests
  // expect 30 in this field, whatever was in force during the draw.
  g_draw_value_at_draw = rex::GuestPtr<Renderer>(renderer)->draw_value;
  rex::GuestCall(g_renderer_draw_indexed, renderer, type, holder, first, second, count);
}
REX_FUNC(ModelDrawTestDrawIndexed);

namespace {

using qvr1::testing::RendererTest;

// The handles all differ, so a failed comparison shows which buffer ended up in the wrong place.
constexpr uint32_t kVertexBuffer = 0x5100;
constexpr uint32_t kSecondBuffer = 0x5200;
constexpr uint32_t kIndexBuffer = 0x5300;
constexpr uint32_t kSomeBoundObject = 0x5400;
constexpr uint32_t kSetTexture = 0x6000;  // the device texture of a texture set's entry 0
// Draw flag bits that the render state build turns into the block bytes read here.
constexpr uint32_t kFlagLighting = 0x8;           // lighting on (+144) while a light is enabled
constexpr uint32_t kFlagEffectField1 = 1u << 22;  // effect params into the depth cue (+136, +140)

class ModelPartDrawTest : public RendererTest {
 protected:
  // Builds the smallest mesh that draws: one part, one geometry with two vertex streams and one
  // subset, all zeroed first. Each test then changes just the fields it is about, so a new default
  // here affects all of them.
  void SetUp() override {
    RendererTest::SetUp();
    UseRecordingTable();
    g_draw_value_at_draw = 0;
    // A value other than zero is put here before the draw, so that finding zero afterwards proves
    // the draw cleared it.
    device().bound_object = kSomeBoundObject;
    UseAsSystemRenderer();
    work_ = Zeroed(sizeof(SystemWork));
    *gSystemWork = work_;  // the render state upload reads its switches from the current block
    DrawStateDataInit();
    DrawStateReset();
    // Lighting starts switched off; the light test turns on a mode and slot 0 itself.
    gDrawContext->light_mode = 0;
    gDrawContext->light_enable = {};
    // With -1 the one-stream test expects 14 at the draw, a value the draw picks itself. The strip
    // test stores 3 here and expects 3.
    SystemWorkAt(work_).switches.model_draw_value = -1;
    mesh_ = Zeroed(sizeof(ModelMeshData));
    part_ = Zeroed(sizeof(ModelPart));
    geometry_ = Zeroed(sizeof(ModelGeometry));
    subset_ = Zeroed(sizeof(ModelSubset));
    // Draw() hands over just the mesh and the subset, so the part and the buffers must be
    // reachable through the mesh.
    mesh()->parts = part_;
    mesh()->geometry = geometry_;
    geometry()->vertex_buffer = Holder(kVertexBuffer);
    geometry()->index_buffer = Holder(kIndexBuffer);
    // The second stream is present in every test, but it is bound only when the subset asks for
    // it. The one-stream test leaves `second_stream` at 0 and expects no buffer in stream 1.
    const uint32_t second = Zeroed(sizeof(ModelSecondStream));
    rex::GuestPtr<ModelSecondStream>(second)->vertex_buffer = Holder(kSecondBuffer);
    geometry()->second_stream = second;
    // Index 0 names a real entry of a texture set, so the zeroed fields would not mean "no
    // texture" and have to be set.
    part()->stage0_texture = kModelNoTexture;
    part()->stage1_texture = kModelNoTexture;
    // With 255 in all four, rgb reaches the shader as 255 / 255 = 1 and alpha as 255 / 128, just
    // under 2.
    for (int i = 0; i < 4; ++i) part()->colour[i] = 255.0f;
    subset()->stream0_word = 32;
    subset()->primitive_kind = kModelPrimitiveList;
    subset()->range_first = 0;
    subset()->range_second = 40;
    // Ten primitives: the list test expects 10 x 3 = 30 indices and the strip test 10 + 2 = 12.
    subset()->range_third = 10;
    // The stack starts at depth 0, the depth the tests expect to find again after a draw or a
    // region test.
    MatrixStackInit();
    Identity(rex::GuestAddressOf(&gDrawContext->model_world_matrix));
    Identity(gMatrixCurrent.address());
  }

  // Gives the renderer a copy of its table whose indexed draw is ModelDrawTestDrawIndexed.
  void UseRecordingTable() {
    constexpr uint32_t kTableBytes = kRenderSlotCount * 4;
    const uint32_t table = MemAlloc(kTableBytes);
    std::copy_n(rex::GuestPtr(render().table), kTableBytes, rex::GuestPtr(table));
    const uint32_t draw_slot = table + kRenderSlotDrawIndexed * 4;
    // The slot must be read before it is overwritten. Read afterwards, it would hold
    // ModelDrawTestDrawIndexed itself, which would then call itself without end. Patching a copy
    // of the table also leaves the renderer's original table as it was.
    g_renderer_draw_indexed = rex::Load<uint32_t>(draw_slot);
    rex::Store(draw_slot, rex::GuestAddressOfFunction<&ModelDrawTestDrawIndexed>());
    render().table = table;
  }
  // A texture set of `count` entries, registered as a prepared package is and
  // selected as the current data; entry i holds a texture object whose device
  // texture is kSetTexture + i.
  uint32_t SelectTextureSet(uint32_t count) {
    // The block holds the header, then `count` four-byte offsets, then the entries. For four
    // entries the first one therefore starts 16 bytes after the header.
    const uint32_t entries = kTextureSetHeaderSize + 4 * count;
    const uint32_t set = Zeroed(entries + count * sizeof(TextureEntry));
    auto* header = rex::GuestPtr<TextureSetHeader>(set);
    // The count has to be stored before the loop, because EntryOf reads it back from the header to
    // find where the entries begin.
    header->count = count;
    header->table_offset = kTextureSetHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entry = EntryOf(set, i);
      // The table holds offsets from the start of the set, not guest addresses.
      rex::Store<uint32_t>(set + kTextureSetHeaderSize + 4 * i, entry - set);
      const uint32_t texture = RenderTextureInit(MemAlloc(sizeof(RenderTexture)));
      rex::GuestPtr<RenderTexture>(texture)->texture = kSetTexture + i;
      rex::GuestPtr<TextureEntry>(entry)->texture = texture;
    }
    // The set goes into the work block's list first and is then made the task's current data, from
    // which a part's texture indices are resolved.
    SystemWorkListAddB(work_, set);
    TaskSetCurrentData(set, 0);
    return set;
  }
  // Repeats the layout sum of SelectTextureSet, so the two must change together.
  static uint32_t EntryOf(uint32_t set, uint32_t index) {
    const uint32_t count = rex::GuestPtr<TextureSetHeader>(set)->count;
    return set + kTextureSetHeaderSize + 4 * count + index * sizeof(TextureEntry);
  }
  uint32_t Zeroed(uint32_t size) {
    const uint32_t block = MemAlloc(size);
    std::fill_n(rex::GuestPtr(block), size, uint8_t{0});
    return block;
  }
  // A buffer holder as the renderer reads it: the device buffer at +4.
  uint32_t Holder(uint32_t buffer) {
    const uint32_t holder = Zeroed(8);
    rex::Store<uint32_t>(holder + 4, buffer);
    return holder;
  }
  // A loaded texture object whose device texture is `id`, bound through a shared reference at `reference`.
  void TextureAt(uint32_t reference, uint32_t id) {
    // Writes just the first word of the reference, the object. The word after it keeps the zero of
    // the work block, so no control block is attached and nothing counts this object's users.
    const uint32_t texture = Zeroed(sizeof(RenderTexture));
    rex::GuestPtr<RenderTexture>(texture)->texture = id;
    rex::Store<uint32_t>(reference, texture);
  }
  std::array<float, 4> Vs(int r) { return Row(device().vertex_constants[r]); }
  std::array<float, 4> Ps(int r) { return Row(device().pixel_constants[r]); }
  // Converts the big-endian guest floats to host floats, so that a whole register can be compared
  // with one exact array equality.
  static std::array<float, 4> Row(const rex::be<float>* row) { return {row[0], row[1], row[2], row[3]}; }
  // Returns a copy of the single recorded draw and reports a failure when the frame holds another
  // number of commands.
  gpu::GpuCommand OnlyDraw() {
    // Reading the commands leaves them in the record: the screen texture test calls this twice and
    // expects the same draw both times.
    const std::vector<gpu::GpuCommand> commands = gpu::GpuFrameCommands(device_);
    EXPECT_EQ(commands.size(), 1u);
    return commands.back();
  }
  void Draw() { ModelDrawPart(work_, mesh_, subset_); }

  ModelMeshData* mesh() { return rex::GuestPtr<ModelMeshData>(mesh_); }
  ModelPart* part() { return rex::GuestPtr<ModelPart>(part_); }
  ModelGeometry* geometry() { return rex::GuestPtr<ModelGeometry>(geometry_); }
  ModelSubset* subset() { return rex::GuestPtr<ModelSubset>(subset_); }

  uint32_t work_ = 0, mesh_ = 0, part_ = 0, geometry_ = 0, subset_ = 0;
};

TEST_F(ModelPartDrawTest, OneStreamDrawReachesTheDeviceWithItsBuffersCountsAndCommonConstants) {
  // Byte 48 is the start of row 3, the translation row, since each row takes 16 bytes. The
  // projection is the identity, so the same row is expected in vertex constant 3.
  StoreVec(renderer_ + offsetof(Renderer, view) + 48, 1, 2, 3, 1);  // a translated view
  part()->part_flags = kFlagEffectField1;
  *gDrawEffectParamA = 2.0f;  // depth cue x
  Draw();
  // The reference binds to a returned copy, whose lifetime it extends to the end of the test.
  const gpu::GpuCommand& draw = OnlyDraw();
  EXPECT_EQ(draw.kind, gpu::GpuCommand::Kind::kDrawIndexed);
  EXPECT_EQ(draw.primitive, 4u);
  EXPECT_EQ(draw.count, 30u);  // ten triangles
  EXPECT_NE(draw.vertex_shader, 0u);
  EXPECT_NE(draw.pixel_shader, 0u);
  EXPECT_EQ(device().indices, kIndexBuffer);
  EXPECT_EQ(draw.streams[0].buffer, kVertexBuffer);
  EXPECT_EQ(draw.streams[0].stride, 32u);
  EXPECT_EQ(draw.streams[1].buffer, 0u);
  // Part colour: rgb by the byte scale, alpha by the alpha scale.
  EXPECT_EQ(Vs(14), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 255.0f / 128.0f}));
  EXPECT_EQ(Vs(3), (std::array<float, 4>{1, 2, 3, 1}));  // view x identity projection
  EXPECT_EQ(Vs(13), (std::array<float, 4>{2, 0, 0, 0}));
  EXPECT_EQ(Vs(12), (std::array<float, 4>{0, 0, 1, 1})) << "the fog parameters, fog off";
  EXPECT_EQ(Vs(8), (std::array<float, 4>{1, 0, 0, 0}));
  // Colour A and the fog colour of the render state block the draw built.
  rex::GuestLocal<std::array<rex::be<float>, 4>> colour;
  rex::GuestLocal<std::array<rex::be<float>, 4>> fog;
  // The expected colours come from the same routines the draw uses, run on the block it left
  // behind. This checks which registers receive them, not the colour arithmetic itself.
  DrawColorVecA(colour.address(), rex::GuestAddressOf(&SystemWorkAt(work_).render_state));
  DrawFogColorVec(fog.address(), rex::GuestAddressOf(&SystemWorkAt(work_).render_state));
  EXPECT_EQ(Ps(2), Row(colour->data()));
  EXPECT_EQ(Ps(3), Row(fog->data()));
  EXPECT_EQ(g_draw_value_at_draw, 14);
  // The draw value in force during the draw was 14, so 30 shows that it is set once more after the
  // draw was issued.
  EXPECT_EQ(render().draw_value, 30);
  // Everything bound is unbound again.
  EXPECT_EQ(device().streams[0].buffer, 0u);
  for (int stage = 0; stage < 3; ++stage) EXPECT_EQ(device().textures[stage], 0u);
  EXPECT_EQ(device().bound_object, 0u);
  EXPECT_EQ(*gMatrixStackDepth, 0);
}

TEST_F(ModelPartDrawTest, TwoStreamsStripAndTheWorldVariantProgram) {
  subset()->second_stream = 1;
  subset()->primitive_kind = kModelPrimitiveStrip;
  part()->part_flags = kModelPartPlainTexture | kModelPartColourTerms;  // textured: stage 0 in use
  part()->draw_flags = kModelDrawWorldVariant;
  // Row 3 of the world matrix, again at byte 48, is the row that vertex constant 29 is compared
  // with below.
  StoreVec(renderer_ + offsetof(Renderer, world) + 48, 7, 8, 9, 1);
  SystemWorkAt(work_).switches.model_draw_value = 3;
  Draw();
  const gpu::GpuCommand& draw = OnlyDraw();
  EXPECT_EQ(draw.primitive, 6u);
  EXPECT_EQ(draw.count, 12u);  // a strip of ten triangles
  EXPECT_EQ(draw.streams[0].buffer, kVertexBuffer);
  EXPECT_EQ(draw.streams[1].buffer, kSecondBuffer);
  // The fixture sets a stride for stream 0 alone, so this 48 comes from the draw code and not from
  // the mesh data.
  EXPECT_EQ(draw.streams[1].stride, 48u);
  EXPECT_EQ(Vs(29), (std::array<float, 4>{7, 8, 9, 1}));  // world rows for program 28
  EXPECT_EQ(g_draw_value_at_draw, 3);
  EXPECT_EQ(render().draw_value, 30);
  EXPECT_EQ(device().streams[1].buffer, 0u);
}

TEST_F(ModelPartDrawTest, UnknownPrimitiveKindIsNotDrawnButStillUnbinds) {
  // The value 7 is neither the list nor the strip kind. The draw is left out, yet the bound object
  // set by the fixture must still be cleared.
  subset()->primitive_kind = 7;
  Draw();
  EXPECT_TRUE(gpu::GpuFrameCommands(device_).empty());
  EXPECT_EQ(device().bound_object, 0u);
}

TEST_F(ModelPartDrawTest, ScreenTextureTakesStageOneAndLoadsTheEye) {
  // With an unrotated view the eye is the negated translation, so (-10, -20, -30) places it at
  // (10, 20, 30), expected in pixel constant 14.
  StoreVec(renderer_ + offsetof(Renderer, view) + 48, -10, -20, -30, 1);  // the eye at (10, 20, 30)
  TextureAt(rex::GuestAddressOf(&SystemWorkAt(work_).target_display), 0x77);
  part()->part_flags = kModelPartColourTerms | kModelPartScreenTexture;
  const uint32_t set = SelectTextureSet(4);
  part()->stage0_texture = 3;
  // Entry 0 exists in the set and holds kSetTexture. If stage 1 were taken from the set it would
  // show 0x6000 instead of 0x77.
  part()->stage1_texture = 0;
  Draw();
  EXPECT_EQ(OnlyDraw().textures[0], kSetTexture + 3) << "stage 0 from entry 3 of the current texture set";
  EXPECT_EQ(OnlyDraw().textures[1], 0x77u);
  EXPECT_EQ(SystemWorkAt(work_).texture.entry, EntryOf(set, 3))
      << "the last texture-set binding is stage 0's entry 3: stage 1 is not bound from the set";
  EXPECT_EQ(Ps(14), (std::array<float, 4>{10, 20, 30, 1}));
}

TEST_F(ModelPartDrawTest, RegionConstantsAndTextureWhenTheGlobalRegionIsOn) {
  TextureAt(rex::GuestAddressOf(&SystemWorkAt(work_).region.target), 0x99);
  SystemWorkAt(work_).switches.region_enable_global = 1;
  // The draw adds 0.5 to the last component on its way to pixel constant 20, so 4 arrives as 4.5
  // while the first three stay as stored.
  StoreVec(rex::GuestAddressOf(&SystemWorkAt(work_).region.vector), 1, 2, 3, 4);
  // Filling the first row is enough to find each matrix: matrix_a is expected to start at vertex
  // constant 18 and matrix_b at 22.
  StoreVec(rex::GuestAddressOf(&SystemWorkAt(work_).region.matrix_a), 11, 12, 13, 14);
  StoreVec(rex::GuestAddressOf(&SystemWorkAt(work_).region.matrix_b), 21, 22, 23, 24);
  // The subset's radius is still 0, which the region test never rejects, so this test needs no
  // sphere.
  Draw();
  EXPECT_EQ(Ps(20), (std::array<float, 4>{1, 2, 3, 4.5f}));
  EXPECT_EQ(Vs(18), (std::array<float, 4>{11, 12, 13, 14}));
  EXPECT_EQ(Vs(22), (std::array<float, 4>{21, 22, 23, 24}));
  EXPECT_EQ(OnlyDraw().textures[1], 0x99u);
}

TEST_F(ModelPartDrawTest, FourLightsWriteTransposedDirectionsAndModeTwoWritesNone) {
  part()->part_flags = kFlagLighting;
  gDrawContext->light_enable.slot[0] = 1;
  // Each element holds its own index, which makes a transposition visible. The first light's
  // direction is column 0, elements 0, 4 and 8, and the fourth's is column 3, elements 3, 7 and
  // 11. The last component is 0, so elements 12 to 15 do not appear.
  for (int i = 0; i < 16; ++i) gDrawContext->light_dir_matrix.m[i] = static_cast<float>(i);
  // Starting at 100 keeps the colours apart from the directions. They are not transposed: pixel
  // constant 11 receives the last row, 112 to 115.
  for (int i = 0; i < 16; ++i) gDrawContext->light_color_matrix.m[i] = static_cast<float>(100 + i);
  StoreVec(gSceneLightVector.address(), 2, 2, 2, 2);
  // Multiplied by the scene light vector of 2, the factors 0, 1, 2, 3 become the 0, 2, 4, 6
  // expected in pixel constant 12.
  for (int i = 0; i < 4; ++i) part()->light_factors[i] = static_cast<float>(i);
  gDrawContext->light_mode = 1;
  Draw();
  EXPECT_EQ(Ps(4), (std::array<float, 4>{0, 4, 8, 0}));
  EXPECT_EQ(Ps(7), (std::array<float, 4>{3, 7, 11, 0}));
  EXPECT_EQ(Ps(11), (std::array<float, 4>{112, 113, 114, 115}));
  EXPECT_EQ(Ps(12), (std::array<float, 4>{0, 2, 4, 6}));
  // Clears what the first draw wrote. Otherwise those values would still be there after the mode 2
  // draw and look like its own output.
  for (int r = 4; r <= 12; ++r) std::fill_n(&device().pixel_constants[r][0], 4, rex::be<float>{0.0f});
  gDrawContext->light_mode = 2;
  Draw();
  for (int r = 4; r <= 12; ++r) EXPECT_EQ(Ps(r), (std::array<float, 4>{0, 0, 0, 0})) << r;
}

// One bounding sphere and whether the region test is expected to accept it.
struct RegionCase {
  const char* name;
  float centre[3];
  float radius;
  bool inside;
};

TEST_F(ModelPartDrawTest, RegionTestAgainstTheSphereAndTheFourSides) {
  // Region space = world space; kx = ky = 1, bx = by = 4 (half extents 2).
  Identity(rex::GuestAddressOf(&SystemWorkAt(work_).region.space_matrix));
  // A sphere of radius 1 at x = -3 reaches exactly to the left side at -2 and still counts as
  // inside; at x = -3.5 it ends at -2.5 and is outside. Along z the distance is compared with the
  // radius alone, so 1.5 against 1 is outside.
  StoreVec(rex::GuestAddressOf(&SystemWorkAt(work_).region.factors), 1, 1, 4, 4);
  // Comparisons with NaN are false, so this case holds only while the region test rejects a sphere
  // on a comparison that is true, such as "distance greater than". Turning the condition round
  // would reject it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RegionCase cases[] = {
      {"radius 0 is never tested", {100, 100, 100}, 0.0f, true}, {"centre inside", {0, 0, 0}, 1.0f, true},
      {"z beyond the radius", {0, 0, 1.5f}, 1.0f, false},        {"touching the left side", {-3, 0, 0}, 1.0f, true},
      {"past the left side", {-3.5f, 0, 0}, 1.0f, false},        {"past the right side", {3.5f, 0, 0}, 1.0f, false},
      {"past the bottom", {0, -3.5f, 0}, 1.0f, false},           {"past the top", {0, 3.5f, 0}, 1.0f, false},
      {"NaN is never outside", {nan, nan, nan}, 1.0f, true},
  };
  // A scale of 5 differs from the identity used as the region matrix, so a matrix left behind by
  // the test would show in element 0.
  MatrixScaleXYZ(5, 5, 5);  // the caller's current matrix, restored after each test
  for (const RegionCase& c : cases) {
    for (int i = 0; i < 3; ++i) subset()->centre[i] = c.centre[i];
    subset()->radius = c.radius;
    EXPECT_EQ(ModelSubsetInRegion(work_, subset_), c.inside) << c.name;
    EXPECT_EQ(*gMatrixStackDepth, 0) << c.name;
    EXPECT_EQ(static_cast<float>(gMatrixCurrent->m[0]), 5.0f) << c.name;
  }
}

TEST_F(ModelPartDrawTest, SubsetOutsideTheRegionIsDrawnWithoutTheRegionBlock) {
  StoreVec(rex::GuestAddressOf(&SystemWorkAt(work_).region.factors), 1, 1, 4, 4);
  SystemWorkAt(work_).switches.region_enable_draw = 1;
  subset()->region_receive = 1;
  // At z = 5 with radius 1 the sphere lies beyond the region, as in the z case of the table test.
  subset()->centre[2] = 5.0f;
  subset()->radius = 1.0f;
  Identity(rex::GuestAddressOf(&SystemWorkAt(work_).region.space_matrix));
  Draw();
  EXPECT_EQ(OnlyDraw().kind, gpu::GpuCommand::Kind::kDrawIndexed);
  // The region vector is zero here, but the region block would still leave 0.5 in the last
  // component, so four zeros show that it was not written.
  EXPECT_EQ(Ps(20), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(ModelPartDrawTest, FullMatrixStackSkipsTheRegionTestAndLeavesTheStackAlone) {
  // Fills the stack to its capacity, so that the region test finds no room to push.
  for (int i = 0; i < kMatrixStackCapacity; ++i) MatrixPush(0);
  subset()->centre[2] = 5.0f;
  subset()->radius = 1.0f;
  EXPECT_TRUE(ModelSubsetInRegion(work_, subset_));
  // A pop without a matching push would leave the depth one short of the capacity.
  EXPECT_EQ(*gMatrixStackDepth, kMatrixStackCapacity);
}

}  // namespace
