// The texture worker pool: five threads, each with its own queue, that turn
// image files held in memory into textures. A submit returns the still empty
// texture at once and queues its job on the next worker in strict rotation;
// the main thread then polls or waits for it (with a time-out), or cancels it.
#pragma once

#include <cstdint>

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
