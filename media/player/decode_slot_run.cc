// The decode pass: each slot in use parses its stream header once and then,
// pass by pass, hands its input to the decoder record, which writes straight
// into chunks of the channel rings; consumed input goes back to the free side
// and produced samples to the data side of the rings.
#include <algorithm>
#include <cstring>

#include "media/base/media_player_errors.h"
#include "media/buffer/buffer_calls.h"
#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_header.h"
#include "media/player/decode_slot.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

using media::SlotAt;

constexpr int32_t kMinimumHeaderBytes = 16;
constexpr int32_t kNoEventRemaining = 0x1FFFFFFF;

uint32_t InputChunk(MediaDecodeSlot& record) { return rex::GuestAddressOf(&record.input_chunk); }
uint32_t OutputChunk(MediaDecodeSlot& record, int32_t channel) {
  return rex::GuestAddressOf(&record.output_chunks[channel]);
}

// Splits the chunk after `bytes`: the head goes to `head_side`, the rest back to the head of `rest_side`.
void Consume(uint32_t buffer, uint32_t chunk, int32_t bytes, int32_t head_side, int32_t rest_side) {
  rex::GuestLocal<MediaChunk> head;
  rex::GuestLocal<MediaChunk> rest;
  MediaChunkSplit(chunk, bytes, head.address(), rest.address());
  media::BufferAdd(buffer, head_side, head.address());
  media::BufferReturn(buffer, rest_side, rest.address());
}

// Consumes the first `bytes` of an input chunk (to the free side) and gives the rest back.
void ConsumeInput(uint32_t buffer, uint32_t chunk, int32_t bytes) {
  Consume(buffer, chunk, bytes, kMediaLaneFree, kMediaLaneData);
}

// The channels the decoder writes, at most the slot's two rings.
int32_t DecodedChannels(const MediaDecodeSlot& record) {
  return std::min<int32_t>(static_cast<int32_t>(MediaAudioGetChannels(record.decoder)), record.channels);
}

bool LeavesHeaderInBuffer(int16_t codec) {
  return codec == 10 || codec == 11 || codec == 12 || codec == 13 || codec == 15 || codec == 20;
}

// After an end marker in chained data: skips zero bytes until a nonzero byte or the end of the data.
void SkipZeroPadding(uint32_t buffer) {
  rex::GuestLocal<MediaChunk> chunk;
  for (;;) {
    media::BufferTake(buffer, kMediaLaneData, media::kWholeSide, chunk.address());
    const int32_t length = chunk->length;
    if (length <= 0) return;
    const uint8_t* bytes = rex::GuestPtr<const uint8_t>(chunk->data);
    const int32_t zeros =
        static_cast<int32_t>(std::find_if(bytes, bytes + length, [](uint8_t b) { return b != 0; }) - bytes);
    ConsumeInput(buffer, chunk.address(), zeros);
    if (zeros < length) return;
  }
}

// An end marker at the head of native input: the input is finished; the marker is consumed when it lies whole in the
// chunk.
void FinishAtEndMarker(MediaDecodeSlot& record) {
  record.status = kMediaSlotInputFinished;
  const uint32_t buffer = record.input;
  rex::GuestLocal<rex::be<uint16_t>> size;
  const int32_t length = record.input_chunk.length;
  const bool parsed = MediaAudioEndMarkerParse(record.input_chunk.data, length, size.address()) == 0;
  if (parsed && *size <= length) {
    ConsumeInput(buffer, InputChunk(record), *size);
  } else {
    media::BufferReturn(buffer, kMediaLaneData, InputChunk(record));
    if (parsed) return;
  }
  if (record.chain != 0) SkipZeroPadding(buffer);
}

bool StartsWithEndMarker(const MediaChunk& chunk) {
  return chunk.length >= 4 && rex::Load<uint16_t>(chunk.data) == kNativeEndMarker;
}

// The stream's samples are all decoded: its end, whether or not an end marker follows.
bool TotalReached(const MediaDecodeSlot& record) {
  return static_cast<uint32_t>(record.decode_position.Get()) >= MediaAudioGetSampleCount(record.decoder);
}

}  // namespace

void MediaDecodeServerPass() {
  for (MediaDecodeSlot& slot : gMediaDecodeSlotTable->slots) {
    if (slot.in_use != 0) MediaDecodeService(rex::GuestAddressOf(&slot));
  }
}

void MediaDecodeService(uint32_t slot) {
  const uint8_t status = SlotAt(slot).status;
  if (status == kMediaSlotDecoding) MediaDecodeRun(slot);
  if (status == kMediaSlotHeader) MediaDecodeParseHeader(slot);
}

void MediaDecodeParseHeader(uint32_t slot) {
  MediaDecodeSlot& record = SlotAt(slot);
  const uint32_t decoder = record.decoder;
  const uint32_t buffer = record.input;
  const uint32_t chunk = InputChunk(record);
  media::BufferTake(buffer, kMediaLaneData, kMediaHeaderChunkBytes, chunk);
  const int32_t length = record.input_chunk.length;
  if (length < kMinimumHeaderBytes) return media::BufferReturn(buffer, kMediaLaneData, chunk);
  MediaAudioDecoder& stream = media::DecoderAt(decoder);
  int32_t header =
      stream.codec == kMediaCodecRaw ? -1 : MediaAudioDecodeHeader(decoder, record.input_chunk.data, length);
  if (header == 0 || header > length) return media::BufferReturn(buffer, kMediaLaneData, chunk);
  if (header < 0) {
    if (stream.codec == kMediaCodecRaw) {
      MediaAudioSetRaw(decoder);
    } else if (stream.forced_codec != 0) {
      MediaAudioUseForcedCodec(decoder);
    } else {
      media::BufferReturn(buffer, kMediaLaneData, chunk);
      if (MediaAudioGetRelaxed() == 0) media::PlayerError("media player: the stream's format is not recognised");
      record.status = kMediaSlotHeaderError;
      return;
    }
    header = 0;
  }
  record.header_size = header;
  if (const uint32_t callback = record.header_callback; callback != 0) {
    rex::GuestCall(callback, static_cast<uint32_t>(record.header_user), static_cast<int32_t>(stream.codec),
                   static_cast<uint32_t>(stream.channels), static_cast<uint32_t>(stream.sample_rate),
                   static_cast<uint32_t>(stream.sample_count));
  }
  if (stream.codec == kMediaCodecAu) record.empty_input_ends = 1;
  if (stream.codec == kMediaCodecTagged) {
    std::memmove(record.header_copy, rex::GuestPtr(record.input_chunk.data),
                 static_cast<size_t>(std::min(length, kMediaHeaderCopyBytes)));
  }
  if (LeavesHeaderInBuffer(stream.codec)) {
    media::BufferReturn(buffer, kMediaLaneData, chunk);
  } else {
    ConsumeInput(buffer, chunk, header);
  }
  record.status = kMediaSlotDecoding;
}

void MediaDecodeRun(uint32_t slot) {
  const uint32_t decoder = SlotAt(slot).decoder;
  if (MediaAudioGetState(decoder) == kMediaDecodeIdle) MediaDecodeStep(slot);
  MediaAudioDecode(decoder);
  if (MediaAudioGetState(decoder) == kMediaDecodeOutputReady) MediaDecodeCommit(slot);
  const int16_t codec = static_cast<int16_t>(MediaAudioGetCodec(decoder));
  if (codec == 10 || codec == 11 || codec == 12 || codec == 15 || codec == 20) {
    MediaDecodeSlot& record = SlotAt(slot);
    record.samples_output = record.samples_output + MediaAudioGetProduced(decoder);
    record.decode_position = record.decode_position + MediaAudioGetProduced(decoder);
    record.bytes_consumed = record.bytes_consumed + MediaAudioGetBytesUsed(decoder);
  }
}

void MediaDecodeStep(uint32_t slot) {
  {
    MediaDecodeSlot& record = SlotAt(slot);
    const int32_t event = record.event_position;
    if (event >= 0 && record.event_samples >= event && record.event_callback != 0) {
      rex::GuestCall(record.event_callback, static_cast<uint32_t>(record.event_user));
    }
  }
  MediaDecodeSlot& record = SlotAt(slot);
  const uint32_t decoder = record.decoder;
  const uint32_t buffer = record.input;
  if (record.empty_input_ends == 1 && media::BufferBytes(buffer, kMediaLaneData) == 0) {
    record.status = kMediaSlotInputFinished;
    return;
  }
  const uint32_t chunk = InputChunk(record);
  const int16_t codec = static_cast<int16_t>(MediaAudioGetCodec(decoder));
  const auto total = static_cast<int32_t>(MediaAudioGetSampleCount(decoder));
  // A native stream ends at its total as well as at an end marker: a source
  // without a marker (memory data) is never read past its samples.
  if (codec == kMediaCodecNative && TotalReached(record)) {
    record.status = kMediaSlotInputFinished;
    return;
  }
  media::BufferTake(buffer, kMediaLaneData, media::kWholeSide, chunk);
  if (codec == kMediaCodecNative) {
    if (StartsWithEndMarker(record.input_chunk)) return FinishAtEndMarker(record);
  } else {
    const int32_t position = record.decode_position;
    const bool finished_early =
        codec == kMediaCodecExtension && (total <= 0 || (position > 0 && total <= position + 576));
    if (finished_early || position >= total) {
      record.status = kMediaSlotInputFinished;
      return media::BufferReturn(buffer, kMediaLaneData, chunk);
    }
  }
  const int32_t free_samples = media::BufferBytes(record.channel_buffers[0], kMediaLaneFree) / 2;
  if (free_samples < static_cast<int32_t>(MediaAudioGetBlockSamples(decoder))) {
    return media::BufferReturn(buffer, kMediaLaneData, chunk);
  }
  if (codec == kMediaCodecWave) {
    // The input is cut at the stream's last frame, so bytes after the samples are never decoded.
    const MediaAudioDecoder& stream = media::DecoderAt(decoder);
    const int64_t frame_bytes = int64_t{stream.bits_per_sample / 8} * stream.channels;
    const int64_t rest = frame_bytes * (total - record.decode_position);
    if (record.input_chunk.length > rest) {
      rex::GuestLocal<MediaChunk> tail;
      MediaChunkSplit(chunk, static_cast<int32_t>(rest), chunk, tail.address());
      media::BufferReturn(buffer, kMediaLaneData, tail.address());
    }
  }
  if (codec == kMediaCodecExtension) media::BufferReturn(buffer, kMediaLaneData, chunk);
  MediaAudioFeed(decoder, record.input_chunk.data, record.input_chunk.length);
  MediaAudioStart(decoder);
}

void MediaDecodeCommit(uint32_t slot) {
  MediaDecodeSlot& record = SlotAt(slot);
  const uint32_t decoder = record.decoder;
  // Never more than the samples the stream has left; the total is unsigned, so
  // a header's count of 2^31 or more is a large count, not a negative one.
  const int64_t left = int64_t{MediaAudioGetSampleCount(decoder)} - record.decode_position;
  const auto produced =
      static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(MediaAudioGetProduced(decoder), left)));
  const int32_t used = MediaAudioGetBytesUsed(decoder);
  ConsumeInput(record.input, InputChunk(record), used);
  for (int32_t channel = 0; channel < DecodedChannels(record); ++channel) {
    Consume(record.channel_buffers[channel], OutputChunk(record, channel), 2 * produced, kMediaLaneData,
            kMediaLaneFree);
  }
  record.samples_output = record.samples_output + produced;
  record.bytes_consumed = record.bytes_consumed + used;
  record.decode_position = record.decode_position + produced;
  record.event_samples = record.event_samples + produced;
  record.event_bytes = record.event_bytes + used;
  MediaAudioOutputDone(decoder);
}

void MediaDecodeOutputRequest(uint32_t slot, uint32_t position, uint32_t count, uint32_t remaining) {
  MediaDecodeSlot& record = SlotAt(slot);
  for (int32_t channel = 0; channel < DecodedChannels(record); ++channel) {
    media::BufferTake(record.channel_buffers[channel], kMediaLaneFree, kMediaOutputChunkBytes,
                      OutputChunk(record, channel));
  }
  const uint32_t base = MediaAudioGetBuffer(record.decoder);
  rex::Store<int32_t>(position, static_cast<int32_t>(record.output_chunks[0].data - base) / 2);
  rex::Store<int32_t>(count, std::min<int32_t>(record.feed_unit, record.output_chunks[0].length / 2));
  const int32_t event = record.event_position;
  rex::Store<int32_t>(remaining, event >= 0 ? event - record.event_samples : kNoEventRemaining);
}

REX_FUNC(MediaDecodeServerPass);
REX_FUNC(MediaDecodeService);
REX_FUNC(MediaDecodeParseHeader);
REX_FUNC(MediaDecodeRun);
REX_FUNC(MediaDecodeStep);
REX_FUNC(MediaDecodeCommit);
REX_FUNC(MediaDecodeOutputRequest);
