// The renderer's life: its construction, which gives every part it embeds
// (resource table, texture worker pool, decompression worker, gamma ramp) its
// first state, and its deleting destructor.
#pragma once

#include <cstdint>

uint32_t RendererConstruct(uint32_t renderer);
// The deleting destructor: shuts the device down, stops the workers, empties the tables and drops
// the target references.
uint32_t RendererDelete(uint32_t renderer, uint32_t flags);
