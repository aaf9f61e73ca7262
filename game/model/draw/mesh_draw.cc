/*
 * Draws a mesh's batches under the current matrix, choosing a programme for each. MeshDraw
 * publishes the world matrix, then takes each batch through the sphere test, the optional filter
 * hook and the hidden-effect test; a batch that survives gets its programme from MeshProgramSelect
 * and is drawn at once or queued by depth. The steps communicate through shared state: the draw
 * context, the matrix and its save slot, the current programme id, and the hook table, where
 * programme selection leaves the batch hook that MeshDraw calls next.
 */
#include "game/model/draw/mesh_draw.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/part_queue.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_colour.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<int32_t>, gDeferQueueSelect);

namespace {

constexpr int32_t kProgramVetoed = -1;
constexpr uint32_t kProgramBase = 0x700;

rex::be<uint32_t>& HookSlot(uint32_t slot) { return gDrawHookTable->hooks[slot]; }

// The largest length of the first three rows of the part's world matrix (the earlier row on a tie).
float LargestAxis() {
  const uint32_t world = rex::GuestAddressOf(&gDrawContext->model_world_matrix);
  float largest = VecLength(world);
  for (uint32_t row = 1; row < 3; ++row) {
    const float length = VecLength(world + row * sizeof(Vec4));
    if (length > largest) largest = length;
  }
  return largest;
}

// The batch's centre in view space: by the current matrix, then by the view in the save slot.
void ViewCentre(uint32_t out, const ModelSubset& batch) {
  MatrixTransformPoint(out, rex::GuestAddressOf(&batch.centre));
  // The swap makes the view current for the second transform, and the one after it restores both
  // matrices. Without that second swap the next batch would start from the wrong matrix.
  MatrixSwapSaved();
  MatrixTransformPoint(out, out);
  MatrixSwapSaved();
}

// Copies the batch and its part into a guest-side record for the hook, whose non-zero result drops
// the batch. The flags passed are the part's own, before DrawFlagsResolve. Without a hook nothing
// is dropped.
bool Filtered(uint32_t filter, const ModelSubset& batch, const ModelPart& part) {
  if (filter == 0) return false;
  rex::GuestLocal<MeshBatchInfo> info;
  info->flag_word = part.draw_flags;
  info->part_word_a = part.part_flags;
  info->part_word_b = static_cast<uint32_t>(static_cast<int32_t>(part.stage0_texture));
  info->part_word_c = static_cast<uint32_t>(static_cast<int32_t>(part.stage1_texture));
  for (int i = 0; i < 3; ++i) info->centre[i] = batch.centre[i];
  info->radius = batch.radius;
  info->part_vector_b = *rex::GuestPtr<Vec4>(rex::GuestAddressOf(&part.light_factors));
  info->part_vector_a = *rex::GuestPtr<Vec4>(rex::GuestAddressOf(&part.colour));
  info->batch = rex::GuestAddressOf(&batch);
  return rex::GuestCall<int32_t>(filter, info.address()) != 0;
}

// The programme of the resolved flags when no hook chose one.
int32_t DefaultProgram(uint32_t flags) {
  // The low four bits of the flags pass straight into the id, and the other flags add multiples of
  // 0x10. Flags 0x4083 give 3 + 0x60 + 0x30 + 0x700 = 0x793.
  int32_t id = static_cast<int32_t>(flags & 7);
  if ((flags & 0x4000) != 0) id += 0x60;
  if ((flags & 0x80) != 0) id += 0x30;
  // 0x40 takes precedence over 0x2000: flags 0x2040 give 0x710, not 0x730.
  if ((flags & 0x40) != 0) {
    id += 0x10;
  } else if ((flags & 0x2000) != 0) {
    id += 0x20;
  }
  return id + static_cast<int32_t>(flags & 8) + kProgramBase;
}

// Returns 1 when the programme changes and 0 when it is already the current one; callers rely on
// this to do work only on a change.
int32_t Select(int32_t id) {
  if (id == *gMeshProgramId) return 0;
  *gMeshProgramId = id;
  return 1;
}

void DrawOrQueue(uint32_t extension, uint32_t batch_address, uint32_t flags, const Vec4& centre, float radius) {
  const uint32_t work = SystemWorkBlock();
  // Even a deferred batch is drawn at once while a view pass is active; otherwise it goes to one
  // of two queues, picked by gDeferQueueSelect.
  if ((flags & kDrawFlagDeferred) == 0 || SystemWorkAt(work).switches.view_pass_active != 0) {
    ModelDrawPart(work, extension, batch_address);
    return;
  }
  // The key stays an integer on its way to the queue, so keys above 2^24 keep their order.
  const int32_t key =
      qvr1::gf::ToInt32Saturating(static_cast<float>((centre.z - radius) * qvr1::model::kDepthKeyScale));
  const uint32_t queue = *gDeferQueueSelect == 0 ? kModelQueueFirst : kModelQueueSecond;
  ModelQueueAddKeyed(queue, extension, batch_address, rex::GuestAddressOf(&gDrawContext->mesh_aux_matrix), key);
}

}  // namespace

// Returns 1 for a changed programme, 0 for an unchanged one and -1 for a veto by the hook, which
// leaves the current id as it was.
int32_t MeshProgramSelect(uint32_t flags) {
  // Cleared first, so that a batch hook installed for an earlier batch does not run for this one.
  HookSlot(kDrawHookBatch) = 0;
  const uint32_t hook = HookSlot(kDrawHookProgramSelect);
  if ((flags & kDrawFlagEffectField) != 0 && hook != 0) {
    rex::GuestLocal<rex::be<uint32_t>> handled;
    const auto id = rex::GuestCall<int32_t>(hook, handled.address());
    // The hook answers twice, by its return value and by the handled word. A handled id is used as
    // it is; an unhandled one other than -1 is ignored and the default programme applies.
    if (*handled != 0) return Select(id);
    if (id == kProgramVetoed) return kProgramVetoed;
  }
  const int32_t changed = Select(DefaultProgram(flags));
  // The batch hook is installed only on a change, so when consecutive batches share a default
  // programme, just the first of them gets it.
  if (changed == 0) return 0;
  // 0x2000 decides whether there is a batch hook and 0x8 which one: 0x2000 alone takes A, both
  // together take B, and 0x8 alone takes none.
  if ((flags & 0x2008) == 0x2000) HookSlot(kDrawHookBatch) = static_cast<uint32_t>(HookSlot(kDrawHookBatchA));
  if ((flags & 0x2008) == 0x2008) HookSlot(kDrawHookBatch) = static_cast<uint32_t>(HookSlot(kDrawHookBatchB));
  return 1;
}

int32_t MeshDraw(uint32_t mesh_address) {
  const uint32_t world = rex::GuestAddressOf(&gDrawContext->model_world_matrix);
  // ViewCentre needs the mesh's matrix current and the view in the save slot, so this setup has to
  // precede the loop.
  MatrixGetCurrent(world);
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixSwapSaved();
  rex::GuestVirtualCall(PlatformRenderer(), kRenderSlotSetWorld, world);
  const NodeMesh& mesh = *rex::GuestPtr<NodeMesh>(mesh_address);
  const uint32_t filter = HookSlot(kDrawHookBatchFilter);
  const int32_t count = mesh.batches != 0 ? static_cast<int32_t>(mesh.batches->count) : 0;
  rex::GuestLocal<Vec4> centre;
  rex::GuestStackAllocation hook_buffer(kBatchHookBufferBytes);
  // Batches run from last to first, which is also the order in which deferred ones are added to
  // their queue. A mesh without a batch table has a count of 0 and skips the loop.
  for (int32_t i = count - 1; i >= 0; --i) {
    const ModelSubset& batch = *MeshBatchAt(mesh.batches, i);
    const uint32_t batch_address = rex::GuestAddressOf(&batch);
    ViewCentre(centre.address(), batch);
    const float radius = batch.radius;
    // The radius is scaled by the longest axis so that the sphere still encloses the batch under
    // uneven scaling: radius 2 with axis lengths 1, 3 and 2 is tested as 6. A radius of 0 skips
    // the test, so such a batch is not culled here.
    if (radius != 0.0f && ModelSphereCulled(SystemWorkBlock(), centre.address(), radius * LargestAxis()) != 0) continue;
    const ModelPart& part = mesh.extension->parts.get()[static_cast<uint16_t>(batch.part_index)];
    if (Filtered(filter, batch, part)) continue;
    const uint32_t flags = DrawFlagsResolve(part.draw_flags);
    if ((flags & kDrawFlagEffectField) == kDrawFlagEffectHidden && batch.region_receive == 0) continue;
    MeshProgramSelect(flags);
    // Read again for each batch, because MeshProgramSelect has just rewritten the slot; the filter
    // above is read once for the whole mesh.
    if (const uint32_t hook = HookSlot(kDrawHookBatch); hook != 0) {
      // One buffer serves all batches, so it is zeroed before each call to keep a hook from seeing
      // what an earlier one left.
      std::fill_n(rex::GuestPtr<uint8_t>(hook_buffer.address()), kBatchHookBufferBytes, uint8_t{0});
      rex::GuestCall(hook, hook_buffer.address(), 0u, 0u);
    }
    DrawOrQueue(mesh.extension, batch_address, flags, *centre, radius);
  }
  return 0;
}

REX_FUNC(MeshDraw);
REX_FUNC(MeshProgramSelect);
