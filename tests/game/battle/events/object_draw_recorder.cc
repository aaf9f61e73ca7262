/*
 * Fills every slot of the object drawing table with one routine that copies the object it is given
 * into a list. The routine is reached through the table and gets no recorder, so the list is a
 * static shared by all recorders: constructing one empties it, and two alive at once would mix
 * their objects.
 */
#include "tests/game/battle/events/object_draw_recorder.h"

#include <utility>

#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

std::vector<qvr1::testing::RecordedObject>& RecordedObjects() {
  static std::vector<qvr1::testing::RecordedObject> recorded;
  return recorded;
}

}  // namespace

void ObjectDrawRecorderRoutine(uint32_t object, int32_t /*strip*/) {
  const ShapeElement& e = *rex::GuestPtr<ShapeElement>(object);
  RecordedObjects().push_back({gDrawModeWords->word[0], e.position, e.colour, e.corner0, e.corner1, e.draw_flags,
                               e.batch_state, e.texture_index});
}
REX_FUNC(ObjectDrawRecorderRoutine);

namespace qvr1::testing {

ObjectDrawRecorder::ObjectDrawRecorder() {
  RecordedObjects().clear();
  for (auto& slot : gObjectDrawTable->slots) slot = rex::GuestAddressOfFunction<&ObjectDrawRecorderRoutine>();
}

ObjectDrawRecorder::~ObjectDrawRecorder() {
  // Emptied, the table is filled with its own routines at its next use.
  for (auto& slot : gObjectDrawTable->slots) slot = 0u;
}

// The exchange leaves an empty list behind, so each object is handed out once.
std::vector<RecordedObject> ObjectDrawRecorder::Take() { return std::exchange(RecordedObjects(), {}); }

}  // namespace qvr1::testing
