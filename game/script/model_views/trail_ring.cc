/*
 * Keeps rings that fill backwards: each record steps the newest index down by one and overwrites
 * the oldest entry, so reading upwards goes from new to old. TrailRingReset only marks a ring, and
 * the next successful TrailRecordPosition does the filling.
 */
#include "game/script/model_views/trail_ring.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(TrailRingTable, gTrailRings);

namespace {

// The world position of the node: the translation row of its world matrix, read
// by making that matrix current for a moment.
Vec4 NodePosition(const ModelInstance& instance, int32_t node) {
  rex::GuestLocal<Vec4> position;
  // The node's number indexes the instance's array of 64-byte world matrices, so node 3 lies at
  // +192. The restore below must stay paired with this save.
  MatrixSaveCurrent(instance.world.address() + static_cast<uint32_t>(node) * sizeof(Matrix44));
  MatrixGetTranslation(position.address());
  MatrixRestoreSaved();
  return *position;
}

}  // namespace

TrailRing& TrailRingOf(uint32_t thread) {
  // The thread must be an element of gScriptThreads, since its position there selects the ring.
  const uint32_t index = (thread - gScriptThreads.address()) / sizeof(ScriptThread);
  return (*gTrailRings)[index];
}

void TrailRingReset(TrailRing& ring) {
  ring.newest = kTrailRingRefill;
  ring.refusal_logged = 0;
}

uint32_t TrailRingEntry(uint32_t ring, int32_t n) {
  int32_t k = n % kTrailRingLength;
  // The remainder takes the sign of n: -1 gives -1 and becomes 47, while 48 already gives 0.
  if (k < 0) k += kTrailRingLength;
  return rex::GuestAddressOf(&rex::GuestPtr<TrailRing>(ring)->positions[k]);
}
REX_FUNC_AT(TrailRingEntry, 0x821513F0);

uint32_t TrailRecordPosition(uint32_t ring_address, uint32_t slot_address) {
  TrailRing& ring = *rex::GuestPtr<TrailRing>(ring_address);
  const uint32_t instance = rex::GuestPtr<EventModelSlot>(slot_address)->instance;
  const ModelInstance& model = InstanceAt(instance);
  if (model.node_count <= kTrailNode) {
    if (ring.refusal_logged == 0) {
      rex::log::Get("script").error("a trail view follows node {}, but its model has {} nodes; no trail is drawn",
                                    kTrailNode, static_cast<int32_t>(model.node_count));
    }
    ring.refusal_logged = 1;
    return 0;
  }
  // NodePosition reads the world matrices, so they have to be computed first.
  ModelComputeWorld(instance);
  const Vec4 position = NodePosition(model, kTrailNode);
  if (ring.newest == kTrailRingRefill) {
    // With all entries equal, a new trail starts without length and does not reach back to places
    // from before the reset.
    for (Vec4& entry : ring.positions) entry = position;
    ring.newest = 0;
    return 1;
  }
  // From 0 the index goes to 47, then 46, and so on.
  ring.newest = ring.newest == 0 ? kTrailRingLength - 1 : ring.newest - 1;
  ring.positions[ring.newest] = position;
  return 1;
}
REX_FUNC_AT(TrailRecordPosition, 0x82151340);
