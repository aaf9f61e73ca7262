// The streamed-sound channels: media players for music and voice streams. The
// calls keep their places in the start-up, the frame and the shutdown, and
// make, poll and destroy no channel.
#pragma once

#include <cstdint>

// Takes `count` channel formats, a table of {channel count, sample rate} pairs of u16; creates no channel.
void StreamChannelsInit(uint32_t count, uint32_t n, uint32_t configuration);
// Per-frame poll of the channels.
void StreamChannelsUpdate();
// Destroys the channels.
void StreamChannelsShutdown();
