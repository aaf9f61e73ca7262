// The streamed-sound channels: a fixed set of media players for music, voice
// lines and other streams, addressed by channel number. A new stream takes a
// free channel (or, by the caller's policy, replaces one), from archive 1, a
// named game file or data in memory; a channel's output level comes from its
// volume, the master stream volume and its audible factor. Once a frame the
// playback-controller notification mutes or restores the music channel and
// the movie sound. Also the movie volume of the game's movie record.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// One channel.
struct StreamChannel {
  rex::be<uint32_t> player;              // +0, the media player handle
  rex::be<int32_t> status;               // +4, the player status last read (0 idle, 1 started, 3 playing, 5 play end)
  rex::be<float> volume;                 // +8, the volume last requested
  rex::be<int32_t> applied_level;        // +12, the output level last passed to the player
  rex::be<int32_t> audible_factor;       // +16, 1, or 0 while the console's own music has control
  rex::be<int32_t> follows_music_owner;  // +20, non-zero: a channel other than 0 follows the notification
};
REX_CHECK_OFFSET(StreamChannel, status, 4);
REX_CHECK_OFFSET(StreamChannel, volume, 8);
REX_CHECK_OFFSET(StreamChannel, applied_level, 12);
REX_CHECK_OFFSET(StreamChannel, audible_factor, 16);
REX_CHECK_OFFSET(StreamChannel, follows_music_owner, 20);
REX_CHECK_SIZE(StreamChannel, 24);

// One entry of the format table StreamChannelsInit takes.
struct StreamChannelFormat {
  rex::be<int16_t> channels;
  rex::be<uint16_t> rate;
};
REX_CHECK_SIZE(StreamChannelFormat, 4);

// Channel argument and play policies.
inline constexpr int32_t kStreamEveryChannel = -1;                  // every channel; for the plays: pick a free one
inline constexpr int32_t kStreamGiveUp = -1;                        // policy: no free channel gives -1
inline constexpr int32_t kStreamReuseOldest = -3;                   // policy: take the channel started longest ago
inline constexpr int32_t kStreamNoChannel = -1;                     // a play's result without a channel
inline constexpr int32_t kStreamArchiveClosed = -2;                 // StreamPlay's result while archive 1 is not open
inline constexpr int32_t kStreamSilentLevel = -999;                 // the quietest player level
inline constexpr uint32_t kPlaybackControllerChanged = 0x0A000003;  // notification id

// The channel array, the count (a word, and a byte compared as signed), the
// master volume, the channels from least to most recently started, the
// channels that may be picked automatically, and the players' work areas.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStreamChannels);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gStreamChannelCount);
REX_DECLARE_GLOBAL(int8_t, gStreamChannelCountByte);
REX_DECLARE_GLOBAL(rex::be<float>, gStreamMasterVolume);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStreamUseOrder);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStreamPoolFlags);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gStreamWorkAreas);
// The movie sound's multiplier (1 until the first notification).
REX_DECLARE_GLOBAL(uint8_t, gMovieVolumeLevel);

// Creates `count` channels, each a player for `formats[i]` (a table of
// StreamChannelFormat) with `buffers` buffers of output.
void StreamChannelsInit(uint32_t count, uint32_t buffers, uint32_t formats);
// Stops every channel and restores volumes, order and flags; channel 0 keeps its audible factor.
void StreamChannelsReset();
// Destroys the players and frees the channels; afterwards there are no channels.
void StreamChannelsShutdown();
// Per-frame: follows the playback-controller notification of this frame.
void StreamChannelsUpdate();

// The plays: the channel (or -1 to pick one), the source and the policy; the
// channel used, or -1 (none), or for StreamPlay -2 (archive 1 not open).
int32_t StreamPlay(int32_t channel, uint32_t entry_id, int32_t policy);
int32_t StreamPlayFileByName(int32_t channel, uint32_t name, int32_t policy);
int32_t StreamPlayMemory(int32_t channel, uint32_t data, int32_t policy);

// The channel word that names every channel.
inline constexpr int32_t kEveryChannel = -1;
// Stops the channel when it plays (kEveryChannel: every channel); its status becomes 0.
void StreamStop(int32_t channel);
// Reads the player's status into the channel and returns it (255 for a channel that does not exist).
int32_t StreamRefreshStatus(int32_t channel);
// 1 when the channel's player failed on its stream (the stream did not start, or broke off): what waits on the
// stream goes on without it. The first call of a play that finds the failure logs the stream by its entry.
int32_t StreamFailed(int32_t channel);
// 1 when the channel is idle or at play end (-1: every channel is).
int32_t StreamIsStopped(int32_t channel);
// 1 when the channel plays (-1: every channel does).
int32_t StreamIsPlaying(int32_t channel);
// Pauses (flag non-zero) or resumes the channel's output.
void StreamPause(int32_t channel, int32_t flag);
// The first pickable channel that is idle or at play end, or -1.
int32_t StreamFindFreeChannel();
// Moves the channel to the end of the use order.
void StreamMarkUsed(int32_t channel);

// The player level of a volume: -999 at or below the silence threshold.
int32_t StreamVolumeToLevel(float volume);
// Stores the channel's volume (-1: every channel's) and applies its level.
void StreamSetVolume(int32_t channel, float volume);
// Sets the master stream volume and re-applies every channel's level.
void StreamSetMasterVolume(float volume);
// Mutes (0) or restores (1) channel 0, the channels that follow it, and the movie sound.
void StreamMusicOwnerChanged(int32_t flag);

// Sets the volume of movie record 0 (index -1 or 0) when it holds a movie.
void MovieSetVolume(int32_t index, float volume);
// Sets the movie multiplier and re-applies the volume of movie record 0.
void MovieSetMute(uint32_t flag);
