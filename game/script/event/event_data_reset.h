// The reset of what a script context has loaded for its event scene: the
// queued event objects of both contexts are deleted, every record of the
// context's resource tables is released and zeroed, the context's stage
// effect primitives are destroyed, and the event camera's view description
// gets its start values.
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kRadialLineSetBytes = 12352;

// One byte per context: set while the context's stage effects own the
// primitives of the system work block's primitive group.
using EventStageFxFlags = uint8_t[2];
REX_DECLARE_GLOBAL(EventStageFxFlags, gEventStageFxFlags);
// The radial line sets of the two contexts (the radial line burst gives them their fields).
using RadialLineSetStorage = uint8_t[2][kRadialLineSetBytes];
REX_DECLARE_GLOBAL(RadialLineSetStorage, gRadialLineSets);

void EventObjectsLoad(int32_t slot);
