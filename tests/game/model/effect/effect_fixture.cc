/*
 * Stands in for the renderer's target and quad operations, so that a test reads what the effects
 * asked of the device. The recorders are free functions reached through guest operation tables, so
 * they share one global record, g, which SetUp resets before it wires the tables. Binding calls
 * change a running state, and the end of a quad copies that state into a pass. Tests drain the
 * lists of targets, calls and passes with the Take functions, and TearDown checks that each target
 * made was disposed of.
 */
#include "tests/game/model/effect/effect_fixture.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/texture_desc.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"

namespace {

using qvr1::testing::DeviceCall;
using qvr1::testing::EffectTest;
using qvr1::testing::MadeTarget;
using qvr1::testing::QuadPass;

// A target object: its table, its description, the address of its texel memory (plain textures only).
struct FakeTarget {
  // Must stay first: an object's operations are found through the table address in its first word.
  rex::be<uint32_t> table;
  TextureDescription desc;
  rex::be<uint32_t> texels;
  rex::be<uint32_t> padding;
};
constexpr uint32_t kPlainTexture = 1;
constexpr uint32_t kRegistersKept = 16;

struct Recorded {
  std::vector<MadeTarget> made;
  std::vector<DeviceCall> calls;
  std::vector<QuadPass> passes;
  std::vector<uint32_t> disposed;
  // NewTarget adds to this set and the dispose routine takes away, so whatever remains at TearDown
  // is a reference nobody released.
  std::set<uint32_t> live;
  // Carries over from quad to quad, as device state does. QuadBegin clears the vertices only, so a
  // texture or target left bound shows up in the next pass.
  QuadPass state;  // the state the next quad is drawn in
  uint32_t renderer = 0;
  uint32_t screen = 0;
  uint32_t depth = 0;
  uint32_t target_table = 0;
};
Recorded g;

// A reference's first word is its object. The null reference gives 0, which is how a pass without
// a depth target is recorded.
uint32_t ObjectAt(uint32_t ref) { return ref == 0 ? 0 : rex::Load<uint32_t>(ref); }

}  // namespace

uint32_t EffectTestTargetDesc(uint32_t object) { return rex::GuestAddressOf(&rex::GuestPtr<FakeTarget>(object)->desc); }
REX_FUNC(EffectTestTargetDesc);
// Records the call and frees nothing; the memory goes in EffectTestTargetDispose, which the shared
// references hold as their deleter.
void EffectTestTargetRelease(uint32_t object) { g.calls.push_back({"TargetRelease", {object}}); }
REX_FUNC(EffectTestTargetRelease);
uint32_t EffectTestTargetLock(uint32_t object) {
  g.calls.push_back({"Lock", {object}});
  return rex::GuestPtr<FakeTarget>(object)->texels;
}
REX_FUNC(EffectTestTargetLock);
void EffectTestTargetUnlock(uint32_t object) { g.calls.push_back({"Unlock", {object}}); }
REX_FUNC(EffectTestTargetUnlock);
void EffectTestTargetDispose(uint32_t object) {
  g.disposed.push_back(object);
  g.live.erase(object);
  // Read before the object is freed, because the texel address lies inside it.
  const uint32_t texels = rex::GuestPtr<FakeTarget>(object)->texels;
  if (texels != 0) MemHeapFree(texels);
  MemHeapFree(object);
}
REX_FUNC(EffectTestTargetDispose);

namespace {
uint32_t NewTarget(uint32_t kind, uint32_t width, uint32_t height) {
  const uint32_t object = MemAlloc(sizeof(FakeTarget));
  FakeTarget& t = *rex::GuestPtr<FakeTarget>(object);
  t = FakeTarget{};
  t.table = g.target_table;
  t.desc.width = static_cast<uint16_t>(width);
  t.desc.height = static_cast<uint16_t>(height);
  // Four bytes a texel, so a 64x8 texture takes 2048. Other kinds, and a texture with no area,
  // keep the address 0, which the dispose routine checks for.
  if (kind == kPlainTexture && width * height != 0) t.texels = MemAlloc(width * height * 4);
  g.live.insert(object);
  return object;
}
}  // namespace

void EffectTestCreate(uint32_t out, uint32_t, uint32_t kind, uint32_t width, uint32_t height, uint32_t flags,
                      uint32_t edram_base) {
  const uint32_t object = NewTarget(kind, width, height);
  // The record holds a bare address and no reference, so it can outlive the object it names.
  g.made.push_back({object, kind, width, height, flags, edram_base});
  StdSharedFromPointer(out, object, rex::GuestAddressOfFunction<&EffectTestTargetDispose>());
}
REX_FUNC(EffectTestCreate);
uint32_t EffectTestColourTarget(uint32_t) { return g.screen; }
REX_FUNC(EffectTestColourTarget);
uint32_t EffectTestDepthTarget(uint32_t) { return g.depth; }
REX_FUNC(EffectTestDepthTarget);
void EffectTestSetTarget(uint32_t, uint32_t colour, uint32_t depth, uint32_t mode) {
  // Objects are kept instead of references, so a test can compare targets whichever reference they
  // were bound through.
  g.state.target = ObjectAt(colour);
  g.state.depth = ObjectAt(depth);
  g.calls.push_back({"SetTarget", {g.state.target, g.state.depth, mode}});
}
REX_FUNC(EffectTestSetTarget);
void EffectTestSetTexture(uint32_t, uint32_t texture, uint32_t stage) {
  // Four stages are kept, and at() throws for a stage past 3 instead of writing beyond them.
  g.state.textures.at(stage) = texture;
  g.calls.push_back({"SetTexture", {texture, stage}});
}
REX_FUNC(EffectTestSetTexture);
void EffectTestBindDepthTexture(uint32_t, uint32_t texture, uint32_t stage) {
  // Depth and colour textures share the stage list, so the later binding wins; the name of the
  // recorded call tells the two apart.
  g.state.textures.at(stage) = texture;
  g.calls.push_back({"BindDepthTexture", {texture, stage}});
}
REX_FUNC(EffectTestBindDepthTexture);
void EffectTestCopyDepth(uint32_t, uint32_t source, uint32_t destination) {
  g.calls.push_back({"CopyDepth", {ObjectAt(source), ObjectAt(destination)}});
}
REX_FUNC(EffectTestCopyDepth);
void EffectTestClearColour(uint32_t, uint32_t value) { g.calls.push_back({"ClearColour", {value}}); }
REX_FUNC(EffectTestClearColour);
void EffectTestBindShaderPair(uint32_t, uint32_t, uint32_t pixel) {
  // A pass names its shader by slot, so the bound object is searched for in the renderer's own
  // table. The last match wins, and without a match the former slot stays.
  const RenderResTable& table = rex::GuestPtr<Renderer>(g.renderer)->res_table;
  const uint32_t shader = ObjectAt(pixel);
  for (int32_t slot = 0; slot < static_cast<int32_t>(kResSlots); ++slot) {
    if (table.pixel_shaders[slot].object == shader) g.state.shader = slot;
  }
}
REX_FUNC(EffectTestBindShaderPair);

void EffectTestQuadBegin(uint32_t, uint32_t shape, uint32_t kind) {
  g.calls.push_back({"QuadBegin", {shape, kind}});
  g.state.vertices.clear();
}
REX_FUNC(EffectTestQuadBegin);
void EffectTestQuadVertex(uint32_t, uint32_t position, float u, float v) {
  // The position is the guest address of three big-endian floats, which are converted as they are
  // stored.
  const auto* p = rex::GuestPtr<rex::be<float>>(position);
  g.state.vertices.push_back({p[0], p[1], p[2], u, v});
}
REX_FUNC(EffectTestQuadVertex);
void EffectTestQuadEnd(uint32_t) {
  const auto& device = *rex::GuestPtr<sdk::gpu::GpuDevice>(rex::GuestPtr<Renderer>(g.renderer)->device);
  // A copy, so that the registers appended below do not pile up in the running state from quad to
  // quad.
  QuadPass pass = g.state;
  for (uint32_t r = 0; r < kRegistersKept; ++r) {
    pass.constants.push_back({device.pixel_constants[r][0], device.pixel_constants[r][1], device.pixel_constants[r][2],
                              device.pixel_constants[r][3]});
  }
  // Blend and constants are read from the device at the moment of drawing, since the switches that
  // set them are not among the recorders.
  pass.blend = device.states[sdk::gpu::kStateAlphaBlendEnable] != 0;
  g.passes.push_back(pass);
}
REX_FUNC(EffectTestQuadEnd);

namespace qvr1::testing {

void EffectTest::SetUp() {
  RendererTest::SetUp();
  UseAsSystemRenderer();
  // The record is global and outlives a test, so it is reset first, before the table and the
  // targets below are stored in it.
  g = Recorded{};
  g.renderer = renderer_;
  render().display_width = kScreenWidth;
  render().display_height = kScreenHeight;

  g.target_table = MemAlloc(kTextureOperationCount * 4);
  // Operations not listed below keep a null entry.
  std::fill_n(rex::GuestPtr(g.target_table), kTextureOperationCount * 4, uint8_t{0});
  rex::WriteOperationSlots({rex::GuestPtr<rex::be<uint32_t>>(g.target_table), kTextureOperationCount},
                           {rex::Operation<&EffectTestTargetDesc>(kTextureGetDesc),
                            rex::Operation<&EffectTestTargetRelease>(kTextureRelease),
                            rex::Operation<&EffectTestTargetLock>(kTextureLockTexels),
                            rex::Operation<&EffectTestTargetUnlock>(kTextureUnlockTexels)});

  const uint32_t table = MemAlloc(kRenderSlotCount * 4);
  // A copy of the renderer's table: slots not replaced below keep the renderer's own operations,
  // and the original table stays unchanged.
  std::copy_n(rex::GuestPtr(render().table), kRenderSlotCount * 4, rex::GuestPtr(table));
  rex::WriteOperationSlots({rex::GuestPtr<rex::be<uint32_t>>(table), kRenderSlotCount},
                           {rex::Operation<&EffectTestCreate>(kRenderSlotCreateTexture),
                            rex::Operation<&EffectTestColourTarget>(kRenderSlotGetCurrentColorTarget),
                            rex::Operation<&EffectTestDepthTarget>(kRenderSlotGetDepthTarget),
                            rex::Operation<&EffectTestSetTarget>(kRenderSlotSetTarget),
                            rex::Operation<&EffectTestSetTexture>(kRenderSlotSetTexture),
                            rex::Operation<&EffectTestBindDepthTexture>(kRenderSlotBindDepthTexture),
                            rex::Operation<&EffectTestCopyDepth>(kRenderSlotCopyDepth),
                            rex::Operation<&EffectTestClearColour>(kRenderSlotClearColor),
                            rex::Operation<&EffectTestBindShaderPair>(kRenderSlotBindShaderPair)});
  render().table = table;

  const uint32_t quad_table = MemAlloc(kBuilderSlotCount * 4);
  std::fill_n(rex::GuestPtr(quad_table), kBuilderSlotCount * 4, uint8_t{0});
  rex::WriteOperationSlots(
      {rex::GuestPtr<rex::be<uint32_t>>(quad_table), kBuilderSlotCount},
      {rex::Operation<&EffectTestQuadBegin>(kBuilderBegin.index), rex::Operation<&EffectTestQuadEnd>(kBuilderEnd.index),
       rex::Operation<&EffectTestQuadVertex>(kBuilderVertexPT.index)});
  // The quad component needs no more than a first word that points to its table.
  const uint32_t quad = MemAlloc(16);
  rex::Store(quad, quad_table);
  gSystem->component_1.object = quad;

  registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
  gSystem->resource_holder.object = registry_;
  // Made directly and not through the create slot, so these two never appear among the targets
  // made, though they do count as live.
  screen_ = g.screen = NewTargetRef(kScreenWidth, kScreenHeight);
  scene_depth_ = g.depth = NewTargetRef(kScreenWidth, kScreenHeight);

  group_ = MemAlloc(sizeof(PrimGroup));
  PrimGroupInit(group_);
  RenderResourceInit(group_, renderer_);
  // Drops what the set-up itself recorded, so a test's first Take holds only its own work.
  TakeMade();
  TakeCalls();
  TakePasses();
}

void EffectTest::TearDown() {
  // The group, the two device targets and the registry must all let go before the live set is
  // checked. The check is an EXPECT, so the base fixture is torn down even when it fails.
  PrimOwnerRelease(group_);
  PrimGroupDestroy(group_);
  for (uint32_t ref : {screen_, scene_depth_}) StdSharedRelease(rex::GuestPtr<SharedRef>(ref)->control);
  SharedRegistryDestroy(registry_, 1);
  EXPECT_TRUE(g.live.empty()) << g.live.size() << " targets are still held after the group's release";
  RendererTest::TearDown();
}

uint32_t EffectTest::ObjectOf(uint32_t ref) { return ObjectAt(ref); }

std::vector<uint32_t> EffectTest::Registry(uint32_t which) const {
  std::vector<uint32_t> objects;
  const auto& v = *rex::GuestPtr<GuestVector>(SharedRegistryVector(registry_, which));
  // The vector holds whole references; the first word of each is its object.
  for (uint32_t at = v.begin; at < v.end; at += sizeof(SharedRef)) objects.push_back(rex::Load<uint32_t>(at));
  return objects;
}

std::vector<MadeTarget> EffectTest::TakeMade() { return std::exchange(g.made, {}); }
std::vector<DeviceCall> EffectTest::TakeCalls() { return std::exchange(g.calls, {}); }
std::vector<QuadPass> EffectTest::TakePasses() { return std::exchange(g.passes, {}); }
// The list itself and not a copy, so a test can also clear it.
std::vector<uint32_t>& EffectTest::Disposed() { return g.disposed; }

std::vector<uint8_t> EffectTest::Texels(uint32_t object) {
  const FakeTarget& t = *rex::GuestPtr<FakeTarget>(object);
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(t.texels);
  // The bytes are copied and stay valid after the object is disposed of. The object must be a
  // plain texture, as the others have no texel memory.
  return {bytes, bytes + static_cast<uint32_t>(t.desc.width) * t.desc.height * 4};
}

uint32_t EffectTest::NewTargetRef(uint32_t width, uint32_t height) {
  const uint32_t ref = MemAlloc(sizeof(SharedRef));
  *rex::GuestPtr<SharedRef>(ref) = SharedRef{};
  // Kind 0 has a description but no texels. The reference is cleared first because it lies in
  // newly allocated memory.
  StdSharedFromPointer(ref, NewTarget(0, width, height), rex::GuestAddressOfFunction<&EffectTestTargetDispose>());
  return ref;
}

}  // namespace qvr1::testing
