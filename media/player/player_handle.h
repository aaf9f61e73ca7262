// Stream players: 32 handle records of 196 bytes; a handle is its record's
// guest address (0 is never valid). A player is created on a caller's work
// area (channel rings, input ring, name buffer; it never allocates), started
// on a named file, an archive entry, data in memory or a stream buffer the
// caller fills, and then only polled: every decoding and output step happens
// in the player server's passes. Status: 0 idle, 1 starting, 2 prebuffering,
// 3 playing, 4 draining, 5 play end, 6 error (255 is the status of handle 0).
// Every operation takes the player lock; those named Locked expect it held.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaPlayerCount = 32;
inline constexpr int32_t kMediaPlayerMaxChannels = 2;
inline constexpr uint32_t kMediaChannelBlockBytes = 16576;  // 8192 samples and 96 of overhang
inline constexpr int32_t kMediaChannelBufferBytes = 16384;
inline constexpr int32_t kMediaChannelMarginBytes = 192;
inline constexpr int32_t kMediaChannelCapacity = 8192;
inline constexpr int32_t kMediaChannelStride = 8288;
inline constexpr int32_t kMediaInputMarginBytes = 36;
inline constexpr uint32_t kMediaNameBufferBytes = 256;
inline constexpr int32_t kMediaWholeFileSectors = 0x7FFFFFFF;
inline constexpr int16_t kMediaPanAutomatic = -128;
inline constexpr int16_t kMediaPanLimit = 15;

enum MediaPlayerStatus : uint8_t {
  kMediaPlayerIdle = 0,
  kMediaPlayerStarting = 1,
  kMediaPlayerPrebuffering = 2,
  kMediaPlayerPlaying = 3,
  kMediaPlayerDraining = 4,
  kMediaPlayerPlayEnd = 5,
  kMediaPlayerError = 6,
  kMediaPlayerNoHandle = 255,
};

enum MediaPlayerSource : uint8_t {
  kMediaSourceFile = 0,
  kMediaSourceArchiveEntry = 1,
  kMediaSourceMemory = 2,
  kMediaSourceFeed = 3,
};

struct MediaPlayerHandle {
  uint8_t in_use;                             // +0
  uint8_t status;                             // +1, MediaPlayerStatus
  uint8_t source_kind;                        // +2, MediaPlayerSource
  uint8_t channel_capacity;                   // +3, 1 or 2
  rex::be<uint32_t> slot;                     // +4, MediaDecodeSlot
  rex::be<uint32_t> stream;                   // +8, MediaStream
  rex::be<uint32_t> binding;                  // +12, MediaOutputBinding
  rex::be<uint32_t> input_buffer;             // +16, stream buffer over the input area
  rex::be<uint32_t> source_buffer;            // +20, the current source: input, memory or fed buffer
  rex::be<uint32_t> channel_buffers[2];       // +24
  rex::be<uint32_t> input_area;               // +32
  rex::be<int32_t> input_size;                // +36, a multiple of 2048
  rex::be<int32_t> input_margin;              // +40
  rex::be<uint32_t> channel_area;             // +44, the work area aligned up to 64
  rex::be<int32_t> channel_capacity_samples;  // +48
  rex::be<int32_t> channel_stride;            // +52
  rex::be<int32_t> ticks_per_second;          // +56, server passes per second the feed unit is sized for
  rex::be<int16_t> input_sectors;             // +60
  rex::be<int16_t> read_request_sectors;      // +62
  rex::be<int16_t> volume;                    // +64
  rex::be<int16_t> pan[2];                    // +66, -15..15 or -128 (automatic)
  rex::be<int16_t> unused_70;                 // +70
  rex::be<int32_t> feed_unit;                 // +72, samples one decode step may produce
  rex::be<int32_t> loop_passes;               // +76
  rex::be<int32_t> loop_tail_bytes;           // +80, of the loop-end sector after the loop end
  rex::be<uint32_t> unused_84[3];             // +84
  rex::be<int16_t> error_code;                // +96
  rex::be<uint16_t> unused_98;                // +98
  rex::be<uint32_t> unused_100;               // +100
  rex::be<int16_t> unused_104[2];             // +104
  uint8_t loop_enable;                        // +108
  uint8_t user_flag;                          // +109
  rex::be<uint16_t> unused_110;               // +110
  uint8_t unused_112;                         // +112
  uint8_t prebuffered;                        // +113
  uint8_t unused_114;                         // +114
  uint8_t unused_115;                         // +115
  rex::be<uint32_t> unused_116;               // +116
  rex::be<uint32_t> unused_120[4];            // +120
  rex::be<int32_t> position_base;             // +136
  rex::be<int32_t> wrap_sectors;              // +140, looped file: sectors read before the stream wraps
  rex::be<int32_t> loop_event_samples;        // +144
  rex::be<uint32_t> transfer;                 // +148, MediaTransfer
  uint8_t chain;                              // +152
  uint8_t unused_153[3];                      // +153
  rex::be<int32_t> time_base[2];              // +156
  rex::be<int32_t> chained_samples;           // +164
  uint8_t open_pending;                       // +168
  uint8_t ready;                              // +169
  rex::be<uint16_t> unused_170;               // +170
  rex::be<uint32_t> name_buffer;              // +172
  rex::be<uint32_t> open_name;                // +176
  rex::be<uint32_t> device_word;              // +180
  rex::be<int32_t> first_sector;              // +184
  rex::be<int32_t> source_sectors;            // +188
  rex::be<int32_t> unused_192;                // +192
};
REX_CHECK_OFFSET(MediaPlayerHandle, status, 1);
REX_CHECK_OFFSET(MediaPlayerHandle, source_kind, 2);
REX_CHECK_OFFSET(MediaPlayerHandle, channel_capacity, 3);
REX_CHECK_OFFSET(MediaPlayerHandle, slot, 4);
REX_CHECK_OFFSET(MediaPlayerHandle, stream, 8);
REX_CHECK_OFFSET(MediaPlayerHandle, binding, 12);
REX_CHECK_OFFSET(MediaPlayerHandle, input_buffer, 16);
REX_CHECK_OFFSET(MediaPlayerHandle, source_buffer, 20);
REX_CHECK_OFFSET(MediaPlayerHandle, channel_buffers, 24);
REX_CHECK_OFFSET(MediaPlayerHandle, input_area, 32);
REX_CHECK_OFFSET(MediaPlayerHandle, input_size, 36);
REX_CHECK_OFFSET(MediaPlayerHandle, input_margin, 40);
REX_CHECK_OFFSET(MediaPlayerHandle, channel_area, 44);
REX_CHECK_OFFSET(MediaPlayerHandle, channel_capacity_samples, 48);
REX_CHECK_OFFSET(MediaPlayerHandle, channel_stride, 52);
REX_CHECK_OFFSET(MediaPlayerHandle, ticks_per_second, 56);
REX_CHECK_OFFSET(MediaPlayerHandle, input_sectors, 60);
REX_CHECK_OFFSET(MediaPlayerHandle, read_request_sectors, 62);
REX_CHECK_OFFSET(MediaPlayerHandle, volume, 64);
REX_CHECK_OFFSET(MediaPlayerHandle, pan, 66);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_70, 70);
REX_CHECK_OFFSET(MediaPlayerHandle, feed_unit, 72);
REX_CHECK_OFFSET(MediaPlayerHandle, loop_passes, 76);
REX_CHECK_OFFSET(MediaPlayerHandle, loop_tail_bytes, 80);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_84, 84);
REX_CHECK_OFFSET(MediaPlayerHandle, error_code, 96);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_98, 98);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_100, 100);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_104, 104);
REX_CHECK_OFFSET(MediaPlayerHandle, loop_enable, 108);
REX_CHECK_OFFSET(MediaPlayerHandle, user_flag, 109);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_110, 110);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_112, 112);
REX_CHECK_OFFSET(MediaPlayerHandle, prebuffered, 113);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_114, 114);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_115, 115);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_116, 116);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_120, 120);
REX_CHECK_OFFSET(MediaPlayerHandle, position_base, 136);
REX_CHECK_OFFSET(MediaPlayerHandle, wrap_sectors, 140);
REX_CHECK_OFFSET(MediaPlayerHandle, loop_event_samples, 144);
REX_CHECK_OFFSET(MediaPlayerHandle, transfer, 148);
REX_CHECK_OFFSET(MediaPlayerHandle, chain, 152);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_153, 153);
REX_CHECK_OFFSET(MediaPlayerHandle, time_base, 156);
REX_CHECK_OFFSET(MediaPlayerHandle, chained_samples, 164);
REX_CHECK_OFFSET(MediaPlayerHandle, open_pending, 168);
REX_CHECK_OFFSET(MediaPlayerHandle, ready, 169);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_170, 170);
REX_CHECK_OFFSET(MediaPlayerHandle, name_buffer, 172);
REX_CHECK_OFFSET(MediaPlayerHandle, open_name, 176);
REX_CHECK_OFFSET(MediaPlayerHandle, device_word, 180);
REX_CHECK_OFFSET(MediaPlayerHandle, first_sector, 184);
REX_CHECK_OFFSET(MediaPlayerHandle, source_sectors, 188);
REX_CHECK_OFFSET(MediaPlayerHandle, unused_192, 192);
REX_CHECK_SIZE(MediaPlayerHandle, 196);

// The player layer's state: the handles, the tick rate new handles take, and
// the server's busy word (0 idle; 1 decode pass, 2 player services, 3 output pass).
struct MediaPlayerTable {
  MediaPlayerHandle players[kMediaPlayerCount];
  rex::be<int32_t> default_ticks;
  rex::be<int32_t> server_phase;
};
REX_DECLARE_GLOBAL(MediaPlayerTable, gMediaPlayerTable);

// Creation and destruction.
uint32_t MediaPlayerCreate(int32_t channels, uint32_t work_area, int32_t size);
void MediaPlayerDestroy(uint32_t player);
void MediaPlayerDestroyAll();
uint32_t MediaPlayerCreateLocked(int32_t channels, uint32_t work_area, int32_t size);
void MediaPlayerDestroyLocked(uint32_t player);

// Starts and stops.
void MediaPlayerStartFile(uint32_t player, uint32_t name);
void MediaPlayerStartArchiveEntry(uint32_t player, int32_t archive, int32_t entry);
void MediaPlayerStartMemory(uint32_t player, uint32_t data);
void MediaPlayerStartFeed(uint32_t player, uint32_t buffer);
void MediaPlayerStop(uint32_t player);
void MediaPlayerStopLocked(uint32_t player);
void MediaPlayerResetPlay(uint32_t player);
void MediaPlayerStartSource(uint32_t player, uint32_t source);
void MediaPlayerOpenStream(uint32_t player, uint32_t name, uint32_t device_word, int32_t first_sector, int32_t sectors);
void MediaPlayerSetChain(uint32_t player, int32_t enable);

// Queries and settings.
uint32_t MediaPlayerGetStatus(uint32_t player);
int32_t MediaPlayerGetErrorCode(uint32_t player);
int32_t MediaPlayerGetChannelCount(uint32_t player);
int32_t MediaPlayerGetSampleRate(uint32_t player);
void MediaPlayerGetTime(uint32_t player, uint32_t samples, uint32_t rate);
void MediaPlayerGetTimeLocked(uint32_t player, uint32_t samples, uint32_t rate);
void MediaPlayerQueryPosition(uint32_t player, uint32_t samples, uint32_t rate);
void MediaPlayerSetVolume(uint32_t player, int32_t level);
int32_t MediaPlayerGetVolume(uint32_t player);
void MediaPlayerSetPan(uint32_t player, int32_t channel, int32_t pan);
void MediaPlayerSetPanLocked(uint32_t player, int32_t channel, int32_t pan);
int32_t MediaPlayerGetPan(uint32_t player, int32_t channel);
void MediaPlayerApplyPan(uint32_t player);
void MediaPlayerSetPitch(uint32_t player, int32_t coarse, int32_t fine);
void MediaPlayerGetPitch(uint32_t player, uint32_t coarse, uint32_t fine);
void MediaPlayerPause(uint32_t player, int32_t pause);
void MediaPlayerSetTicks(uint32_t player, int32_t ticks);
void MediaPlayerSetTickRate(int32_t ticks);
void MediaPlayerSetUserFlag(uint32_t player, int32_t value);
void MediaPlayerSetHeaderCallback(uint32_t player, uint32_t function, uint32_t user);
void MediaPlayerSetCodecNative(uint32_t player);
uint32_t MediaPlayerGetExtContext(uint32_t player);
int32_t MediaPlayerResyncTime(uint32_t player);
// The samples of its stream the player skipped for a frame step: its streams
// have no skip, so none.
int32_t MediaPlayerSkip(uint32_t player, int32_t samples);

// The server.
void MediaPlayerExecServer();
void MediaPlayerServerPass();
void MediaPlayerService(uint32_t player);
void MediaPlayerBeginPlay(uint32_t player);
void MediaPlayerPrebuffer(uint32_t player);
void MediaPlayerPlayStep(uint32_t player);
void MediaPlayerDrainStep(uint32_t player);
void MediaPlayerCheckErrors(uint32_t player);
// Events of the decode slot and the read stream, all with the player handle.
void MediaPlayerOnDataEnd(uint32_t player);
void MediaPlayerOnLoopStart(uint32_t player);
void MediaPlayerOnLoopEnd(uint32_t player);
void MediaPlayerOnStreamEnd(uint32_t player);

namespace media {

inline MediaPlayerHandle& PlayerAt(uint32_t player) { return *rex::GuestPtr<MediaPlayerHandle>(player); }

}  // namespace media
