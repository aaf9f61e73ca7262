// The render resources the post effects run on, set up as at start-up over a
// renderer made on a device: the quad component is the platform's vertex
// builder, the resource component its shared registry, and the render
// resources build the programmes, the targets and the primitive group in a
// system work block of their own. Release gives all of it back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/vertex_builder.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

class EffectResourcesRig {
 public:
  // Builds the resources over `renderer`; false when the render resources refuse.
  bool Build(uint32_t renderer) {
    SystemObjectClear(gSystem.address());
    gSystem->renderer.object = renderer;
    builder_ = VertexBuilderInit(MemAlloc(sizeof(VertexBuilder)), rex::GuestAddressOf(&gSystem->renderer));
    gSystem->component_1.object = builder_;
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    work_ = MemAlloc(sizeof(SystemWork));
    std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), uint8_t{0});
    PrimGroupInit(group());
    return RenderResourcesBuild(work_, renderer) == 1u;
  }
  // Gives back what Build made; nothing when it was not built.
  void Release() {
    if (work_ == 0) return;
    PrimOwnerRelease(group());
    PrimGroupDestroy(group());
    SystemWork& w = SystemWorkAt(work_);
    for (const SharedRef* ref : {&w.target_display, &w.target_display_k3f7, &w.target_640x360, &w.region.target,
                                 &w.target_640x480, &w.target_320x720}) {
      StdSharedRelease(ref->control);
    }
    MemHeapFree(work_);
    SharedRegistryDestroy(registry_, 1);
    VertexBuilderDelete(builder_, 1);
    SystemObjectClear(gSystem.address());
    work_ = builder_ = registry_ = 0;
  }
  uint32_t group() const { return work_ + offsetof(SystemWork, prim_group); }
  uint32_t work() const { return work_; }

 private:
  uint32_t builder_ = 0;
  uint32_t registry_ = 0;
  uint32_t work_ = 0;
};

}  // namespace qvr1::testing
