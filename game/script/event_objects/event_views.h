// The event objects' projection description, the view description of the event camera [gEventViewDesc].
#pragma once

#include <cstdint>

#include "game/render/view/view_params.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(ViewParams, gEventViewParams);

// A float of the game image: the start value of both coordinates of the view's
// principal point (+24, +28).
inline constexpr uint32_t kEventViewCentreStartAddress = 0x82000988;
