// The creation of model instances: the instance block laid out behind its
// fixed part, its players and pose put at rest, the inverse bind matrices
// when asked for, and the first pose blended into the world matrices.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The switch selection the next ModelInstanceCreate takes [gModelFile].
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gModelFile);

// Builds an instance of the ModelData in `buffer` (at least HierWorkSize bytes)
// or, when null, in a block of the game memory pool; returns its address, or 0
// when the model data is refused or no block can be had (nothing written then).
uint32_t ModelInstanceCreate(uint32_t model, uint32_t flags, uint32_t buffer);
// The same for the ModelData of the selection's file; the instance keeps the
// selection. 0 when the file is refused.
uint32_t ModelInstanceFromFile(uint32_t selection, uint32_t flags, uint32_t buffer);
