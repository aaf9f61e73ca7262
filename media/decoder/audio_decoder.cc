// The decoder pool, its records' life and their accessors.
#include "media/decoder/audio_decoder.h"

#include "media/base/guest_record.h"
#include "media/decoder/native_channel.h"
#include "media/decoder/pcm_formats.h"
#include "media/player/media_player_errors.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaAudioDecoderLibrary, gMediaAudioDecoders);

namespace {

using media::DecoderAt;

constexpr int16_t kNoPan = -128;

}  // namespace

namespace media {

void ClearInfoChunk(MediaAudioDecoder& record) {
  record.infoSize = 0;
  for (uint8_t& byte : record.infoIdentifier) byte = 0;
  record.infoVolume = 0;
  record.infoPan[0] = kNoPan;
  record.infoPan[1] = kNoPan;
}

void ClearLoopRecord(MediaAudioDecoder& record) {
  record.cutoff = 0;
  record.loopWord0 = 0;
  record.loopFlag = 0;
  record.loopWord3 = 0;
  record.loopStartSample = record.loopStartByte = record.loopEndSample = record.loopEndByte = 0;
  record.delivered = 0;
}

}  // namespace media

void MediaAudioDecoderLibInit() {
  MediaAudioChannelPoolInit();
  for (MediaAudioDecoder& decoder : gMediaAudioDecoders->decoders) media::ClearRecord(decoder);
  gMediaAudioDecoders->relaxed = 0;
}

uint32_t MediaAudioDecoderCreate(uint32_t capacity_channels, uint32_t buffer, uint32_t capacity, uint32_t stride) {
  for (MediaAudioDecoder& record : gMediaAudioDecoders->decoders) {
    if (record.inUse != 0) continue;
    media::ClearRecord(record);
    record.inUse = 1;
    const uint32_t address = rex::GuestAddressOf(&record);
    record.channelRecord = MediaAudioChannelAlloc();
    if (record.channelRecord == 0) {
      MediaAudioDecoderDestroy(address);
      return 0;
    }
    record.capacityChannels = capacity_channels;
    record.outputBuffer = buffer;
    record.outputCapacity = capacity;
    record.outputStride = stride;
    record.bufferCallback = rex::GuestAddressOfFunction<&MediaAudioDefaultBufferCallback>();
    record.bufferArgument = address;
    record.advanceCallback = rex::GuestAddressOfFunction<&MediaAudioDefaultAdvanceCallback>();
    record.advanceArgument = address;
    media::ClearInfoChunk(record);
    return address;
  }
  return 0;
}

void MediaAudioDecoderDestroy(uint32_t decoder) {
  if (decoder == 0) return;
  MediaAudioDecoder& record = DecoderAt(decoder);
  MediaAudioChannelFree(record.channelRecord);
  media::ClearRecord(record);
}

void MediaAudioDecoderReset(uint32_t decoder) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  MediaAudioChannelReset(record.channelRecord);
  record.decodeState = kMediaDecodeIdle;
}

void MediaAudioDecoderSetBufferCallback(uint32_t decoder, uint32_t function, uint32_t argument) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.bufferCallback = function;
  record.bufferArgument = argument;
}

uint32_t MediaAudioGetBuffer(uint32_t decoder) { return DecoderAt(decoder).outputBuffer; }
int32_t MediaAudioGetCodec(uint32_t decoder) { return DecoderAt(decoder).codec; }
void MediaAudioSetCodecNative(uint32_t decoder) { DecoderAt(decoder).codec = kMediaCodecNative; }
uint32_t MediaAudioGetRate(uint32_t decoder) { return DecoderAt(decoder).sampleRate; }

uint32_t MediaAudioGetChannels(uint32_t decoder) {
  if (decoder == 0) {
    media::PlayerError("media audio decoder: channel count of a null decoder");
    return 255;
  }
  return DecoderAt(decoder).channels;
}

uint32_t MediaAudioGetBits(uint32_t decoder) { return DecoderAt(decoder).bits_per_sample; }
uint32_t MediaAudioGetBlockSamples(uint32_t decoder) { return DecoderAt(decoder).samplesPerBlock; }
uint32_t MediaAudioGetSampleCount(uint32_t decoder) { return DecoderAt(decoder).sampleCount; }
int32_t MediaAudioGetLoopFlag(uint32_t decoder) { return static_cast<int16_t>(DecoderAt(decoder).loopFlag.Get()); }
uint32_t MediaAudioGetLoopStart(uint32_t decoder) { return DecoderAt(decoder).loopStartSample; }
uint32_t MediaAudioGetLoopStartByte(uint32_t decoder) {
  return decoder == 0 ? 0u : DecoderAt(decoder).loopStartByte.Get();
}
uint32_t MediaAudioGetLoopEnd(uint32_t decoder) { return DecoderAt(decoder).loopEndSample; }
uint32_t MediaAudioGetLoopEndByte(uint32_t decoder) { return DecoderAt(decoder).loopEndByte; }

uint32_t MediaAudioGetSourceBits(uint32_t decoder) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  const int16_t codec = record.codec;
  const int16_t layout = record.layout;
  if ((codec == kMediaCodecWave || codec == kMediaCodecTagged) && layout == kMediaLayoutSpecial) return 4;
  if (codec == kMediaCodecTagged && layout == kMediaLayout8) return 8;
  return 16;
}

void MediaAudioSetPlayerFlag(uint32_t decoder, uint32_t value) { DecoderAt(decoder).playerFlag = value != 0 ? 1 : 0; }
uint32_t MediaAudioGetExtContext(uint32_t decoder) { return DecoderAt(decoder).extensionContext; }
uint32_t MediaAudioGetInfoSize(uint32_t decoder) { return DecoderAt(decoder).infoSize; }
int32_t MediaAudioGetInfoVolume(uint32_t decoder) { return DecoderAt(decoder).infoVolume; }
int32_t MediaAudioGetInfoPan(uint32_t decoder, int32_t channel) { return DecoderAt(decoder).infoPan[channel]; }
int32_t MediaAudioGetRelaxed() { return gMediaAudioDecoders->relaxed; }

uint32_t MediaAudioDefaultBufferCallback(uint32_t decoder, uint32_t position, uint32_t free_space, uint32_t remaining) {
  const MediaAudioDecoder& record = DecoderAt(decoder);
  rex::Store<int32_t>(position, static_cast<int32_t>(record.defaultPosition.Get()));
  rex::Store<int32_t>(free_space, static_cast<int32_t>(record.outputCapacity - record.defaultPosition));
  rex::Store<int32_t>(remaining, static_cast<int32_t>(record.sampleCount - record.delivered));
  return record.outputBuffer;
}

void MediaAudioDefaultAdvanceCallback(uint32_t decoder, int32_t /*bytes_used*/, int32_t produced) {
  MediaAudioDecoder& record = DecoderAt(decoder);
  record.defaultPosition = record.defaultPosition + static_cast<uint32_t>(produced);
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
