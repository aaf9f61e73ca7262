// The records of the texture worker pool, which the renderer embeds: the
// pool, its five workers with their queues and locks, and a queued job
// (texture_pool.h keeps the pool's operations).
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/platform/system/guest_vector.h"
#include "rex/base/byte_order.h"
#include "rex/kernel/critical_section.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kTextureWorkers = 5;

struct TextureJob {
  rex::be<uint32_t> image;
  rex::be<uint32_t> size;
  SharedRef texture;             // RenderTexture; every copy of the job holds a use
  rex::be<uint32_t> idle_event;  // manual reset; set while no worker decodes the job
  rex::be<uint32_t> done_event;  // manual reset; set when decoding has finished
};
REX_CHECK_SIZE(TextureJob, 24);

struct Renderer;

struct TextureWorker {
  rex::gptr<Renderer> owner;                // the renderer whose device decodes
  GuestVector queue;                        // TextureJob, oldest first
  rex::kernel::CriticalSectionRecord lock;  // guards queue
  rex::be<uint32_t> thread;                 // 0xFFFFFFFF until started
  rex::be<uint32_t> wake_event;             // manual reset; set while the queue has work
  rex::be<uint32_t> quit_event;             // manual reset; directly after wake_event
};
REX_CHECK_OFFSET(TextureWorker, wake_event, 52);
REX_CHECK_SIZE(TextureWorker, 60);

struct TextureWorkerPool {
  rex::gptr<Renderer> owner;  // the renderer whose device decodes
  TextureWorker workers[kTextureWorkers];
  GuestVector pending;  // every submitted job not yet collected
  rex::be<uint32_t> next_worker;
};
REX_CHECK_SIZE(TextureWorkerPool, 324);
