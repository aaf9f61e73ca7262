// The streamed-sound channels: media players for music and voice streams.
#pragma once

#include <cstdint>

// Creates `count` channels from a table of {channel count, sample rate} pairs of u16.
void StreamChannelsInit(uint32_t count, uint32_t n, uint32_t configuration);
// Per-frame poll of the channels.
void StreamChannelsUpdate();
// Destroys the channels.
void StreamChannelsShutdown();
