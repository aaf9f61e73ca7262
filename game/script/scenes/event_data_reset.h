// The reset of what a script context has loaded for its event scene: the
// queued event objects of both contexts are deleted, every record of the
// context's resource tables is released and zeroed, the context's stage
// effect primitives are destroyed, its two radial line sets are cleared, and
// the event camera's view description gets its start values.
#pragma once

#include <cstdint>

void EventObjectsLoad(int32_t slot);
