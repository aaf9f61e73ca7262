// Services of the sound driver and the main loop that the system work block
// calls: the sound driver record embedded at +1208 is reset with the block and
// shut down when the sound stops, and the block's teardown calls the empty
// marker hook. Their owners define them; a use before an owner is linked is a
// fatal error naming the missing service (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/resources/platform_objects.h"

[[gnu::weak]] void SoundDriverReset(uint32_t driver);
[[gnu::weak]] void SoundDriverShutdown(uint32_t driver);
[[gnu::weak]] void StubNoOp();
