// The slot operations of the primitive group through which the stage and
// effect code makes, switches and removes the post effects (the destruction
// of effects is the group's, game/render/effect/prim_group.h).
#pragma once

#include <cstdint>

// Makes an effect of `kind` (0 to 4) in its slot and attaches it to the
// group; the new effect is disabled. An effect already in the slot is
// destroyed first. Another kind does nothing; without memory the slot stays
// empty (logged).
void PrimCreate(uint32_t group, uint32_t kind);
// Enables (1) or disables (0) the effect in the slot of `kind`; an empty slot or another kind does nothing.
void PrimSetParam(uint32_t group, uint32_t kind, uint32_t value);
