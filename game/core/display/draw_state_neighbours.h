// The draw-state services of the render core and the model drawing that the
// display configuration uses. Their owners define them under these names;
// until a program links an owner, a use is a fatal error naming it.
#pragma once

#include <cstdint>

#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The current screen size, as RenderSettingsApply computed it.
[[gnu::weak]] extern rex::GuestGlobal<rex::be<int32_t>> gScreenWidthCurrent;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<int32_t>> gScreenHeightCurrent;

// Applies a render settings record (0: gDefaultRenderSettings) to the frame's
// draw state and computes the current screen size.
[[gnu::weak]] void RenderSettingsApply(uint32_t record, uint32_t b);
// Hands a pair of values to the platform object (its operation 59).
[[gnu::weak]] uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b);
