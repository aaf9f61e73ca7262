// The header phase: format recognition and the set-up of a decoder record
// for a native stream, and the raw parameters for a stream no format knows.
#include "media/base/media_player_errors.h"
#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_channel.h"
#include "media/decoder/native_header.h"
#include "media/decoder/native_key.h"
#include "media/decoder/pcm_formats.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using media::DecoderAt;

// Encodings from 5 up go to the extension decoder, lower ones to the native one.
constexpr uint8_t kFirstExtensionEncoding = 5;
constexpr uint8_t kNativeBlockBytes = 18;
constexpr uint32_t kExtensionBlockSamples = 96;

// Reads the version and flags into the record; false when the header is too short.
bool ReadVersion(uint32_t decoder, uint32_t data, int32_t length) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  return MediaAudioGetVersion(data, length, rex::GuestAddressOf(&record.version), rex::GuestAddressOf(&record.flags)) >=
         0;
}

// The extension decoder's set-up: its parameters, the key in a four-word block, its own set-up function.
int32_t SetupExtension(uint32_t decoder, uint32_t data, int32_t length) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  if (record.extension_context == 0) {
    media::PlayerError("media audio decoder: the stream needs an extension decoder, and none is plugged in");
    return -1;
  }
  record.bits_per_sample = 8;
  record.samples_per_block = kExtensionBlockSamples;
  // Kept modulo 256: 1 channel stores 192, 2 channels store 128. The signed working copy then
  // reads these as -64 and -128, so the byte is no plain size for this codec.
  record.block_size = static_cast<uint8_t>(-64 * static_cast<int32_t>(record.channels));
  media::ClearLoopRecord(record);
  record.codec = kMediaCodecExtension;
  if (!ReadVersion(decoder, data, length)) return 0;
  rex::GuestStackAllocation block(16);
  const uint32_t words = block.address();
  // Word 0 keeps this zero; words 1 to 3 are overwritten with the key below.
  for (uint32_t word = 0; word < 4; ++word) rex::Store<uint32_t>(words + 4 * word, 0);
  rex::GuestStackAllocation key(6);
  // Key selection takes the sample count, so the parsed header must already be in the record.
  if (MediaAudioSelectKey(decoder, record.sample_count, key.address(), key.address() + 2, key.address() + 4) < 0) {
    return -1;
  }
  for (uint32_t value = 0; value < 3; ++value) {
    // Widens the 16-bit state, multiplier and increment to 32 bits, at byte offsets 4, 8 and 12 of
    // the block.
    rex::Store<uint32_t>(words + 4 * (value + 1), rex::Load<uint16_t>(key.address() + 2 * value));
  }
  // An empty set-up slot is not an error; the stream still counts as set up.
  if (const uint32_t setup = gMediaAudioDecoders->extension.setup; setup != 0) {
    rex::GuestCall(setup, static_cast<uint32_t>(record.extension_context), words);
  }
  return 1;
}

// The native decoder's set-up: version, key, coefficients, histories, loop record, information chunk.
int32_t SetupNativeCodec(uint32_t decoder, uint32_t data, int32_t length) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  const uint32_t channel = record.channel_record;
  // The kernels read 18-byte blocks whatever the header says; input is
  // measured in the header's blocks, so any other size would be read past.
  if (record.block_size != kNativeBlockBytes) {
    media::PlayerError("media audio decoder: a native stream's blocks must be 18 bytes");
    return -1;
  }
  if (!ReadVersion(decoder, data, length)) return 0;
  // One block serves both uses: the key takes bytes 0 to 5, the two first histories bytes 8 to 11,
  // the two second histories bytes 12 to 15.
  rex::GuestStackAllocation scratch(24);
  const uint32_t key = scratch.address();
  if (MediaAudioSelectKey(decoder, record.sample_count, key, key + 2, key + 4) < 0) return -1;
  MediaAudioChannelSetKey(channel, rex::Load<uint16_t>(key), rex::Load<uint16_t>(key + 2),
                          rex::Load<uint16_t>(key + 4));
  if (MediaAudioGetCutoff(data, length, rex::GuestAddressOf(&record.cutoff)) < 0) return 0;
  const uint32_t h1 = scratch.address() + 8;
  const uint32_t h2 = scratch.address() + 12;
  if (MediaAudioGetHistories(data, length, h1, h2) < 0) return 0;
  // The coefficients depend on both the cutoff and the sample rate, so this has to follow the
  // cutoff read and the copying of the header's rate.
  MediaAudioChannelSetCutoff(channel, record.sample_rate, record.cutoff);
  MediaAudioChannelSetHistory(channel, h1, h2);
  rex::GuestLocal<MediaNativeLoop> loop;
  MediaAudioGetLoop(data, length, loop.address());
  record.loop_word0 = loop->word0;
  record.loop_flag = loop->flag;
  // With any other flag value the remaining loop fields keep what they held before, so readers
  // must test loop_flag first.
  if (loop->flag == 1) {
    record.loop_word3 = loop->word3;
    record.loop_start_sample = loop->start_sample;
    record.loop_start_byte = loop->start_byte;
    record.loop_end_sample = loop->end_sample;
    record.loop_end_byte = loop->end_byte;
  }
  MediaAudioFindInfoChunk(data, length, rex::GuestAddressOf(&record.info_size),
                          rex::GuestAddressOf(&record.info_identifier[0]), rex::GuestAddressOf(&record.info_volume),
                          rex::GuestAddressOf(&record.info_pan[0]));
  // Set last, so a native set-up that stops early leaves the previous codec in place.
  record.codec = kMediaCodecNative;
  return 1;
}

}  // namespace

// Must run again whenever the channels, block size or output description change, because the
// working copies do not follow by themselves.
void MediaAudioRefreshWorkCopies(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.work_channels = static_cast<int8_t>(record.channels);
  // The byte is read as signed: 18 stays 18, but 192 becomes -64.
  record.work_block_size = static_cast<int8_t>(record.block_size);
  record.work_block_samples = static_cast<int32_t>(record.samples_per_block.Get());
  record.work_buffer = record.output_buffer;
  record.work_capacity = record.output_capacity;
  record.work_stride = record.output_stride;
  record.default_position = 0;
}

int32_t MediaAudioSetupNative(uint32_t decoder, uint32_t data, int32_t length) {
  // The relaxed setting lifts this address check and nothing else here.
  if ((data & 1) != 0 && gMediaAudioDecoders->relaxed == 0) {
    media::PlayerError("media audio decoder: native data at an odd address");
    return -1;
  }
  MediaAudioDecoder& record = DecoderAt(decoder);
  // Set before parsing, so it stays 1 even when the header turns out incomplete or unusable.
  record.parameters_set = 1;
  rex::GuestLocal<MediaNativeHeaderInfo> header;
  if (MediaAudioHeaderParse(data, length, header.address()) < 0) return 0;
  // The header's fields go into the record first because both set-up helpers read them from there,
  // not from the parsed header.
  record.encoding = header->encoding;
  record.bits_per_sample = header->bits_per_sample;
  record.channels = header->channels;
  record.block_size = header->block_size;
  record.samples_per_block = header->samples_per_block;
  record.sample_rate = header->sample_rate;
  record.sample_count = header->sample_count;
  const int32_t setup = record.encoding >= kFirstExtensionEncoding ? SetupExtension(decoder, data, length)
                                                                   : SetupNativeCodec(decoder, data, length);
  // Passes 0 and -1 on unchanged; the working copies are refreshed only after a full set-up.
  if (setup <= 0) return setup;
  MediaAudioRefreshWorkCopies(decoder);
  return header->header_size;
}

// The first test that matches decides. If that format's set-up then fails, its result is returned
// and no other format is tried.
int32_t MediaAudioDecodeHeader(uint32_t decoder, uint32_t data, int32_t length) {
  // Cleared up front so that a stream without an information chunk does not inherit the previous
  // stream's volume and pans.
  media::ClearInfoChunk(DecoderAt(decoder));
  // The length is checked for this test only; the ones below get no length, which is why callers
  // must supply at least 16 bytes.
  if (length >= 2 && rex::Load<uint16_t>(data) == kNativeSignature) return MediaAudioSetupNative(decoder, data, length);
  if (MediaTaggedTest(data) != 0) return MediaTaggedSetup(decoder, data, length);
  if (MediaWaveTest(data) != 0) return MediaWaveSetup(decoder, data, length);
  if (MediaAiffTest(data) != 0) return MediaAiffSetup(decoder, data, length);
  if (MediaAuTest(data) != 0) return MediaAuSetup(decoder, data, length);
  return -1;
}

// Fills in fixed parameters without reading any input. Outside the native codec, 16-bit stereo
// makes MediaAudioFeed count 4 bytes per unit.
void MediaAudioSetRaw(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.channels = 2;
  record.bits_per_sample = 16;
  record.sample_rate = 48000;
  // The largest signed 32-bit value, about 12.4 hours at 48000 samples per second.
  record.sample_count = 0x7FFFFFFF;
  record.samples_per_block = 1024;
  // The largest value that survives the signed 8-bit working copy unchanged.
  record.block_size = 127;
  record.loop_word0 = 0;
  record.loop_flag = 0;
  record.loop_word3 = 0;
  record.loop_start_sample = record.loop_start_byte = record.loop_end_sample = record.loop_end_byte = 0;
  record.cutoff = 0;
  record.version = 0;
  record.flags = 0;
  record.delivered = 0;
  MediaAudioRefreshWorkCopies(decoder);
}

void MediaAudioUseForcedCodec(uint32_t decoder) {
  // Takes the codec as given, without checking that MediaAudioDecode has a case for it.
  DecoderAt(decoder).codec = DecoderAt(decoder).forced_codec;
  MediaAudioSetRaw(decoder);
}

REX_FUNC(MediaAudioRefreshWorkCopies);
REX_FUNC(MediaAudioSetupNative);
REX_FUNC(MediaAudioDecodeHeader);
REX_FUNC(MediaAudioSetRaw);
REX_FUNC(MediaAudioUseForcedCodec);
