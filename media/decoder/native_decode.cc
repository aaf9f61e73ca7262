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

int32_t Divide(int32_t value, int32_t divisor) { return divisor == 0 ? 0 : value / divisor; }

// The blocks that still hold wanted samples (R rounded up to whole blocks).
int32_t RemainingBlocks(const MediaAudioDecoder& record) {
  return Divide(record.workBlockSamples + record.remaining - 1, record.workBlockSamples);
}

uint32_t ChannelAddress(const MediaAudioDecoder& record, int32_t channel, int32_t position) {
  return record.workBuffer +
         2u * static_cast<uint32_t>(channel * static_cast<int32_t>(record.workStride.Get()) + position);
}

}  // namespace

void MediaAudioQueueBlocks(uint32_t decoder) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t samples = record.workBlockSamples;
  const int32_t channels = record.workChannels;
  const int32_t capacity = static_cast<int32_t>(record.workCapacity.Get());
  const int32_t position = record.writePosition;
  const int32_t remaining = record.remaining;
  const int32_t free_space = record.freeSpace;
  const int32_t tail = samples == 0 ? 0 : (samples + remaining - 1) % samples;
  const int32_t to_ring_end = Divide(samples + (capacity - position) - 1, samples);
  const int32_t input_blocks = Divide(record.inputUnits, channels);
  const int32_t room = remaining < free_space ? free_space + (samples - 1 - tail) : free_space;
  const int32_t blocks =
      std::max(0, std::min({input_blocks, Divide(room, samples), RemainingBlocks(record), to_ring_end}));
  const uint32_t channel = record.channelRecord;
  if (channels == 2) {
    MediaAudioRequestStereo(channel, record.input, 2 * blocks, ChannelAddress(record, 0, position),
                            ChannelAddress(record, 1, position));
  } else {
    MediaAudioRequestMono(channel, record.input, blocks, ChannelAddress(record, 0, position), 0);
  }
}

void MediaAudioCommitBlocks(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t blocks = rex::GuestPtr<MediaAudioChannel>(record.channelRecord)->result;
  const int32_t channels = record.workChannels;
  int32_t produced = Divide(blocks * record.workBlockSamples, channels);
  if (blocks >= RemainingBlocks(record) * channels) produced = std::min(produced, record.remaining.Get());
  record.produced = produced;
  record.bytesUsed = blocks * record.workBlockSize;
  const int32_t past_end = record.writePosition + produced - static_cast<int32_t>(record.outputCapacity.Get());
  if (past_end >= 0) MediaAudioWrapStereo(decoder, past_end);
}

void MediaAudioWrapStereo(uint32_t decoder, int32_t samples) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int32_t capacity = static_cast<int32_t>(record.outputCapacity.Get());
  const int32_t channels = record.workChannels == 2 ? 2 : 1;
  for (int32_t channel = 0; channel < channels; ++channel) {
    std::memmove(rex::GuestPtr(ChannelAddress(record, channel, 0)),
                 rex::GuestPtr(ChannelAddress(record, channel, capacity)), static_cast<size_t>(samples) * 2);
  }
}

void MediaAudioDecodeNative(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  const uint32_t channel = record.channelRecord;
  if (record.decodeState == kMediaDecodeStartRequested && MediaAudioRequestState(channel) == kMediaRequestIdle) {
    rex::GuestCall(record.bufferCallback, static_cast<uint32_t>(record.bufferArgument),
                   rex::GuestAddressOf(&record.writePosition), rex::GuestAddressOf(&record.freeSpace),
                   rex::GuestAddressOf(&record.remaining));
    MediaAudioQueueBlocks(decoder);
    record.decodeState = kMediaDecodeRunning;
  }
  if (record.decodeState != kMediaDecodeRunning) return;
  MediaAudioRequestRun(channel);
  if (MediaAudioRequestState(channel) != kMediaRequestDone) return;
  MediaAudioCommitBlocks(decoder);
  MediaAudioRequestAck(channel);
  rex::GuestCall(record.advanceCallback, static_cast<uint32_t>(record.advanceArgument), record.bytesUsed.Get(),
                 record.produced.Get());
  record.decodeState = kMediaDecodeOutputReady;
}

REX_FUNC(MediaAudioDecodeNative);
REX_FUNC(MediaAudioQueueBlocks);
REX_FUNC(MediaAudioCommitBlocks);
REX_FUNC(MediaAudioWrapStereo);
