// Creating, resetting and destroying the stream channels.
#include <algorithm>

#include "game/core/memory/mem_heap.h"
#include "game/sound/stream/stream_state.h"
#include "media/player/player_handle.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

// Builds the stream channels on four parallel heap arrays, returns them to their starting state
// and frees them again. Init makes the arrays first, then for each format entry a work area and
// the media player that uses it, raising the shared count as each channel is finished. Reset and
// Shutdown loop up to that count, so they touch finished channels only, even after Init ran out of
// memory partway. Init overwrites the array globals without freeing what they held, so a Shutdown
// belongs between two Inits.
REX_GLOBAL(rex::be<uint32_t>, gStreamChannels);
REX_GLOBAL(rex::be<int32_t>, gStreamChannelCount);
REX_GLOBAL(int8_t, gStreamChannelCountByte);
REX_GLOBAL(rex::be<float>, gStreamMasterVolume);
REX_GLOBAL(rex::be<uint32_t>, gStreamUseOrder);
REX_GLOBAL(rex::be<uint32_t>, gStreamPoolFlags);
REX_GLOBAL(rex::be<uint32_t>, gStreamWorkAreas);
REX_GLOBAL(StreamChannelPlays, gStreamChannelPlays);

namespace {

constexpr uint32_t kStreamAlignment = 16;
constexpr uint32_t kBlockBytes = 2048;
constexpr uint32_t kBytesPerKilohertz = 25000;  // output bytes kept per kHz of rate, before the division below
constexpr uint32_t kRateDivisor = 44;
constexpr uint32_t kWorkAreaExtra = 100;

// Up to one more 2048-byte block: a full one when the size is already a multiple.
uint32_t Blocks(uint32_t bytes) { return (bytes + kBlockBytes) & ~(kBlockBytes - 1); }

// For 2 channels at 44100 Hz with 2 buffers, the rate truncates to 44, the output is 2 x 44 x
// 25000 / 44 = 50000, three shares make 150000, and Blocks raises that to 151552 before the other
// two terms are added.
uint32_t WorkAreaSize(uint32_t channels, uint32_t rate, uint32_t buffers) {
  const uint32_t output = (channels * ((rate / 1000) * kBytesPerKilohertz)) / kRateDivisor;
  return Blocks(output * (buffers + 1)) + channels * kMediaChannelBlockBytes + kWorkAreaExtra;
}

uint32_t HeapBlock(uint32_t bytes) { return MemHeapAlloc(MemGlobalHeap(), bytes, kStreamAlignment); }

// ChannelCount reads the byte, so a count must stay within 127: 128 would come back as -128 and
// the loops would visit nothing.
void SetCount(uint32_t count) {
  *gStreamChannelCount = static_cast<int32_t>(count);
  *gStreamChannelCountByte = static_cast<int8_t>(count);
}

rex::be<uint32_t>* WorkAreas() { return rex::GuestPtr<rex::be<uint32_t>>(*gStreamWorkAreas); }

void Refuse(uint32_t count, uint32_t made, uint32_t bytes) {
  rex::log::Get("sound").error("stream channels: no memory for {} bytes; {} of {} channels made", bytes, made, count);
}

}  // namespace

void StreamChannelsInit(uint32_t count, uint32_t buffers, uint32_t formats) {
  *gStreamMasterVolume = 1.0f;
  *gMovieVolumeLevel = 1;  // movie sound stays audible until the first notification
  SetCount(0);
  const uint32_t arrays[] = {HeapBlock(count * sizeof(StreamChannel)), HeapBlock(count), HeapBlock(count),
                             HeapBlock(count * sizeof(uint32_t))};
  // The globals are assigned only once all four blocks exist, so a failure here leaves the count
  // at 0.
  if (std::find(std::begin(arrays), std::end(arrays), 0u) != std::end(arrays)) {
    for (const uint32_t block : arrays) MemHeapFree(block);
    return Refuse(count, 0, count * sizeof(StreamChannel));
  }
  *gStreamChannels = arrays[0];
  *gStreamUseOrder = arrays[1];
  *gStreamPoolFlags = arrays[2];
  *gStreamWorkAreas = arrays[3];
  const auto* format = rex::GuestPtr<StreamChannelFormat>(formats);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t channels = static_cast<uint32_t>(int32_t{format[i].channels});
    const uint32_t size = WorkAreaSize(channels, format[i].rate, buffers);
    const uint32_t area = HeapBlock(size);
    // The i channels already made stay in use, with the arrays kept for them until Shutdown.
    if (area == 0) return Refuse(count, i, size);
    WorkAreas()[i] = area;
    StreamChannel& channel = stream::ChannelAt(static_cast<int32_t>(i));
    channel = {};
    channel.player = MediaPlayerCreate(static_cast<int32_t>(channels), area, static_cast<int32_t>(size));
    channel.volume = 1.0f;
    // Recorded without a call to the player, so ApplyLevel skips level 0 until another level has
    // been applied.
    channel.applied_level = stream::kFullLevel;
    channel.audible_factor = 1;
    stream::UseOrder()[i] = static_cast<uint8_t>(i);
    stream::PoolFlags()[i] = 1;
    // Raised last, so a counted channel has its record, player and list bytes set.
    SetCount(i + 1);
  }
}

void StreamChannelsReset() {
  *gStreamMasterVolume = 1.0f;
  for (int32_t i = 0; i < stream::ChannelCount(); ++i) {
    StreamChannel& channel = stream::ChannelAt(i);
    MediaPlayerStop(channel.player);
    channel.volume = 1.0f;
    channel.status = kMediaPlayerIdle;
    stream::UseOrder()[i] = static_cast<uint8_t>(i);
    stream::PoolFlags()[i] = 1;
    channel.follows_music_owner = 0;
    if (i != 0) channel.audible_factor = 1;  // the music channel stays muted while the console's music plays
    // Master and channel volume are both 1.0 here, so the factor alone decides: 1 gives level 0,
    // and 0 gives -999.
    channel.applied_level = StreamVolumeToLevel(static_cast<float>(channel.audible_factor));
    MediaPlayerSetVolume(channel.player, channel.applied_level);
  }
}

void StreamChannelsShutdown() {
  for (int32_t i = 0; i < stream::ChannelCount(); ++i) {
    // The player goes before the work area it was created on.
    MediaPlayerDestroy(stream::ChannelAt(i).player);
    MemHeapFree(WorkAreas()[i]);
  }
  for (rex::be<uint32_t>* array : {&*gStreamChannels, &*gStreamUseOrder, &*gStreamPoolFlags, &*gStreamWorkAreas}) {
    MemHeapFree(*array);
    *array = 0;
  }
  SetCount(0);
}

REX_FUNC(StreamChannelsInit);
REX_FUNC(StreamChannelsReset);
REX_FUNC(StreamChannelsShutdown);
