/*
 * Stands in for the platform layer under the render core and logs what reaches it. Each factory
 * double logs its arguments through Record, takes what it needs from a bump-allocated guest region
 * and returns it as a shared reference whose disposer is FakeDispose, so a released object turns
 * up in Disposed. The render resource factory instead passes the load to the renderer's own
 * texture pool. The constructor goes from logs to region, heap, renderer, patched table and
 * globals, since each step uses the ones before it. The region's address and the bump offset are
 * file-wide, so one FakePlatform can be in use at a time.
 */
#include "tests/game/render/doubles/fake_platform.h"

#include <algorithm>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/render_buffer.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/system/guest_vector.h"
#include "game/platform/system/system_object.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::testing::FakePlatform;
using qvr1::testing::PlatformCall;

// Layout of the fakes' region: operation tables, then objects bump-allocated.
constexpr uint32_t kRendererTable = 0;
// The renderer's table starts at 0 and must end before this offset, which leaves room for 128
// four-byte slots.
constexpr uint32_t kBufferTable = 0x200;
// HolderObjects steps through the holder by 16 bytes a vector, so the space up to kWork holds 12
// vectors.
constexpr uint32_t kHolder = 0x340;
constexpr uint32_t kWork = 0x400;  // 1200 bytes of work block
// The work block ends at 0x400 + 0x4B0 = 0x8B0, below this. What remains of the 0x10000-byte
// region, 61,440 bytes, has to hold all objects and buffer contents of one test.
constexpr uint32_t kFirstObject = 0x1000;

uint32_t g_objects = 0;
uint32_t g_renderer = 0;
// An offset from g_objects, not an address.
uint32_t g_next_object = 0;

void Record(std::string name, std::vector<uint32_t> arguments) {
  FakePlatform::Calls().push_back({std::move(name), std::move(arguments)});
}

// Sizes are rounded up to 16, so a request for 20 bytes moves the offset on by 32. The first word
// always receives `table`, even when the block is plain buffer contents; those callers pass 0.
uint32_t NewObject(uint32_t table, uint32_t size) {
  const uint32_t object = g_objects + g_next_object;
  g_next_object += (size + 15) & ~15u;
  rex::Store<uint32_t>(object, table);
  return object;
}

// Entries are 8 bytes apart and only the first word, the object's address, is read. The lists of
// the work block hold bare words instead, which is why List steps by 4.
std::vector<uint32_t> Objects(uint32_t vector) {
  std::vector<uint32_t> objects;
  const auto* v = rex::GuestPtr<GuestVector>(vector);
  for (uint32_t at = v->begin; at < v->end; at += 8) objects.push_back(rex::Load<uint32_t>(at));
  return objects;
}

}  // namespace

void FakeDispose(uint32_t object) { FakePlatform::Disposed().push_back(object); }
REX_FUNC(FakeDispose);

// A buffer: +0 table, +4 contents (in the fakes' region), +8 size.
uint32_t FakeBufferLock(uint32_t buffer) {
  Record("Lock", {buffer});
  return rex::Load<uint32_t>(buffer + 4);
}
REX_FUNC(FakeBufferLock);
void FakeBufferUnlock(uint32_t buffer) { Record("Unlock", {buffer}); }
REX_FUNC(FakeBufferUnlock);

namespace {
void MakeShared(uint32_t result, uint32_t object) {
  StdSharedFromPointer(result, object, rex::GuestAddressOfFunction<&FakeDispose>());
}
// The contents are a second block, so tests can read what was written between lock and unlock. For
// a size of 100 the contents take 112 bytes while +8 keeps the 100.
uint32_t NewBuffer(uint32_t size) {
  const uint32_t buffer = NewObject(g_objects + kBufferTable, 16);
  rex::Store<uint32_t>(buffer + 4, NewObject(0, size));
  rex::Store<uint32_t>(buffer + 8, size);
  return buffer;
}
}  // namespace

void FakeCreateVertexBuffer(uint32_t result, uint32_t renderer, uint32_t size) {
  Record("CreateVertexBuffer", {renderer, size});
  MakeShared(result, NewBuffer(size));
}
REX_FUNC(FakeCreateVertexBuffer);
void FakeCreateIndexBuffer(uint32_t result, uint32_t renderer, uint32_t size, uint32_t width) {
  Record("CreateIndexBuffer", {renderer, size, width});
  MakeShared(result, NewBuffer(size));
}
REX_FUNC(FakeCreateIndexBuffer);
void FakeCreateFormatResource(uint32_t result, uint32_t renderer, uint32_t format) {
  Record("CreateFormatResource", {renderer, format});
  MakeShared(result, NewObject(0, 16));
}
REX_FUNC(FakeCreateFormatResource);
// A render resource is the renderer's own: a texture whose load waits in the
// (never started) texture worker pool.
void FakeCreateResource(uint32_t result, uint32_t renderer, uint32_t data, uint32_t extra, uint32_t size) {
  Record("CreateResource", {renderer, data, extra, size});
  TextureWorkerPoolSubmit(result, renderer + offsetof(Renderer, texture_pool), data, size);
}
REX_FUNC(FakeCreateResource);

namespace qvr1::testing {

FakePlatform::FakePlatform() {
  // Both logs are static and outlive the instance, so entries of the previous test would otherwise
  // still be in them.
  Calls().clear();
  Disposed().clear();
  g_objects = objects_.address();
  g_next_object = kFirstObject;
  MemHeapConstruct(gGlobalHeap.address());
  MemGlobalHeapCreate(heap_region_.address(), 0x100000, 0);
  // A real renderer whose factories are the recording doubles.
  g_renderer = MemAlloc(sizeof(Renderer));
  std::fill_n(rex::GuestPtr(g_renderer), sizeof(Renderer), uint8_t{0});
  RendererConstruct(g_renderer);
  using RendererOperations = rex::OperationTable<kRenderSlotCount>;
  const uint32_t table = g_objects + kRendererTable;
  auto& renderer_table = *rex::GuestPtr<RendererOperations>(table);
  // The whole real table is copied before four slots are replaced, so the other operations keep
  // their real behaviour and the real table stays unpatched.
  renderer_table = *rex::GuestPtr<RendererOperations>(RendererTable());
  rex::WriteOperationSlots(renderer_table.slots,
                           {rex::Operation<&FakeCreateVertexBuffer>(kRenderSlotCreateBuffer),
                            rex::Operation<&FakeCreateIndexBuffer>(kRenderSlotCreateIndexBuffer),
                            rex::Operation<&FakeCreateFormatResource>(kRenderSlotCreateMatrixRing),
                            rex::Operation<&FakeCreateResource>(kRenderSlotLoadTexture)});
  auto& buffer_table = *rex::GuestPtr<rex::OperationTable<kBufferUnlock + 1>>(g_objects + kBufferTable);
  rex::WriteOperationSlots(buffer_table.slots, {rex::Operation<&FakeBufferLock>(kBufferLock),
                                                rex::Operation<&FakeBufferUnlock>(kBufferUnlock)});
  // This has to follow RendererConstruct, since it replaces the table word of an already
  // constructed renderer.
  rex::Store(renderer(), table);
  gSystem->renderer.object = renderer();
  gSystem->resource_holder.object = holder();
  *gSystemWork = work();
  RegistryLists& lists = SystemWorkAt(work()).lists;
  for (GuestVector* list : {&lists.a, &lists.b, &lists.c, &lists.d}) GuestVectorInit(rex::GuestAddressOf(list));
}

// The body of a destructor runs before the members go, so heap_region_, from which the renderer
// was allocated, still exists here.
FakePlatform::~FakePlatform() { RendererDelete(g_renderer, 1); }

uint32_t FakePlatform::renderer() const { return g_renderer; }
uint32_t FakePlatform::holder() const { return objects_.address() + kHolder; }
uint32_t FakePlatform::work() const { return objects_.address() + kWork; }
std::vector<uint32_t> FakePlatform::HolderObjects(uint32_t vector) const { return Objects(holder() + vector * 16); }
std::vector<uint32_t> FakePlatform::List(GuestVector RegistryLists::*list) const {
  std::vector<uint32_t> values;
  const GuestVector& l = SystemWorkAt(work()).lists.*list;
  for (uint32_t at = l.begin; at < l.end; at += 4) values.push_back(rex::Load<uint32_t>(at));
  return values;
}
void FakePlatform::AddToList(GuestVector RegistryLists::*list, uint32_t value) const {
  qvr1::render::WorkListAppend(rex::GuestAddressOf(&(SystemWorkAt(work()).lists.*list)), value);
}
std::vector<PlatformCall>& FakePlatform::Calls() {
  static std::vector<PlatformCall> calls;
  return calls;
}
std::vector<uint32_t>& FakePlatform::Disposed() {
  static std::vector<uint32_t> disposed;
  return disposed;
}

}  // namespace qvr1::testing
