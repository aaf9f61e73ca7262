// The streamed-sound channels: media players for music and voice streams. The
// calls keep their places in the start-up, the frame and the shutdown, and
// make, poll and destroy no channel; the master volume of the streamed sound
// is kept.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The master volume of the streamed sound (1.0 = full).
REX_DECLARE_GLOBAL(rex::be<float>, gStreamMasterVolume);

// Takes `count` channel formats, a table of {channel count, sample rate} pairs of u16; creates no channel.
void StreamChannelsInit(uint32_t count, uint32_t n, uint32_t configuration);
// Per-frame poll of the channels.
void StreamChannelsUpdate();
// Destroys the channels.
void StreamChannelsShutdown();
// Stops the channel when it plays (-1: every channel).
void StreamStop(int32_t channel);
// Sets the master volume of the streamed sound.
void StreamSetMasterVolume(float level);
// Stops every channel's player and resets the channels' volume and status.
void StreamChannelsReset();
