// The texture worker pool: five threads, each with its own queue, that turn
// image files held in memory into textures. A submit returns the still empty
// texture at once and queues its job on the next worker in strict rotation;
// the main thread then polls or waits for it (with a time-out), or cancels it.
#pragma once

#include <cstddef>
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

void TextureWorkerPoolInit(uint32_t pool);
// Starts workers 0 to 4 on hardware threads 1 to 5.
void TextureWorkerPoolStart(uint32_t pool, uint32_t renderer);
void TextureWorkerStart(uint32_t worker, uint32_t renderer, uint32_t hardware_thread);
// `out` receives the new texture (empty when there is no memory for it).
void TextureWorkerPoolSubmit(uint32_t out, uint32_t pool, uint32_t image, uint32_t size);
// 1 when the texture no longer waits (ready, cancelled or never submitted), 0 when `timeout` ms
// (0xFFFFFFFF forever) passed first.
uint32_t TextureWorkerPoolPoll(uint32_t pool, uint32_t texture, uint32_t timeout);
void TextureWorkerPoolCancel(uint32_t pool, uint32_t texture);
uint32_t TextureWorkerRemoveJob(uint32_t worker, uint32_t texture);
// Stops the threads (each first decodes what its queue still holds) and drops every job.
void TextureWorkerPoolStop(uint32_t pool);
void TextureWorkerStop(uint32_t worker);
void TextureWorkerPoolDestroy(uint32_t pool);
uint32_t TextureWorkerThreadEntry(uint32_t worker);
void TextureWorkerLoop(uint32_t worker);
