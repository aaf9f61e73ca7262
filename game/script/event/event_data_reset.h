// The reset of what a script context has loaded for its event scene: the
// queued event objects of both contexts are deleted, every record of the
// context's resource tables is released and zeroed, the context's stage
// effect primitives are destroyed, its two radial line sets are cleared, and
// the event camera's view description gets its start values.
#pragma once

#include <cstdint>

#include "game/script/radial/radial_line_set.h"
#include "rex/memory/guest_globals.h"

// One byte per context: set while the context's stage effects own the
// primitives of the system work block's primitive group.
using EventStageFxFlags = uint8_t[2];
REX_DECLARE_GLOBAL(EventStageFxFlags, gEventStageFxFlags);

void EventObjectsLoad(int32_t slot);
