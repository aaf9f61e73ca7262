// The sound driver held in the system work block.
#pragma once

#include <cstdint>

// Initialises the driver record.
void SoundDriverReset(uint32_t driver);
// The per-frame tick of the driver in the system work block.
void SoundDriverTick();
// Releases what an initialised driver holds.
void SoundDriverShutdown(uint32_t driver);
