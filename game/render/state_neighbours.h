// What the render state side uses of the model code's frame settings that the
// model code does not provide yet. Its owner defines it under this name; until
// a program links the owner, a use is a fatal error naming it.
#pragma once

#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The depth value at the near plane of the frame settings [depthMax].
[[gnu::weak]] extern rex::GuestGlobal<rex::be<float>> gFrameNearDepth;
