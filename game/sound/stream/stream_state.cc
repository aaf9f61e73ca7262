/*
 * Turns the guest addresses held in the stream globals into host pointers and references, and
 * keeps the player's level in step with the record. The accessors index directly, so a channel
 * number from outside goes through ChannelExists first.
 */
#include "game/sound/stream/stream_state.h"

#include "media/player/player_handle.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace stream {

int32_t ChannelCount() { return *gStreamChannelCountByte; }

StreamChannel& ChannelAt(int32_t channel) { return rex::GuestPtr<StreamChannel>(*gStreamChannels)[channel]; }

StreamChannelPlay& PlayAt(int32_t channel) { return gStreamChannelPlays->channels[channel]; }

void NotePlay(int32_t channel, int32_t entry) { PlayAt(channel) = StreamChannelPlay{entry, 0}; }

uint8_t* UseOrder() { return rex::GuestPtr<uint8_t>(*gStreamUseOrder); }
uint8_t* PoolFlags() { return rex::GuestPtr<uint8_t>(*gStreamPoolFlags); }

bool ChannelExists(int32_t channel, std::string_view operation) {
  if (channel >= 0 && channel < ChannelCount()) return true;
  rex::log::Get("sound").error("{}: there is no stream channel {} ({} channels)", operation, channel, ChannelCount());
  return false;
}

// Volumes that truncate to the same level cause no call: 0.5 and 0.501 both give -60, so moving
// between them leaves the player alone.
void ApplyLevel(StreamChannel& channel, float volume) {
  const int32_t level = StreamVolumeToLevel(volume);
  if (level == channel.applied_level) return;
  MediaPlayerSetVolume(channel.player, level);
  channel.applied_level = level;
}

}  // namespace stream
