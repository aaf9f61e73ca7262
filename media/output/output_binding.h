// A player's link to its output voice: the binding owns the voice, knows the
// player's channel rings that feed it, and keeps the player-side volume, pitch
// and pan so the player can read them back; it converts the player's integer
// units into the voice's (decibels, a pitch factor, six pan levels). The
// bindings' pass serves every voice and then commits the module's changes
// once. 32 records, set up and finished with the player tables. Also the four
// operations of a channel set (per-channel stream buffers in two groups).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMediaBindingCount = 32;
inline constexpr int32_t kMediaBindingFetchCap = 8224;

struct MediaOutputBinding {
  rex::be<uint32_t> in_use;     // +0
  rex::be<uint32_t> unused_4;   // +4
  rex::be<int32_t> channels;    // +8
  rex::be<int32_t> volume;      // +12, player units
  rex::be<int32_t> pitch;       // +16, coarse x 100 + fine
  rex::be<int32_t> pan[2];      // +20
  rex::be<uint32_t> inputs[2];  // +28
  rex::be<uint32_t> voice;      // +36, MediaOutputVoice; 0 = none
  rex::be<int32_t> pan_lock;    // +40, nonzero: pans are stored, not applied
};
REX_CHECK_OFFSET(MediaOutputBinding, unused_4, 4);
REX_CHECK_OFFSET(MediaOutputBinding, channels, 8);
REX_CHECK_OFFSET(MediaOutputBinding, volume, 12);
REX_CHECK_OFFSET(MediaOutputBinding, pitch, 16);
REX_CHECK_OFFSET(MediaOutputBinding, pan, 20);
REX_CHECK_OFFSET(MediaOutputBinding, inputs, 28);
REX_CHECK_OFFSET(MediaOutputBinding, voice, 36);
REX_CHECK_OFFSET(MediaOutputBinding, pan_lock, 40);
REX_CHECK_SIZE(MediaOutputBinding, 44);

struct MediaOutputBindingTable {
  MediaOutputBinding bindings[kMediaBindingCount];
  rex::be<int32_t> use_count;  // changed atomically
};
REX_DECLARE_GLOBAL(MediaOutputBindingTable, gMediaOutputBindingTable);

struct MediaChannelSet {
  uint8_t unused_0;
  uint8_t state;    // +1: 0 idle, 2 reset
  int8_t channels;  // +2
  uint8_t unused_3;
  rex::be<uint32_t> groups[2][2];  // +4 first group, +12 second group, one buffer per channel
  rex::be<int32_t> counters[2];    // +20
  rex::be<uint32_t> unused_28;
  rex::be<int32_t> mark;  // +32
  rex::be<uint32_t> unused_36[2];
  rex::be<int32_t> counter;  // +44
};
REX_CHECK_OFFSET(MediaChannelSet, state, 1);
REX_CHECK_OFFSET(MediaChannelSet, channels, 2);
REX_CHECK_OFFSET(MediaChannelSet, groups, 4);
REX_CHECK_OFFSET(MediaChannelSet, counters, 20);
REX_CHECK_OFFSET(MediaChannelSet, mark, 32);
REX_CHECK_OFFSET(MediaChannelSet, counter, 44);
REX_CHECK_SIZE(MediaChannelSet, 48);

uint32_t MediaBindingCreate(uint32_t inputs, int32_t count);
void MediaBindingRelease(uint32_t binding);
void MediaBindingStop(uint32_t binding);
void MediaBindingStopIf(uint32_t binding, int32_t flag);
void MediaBindingStartStop(uint32_t binding, int32_t flag);
void MediaBindingPause(uint32_t binding, int32_t pause);
void MediaBindingSetEnd(uint32_t binding);
void MediaBindingSetChannels(uint32_t binding, int32_t channels);
void MediaBindingSetRate(uint32_t binding, int32_t rate);
void MediaBindingSetVolume(uint32_t binding, int32_t level);
void MediaBindingSetPitch(uint32_t binding, int32_t coarse, int32_t fine);
void MediaBindingGetPitch(uint32_t binding, uint32_t coarse, uint32_t fine);
void MediaBindingSetPan(uint32_t binding, int32_t channel, int32_t pan);
void MediaBindingGetPlayed(uint32_t binding, uint32_t position, uint32_t rate);
uint32_t MediaBindingGetBuffered(uint32_t binding);
int32_t MediaBindingGetSpace(uint32_t binding);
int32_t MediaBindingIsPlaying(uint32_t binding);
void MediaBindingServerPass();

void MediaChannelSetClear(uint32_t set);
void MediaChannelSetReset(uint32_t set);
void MediaChannelSetIdle(uint32_t set);
void MediaChannelSetMark(uint32_t set, int32_t value);

namespace media {

inline MediaOutputBinding& BindingAt(uint32_t binding) { return *rex::GuestPtr<MediaOutputBinding>(binding); }
// The pitch factor of a value of coarse x 100 + fine.
float PitchFactor(int32_t coarse, int32_t fine);

}  // namespace media
