/*
 * Gives render tests a guest heap, a pool and a renderer double whose few filled table slots
 * answer with fixed values or record the request. Code under test reaches the double through the
 * system object. Each texture it creates is a shared object that notes its own disposal, so a test
 * can compare what was requested with what was released. The heap must exist before the pool, the
 * double and the holder are allocated, and it is given back last.
 */
#include "tests/game/render/render_fixture.h"

#include <algorithm>
#include <array>

#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/guest_vector.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/memory.h"

using qvr1::testing::RenderTest;

namespace {

constexpr uint32_t kHeapBytes = 0x400000;
constexpr uint32_t kPoolBytes = 0x100000;
constexpr int32_t kDisplayWidth = 1280;
constexpr int32_t kDisplayHeight = 720;
// The renderer double: its table, then its depth target reference.
constexpr uint32_t kRendererSize = 16 + kRenderSlotCount * 4;

uint32_t g_depth_target = 0;

// The addresses of a work block's five registry lists.
std::array<uint32_t, 5> RegistryListsOf(uint32_t work) {
  // NewWorkBlock and DeleteWorkBlock both walk this array, so a list added here is initialised and
  // freed alike.
  const RegistryLists& l = SystemWorkAt(work).lists;
  return {rex::GuestAddressOf(&l.a), rex::GuestAddressOf(&l.b), rex::GuestAddressOf(&l.c), rex::GuestAddressOf(&l.d),
          rex::GuestAddressOf(&l.e)};
}

}  // namespace

void FakeTextureDispose(uint32_t object) {
  // The address is noted before the block is freed and serves afterwards as an identity only; it
  // must not be read through.
  RenderTest::Disposed().push_back(object);
  MemHeapFree(object);
}
REX_FUNC(FakeTextureDispose);

void FakeCreateTexture(uint32_t out, uint32_t, uint32_t kind, uint32_t width, uint32_t height, uint32_t format,
                       uint32_t flags) {
  RenderTest::Textures().push_back({kind, width, height, format, flags});
  // The 16-byte block represents the texture. Its shared reference is written to `out` with
  // FakeTextureDispose as the deleter, so releasing the last reference records it.
  StdSharedFromPointer(out, MemAlloc(16), rex::GuestAddressOfFunction<&FakeTextureDispose>());
}
REX_FUNC(FakeCreateTexture);
int32_t FakeDisplayWidth(uint32_t) { return kDisplayWidth; }
REX_FUNC(FakeDisplayWidth);
int32_t FakeDisplayHeight(uint32_t) { return kDisplayHeight; }
REX_FUNC(FakeDisplayHeight);
uint32_t FakeDepthTarget(uint32_t) { return g_depth_target; }
REX_FUNC(FakeDepthTarget);

namespace qvr1::testing {

void RenderTest::SetUp() {
  GuestTest::SetUp();
  // Both lists are function statics that outlive the fixture, so entries from an earlier test
  // would otherwise still be in them.
  Textures().clear();
  Disposed().clear();
  heap_memory_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
  MemHeapConstruct(gGlobalHeap.address());
  MemGlobalHeapCreate(heap_memory_, kHeapBytes, 0);
  PoolCreate(kPoolBytes);
  renderer_ = MemAlloc(kRendererSize);
  std::fill_n(rex::GuestPtr(renderer_), kRendererSize, uint8_t{0});
  // Word 0 of the double points to its table, the depth target reference lies at +4, and the table
  // starts at +16.
  const uint32_t table = renderer_ + 16;
  rex::Store<uint32_t>(renderer_, table);
  rex::Store(table + kRenderSlotCreateTexture * 4, rex::GuestAddressOfFunction<&FakeCreateTexture>());
  rex::Store(table + kRenderSlotGetDisplayWidth * 4, rex::GuestAddressOfFunction<&FakeDisplayWidth>());
  rex::Store(table + kRenderSlotGetDisplayHeight * 4, rex::GuestAddressOfFunction<&FakeDisplayHeight>());
  // Four slots are filled in all; the others keep the zero written above.
  rex::Store(table + kRenderSlotGetDepthTarget * 4, rex::GuestAddressOfFunction<&FakeDepthTarget>());
  g_depth_target = renderer_ + 4;  // an empty reference inside the renderer
  holder_ = MemAlloc(sizeof(SharedRegistry));
  std::fill_n(rex::GuestPtr(holder_), sizeof(SharedRegistry), uint8_t{0});
  SystemObjectClear(gSystem.address());
  gSystem->renderer.object = renderer_;
  gSystem->resource_holder.object = holder_;
}

void RenderTest::TearDown() {
  // The pool's buffer is freed before the heap's memory goes. The double and the holder are not
  // freed singly, since they lie in that memory.
  sdk::crt::free(gPoolState->buffer);
  sdk::sys::SysVirtualFree(heap_memory_, 0, 0);
  GuestTest::TearDown();
}

uint32_t RenderTest::NewWorkBlock() {
  const uint32_t work = MemAlloc(sizeof(SystemWork));
  std::fill_n(rex::GuestPtr(work), sizeof(SystemWork), uint8_t{0});
  // The lists need their own initialisation after the block has been zeroed.
  for (uint32_t list : RegistryListsOf(work)) GuestVectorInit(list);
  return work;
}

void RenderTest::DeleteWorkBlock(uint32_t work) {
  const GuestVector& list_e = SystemWorkAt(work).lists.e;
  // List e holds shared references, so each one is released before the storage that contains them
  // is freed. A release may run FakeTextureDispose and add to Disposed().
  for (uint32_t at = list_e.begin; at < list_e.end; at += sizeof(SharedRef)) {
    StdSharedRelease(rex::GuestPtr<SharedRef>(at)->control);
  }
  for (uint32_t list : RegistryListsOf(work)) GuestVectorFree(list);
  MemHeapFree(work);
}

std::vector<uint32_t> RenderTest::Objects(uint32_t vector) {
  std::vector<uint32_t> objects;
  const auto& v = *rex::GuestPtr<GuestVector>(vector);
  // Elements are 8 bytes wide, and the first word of each is the object's address.
  for (uint32_t at = v.begin; at < v.end; at += 8) objects.push_back(rex::Load<uint32_t>(at));
  return objects;
}

std::vector<TextureRequest>& RenderTest::Textures() {
  static std::vector<TextureRequest> textures;
  return textures;
}
std::vector<uint32_t>& RenderTest::Disposed() {
  static std::vector<uint32_t> disposed;
  return disposed;
}

}  // namespace qvr1::testing
