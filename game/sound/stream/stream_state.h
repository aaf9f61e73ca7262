// What the stream-channel files share: the channel records and byte lists
// behind the globals, the check of a channel number, and applying a level.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/sound/stream_channels.h"

namespace stream {

// The player level of a volume of 1.0 (the player's levels are tenths of a decibel).
inline constexpr int32_t kFullLevel = 0;

// The channel count as the loops use it (the byte, signed).
int32_t ChannelCount();
StreamChannel& ChannelAt(int32_t channel);
// gStreamUseOrder and gStreamPoolFlags as host bytes.
uint8_t* UseOrder();
uint8_t* PoolFlags();
// True for a channel 0 .. count-1; any other number is logged as an error of `operation` and refused.
bool ChannelExists(int32_t channel, std::string_view operation);
// The level of the channel for this volume product; passed to the player only when it changed.
void ApplyLevel(StreamChannel& channel, float volume);

}  // namespace stream
