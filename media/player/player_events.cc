// The events of a playing stream: the data end (where chained data goes on
// with its next stream), the loop start and every loop end of a looped stream,
// and the read stream's end of a looped file, which sends it back to the loop
// start's sector.
#include "media/base/media_player_errors.h"
#include "media/buffer/buffer_calls.h"
#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_header.h"
#include "media/os/media_thread.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "media/read_stream/media_stream.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::PlayerAt;

// Moves up to `bytes` of the buffer's data to its free side, across the ring's
// end; the bytes moved.
int32_t Discard(uint32_t buffer, int32_t bytes) {
  rex::GuestLocal<MediaChunk> chunk;
  int32_t discarded = 0;
  while (discarded < bytes) {
    media::BufferTake(buffer, kMediaLaneData, bytes - discarded, chunk.address());
    if (chunk->length <= 0) break;
    discarded += chunk->length;
    media::BufferAdd(buffer, kMediaLaneFree, chunk.address());
  }
  return discarded;
}

// Discards `bytes`, reporting when fewer were there.
void DiscardOrReport(uint32_t buffer, int32_t bytes) {
  if (Discard(buffer, bytes) < bytes) media::PlayerError("media player: fewer bytes than the loop skips are buffered");
}

// The loop's event positions: the loop length from the loop start on.
void RestartLoop(MediaPlayerHandle& record) {
  const uint32_t slot = record.slot;
  const auto start = static_cast<int32_t>(MediaDecodeGetLoopStart(slot));
  const int32_t length = static_cast<int32_t>(MediaDecodeGetLoopEnd(slot)) - start;
  MediaDecodeSetEventCounter(slot, 0);
  record.loop_event_samples = length;
  MediaDecodeSetEventPosition(slot, length);
  MediaDecodeSetBytePosition(slot, static_cast<int32_t>(MediaDecodeGetLoopStartByte(slot)));
  MediaDecodeSetSamplePosition(slot, start);
}

// The next stream's offset in a chunk: a RIFF tag (WAVE data) or the native signature.
bool FindNextStream(int16_t codec, uint32_t data, int32_t length, uint32_t offset) {
  if (length <= 0) return false;
  if (codec == kMediaCodecWave) return MediaFindTag(data, length, offset) == 0;
  return MediaAudioFindHeader(data, length, offset) == 0;
}

// Consumes the first `bytes` of a taken chunk and gives the rest back.
void ConsumeHead(uint32_t buffer, uint32_t chunk, int32_t bytes) {
  rex::GuestLocal<MediaChunk> head;
  rex::GuestLocal<MediaChunk> rest;
  MediaChunkSplit(chunk, bytes, head.address(), rest.address());
  media::BufferAdd(buffer, kMediaLaneFree, head.address());
  media::BufferReturn(buffer, kMediaLaneData, rest.address());
}

// Skips the data to the next stream of chained data; false when there is none.
bool SkipToNextStream(uint32_t player) {
  const MediaPlayerHandle& record = PlayerAt(player);
  const uint32_t buffer = record.source_buffer;
  const auto codec = static_cast<int16_t>(MediaDecodeGetFormat(record.slot));
  rex::GuestLocal<MediaChunk> first;
  rex::GuestLocal<MediaChunk> second;
  media::BufferTake(buffer, kMediaLaneData, media::kWholeSide, first.address());
  media::BufferTake(buffer, kMediaLaneData, media::kWholeSide, second.address());
  auto give_back = [&] {
    media::BufferReturn(buffer, kMediaLaneData, second.address());
    media::BufferReturn(buffer, kMediaLaneData, first.address());
  };
  int32_t marker = 0;
  if (codec == kMediaCodecNative) {
    rex::GuestLocal<rex::be<uint16_t>> size;
    if (MediaAudioEndMarkerParse(first->data, first->length, size.address()) != 0) {
      give_back();
      return false;
    }
    marker = *size;
  }
  rex::GuestLocal<rex::be<uint32_t>> offset;
  if (FindNextStream(codec, first->data + static_cast<uint32_t>(marker), first->length - marker, offset.address())) {
    media::BufferReturn(buffer, kMediaLaneData, second.address());
    ConsumeHead(buffer, first.address(), marker + static_cast<int32_t>(*offset));
    return true;
  }
  if (FindNextStream(codec, second->data, second->length, offset.address())) {
    ConsumeHead(buffer, second.address(), static_cast<int32_t>(*offset));
    media::BufferAdd(buffer, kMediaLaneFree, first.address());
    return true;
  }
  give_back();
  return false;
}

}  // namespace

void MediaPlayerOnDataEnd(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  if (record.chain == 0) return;
  if (!SkipToNextStream(player)) return MediaPlayerSetChain(player, 0);
  const uint32_t slot = record.slot;
  record.chained_samples = record.chained_samples + MediaDecodeGetOutputCount(slot);
  MediaDecodeStop(slot);
  MediaDecodeRestart(slot);
  MediaDecodeService(slot);
  if (MediaDecodeGetStatus(slot) != kMediaSlotDecoding) return MediaPlayerSetChain(player, 0);
  MediaDecodeSetFeedUnit(slot, record.feed_unit);
  MediaDecodeSetEventPosition(slot, static_cast<int32_t>(MediaDecodeGetTotalSamples(slot)));
  MediaDecodeSetBytePosition(slot, 0);
  MediaDecodeSetEventCounter(slot, 0);
}

void MediaPlayerOnLoopStart(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  MediaDecodeSaveLoopState(record.slot);
  RestartLoop(record);
  MediaDecodeSetEventCallback(record.slot, rex::GuestAddressOfFunction<&MediaPlayerOnLoopEnd>(), player);
}

void MediaPlayerOnLoopEnd(uint32_t player) {
  MediaPlayerHandle& record = PlayerAt(player);
  const uint32_t source = record.source_buffer;
  const auto start_byte = static_cast<int32_t>(MediaDecodeGetLoopStartByte(record.slot));
  int32_t skip = record.loop_tail_bytes;
  // A file's read stream starts again at the loop start's sector: its bytes
  // before the loop start are skipped with the loop end's tail.
  if (record.source_kind == kMediaSourceFile || record.source_kind == kMediaSourceArchiveEntry) {
    skip += start_byte % static_cast<int32_t>(kMediaSectorBytes);
  }
  DiscardOrReport(source, skip);
  RestartLoop(record);
  if (record.source_kind == kMediaSourceMemory) {
    media::BufferReset(source);
    DiscardOrReport(source, start_byte);
  }
  MediaDecodeRestoreLoopState(record.slot);
  record.loop_passes = record.loop_passes + 1;
}

void MediaPlayerOnStreamEnd(uint32_t player) {
  const MediaPlayerHandle& record = PlayerAt(player);
  if (record.stream == 0 || record.slot == 0) return;
  MediaStreamSetPosition(record.stream,
                         static_cast<int32_t>(MediaDecodeGetLoopStartByte(record.slot) / kMediaSectorBytes));
}

REX_FUNC(MediaPlayerOnDataEnd);
REX_FUNC(MediaPlayerOnLoopStart);
REX_FUNC(MediaPlayerOnLoopEnd);
REX_FUNC(MediaPlayerOnStreamEnd);
