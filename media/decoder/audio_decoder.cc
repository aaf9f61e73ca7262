// The decoder pool, its records' life and their accessors.
#include "media/decoder/audio_decoder.h"

#include "media/base/guest_record.h"
#include "media/base/media_player_errors.h"
#include "media/decoder/native_channel.h"
#include "media/decoder/pcm_formats.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaAudioDecoderLibrary, gMediaAudioDecoders);

namespace {

using media::DecoderAt;

// The pan of a cleared info chunk. MediaAudioGetInfoPan passes it on unchanged, so callers have to
// tell it from a real pan.
constexpr int16_t kNoPan = -128;

}  // namespace

namespace media {

void ClearInfoChunk(MediaAudioDecoder& record) {
  record.info_size = 0;
  for (uint8_t& byte : record.info_identifier) byte = 0;
  record.info_volume = 0;
  record.info_pan[0] = kNoPan;
  record.info_pan[1] = kNoPan;
}

// Also sets `delivered` back to 0, so the default buffer callback again reports the full sample
// count as remaining. The default output position is not touched.
void ClearLoopRecord(MediaAudioDecoder& record) {
  record.cutoff = 0;
  record.loop_word0 = 0;
  record.loop_flag = 0;
  record.loop_word3 = 0;
  record.loop_start_sample = record.loop_start_byte = record.loop_end_sample = record.loop_end_byte = 0;
  record.delivered = 0;
}

}  // namespace media

void MediaAudioDecoderLibInit() {
  MediaAudioChannelPoolInit();
  for (MediaAudioDecoder& decoder : gMediaAudioDecoders->decoders) media::ClearRecord(decoder);
  gMediaAudioDecoders->relaxed = 0;
}

// Takes the first record not in use and returns its guest address as the handle. The result is 0
// when every record is in use or no channel record could be had.
uint32_t MediaAudioDecoderCreate(uint32_t capacity_channels, uint32_t buffer, uint32_t capacity, uint32_t stride) {
  for (MediaAudioDecoder& record : gMediaAudioDecoders->decoders) {
    if (record.in_use != 0) continue;
    media::ClearRecord(record);
    // Set after the clear, so that the clear cannot undo it.
    record.in_use = 1;
    const uint32_t address = rex::GuestAddressOf(&record);
    record.channel_record = MediaAudioChannelAlloc();
    if (record.channel_record == 0) {
      // The record is already marked as in use, so a failure here has to give it back through the
      // normal destroy.
      MediaAudioDecoderDestroy(address);
      return 0;
    }
    record.capacity_channels = capacity_channels;
    record.output_buffer = buffer;
    record.output_capacity = capacity;
    record.output_stride = stride;
    // Both defaults get the decoder's own address as their argument, because they look up the
    // record through it. MediaAudioDecoderSetBufferCallback replaces the buffer pair alone; the
    // advance pair stays.
    record.buffer_callback = rex::GuestAddressOfFunction<&MediaAudioDefaultBufferCallback>();
    record.buffer_argument = address;
    record.advance_callback = rex::GuestAddressOfFunction<&MediaAudioDefaultAdvanceCallback>();
    record.advance_argument = address;
    // Follows ClearRecord so that the pans end up as kNoPan rather than as whatever the clear
    // leaves.
    media::ClearInfoChunk(record);
    return address;
  }
  return 0;
}

void MediaAudioDecoderDestroy(uint32_t decoder) {
  if (decoder == 0) return;
  MediaAudioDecoder& record = DecoderAt(decoder);
  // The channel record goes first, since its address is kept in the record that the next line
  // clears.
  MediaAudioChannelFree(record.channel_record);
  media::ClearRecord(record);
}

// Resets the channel state and returns decoding to idle. Format fields, callbacks, the default
// output position and the delivered count are not written here, so this does not rewind the
// output. The handle must not be 0.
void MediaAudioDecoderReset(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  MediaAudioChannelReset(record.channel_record);
  record.decode_state = kMediaDecodeIdle;
}

void MediaAudioDecoderSetBufferCallback(uint32_t decoder, uint32_t function, uint32_t argument) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.buffer_callback = function;
  record.buffer_argument = argument;
}

uint32_t MediaAudioGetBuffer(uint32_t decoder) { return DecoderAt(decoder).output_buffer; }
int32_t MediaAudioGetCodec(uint32_t decoder) { return DecoderAt(decoder).codec; }
void MediaAudioSetCodecNative(uint32_t decoder) { DecoderAt(decoder).codec = kMediaCodecNative; }
uint32_t MediaAudioGetRate(uint32_t decoder) { return DecoderAt(decoder).sample_rate; }

uint32_t MediaAudioGetChannels(uint32_t decoder) {
  // A null decoder is reported and answered with 255, which callers must not use as a channel
  // count.
  if (decoder == 0) {
    media::PlayerError("media audio decoder: channel count of a null decoder");
    return 255;
  }
  return DecoderAt(decoder).channels;
}

uint32_t MediaAudioGetBits(uint32_t decoder) { return DecoderAt(decoder).bits_per_sample; }
uint32_t MediaAudioGetBlockSamples(uint32_t decoder) { return DecoderAt(decoder).samples_per_block; }
uint32_t MediaAudioGetSampleCount(uint32_t decoder) { return DecoderAt(decoder).sample_count; }
// The flag is widened as a signed 16-bit number, so a stored 0xFFFF is returned as -1.
int32_t MediaAudioGetLoopFlag(uint32_t decoder) { return static_cast<int16_t>(DecoderAt(decoder).loop_flag.Get()); }
uint32_t MediaAudioGetLoopStart(uint32_t decoder) { return DecoderAt(decoder).loop_start_sample; }
uint32_t MediaAudioGetLoopStartByte(uint32_t decoder) {
  // A null decoder gives 0 here, while the neighbouring loop getters read the record without that
  // check.
  return decoder == 0 ? 0u : DecoderAt(decoder).loop_start_byte.Get();
}
uint32_t MediaAudioGetLoopEnd(uint32_t decoder) { return DecoderAt(decoder).loop_end_sample; }
uint32_t MediaAudioGetLoopEndByte(uint32_t decoder) { return DecoderAt(decoder).loop_end_byte; }

// Derived from codec and layout, not from bits_per_sample. The special layout means 4 bits for the
// wave and tagged codecs, and 8 is given for the tagged codec alone. Everything else answers 16,
// so 8-bit AU does as well.
uint32_t MediaAudioGetSourceBits(uint32_t decoder) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int16_t codec = record.codec;
  const int16_t layout = record.layout;
  if ((codec == kMediaCodecWave || codec == kMediaCodecTagged) && layout == kMediaLayoutSpecial) return 4;
  if (codec == kMediaCodecTagged && layout == kMediaLayout8) return 8;
  return 16;
}

// Any non-zero value is stored as 1, so 256 is not lost to a narrower field.
void MediaAudioSetPlayerFlag(uint32_t decoder, uint32_t value) { DecoderAt(decoder).player_flag = value != 0 ? 1 : 0; }
uint32_t MediaAudioGetExtContext(uint32_t decoder) { return DecoderAt(decoder).extension_context; }
uint32_t MediaAudioGetInfoSize(uint32_t decoder) { return DecoderAt(decoder).info_size; }
int32_t MediaAudioGetInfoVolume(uint32_t decoder) { return DecoderAt(decoder).info_volume; }
// The index is not checked: `channel` must be 0 or 1, the two entries that ClearInfoChunk sets.
int32_t MediaAudioGetInfoPan(uint32_t decoder, int32_t channel) { return DecoderAt(decoder).info_pan[channel]; }
int32_t MediaAudioGetRelaxed() { return gMediaAudioDecoders->relaxed; }

// Treats the output as one linear buffer that is filled once, with no wrap. With a capacity of
// 4096, a position of 1024, 10,000 samples and 1024 delivered, it stores position 1024, free space
// 3072 and 8976 remaining, and returns the buffer's address.
uint32_t MediaAudioDefaultBufferCallback(uint32_t decoder, uint32_t position, uint32_t free_space, uint32_t remaining) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  rex::Store<int32_t>(position, static_cast<int32_t>(record.default_position.Get()));
  rex::Store<int32_t>(free_space, static_cast<int32_t>(record.output_capacity - record.default_position));
  rex::Store<int32_t>(remaining, static_cast<int32_t>(record.sample_count - record.delivered));
  return record.output_buffer;
}

// Partner of the default buffer callback: position and delivered count grow by the same amount, so
// its next call reports less free space and fewer remaining samples. Input use is not tracked
// here.
void MediaAudioDefaultAdvanceCallback(uint32_t decoder, int32_t /*bytes_used*/, int32_t produced) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.default_position = record.default_position + static_cast<uint32_t>(produced);
  record.delivered = record.delivered + static_cast<uint32_t>(produced);
}

REX_FUNC(MediaAudioDecoderLibInit);
REX_FUNC(MediaAudioDecoderCreate);
REX_FUNC(MediaAudioDecoderDestroy);
REX_FUNC(MediaAudioDecoderReset);
REX_FUNC(MediaAudioDecoderSetBufferCallback);
REX_FUNC(MediaAudioGetBuffer);
REX_FUNC(MediaAudioGetCodec);
REX_FUNC(MediaAudioSetCodecNative);
REX_FUNC(MediaAudioGetRate);
REX_FUNC(MediaAudioGetChannels);
REX_FUNC(MediaAudioGetBits);
REX_FUNC(MediaAudioGetBlockSamples);
REX_FUNC(MediaAudioGetSampleCount);
REX_FUNC(MediaAudioGetLoopFlag);
REX_FUNC(MediaAudioGetLoopStart);
REX_FUNC(MediaAudioGetLoopStartByte);
REX_FUNC(MediaAudioGetLoopEnd);
REX_FUNC(MediaAudioGetLoopEndByte);
REX_FUNC(MediaAudioGetSourceBits);
REX_FUNC(MediaAudioSetPlayerFlag);
REX_FUNC(MediaAudioGetExtContext);
REX_FUNC(MediaAudioGetInfoSize);
REX_FUNC(MediaAudioGetInfoVolume);
REX_FUNC(MediaAudioGetInfoPan);
REX_FUNC(MediaAudioGetRelaxed);
REX_FUNC(MediaAudioDefaultBufferCallback);
REX_FUNC(MediaAudioDefaultAdvanceCallback);
