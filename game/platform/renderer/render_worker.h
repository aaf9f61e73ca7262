// The renderer's GPU worker as the services outside the platform layer see it.
#pragma once

#include <cstdint>

// Hands a render resource to the renderer's GPU worker, which settles every
// job and pending entry of its own for the resource before returning: a queued
// texture load is dropped, a running one is waited for, and the pool forgets
// the texture. Returns 0.
uint32_t RenderWorkerSubmit(uint32_t renderer, uint32_t resource);
