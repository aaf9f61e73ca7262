// Channel levels from volumes, the master stream volume, the playback-controller
// notification that mutes the music channel and the movie sound, and the movie volume.
#include <cmath>

#include "game/core/math/guest_float.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/sound/stream/stream_state.h"
#include "media/movie/movie_players.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(uint8_t, gMovieVolumeLevel);

namespace {

// At or below this volume a channel is silent; above it the level is kFullLevel - trunc(kLevelScale x log10(v)).
constexpr float kSilenceThreshold = 0.00001f;
constexpr float kLevelScale = -200.0f;  // tenths of a decibel per decade of amplitude, negated

void ApplyVolume(int32_t channel, float volume) {
  StreamChannel& record = stream::ChannelAt(channel);
  stream::ApplyLevel(record, static_cast<float>(record.audible_factor) * (*gStreamMasterVolume * volume));
  record.volume = volume;
}

uint32_t NotificationListener() {
  return rex::GuestPtr<SharedRef>(SystemComponentRef(gSystem.address(), kSystemListener))->object;
}

}  // namespace

int32_t StreamVolumeToLevel(float volume) {
  if (volume <= kSilenceThreshold) return kStreamSilentLevel;
  const float product = kLevelScale * std::log10(volume);
  // Wrapping subtraction: a NaN's 0x80000000 stays as it is instead of overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(stream::kFullLevel) -
                              static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(product)));
}

void StreamSetVolume(int32_t channel, float volume) {
  if (channel == kStreamEveryChannel) {
    for (int32_t c = 0; c < stream::ChannelCount(); ++c) ApplyVolume(c, volume);
  } else if (stream::ChannelExists(channel, "StreamSetVolume")) {
    ApplyVolume(channel, volume);
  }
}

void StreamSetMasterVolume(float volume) {
  if (volume == *gStreamMasterVolume) return;  // a NaN always differs
  for (int32_t c = 0; c < stream::ChannelCount(); ++c) {
    StreamChannel& record = stream::ChannelAt(c);
    stream::ApplyLevel(record, static_cast<float>(record.audible_factor) * (record.volume * volume));
  }
  *gStreamMasterVolume = volume;
}

void StreamMusicOwnerChanged(int32_t flag) {
  for (int32_t c = 0; c < stream::ChannelCount(); ++c) {
    StreamChannel& record = stream::ChannelAt(c);
    if (c != 0 && record.follows_music_owner == 0) continue;
    record.audible_factor = flag;
    StreamSetVolume(c, record.volume);
  }
  MovieSetMute(static_cast<uint32_t>(flag));
}

void StreamChannelsUpdate() {
  const uint32_t listener = NotificationListener();
  if (rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastId) != kPlaybackControllerChanged) return;
  StreamMusicOwnerChanged(rex::GuestVirtualCall<uint32_t>(listener, kNotifyListenerLastParam) != 0 ? 1 : 0);
}

void MovieSetVolume(int32_t index, float volume) {
  const int32_t record_index = index == -1 ? 0 : index;
  if (record_index < 0 || record_index >= kMoviePlayerCount) {
    rex::log::Get("sound").error("MovieSetVolume: there is no movie record {}", index);
    return;
  }
  MoviePlayerRecord& record = (*gMoviePlayers)[record_index];
  if (record.handle == 0) return;
  record.volume = volume;
  MediaMovieSetVolume(record.handle, StreamVolumeToLevel(static_cast<float>(*gMovieVolumeLevel) * volume));
}

void MovieSetMute(uint32_t flag) {
  *gMovieVolumeLevel = static_cast<uint8_t>(flag);
  MovieSetVolume(0, (*gMoviePlayers)[0].volume);
}

REX_FUNC(StreamVolumeToLevel);
REX_FUNC(StreamSetVolume);
REX_FUNC(StreamSetMasterVolume);
REX_FUNC(StreamMusicOwnerChanged);
REX_FUNC(StreamChannelsUpdate);
REX_FUNC(MovieSetVolume);
REX_FUNC(MovieSetMute);
