// Starting and stopping a player: on a named file or an archive entry (opened
// in the next server pass), on data in memory, or on a stream buffer the
// caller fills; the common start and the stop that every start runs first.
#include "media/base/media_player_errors.h"
#include "media/base/media_string.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/constants.h"
#include "media/file_handle/archive.h"
#include "media/os/player_lock.h"
#include "media/output/output_binding.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::PlayerAt;

// The bound on a memory source: the stream's own header and end end the play.
constexpr int32_t kMemorySourceBytes = 0x40000000;

// The source of a file or an archive entry, opened by the next server pass.
void PrepareOpen(MediaPlayerHandle& record, MediaPlayerSource kind, uint32_t device_word, int32_t first_sector,
                 int32_t sectors) {
  // Both callers hold the player lock and have already stopped the player, so the old source is
  // gone before these fields change.
  record.device_word = device_word;
  record.first_sector = first_sector;
  record.source_sectors = sectors;
  record.source_kind = kind;
  record.status = kMediaPlayerStarting;
  record.open_pending = 1;
  // The name is read from the record itself, so the deferred open does not depend on the caller's
  // string still being there.
  record.open_name = record.name_buffer;
}

}  // namespace

// The lock has to nest: MediaPlayerStartFile, for one, already holds it when it calls this.
void MediaPlayerStop(uint32_t player) {
  media::PlayerLockScope hold;
  MediaPlayerStopLocked(player);
}

void MediaPlayerStopLocked(uint32_t player) {
  if (player == 0) return media::PlayerError("media player stop: null handle");
  // The stream is told to close before the decoder is stopped, so the supply ends before its
  // reader does. This only requests the close and does not wait for a read in flight.
  if (const uint32_t stream = PlayerAt(player).stream; stream != 0) MediaStreamRequestClose(stream);
  MediaPlayerResetPlay(player);
}

void MediaPlayerResetPlay(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  // Work is undone from the output back to the source: the binding, then the decode slot, and only
  // then the buffer the slot was reading.
  if (const uint32_t binding = record.binding; binding != 0) MediaBindingStop(binding);
  if (const uint32_t slot = record.slot; slot != 0) MediaDecodeStop(slot);
  // Only a memory source owns its buffer, made by MediaPlayerStartMemory. A feed's buffer belongs
  // to the caller and a file's is the player's own input_buffer, so those are merely forgotten
  // below.
  if (record.source_kind == kMediaSourceMemory) {
    if (const uint32_t memory = record.source_buffer; memory != 0) {
      // source_kind keeps its value after a stop, so it is the zeroed source_buffer that keeps a
      // second stop from releasing the same buffer again.
      record.source_buffer = 0;
      media::BufferRelease(memory);
    }
  }
  record.source_buffer = 0;
  record.status = kMediaPlayerIdle;
  // This also cancels an open that no server pass has taken up yet.
  record.open_pending = 0;
}

void MediaPlayerStartFile(uint32_t player, uint32_t name) {
  media::PlayerLockScope hold;
  // Arguments are tested before the stop, so a refused call leaves the current play running.
  if (player == 0 || name == 0) return media::PlayerError("media player start file: null handle or null name");
  // The stop must come before source_kind is overwritten, because MediaPlayerResetPlay reads the
  // old kind to decide whether source_buffer is to be released.
  MediaPlayerStop(player);
  MediaPlayerHandle& record = PlayerAt(player);
  MediaStrCopy(record.name_buffer, kMediaNameBufferBytes, name);
  PrepareOpen(record, kMediaSourceFile, 0, 0, kMediaWholeFileSectors);
  MediaPlayerSetChain(player, 0);
}

void MediaPlayerStartArchiveEntry(uint32_t player, int32_t archive, int32_t entry) {
  media::PlayerLockScope hold;
  if (player == 0) return media::PlayerError("media player start archive entry: null handle");
  MediaPlayerStop(player);
  MediaPlayerHandle& record = PlayerAt(player);
  // Three 4-byte words receive the entry's place: the device word at +0, the first sector at +4
  // and the sector count at +8.
  rex::GuestStackAllocation words(12);
  const uint32_t device_word = words.address();
  // On a failed lookup the earlier play has already ended, and the player stays idle with no open
  // pending.
  if (MediaFsArchiveGetEntry(archive, entry, record.name_buffer, device_word, device_word + 4, device_word + 8) != 0) {
    return;
  }
  if (record.stream == 0) {
    rex::GuestStackAllocation detail(kMediaPairTextSize);
    MediaPlayerFormatPair(archive, entry, detail.address(), kMediaPairTextSize);
    MediaPlayerErrorDetailText("media player start archive entry: the player has no read stream for ",
                               detail.address());
    // Unlike the failures that only report, this one is left in the record, so a caller polling
    // the status sees it.
    record.error_code = -1;
    record.status = kMediaPlayerError;
    return;
  }
  PrepareOpen(record, kMediaSourceArchiveEntry, rex::Load<uint32_t>(device_word), rex::Load<int32_t>(device_word + 4),
              rex::Load<int32_t>(device_word + 8));
  MediaPlayerSetChain(player, 0);
}

void MediaPlayerStartMemory(uint32_t player, uint32_t data) {
  media::PlayerLockScope hold;
  if (player == 0 || data == 0) return media::PlayerError("media player start memory: null handle or null data");
  MediaPlayerStop(player);
  const uint32_t memory = MediaMemBufCreate(data, kMemorySourceBytes);
  // When no buffer is free the player is left stopped, with source_buffer still 0.
  if (memory == 0) return media::PlayerError("media player start memory: all memory buffers are in use");
  PlayerAt(player).source_kind = kMediaSourceMemory;
  MediaPlayerStartSource(player, memory);
  MediaPlayerSetChain(player, 0);
}

void MediaPlayerStartFeed(uint32_t player, uint32_t buffer) {
  media::PlayerLockScope hold;
  if (player == 0 || buffer == 0) return media::PlayerError("media player start feed: null handle or null buffer");
  MediaPlayerStopLocked(player);
  // This kind makes a later stop leave the buffer alone, so the caller keeps ownership and must
  // keep it alive while the player uses it.
  PlayerAt(player).source_kind = kMediaSourceFeed;
  MediaPlayerStartSource(player, buffer);
  MediaPlayerSetChain(player, 1);
}

// Memory and feed starts come here directly, while file and archive starts arrive through
// MediaPlayerOpenStream once their stream is set up.
void MediaPlayerStartSource(uint32_t player, uint32_t source) {
  MediaPlayerHandle& record = PlayerAt(player);
  for (int32_t k = 0; k < record.channel_capacity; ++k) media::BufferReset(record.channel_buffers[k]);
  // The decoder gets its new input before the restart, so it cannot restart on the previous
  // source.
  MediaDecodeSetInput(record.slot, source);
  // MediaPlayerResetPlay finds the buffer through this field when a memory source has to be
  // released.
  record.source_buffer = source;
  MediaDecodeRestart(record.slot);
  record.loop_passes = 0;
  record.prebuffered = 0;
  record.time_base[0] = 0;
  record.time_base[1] = 0;
  record.wrap_sectors = kMediaWholeFileSectors;
  record.status = kMediaPlayerStarting;
  record.loop_event_samples = -1;
  record.chained_samples = 0;
}

void MediaPlayerOpenStream(uint32_t player, uint32_t name, uint32_t device_word, int32_t first_sector,
                           int32_t sectors) {
  MediaPlayerHandle& record = PlayerAt(player);
  const uint32_t stream = record.stream;
  // The record counts in sectors and the stream in bytes: 16 input sectors become a fill target of
  // 32768 bytes.
  MediaStreamSetFill(stream, record.input_sectors * static_cast<int32_t>(kMediaSectorBytes),
                     record.read_request_sectors * static_cast<int32_t>(kMediaSectorBytes));
  // The end mark and callback of an earlier play are removed first, so they cannot fire during the
  // new one.
  MediaStreamSetEnd(stream, kMediaStreamNoLimit);
  MediaStreamSetEndCallback(stream, 0, 0);
  MediaStreamSetPosition(stream, 0);
  MediaStreamStop(stream);
  // The close must precede the open request, because MediaStreamRequestClose clears open_pending
  // and would drop a new request.
  MediaStreamRequestClose(stream);
  // Widening before the multiplication matters: 0x7FFFFFFF sectors give 0x3FFFFFFF800 bytes, far
  // beyond 32 bits.
  MediaStreamRequestOpen(stream, name, device_word, first_sector, int64_t{sectors} * kMediaSectorBytes);
  // The start reads the size set by the open request; with a size of 0 the stream would be marked
  // complete at once.
  MediaStreamStart(stream);
  MediaPlayerStartSource(player, record.input_buffer);
}

void MediaPlayerSetChain(uint32_t player, int32_t enable) {
  MediaPlayerHandle& record = PlayerAt(player);
  record.chain = static_cast<uint8_t>(enable);
  // A player without a slot just keeps the flag in its record.
  if (const uint32_t slot = record.slot; slot != 0) MediaDecodeSetChain(slot, enable);
}

REX_FUNC(MediaPlayerStop);
REX_FUNC(MediaPlayerStopLocked);
REX_FUNC(MediaPlayerResetPlay);
REX_FUNC(MediaPlayerStartFile);
REX_FUNC(MediaPlayerStartArchiveEntry);
REX_FUNC(MediaPlayerStartMemory);
REX_FUNC(MediaPlayerStartFeed);
REX_FUNC(MediaPlayerStartSource);
REX_FUNC(MediaPlayerOpenStream);
REX_FUNC(MediaPlayerSetChain);
