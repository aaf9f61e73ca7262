// The system's primitive group, held in the system work block: five effect
// slots, the renderer, the two full-screen colour targets of the effect chain,
// the depth target the effects sample, a spare reference and the embedded
// copy pass. Its construction, its start-up resources, the destruction of the
// effects in its slots and its release are here; the chain is
// effect/prim_group_run.h, the effect kinds come with the models' effects.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/render/effect/prim_object.h"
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
  PrimObject copy_pass;
};
REX_CHECK_SIZE(PrimGroup, 68);

// The device (the renderer) an attached object draws with: its group's.
uint32_t PrimObjectDevice(uint32_t object);

// Clears the renderer, the four references and the slots, and constructs the copy pass.
void PrimGroupInit(uint32_t group);
// Start-up once the renderer exists [PrimGroupSetup]: stores it, makes the two
// colour targets of the display size, takes the renderer's current depth
// target and attaches the copy pass.
void RenderResourceInit(uint32_t group, uint32_t renderer);
// When the slot of `kind` (0 to 4) holds an effect: its release, then its
// deleting destructor with flag 1 (the slot read again between the two), then
// the slot is cleared. An empty slot or another kind is left alone.
void PrimDestroy(uint32_t group, uint32_t kind);
// PrimDestroy for kinds 0 to 4 in that order.
void PrimDestroyAll(uint32_t group);
// Shutdown step 1: destroys every effect, empties the two colour targets and
// releases the copy pass.
void PrimOwnerRelease(uint32_t group);
// Shutdown step 2: tears the copy pass down, then releases the spare, depth
// and colour targets, in that order.
void PrimGroupDestroy(uint32_t group);
