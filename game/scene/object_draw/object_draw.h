// Drawing a primitive draw object (a ShapeElement) by its kind, through the
// table of kind routines gObjectDrawTable. The battle HUD, the battle events,
// the 2D element interface and the battle-scene module draw their objects so.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// Kind 0 the plain quad, 1 the textured quad, 2 the textured quad whose edge
// pass keeps its state bit.
inline constexpr uint32_t kObjectDrawKinds = 3;
inline constexpr int32_t kObjectKindTextured = 1;

using ObjectDrawTable = rex::OperationTable<kObjectDrawKinds>;
REX_DECLARE_GLOBAL(ObjectDrawTable, gObjectDrawTable);

// With `open` non-zero the object's own kind-6 batch is opened first and
// flushed last; with 0 the caller owns the open batch. A kind outside the
// table draws nothing (logged).
void ObjectDrawByKind(uint32_t object, int32_t open);
