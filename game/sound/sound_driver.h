// The sound driver held in the system work block. The calls keep their places
// in the start-up, the frame and the shutdown, and leave the driver record as
// it is.
#pragma once

#include <cstdint>

#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"

// The driver's record: the block's sound driver storage, whose fields are the
// driver's own.
struct SoundDriver {
  uint8_t storage[kSoundDriverSize];
};
static_assert(sizeof(SoundDriver) == sizeof(SystemWork::sound_driver), "the driver fills its storage exactly");

// The driver record of the system work block at `work`.
inline SoundDriver& SystemWorkSoundDriver(uint32_t work) {
  return *rex::GuestPtr<SoundDriver>(rex::GuestAddressOf(SystemWorkAt(work).sound_driver));
}

// The set-up of the driver record.
void SoundDriverReset(uint32_t driver);
// The per-frame tick of the driver in the system work block.
void SoundDriverTick();
// The release of what the driver holds.
void SoundDriverShutdown(uint32_t driver);
