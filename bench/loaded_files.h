// What a screen bench over the render tests' fixture sets up for files handed
// over as the loader leaves them. PackageTextures is the renderer's side: the
// packages' render resources join a shared registry, the run-once table's
// preparers prepare them and the renderer's texture workers make their images
// textures. LoadedFiles adds a game pool, the loader's pools and the task
// system. Each is made after the fixture's SetUp and let go before its
// TearDown, once the screen released what it holds.
#pragma once

#include <cstdint>

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::bench {

class PackageTextures {
 public:
  // `texture_pool` and `renderer` are the fixture's pool() and renderer.
  PackageTextures(uint32_t texture_pool, uint32_t renderer)
      : registry_(SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)))) {
    gSystem->resource_holder.object = registry_;
    RunOnceTableFill();
    TextureWorkerPoolStart(texture_pool, renderer);
  }
  ~PackageTextures() {
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
  }
  PackageTextures(const PackageTextures&) = delete;
  PackageTextures& operator=(const PackageTextures&) = delete;

 private:
  uint32_t registry_;
};

class LoadedFiles {
 public:
  // The game pool's bytes, the loader's request and handle records, the task records and their user bytes (by
  // default what a front-end screen's set-up asks for).
  struct Sizes {
    uint32_t pool_bytes;
    int32_t loader_requests = 64, loader_handles = 64;
    int32_t task_records = 128, task_user_size = 64;
  };
  LoadedFiles(const Sizes& sizes, uint32_t texture_pool, uint32_t renderer)
      : pool_(sizes.pool_bytes),
        loader_(sizes.loader_requests, sizes.loader_handles),
        tasks_(sizes.task_records, sizes.task_user_size),
        textures_(texture_pool, renderer) {}

 private:
  struct GamePool {
    explicit GamePool(uint32_t bytes) { PoolCreate(bytes); }
  };
  struct TaskSystem {
    TaskSystem(int32_t records, int32_t user_size) { TaskSystemInit(records, user_size); }
  };

  GamePool pool_;
  qvr1::testing::LoaderPools loader_;
  TaskSystem tasks_;
  PackageTextures textures_;
};

}  // namespace qvr1::bench
