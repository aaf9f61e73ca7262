// What the stream-channel files share: the channel records and byte lists
// behind the globals, each channel's last play, the check of a channel number,
// and applying a level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/sound/stream_channels.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// What each channel's last play started, for the logs: the entry of the stream
// archive (kNoEntry for a named file or data in memory), and whether the play's
// failure was logged.
struct StreamChannelPlay {
  rex::be<int32_t> entry;           // +0
  rex::be<int32_t> failure_logged;  // +4
};
REX_CHECK_OFFSET(StreamChannelPlay, failure_logged, 4);
REX_CHECK_SIZE(StreamChannelPlay, 8);
// One for each channel the count, a signed byte, can give.
inline constexpr size_t kStreamChannelPlaySlots = 128;
struct StreamChannelPlays {
  StreamChannelPlay channels[kStreamChannelPlaySlots];
};
REX_DECLARE_GLOBAL(StreamChannelPlays, gStreamChannelPlays);

namespace stream {

// The player level of a volume of 1.0 (the player's levels are tenths of a decibel).
inline constexpr int32_t kFullLevel = 0;
// A play's entry word when it started no entry of the stream archive.
inline constexpr int32_t kNoEntry = -1;

// The channel count as the loops use it (the byte, signed).
int32_t ChannelCount();
StreamChannel& ChannelAt(int32_t channel);
// The channel's last play (of a channel that exists).
StreamChannelPlay& PlayAt(int32_t channel);
// Notes the play just started on the channel: the entry, or kNoEntry.
void NotePlay(int32_t channel, int32_t entry);
// gStreamUseOrder and gStreamPoolFlags as host bytes.
uint8_t* UseOrder();
uint8_t* PoolFlags();
// True for a channel 0 .. count-1; any other number is logged as an error of `operation` and refused.
bool ChannelExists(int32_t channel, std::string_view operation);
// The level of the channel for this volume product; passed to the player only when it changed.
void ApplyLevel(StreamChannel& channel, float volume);

}  // namespace stream
