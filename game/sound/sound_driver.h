// The sound driver held in the system work block. The calls keep their places
// in the start-up, the frame and the shutdown, and leave the driver record as
// it is.
#pragma once

#include <cstdint>

// The set-up of the driver record.
void SoundDriverReset(uint32_t driver);
// The per-frame tick of the driver in the system work block.
void SoundDriverTick();
// The release of what the driver holds.
void SoundDriverShutdown(uint32_t driver);
