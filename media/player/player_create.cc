// Creating a player on a caller's work area and destroying it: the layout of
// the area, the stream buffers, read stream, decode slot, output binding and
// transfer object the handle owns.
#include <cstdint>

#include "media/base/guest_record.h"
#include "media/base/media_player_errors.h"
#include "media/base/saturating.h"
#include "media/buffer/stream_buffer.h"
#include "media/constants.h"
#include "media/os/player_lock.h"
#include "media/output/output_binding.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"
#include "media/read_stream/transfer.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaPlayerTable, gMediaPlayerTable);

namespace {

using media::PlayerAt;

constexpr uint32_t kChannelAlignment = 64;
// The bytes the input part needs besides its sectors: the margin behind the input area and the
// name buffer.
constexpr int64_t kInputOverhead = kMediaInputMarginBytes + kMediaNameBufferBytes;

// Creates the handle's sub-objects; false when one of them could not be made.
bool CreateParts(MediaPlayerHandle& record) {
  // Each handle is stored in the record as soon as it is made. After a failure the caller can
  // therefore pass the half-built record to MediaPlayerDestroyLocked, which frees what is there.
  record.input_buffer = MediaSbufCreate(record.input_area, record.input_size, kMediaInputMarginBytes);
  if (record.input_buffer == 0) return false;
  record.stream = MediaStreamAlloc(record.input_buffer, 0);
  if (record.stream == 0) return false;
  for (int32_t k = 0; k < record.channel_capacity; ++k) {
    record.channel_buffers[k] =
        MediaSbufCreate(record.channel_area + static_cast<uint32_t>(k) * kMediaChannelBlockBytes,
                        kMediaChannelBufferBytes, kMediaChannelMarginBytes);
    if (record.channel_buffers[k] == 0) return false;
  }
  // The decode slot and the output binding get the same list, the array inside the player's
  // record, so the channel buffers must exist before either is made.
  const uint32_t channel_list = rex::GuestAddressOf(&record.channel_buffers[0]);
  record.slot = MediaDecodeCreate(record.input_buffer, record.channel_capacity, channel_list);
  if (record.slot == 0) return false;
  record.binding = MediaBindingCreate(channel_list, record.channel_capacity);
  if (record.binding == 0) return false;
  record.transfer = MediaTransferCreate(record.input_buffer);
  if (record.transfer == 0) return false;
  // Joins the two ends: the transfer was made on the input buffer and now learns the stream.
  MediaTransferSetStream(record.transfer, record.stream);
  return true;
}

}  // namespace

uint32_t MediaPlayerCreate(int32_t channels, uint32_t work_area, int32_t size) {
  media::PlayerLockScope hold;
  return MediaPlayerCreateLocked(channels, work_area, size);
}

// The caller holds the player lock. Arguments and room are checked before any part is made, and
// every failure returns 0 with the record free again.
uint32_t MediaPlayerCreateLocked(int32_t channels, uint32_t work_area, int32_t size) {
  if (channels < 1 || channels > kMediaPlayerMaxChannels || work_area == 0 || size < 0) {
    media::PlayerError("media player create: 1 or 2 channels, a work area and a size of 0 or more are needed");
    return 0;
  }
  MediaPlayerHandle* free_record = nullptr;
  for (MediaPlayerHandle& record : gMediaPlayerTable->players) {
    if (record.in_use == 0) {
      free_record = &record;
      break;
    }
  }
  if (free_record == nullptr) {
    media::PlayerError("media player create: all 32 players are in use");
    return 0;
  }
  MediaPlayerHandle& record = *free_record;
  media::ClearRecord(record);
  // Needed before CreateParts, which makes this many channel buffers, and by the destroy call,
  // which frees as many.
  record.channel_capacity = static_cast<uint8_t>(channels);
  // The work area holds the channel blocks, the input area of whole sectors
  // with its margin, and the name buffer; one too small for them is refused.
  const uint32_t channel_area = (work_area + kChannelAlignment - 1) & ~(kChannelAlignment - 1);
  // The room counts from the aligned start: for a work area at 0x1010 the channels begin at
  // 0x1040, so 48 bytes of the size are lost. The 64-bit sum cannot wrap near the top of the
  // address range.
  const int64_t room = int64_t{work_area} + size - channel_area;
  const int64_t input_room = room - int64_t{channels} * kMediaChannelBlockBytes - kInputOverhead;
  // Rounds down to whole sectors: 10000 bytes of room give 8192.
  const int64_t input_size = input_room / kMediaSectorBytes * kMediaSectorBytes;
  record.input_area = channel_area + static_cast<uint32_t>(channels) * kMediaChannelBlockBytes;
  record.input_size = static_cast<int32_t>(input_size);
  // The test needs input_room, because the division turns a small shortage into 0: -1 / 2048 is 0,
  // and input_size would look valid.
  if (input_room < 0 || input_size > INT32_MAX) {
    // The input fields are already written, but no part exists yet, so clearing is enough.
    media::ClearRecord(record);
    media::PlayerError("media player create: the work area is too small for the channel blocks and the name buffer");
    return 0;
  }
  record.channel_area = channel_area;
  record.source_buffer = 0;
  record.input_margin = kMediaInputMarginBytes;
  record.channel_capacity_samples = kMediaChannelCapacity;
  // The name buffer lies behind the input area and its margin, the two sizes that kInputOverhead
  // set aside.
  record.name_buffer = record.input_area + static_cast<uint32_t>(input_size) + kMediaInputMarginBytes;
  record.channel_stride = kMediaChannelStride;
  const uint32_t player = rex::GuestAddressOf(&record);
  if (!CreateParts(record)) {
    // in_use is still 0 here, so the destroy call skips the stop and just releases the parts made
    // so far.
    MediaPlayerDestroyLocked(player);
    return 0;
  }
  record.volume = 0;
  record.ticks_per_second = gMediaPlayerTable->default_ticks;
  const auto sectors = static_cast<int16_t>(input_size / kMediaSectorBytes);
  record.input_sectors = sectors;
  record.read_request_sectors = static_cast<int16_t>(
      media::TruncateSaturating(static_cast<double>(sectors * media::constants::kReadRequestFraction)));
  for (int32_t k = 0; k < channels; ++k) record.pan[k] = kMediaPanAutomatic;
  record.loop_enable = 1;
  record.user_flag = 1;
  record.position_base = 0;
  record.chain = 0;
  MediaDecodeSetChain(record.slot, 0);
  record.ready = 1;
  // Set last, so that a record counts as in use only when it is complete; the search for a free
  // record and MediaPlayerDestroyAll both go by this field.
  record.in_use = 1;
  return player;
}

void MediaPlayerDestroy(uint32_t player) {
  media::PlayerLockScope hold;
  MediaPlayerDestroyLocked(player);
}

// The caller holds the player lock. Handles half-built players as well, since each part is
// released only if its field is not 0.
void MediaPlayerDestroyLocked(uint32_t player) {
  if (player == 0) return media::PlayerError("media player destroy: null handle");
  MediaPlayerHandle& record = PlayerAt(player);
  // The stop comes first, while the parts of the player still exist.
  if (record.in_use == 1) MediaPlayerStopLocked(player);
  // Here and below the field is zeroed before the release, so code that reaches the record
  // meanwhile finds no handle to a part being destroyed. The users of the buffers go first, the
  // buffers last.
  if (const uint32_t binding = record.binding; binding != 0) {
    record.binding = 0;
    MediaBindingRelease(binding);
  }
  if (const uint32_t slot = record.slot; slot != 0) {
    record.slot = 0;
    MediaDecodeDestroy(slot);
  }
  if (const uint32_t stream = record.stream; stream != 0) {
    record.stream = 0;
    // The end callback is removed first, so that destroying the stream cannot call back into this
    // player.
    MediaStreamSetEndCallback(stream, 0, 0);
    MediaStreamDestroy(stream);
  }
  if (const uint32_t transfer = record.transfer; transfer != 0) {
    record.transfer = 0;
    MediaTransferDestroy(transfer);
  }
  if (const uint32_t buffer = record.input_buffer; buffer != 0) {
    record.input_buffer = 0;
    MediaSbufDestroy(buffer);
  }
  // The second bound keeps the index inside the array whatever the record's capacity says.
  for (int32_t k = 0; k < record.channel_capacity && k < kMediaPlayerMaxChannels; ++k) {
    if (const uint32_t buffer = record.channel_buffers[k]; buffer != 0) {
      record.channel_buffers[k] = 0;
      MediaSbufDestroy(buffer);
    }
  }
  // Also clears in_use, which frees the record. The handle is the record's address, so the next
  // player created may get the same value; callers must drop theirs.
  media::ClearRecord(record);
}

void MediaPlayerDestroyAll() {
  media::PlayerLockScope hold;
  for (MediaPlayerHandle& record : gMediaPlayerTable->players) {
    // The lock is already held for the whole walk, hence the locked variant.
    if (record.in_use != 0) MediaPlayerDestroyLocked(rex::GuestAddressOf(&record));
  }
}

REX_FUNC(MediaPlayerCreate);
REX_FUNC(MediaPlayerCreateLocked);
REX_FUNC(MediaPlayerDestroy);
REX_FUNC(MediaPlayerDestroyLocked);
REX_FUNC(MediaPlayerDestroyAll);
