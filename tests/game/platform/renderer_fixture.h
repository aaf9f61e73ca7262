// A constructed renderer over a graphics device of the stand-in, with the
// global heap of the platform fixture; deleted at the end of each test.
#pragma once

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/renderer/renderer_life.h"
#include "game/platform/renderer/res_table.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "rex/memory/guest_access.h"
#include "tests/game/platform/platform_fixture.h"

namespace qvr1::testing {

class RendererTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    renderer_ = RendererConstruct(MemAlloc(sizeof(Renderer)));
    render().device = device_;
    RenderResTableSetOwner(renderer_ + offsetof(Renderer, res_table), renderer_);
  }
  void TearDown() override {
    render().device = 0;  // the device is the platform fixture's, not the renderer's to release
    RendererDelete(renderer_, 1);
    PlatformTest::TearDown();
  }
  // Makes the renderer the system object's and gives each of its 64 programme
  // slots one stand-in programme, as the drawing code expects of the system's renderer.
  void UseAsSystemRenderer() {
    SystemObjectClear(gSystem.address());
    gSystem->renderer.object = renderer_;
    const uint32_t code = MemAlloc(64);
    for (uint32_t slot = 0; slot < 64; ++slot) {
      RenderResSetSlot(renderer_, slot, code);
      RenderResCreate(renderer_, slot, code);
    }
  }
  // Gives the system object a vertex builder over this renderer, and the renderer's current frame an arena of
  // `arena_bytes` from the heap, as the immediate draws expect; returns the builder.
  uint32_t UseSystemVertexBuilder(uint32_t arena_bytes) {
    const uint32_t renderer_ref = MemAlloc(sizeof(SharedRef));
    PlatformShare(renderer_ref, renderer_);
    const uint32_t builder = VertexBuilderInit(MemAlloc(sizeof(VertexBuilder)), renderer_ref);
    gSystem->component_1.object = builder;
    const uint32_t arena = MemAlloc(arena_bytes);
    render().frame_arena[render().frame_index & 1] = {arena, arena_bytes, arena};
    return builder;
  }
  Renderer& render() { return *rex::GuestPtr<Renderer>(renderer_); }
  uint32_t pool() { return renderer_ + offsetof(Renderer, texture_pool); }
  uint32_t res_table() { return renderer_ + offsetof(Renderer, res_table); }
};

}  // namespace qvr1::testing
