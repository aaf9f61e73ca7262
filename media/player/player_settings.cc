// The player's queries and settings: status, error code, stream parameters,
// position, volume, pan, pitch, pause, tick rate, the movie layer's settings
// and its frame-step skip. Each operation takes the player lock and checks
// its handle.
#include <algorithm>

#include "media/base/media_player_errors.h"
#include "media/os/player_lock.h"
#include "media/output/output_binding.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::PlayerAt;

// The record of a handle, or null after a report naming the operation.
MediaPlayerHandle* CheckedPlayer(uint32_t player, const char* operation) {
  // Only 0 is caught; any other value is used as a record address, so callers must pass a handle
  // that MediaPlayerCreate gave them.
  if (player != 0) return &PlayerAt(player);
  media::PlayerError(std::string("media player ") + operation + ": null handle");
  return nullptr;
}

// The stream's parameters are known once its header is read (status 2 and on).
bool HeaderKnown(const MediaPlayerHandle& record) {
  return record.status != kMediaPlayerIdle && record.status != kMediaPlayerStarting;
}

}  // namespace

uint32_t MediaPlayerGetStatus(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "status");
  return record == nullptr ? static_cast<uint32_t>(kMediaPlayerNoHandle) : record->status;
}

int32_t MediaPlayerGetErrorCode(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "error code");
  // The server also stores -1 when a play fails, so this result alone does not tell a null handle
  // from a failed player; the status does (255 against 6).
  return record == nullptr ? -1 : record->error_code.Get();
}

int32_t MediaPlayerGetChannelCount(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "channel count");
  if (record == nullptr) return -1;
  // Three kinds of answer: -1 for a null handle, 0 while idle or starting, otherwise the slot's
  // count.
  return HeaderKnown(*record) ? static_cast<int32_t>(MediaDecodeGetChannels(record->slot)) : 0;
}

int32_t MediaPlayerGetSampleRate(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "sample rate");
  if (record == nullptr) return -1;
  return HeaderKnown(*record) ? static_cast<int32_t>(MediaDecodeGetSampleRate(record->slot)) : 0;
}

void MediaPlayerGetTime(uint32_t player, uint32_t samples, uint32_t rate) {
  media::PlayerLockScope hold;
  MediaPlayerGetTimeLocked(player, samples, rate);
}

void MediaPlayerGetTimeLocked(uint32_t player, uint32_t samples, uint32_t rate) {
  if (player == 0 || samples == 0 || rate == 0) {
    return media::PlayerError("media player time: null handle or null result");
  }
  // The query below writes through both addresses unchecked, which is why all three arguments are
  // tested first.
  MediaPlayerQueryPosition(player, samples, rate);
}

void MediaPlayerQueryPosition(uint32_t player, uint32_t samples, uint32_t rate) {
  const MediaPlayerHandle& record = PlayerAt(player);
  switch (record.status) {
    case kMediaPlayerPlaying:
    case kMediaPlayerDraining:
      // The binding fills in both results, so the position follows what was played, not what was
      // decoded.
      MediaBindingGetPlayed(record.binding, samples, rate);
      break;
    case kMediaPlayerPlayEnd:
      // The samples the stream decoded to, as the position counted them while it played.
      rex::Store<int32_t>(samples, static_cast<int32_t>(MediaDecodeGetTotalSamples(record.slot)));
      rex::Store<int32_t>(rate, static_cast<int32_t>(MediaDecodeGetSampleRate(record.slot)));
      break;
    default:
      rex::Store<int32_t>(samples, 0);
      // A rate of 1 rather than 0 lets a caller divide samples by rate even when nothing is
      // playing.
      rex::Store<int32_t>(rate, 1);
      break;
  }
  // Reads the result back to add the base, so every case above must have stored a sample count
  // first.
  rex::Store<int32_t>(samples, rex::Load<int32_t>(samples) + record.position_base);
}

void MediaPlayerSetVolume(uint32_t player, int32_t level) {
  media::PlayerLockScope hold;
  MediaPlayerHandle* record = CheckedPlayer(player, "set volume");
  if (record == nullptr) return;
  // Keeps the caller's level without the header's share. The server sets this value again for each
  // new stream, and a stored sum would gain the header volume once more each time.
  record->volume = static_cast<int16_t>(level);
  int32_t applied = record->volume;
  // With a level of -200 and a header volume of -50, the binding gets -250 while
  // MediaPlayerGetVolume still returns -200.
  if (record->ready == 1) applied += MediaDecodeGetHeaderVolume(record->slot);
  MediaBindingSetVolume(record->binding, applied);
}

int32_t MediaPlayerGetVolume(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "volume");
  return record == nullptr ? 0 : record->volume.Get();
}

void MediaPlayerSetPan(uint32_t player, int32_t channel, int32_t pan) {
  media::PlayerLockScope hold;
  MediaPlayerSetPanLocked(player, channel, pan);
}

// Expects the player lock to be held; MediaPlayerSetPan is the variant that takes it.
void MediaPlayerSetPanLocked(uint32_t player, int32_t channel, int32_t pan) {
  MediaPlayerHandle* record = CheckedPlayer(player, "set pan");
  if (record == nullptr) return;
  if (channel != 0 && channel != 1) return media::PlayerError("media player set pan: the channel is not 0 or 1");
  const bool automatic = pan == kMediaPanAutomatic;
  // The automatic value -128 lies outside the limits, so it must bypass the clamp or it would
  // become -15. An ordinary pan of 40 becomes 15.
  const int32_t clamped = automatic ? pan : std::clamp<int32_t>(pan, -kMediaPanLimit, kMediaPanLimit);
  int32_t offset = 0;
  if (record->ready == 1) {
    const int32_t header = MediaDecodeGetHeaderPan(record->slot, channel);
    // A header pan that is itself automatic contributes no offset.
    if (header != kMediaPanAutomatic) offset = header;
  }
  int32_t effective = clamped;
  if (automatic) {
    const bool stereo = MediaDecodeGetChannels(record->slot) == 2;
    // Automatic spreads a two-channel stream fully, channel 0 to -15 and channel 1 to 15, and
    // centres anything else.
    effective = stereo ? (channel == 0 ? -kMediaPanLimit : kMediaPanLimit) : 0;
  }
  effective += offset;
  // Stored without the header offset and with automatic still as -128, so MediaPlayerApplyPan can
  // work it out afresh for the next stream. A pan of 5 with a header pan of 3 sends 8 to the
  // binding and stores 5.
  record->pan[channel] = static_cast<int16_t>(clamped);
  // The pan is kept even when the player lacks the channel; only the binding call is replaced by a
  // report.
  if (channel < record->channel_capacity) {
    MediaBindingSetPan(record->binding, channel, effective);
  } else {
    media::PlayerError("media player set pan: the player has no such channel");
  }
}

int32_t MediaPlayerGetPan(uint32_t player, int32_t channel) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "pan");
  if (record == nullptr) return 0;
  if (channel != 0 && channel != 1) {
    media::PlayerError("media player pan: the channel is not 0 or 1");
    return 0;
  }
  // Returns -128 for a channel left on automatic, not the position worked out for it.
  return record->pan[channel];
}

void MediaPlayerApplyPan(uint32_t player) {
  const MediaPlayerHandle& record = PlayerAt(player);
  MediaPlayerSetPan(player, 0, record.pan[0]);
  // A mono stream skips channel 1, which a one-channel player would otherwise report as an error
  // at every start.
  if (MediaDecodeGetChannels(record.slot) != 1) MediaPlayerSetPan(player, 1, record.pan[1]);
}

void MediaPlayerSetPitch(uint32_t player, int32_t coarse, int32_t fine) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "set pitch");
  // The pitch lives in the binding, not in the record, so the server reads it back from there when
  // a new stream begins.
  if (record != nullptr) MediaBindingSetPitch(record->binding, coarse, fine);
}

void MediaPlayerGetPitch(uint32_t player, uint32_t coarse, uint32_t fine) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "pitch");
  // With a null handle neither result is written, so callers should set both beforehand.
  if (record != nullptr) MediaBindingGetPitch(record->binding, coarse, fine);
}

void MediaPlayerPause(uint32_t player, int32_t pause) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "pause");
  // Only the binding is told; the player's status does not change here, so a paused player can
  // still report playing.
  if (record != nullptr) MediaBindingPause(record->binding, pause);
}

void MediaPlayerSetTicks(uint32_t player, int32_t ticks) {
  media::PlayerLockScope hold;
  MediaPlayerHandle* record = CheckedPlayer(player, "set ticks");
  if (record == nullptr) return;
  record->ticks_per_second = ticks;
  const uint32_t slot = record->slot;
  // Until the slot is decoding, storing the rate is enough: MediaPlayerBeginPlay derives the feed
  // unit from it once the header is known.
  if (MediaDecodeGetStatus(slot) != kMediaSlotDecoding) return;
  const auto rate = static_cast<int32_t>(MediaDecodeGetSampleRate(slot));
  int32_t unit = ticks == 0 ? 0 : rate / ticks;
  unit = 3 * unit;
  if (MediaDecodeGetLoopFlag(slot) <= 0) unit /= 2;
  const int32_t granule = 2 * static_cast<int32_t>(MediaDecodeGetBlockSamples(slot));
  // A looped stream at 48000 Hz with 30 ticks and 32-sample blocks gives 3 * 1600 = 4800; that is
  // exactly 75 granules of 64, and rounding strictly upwards makes it 76, or 4864 samples.
  record->feed_unit = granule == 0 ? 0 : (unit + granule) / granule * granule;
  MediaDecodeSetFeedUnit(slot, record->feed_unit);
}

void MediaPlayerSetTickRate(int32_t ticks) {
  media::PlayerLockScope hold;
  // Existing players keep their own rate; MediaPlayerSetTicks changes one of those.
  gMediaPlayerTable->default_ticks = ticks;
}

void MediaPlayerSetUserFlag(uint32_t player, int32_t value) {
  media::PlayerLockScope hold;
  MediaPlayerHandle* record = CheckedPlayer(player, "set user flag");
  if (record != nullptr) record->user_flag = static_cast<uint8_t>(value);
}

void MediaPlayerSetHeaderCallback(uint32_t player, uint32_t function, uint32_t user) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "set header callback");
  // The callback is handed to the decode slot and not kept in the record.
  if (record != nullptr) MediaDecodeSetHeaderCallback(record->slot, function, user);
}

void MediaPlayerSetCodecNative(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "set native codec");
  if (record != nullptr) MediaDecodeSetCodecNative(record->slot);
}

uint32_t MediaPlayerGetExtContext(uint32_t player) {
  media::PlayerLockScope hold;
  const MediaPlayerHandle* record = CheckedPlayer(player, "extension context");
  return record == nullptr ? 0 : MediaDecodeGetExtContext(record->slot);
}

int32_t MediaPlayerResyncTime(uint32_t player) {
  media::PlayerLockScope hold;
  // The handle check is called only for its report; the result is 0 with or without a valid
  // handle.
  CheckedPlayer(player, "resynchronise time");
  return 0;
}

int32_t MediaPlayerSkip(uint32_t player, int32_t /*samples*/) {
  media::PlayerLockScope hold;
  CheckedPlayer(player, "skip");
  return 0;
}

REX_FUNC(MediaPlayerGetStatus);
REX_FUNC(MediaPlayerGetErrorCode);
REX_FUNC(MediaPlayerGetChannelCount);
REX_FUNC(MediaPlayerGetSampleRate);
REX_FUNC(MediaPlayerGetTime);
REX_FUNC(MediaPlayerGetTimeLocked);
REX_FUNC(MediaPlayerQueryPosition);
REX_FUNC(MediaPlayerSetVolume);
REX_FUNC(MediaPlayerGetVolume);
REX_FUNC(MediaPlayerSetPan);
REX_FUNC(MediaPlayerSetPanLocked);
REX_FUNC(MediaPlayerGetPan);
REX_FUNC(MediaPlayerApplyPan);
REX_FUNC(MediaPlayerSetPitch);
REX_FUNC(MediaPlayerGetPitch);
REX_FUNC(MediaPlayerPause);
REX_FUNC(MediaPlayerSetTicks);
REX_FUNC(MediaPlayerSetTickRate);
REX_FUNC(MediaPlayerSetUserFlag);
REX_FUNC(MediaPlayerSetHeaderCallback);
REX_FUNC(MediaPlayerSetCodecNative);
REX_FUNC(MediaPlayerGetExtContext);
REX_FUNC(MediaPlayerResyncTime);
REX_FUNC(MediaPlayerSkip);
