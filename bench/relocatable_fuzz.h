// The stage of the fuzz targets over relocatable files: the batch tests' real
// renderer over the stand-in device (set up once) with a shared-object
// registry for what the files make, the game pool, and RunOnce's table of
// every relocator under a tag of its own. Each input becomes a loaded file in
// a guarded pool block (bench/guarded_pool_file.h) after what the previous
// input registered was released and retired, what it left in the registry
// dropped, and the frame's draws and vertex arena emptied. Texture loads
// never finish here. A target's LLVMFuzzerInitialize returns
// StartGuestFuzzingWithSeeds of its stage, and the seeds are the test
// support's relocatable files.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guarded_pool_file.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/render/relocatable_files.h"

class RelocatableFuzzStage : public qvr1::testing::BatchTest {
 public:
  RelocatableFuzzStage() {
    SetUp();
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    *gTextureLoadWaitMs = 0;  // no texture load ever finishes here: a bind does not wait for one
    PoolCreate(GuardedPoolFile::kPoolBytes);
    RunOnceTableFill();
  }
  void TestBody() override {}

  // The input as a loaded file, after the previous input's files were let go;
  // none for an empty input or one longer than `longest`.
  std::optional<GuardedPoolFile> Load(const uint8_t* data, size_t size, size_t longest) {
    if (size > longest) return std::nullopt;
    SystemWorkListReleaseAll(work_);
    SharedRegistryRetire(registry_, renderer_);
    // What no list releases (model data prepared on its own) goes too, so the heap never fills.
    SharedRegistryDestroy(registry_, 0);
    SharedRegistryInit(registry_);
    sdk::gpu::GpuClearFrameCommands(device_);
    for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
    return GuardedPoolFile::FromInput(data, size);
  }
  // The render resources that packages made and that are not released.
  uint32_t LiveResources() const {
    const GuestVector& live = *rex::GuestPtr<GuestVector>(SharedRegistryVector(registry_, kRegistryLiveResources));
    return (live.end - live.begin) / sizeof(SharedRef);
  }
  uint32_t work() const { return work_; }

  static void WriteSeed(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  uint32_t registry_ = 0;
};
