// The system's primitive group, held in the system work block: five effect
// slots, the renderer, the two full-screen colour targets, the depth target
// the effects sample, a spare reference and the embedded copy pass. Only its
// construction, its start-up resources, the destruction of the effects in its
// slots and its release are here; the effect kinds that fill the slots come
// with the primitive effects.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kPrimKindCount = 5;

struct Renderer;

struct PrimGroup {
  rex::be<uint32_t> slots[kPrimKindCount];  // effect objects by kind, 0 = none
  rex::gptr<Renderer> device;               // the renderer
  SharedRef target_a;
  SharedRef target_b;
  SharedRef depth;
  SharedRef spare;
  rex::be<uint32_t> copy_pass[3];  // the embedded copy pass: table, owner, enabled
};
REX_CHECK_SIZE(PrimGroup, 68);

// Operations of the effect objects in the slots (a primitive object's table).
inline constexpr uint32_t kPrimObjectDelete = 0;   // deleting destructor; flag bit 0 frees the block
inline constexpr uint32_t kPrimObjectRelease = 2;  // hands the object's render targets back

// Clears the renderer, the four references, the copy pass and the slots.
void PrimGroupInit(uint32_t group);
// Start-up once the renderer exists: stores it, makes the two colour targets
// of the display size and takes the renderer's current depth target.
void RenderResourceInit(uint32_t group, uint32_t renderer);
// When the slot of `kind` (0 to 4) holds an effect: its release, then its
// deleting destructor with flag 1 (the slot read again between the two), then
// the slot is cleared. An empty slot or another kind is left alone.
void PrimDestroy(uint32_t group, uint32_t kind);
// PrimDestroy for kinds 0 to 4 in that order.
void PrimDestroyAll(uint32_t group);
// Shutdown step 1: the two colour targets are emptied.
void PrimOwnerRelease(uint32_t group);
// Shutdown step 2: releases the spare, depth and colour targets, in that order.
void PrimGroupDestroy(uint32_t group);
