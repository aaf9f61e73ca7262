/*
 * Carries a decoder record through one decode step, with its channel record doing the work.
 * MediaAudioDecodeNative runs the step: the buffer callback fills in position, free space and
 * remaining samples, MediaAudioQueueBlocks turns these into a request, and MediaAudioCommitBlocks
 * turns the request's result into the counts the advance callback receives. Sample counts here are
 * per channel, while a stereo request counts the blocks of both channels.
 */
#include "media/decoder/native_decode.h"

#include <algorithm>
#include <cstring>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_channel.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using media::DecoderAt;

// Gives 0 for a zero divisor, so a record whose block size or channel count is 0 queues no blocks
// instead of trapping.
int32_t Divide(int32_t value, int32_t divisor) { return divisor == 0 ? 0 : value / divisor; }

// The blocks that still hold wanted samples (R rounded up to whole blocks).
int32_t RemainingBlocks(const MediaAudioDecoder& record) {
  return Divide(record.work_block_samples + record.remaining - 1, record.work_block_samples);
}

// Position and stride count 16-bit samples: with a stride of 1000, channel 1 at position 10 lies 2
// * 1010 = 2020 bytes into the buffer.
uint32_t ChannelAddress(const MediaAudioDecoder& record, int32_t channel, int32_t position) {
  return record.work_buffer +
         2u * static_cast<uint32_t>(channel * static_cast<int32_t>(record.work_stride.Get()) + position);
}

}  // namespace

void MediaAudioQueueBlocks(uint32_t decoder) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t samples = record.work_block_samples;
  const int32_t channels = record.work_channels;
  const int32_t capacity = static_cast<int32_t>(record.work_capacity.Get());
  const int32_t position = record.write_position;
  const int32_t remaining = record.remaining;
  const int32_t free_space = record.free_space;
  const int32_t tail = samples == 0 ? 0 : (samples + remaining - 1) % samples;
  // Rounded up, so the last block may cross the ring end; MediaAudioWrapStereo later copies that
  // part to the start.
  const int32_t to_ring_end = Divide(samples + (capacity - position) - 1, samples);
  const int32_t input_blocks = Divide(record.input_units, channels);
  // The tail is the index of the last wanted sample in its block. When all wanted samples fit, the
  // unwanted end of that block need not: 40 wanted and 50 free with 32-sample blocks give tail 7,
  // room 50 + 24 = 74 and so 2 blocks, where 50 alone would allow 1.
  const int32_t room = remaining < free_space ? free_space + (samples - 1 - tail) : free_space;
  const int32_t blocks =
      std::max(0, std::min({input_blocks, Divide(room, samples), RemainingBlocks(record), to_ring_end}));
  const uint32_t channel = record.channel_record;
  if (channels == 2) {
    MediaAudioRequestStereo(channel, record.input, 2 * blocks, ChannelAddress(record, 0, position),
                            ChannelAddress(record, 1, position));
  } else {
    MediaAudioRequestMono(channel, record.input, blocks, ChannelAddress(record, 0, position), 0);
  }
}

void MediaAudioCommitBlocks(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t blocks = rex::GuestPtr<MediaAudioChannel>(record.channel_record)->result;
  const int32_t channels = record.work_channels;
  int32_t produced = Divide(blocks * record.work_block_samples, channels);
  // With 40 samples remaining, a stereo result of 4 blocks gives 4 * 32 / 2 = 64 per channel,
  // which is cut to 40. The bytes used still cover whole blocks.
  if (blocks >= RemainingBlocks(record) * channels) produced = std::min(produced, record.remaining.Get());
  record.produced = produced;
  record.bytes_used = blocks * record.work_block_size;
  const int32_t past_end = record.write_position + produced - static_cast<int32_t>(record.output_capacity.Get());
  if (past_end >= 0) MediaAudioWrapStereo(decoder, past_end);
}

void MediaAudioWrapStereo(uint32_t decoder, int32_t samples) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t capacity = static_cast<int32_t>(record.output_capacity.Get());
  const int32_t channels = record.work_channels == 2 ? 2 : 1;
  for (int32_t channel = 0; channel < channels; ++channel) {
    // The overrun lies past the capacity in each channel's own area, so the stride must leave room
    // for it, or channel 0 would run into channel 1.
    std::memmove(rex::GuestPtr(ChannelAddress(record, channel, 0)),
                 rex::GuestPtr(ChannelAddress(record, channel, capacity)), static_cast<size_t>(samples) * 2);
  }
}

void MediaAudioDecodeNative(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  const uint32_t channel = record.channel_record;
  // While the channel's request is not idle the start stays requested, and a later call tries
  // again.
  if (record.decode_state == kMediaDecodeStartRequested && MediaAudioRequestState(channel) == kMediaRequestIdle) {
    rex::GuestCall(record.buffer_callback, static_cast<uint32_t>(record.buffer_argument),
                   rex::GuestAddressOf(&record.write_position), rex::GuestAddressOf(&record.free_space),
                   rex::GuestAddressOf(&record.remaining));
    MediaAudioQueueBlocks(decoder);
    record.decode_state = kMediaDecodeRunning;
  }
  if (record.decode_state != kMediaDecodeRunning) return;
  MediaAudioRequestRun(channel);
  if (MediaAudioRequestState(channel) != kMediaRequestDone) return;
  // The result is read before the request is acknowledged, and the advance callback needs the
  // counts set here.
  MediaAudioCommitBlocks(decoder);
  MediaAudioRequestAck(channel);
  rex::GuestCall(record.advance_callback, static_cast<uint32_t>(record.advance_argument), record.bytes_used.Get(),
                 record.produced.Get());
  record.decode_state = kMediaDecodeOutputReady;
}

REX_FUNC(MediaAudioDecodeNative);
REX_FUNC(MediaAudioQueueBlocks);
REX_FUNC(MediaAudioCommitBlocks);
REX_FUNC(MediaAudioWrapStereo);
