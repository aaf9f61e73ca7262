/*
 * Draws an object by passing it to the routine its kind selects, either inside a batch opened here
 * from the object's own state or inside one the caller has open.
 */
#include "game/scene/object_draw/object_draw.h"

#include "game/render/batch/element_quad.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/shapes/shape_data.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(ObjectDrawTable, gObjectDrawTable);

namespace {

constexpr uint32_t kBoundTexture = 1;
constexpr uint64_t kObjectStateC = 5;
constexpr int32_t kStrip = 1;

uint32_t KindRoutine(int32_t kind) {
  // The routines' order is the kind numbering: kind 1 takes the second, ElementDrawTextured.
  const ObjectDrawTable& table = *rex::GuestPtr<ObjectDrawTable>(
      rex::FillOperationTable<&ElementDrawPlain, &ElementDrawTextured, &ElementDrawTexturedKeep>(gObjectDrawTable));
  return table.slots[kind];
}

}  // namespace

void ObjectDrawByKind(uint32_t object, int32_t open) {
  const ShapeElement& element = *rex::GuestPtr<ShapeElement>(object);
  const int32_t kind = element.kind;
  // The kind indexes the table's slots directly, so it is checked before a batch is opened; a
  // refused object leaves no batch open.
  if (kind < 0 || kind >= static_cast<int32_t>(kObjectDrawKinds)) {
    rex::log::Get("scene").error("ObjectDrawByKind: the object at 0x{:08X} has kind {}, which no routine draws", object,
                                 kind);
    return;
  }
  if (open != 0) {
    PrimBeginKind6(kBoundTexture, element.draw_flags, object + offsetof(ShapeElement, colour), element.texture_index,
                   element.batch_state, kObjectStateC);
  }
  rex::GuestCall(KindRoutine(kind), object, kStrip);
  // A batch the caller opened is left unflushed, so that several objects can share it.
  if (open != 0) PrimFlush();
}

REX_FUNC(ObjectDrawByKind);
