// Setting a voice record up for a wave of the wave table: a source voice of
// the library's engine made for the wave's format, with the whole wave
// submitted as one buffer (PCM, XMA2 or WMA).
#include "game/sound/library/banks/bank_records.h"
#include "game/sound/library/banks/wave_table.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voice_owner.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace audio = sdk::audio;

namespace {

constexpr uint32_t kXma2DataAlignment = 2048;
// The bytes a WMA packet table starts after, from the format record.
constexpr uint32_t kWmaPacketTableBase = 8;

// The list header and its two descriptors share one guest allocation, so the header can point at
// the descriptors by offset. The header has to stay first, because the address of the whole block
// is passed to the engine as the address of the list.
struct SendList {
  audio::Xa2SendList list;
  audio::Xa2SendDescriptor sends[2];
};

// Checked in SoundLibVoiceSetup and again in CreateForWave, since the Play functions can also be
// called directly.
bool ValidWave(int32_t wave_index) { return wave_index >= 0 && wave_index < kSoundWaveCount; }

uint32_t BlockAlignment(uint32_t format) { return rex::GuestPtr<audio::Xa2WaveFormat>(format)->block_align; }

// What a wave kind needs of its wave before a voice is made for it.
enum class WaveNeed { kBlockAlignment, kXma2Alignment };

// Makes the record's source voice for wave `wave_index` once the wave has a
// format record and what its kind needs; the wave, or null (nothing made).
const SoundLibWave* CreateForWave(uint32_t record, int32_t wave_index, uint32_t music, WaveNeed need) {
  if (!ValidWave(wave_index)) return nullptr;
  const SoundLibVoice& voice = VoiceRecord(record);
  const SoundLibWave& wave = VoiceWave(voice, wave_index);
  std::string_view refusal;
  // The missing format record is tested first because the block alignment is read through it. PCM
  // and WMA both divide by that alignment later, so a value of 0 has to be refused here, before a
  // source voice exists that would need releasing.
  if (wave.format == 0) {
    refusal = "it has no format record";
  } else if (need == WaveNeed::kBlockAlignment && BlockAlignment(wave.format) == 0) {
    refusal = "its block alignment is 0";
  } else if (need == WaveNeed::kXma2Alignment && wave.data % kXma2DataAlignment != 0) {
    refusal = "its XMA2 data does not start on a 2048-byte boundary";
  }
  // A refused wave is logged with its reason, while an index out of range has already returned
  // without a message.
  if (!refusal.empty()) {
    rex::log::Get("sound").error("voice {} cannot play wave {}: {}", static_cast<int32_t>(voice.index), wave_index,
                                 refusal);
    return nullptr;
  }
  // The engine gets the address of the record's own source_voice field and stores the new voice
  // there, which is where SoundLibVoiceSubmit looks for it next.
  if (SoundLibVoiceCreate(record, record + offsetof(SoundLibVoice, source_voice), wave.format, music) < 0) {
    return nullptr;
  }
  return &wave;
}

// Submits the wave; a refused buffer takes the voice just made with it.
int32_t SubmitOrRelease(uint32_t record, uint32_t data, uint32_t length, uint32_t loop_begin, uint32_t loop_length,
                        uint32_t wma_packets) {
  if (SoundLibVoiceSubmit(record, data, length, loop_begin, loop_length, wma_packets) == kSoundStepOk) {
    return kSoundStepOk;
  }
  SoundLibVoice& voice = VoiceRecord(record);
  rex::GuestVirtualCall(voice.source_voice, audio::kVoiceDestroy);
  // Zeroed so that the record does not keep the address of a voice that has just been destroyed.
  voice.source_voice = 0;
  return kSoundStepFailed;
}

}  // namespace

int32_t SoundLibVoiceSetup(uint32_t record, int32_t wave_type, int32_t wave_index, uint32_t music, uint32_t loop_a,
                           uint32_t loop_b) {
  // Tested before anything is released, so a bad index leaves the record's current voice as it
  // was. A failure further down comes after the old voice has been given up.
  if (!ValidWave(wave_index)) return kSoundStepFailed;
  SoundLibVoiceStop(record);
  SoundLibVoiceDestroy(record);
  SoundLibVoice& voice = VoiceRecord(record);
  // The stored send index is applied again before any Play call, because SoundLibVoiceCreate reads
  // send_voice for the second entry of its send list.
  SoundLibVoiceSetSendTarget(record, voice.send_index);
  const uint32_t voice_word = VoiceWave(voice, wave_index).voice_word;
  // A wave that already carries a voice word gets no source voice here. The record just notes the
  // word and counts as set up, and wave_type is stored without being checked against the supported
  // kinds.
  if (voice_word == 0) {
    int32_t result;
    switch (wave_type) {
      case kSoundWavePcm:
        result = SoundLibVoicePlayPcm(record, wave_index, music, loop_a, loop_b);
        break;
      case kSoundWaveXma2:
        result = SoundLibVoicePlayXma(record, wave_index, music);
        break;
      case kSoundWaveWma:
        result = SoundLibVoicePlayWma(record, wave_index, music, loop_b);
        break;
      default:
        return kSoundStepUnsupported;
    }
    if (result < 0) return kSoundStepFailed;
  }
  // Reached on success alone, so a failed Play call does not mark the record as created.
  voice.wave_type = wave_type;
  voice.wave_index = wave_index;
  voice.created = 1;
  voice.wave_voice_word = voice_word;
  voice.paused = 0;
  return kSoundStepOk;
}

int32_t SoundLibVoicePlayPcm(uint32_t record, int32_t wave_index, uint32_t music, uint32_t loop_begin,
                             uint32_t loop_length) {
  const SoundLibWave* wave = CreateForWave(record, wave_index, music, WaveNeed::kBlockAlignment);
  if (wave == nullptr) return kSoundStepFailed;
  const uint32_t block = BlockAlignment(wave->format);
  // The caller's loop is in bytes and the engine counts sample frames, so both values are divided
  // by the block alignment. With 16-bit stereo the block is 4 bytes, and a loop of 8000 bytes from
  // byte 4000 becomes 2000 frames from frame 1000. A length below one block becomes 0, which means
  // no loop.
  return SubmitOrRelease(record, wave->data, wave->data_length, loop_begin / block, loop_length / block, 0);
}

int32_t SoundLibVoicePlayXma(uint32_t record, int32_t wave_index, uint32_t music) {
  const SoundLibWave* wave = CreateForWave(record, wave_index, music, WaveNeed::kXma2Alignment);
  if (wave == nullptr) return kSoundStepFailed;
  // The XMA2 fields follow the basic wave format directly in the format record. The loop comes
  // from them, which is why this function takes no loop arguments.
  const auto& extension = *rex::GuestPtr<audio::Xa2Xma2Extension>(wave->format + sizeof(audio::Xa2WaveFormat));
  return SubmitOrRelease(record, wave->data, wave->data_length, extension.loop_begin, extension.loop_length, 0);
}

int32_t SoundLibVoicePlayWma(uint32_t record, int32_t wave_index, uint32_t music, uint32_t packet_table) {
  const SoundLibWave* wave = CreateForWave(record, wave_index, music, WaveNeed::kBlockAlignment);
  if (wave == nullptr) return kSoundStepFailed;
  // Holds the packet table's address and its packet count, one packet per block: 40960 bytes of
  // data with a block alignment of 4096 make 10 packets. It is a guest stack local, so it has to
  // stay in scope until the submit call returns.
  rex::GuestLocal<audio::Xa2BufferWma> packets;
  *packets = {wave->format + kWmaPacketTableBase + packet_table, wave->data_length / BlockAlignment(wave->format)};
  return SubmitOrRelease(record, wave->data, wave->data_length, 0, 0, packets.address());
}

int32_t SoundLibVoiceCreate(uint32_t record, uint32_t voice_word, uint32_t format, uint32_t music) {
  const SoundLibVoice& voice = VoiceRecord(record);
  const SoundLibState& state = VoiceState(voice);
  rex::GuestLocal<SendList> sends;
  sends->sends[0] = {audio::kSendUseFilter, state.mastering_voice};
  sends->sends[1] = {audio::kSendUseFilter, voice.send_voice};
  sends->list = {2, sends.address() + offsetof(SendList, sends)};
  // Just the value 1 selects the music flag; other non-zero values count as ordinary sound.
  const uint32_t flags = music == 1 ? audio::kVoiceMusic : 0;
  // The two zero arguments are the callback and the effect chain. Without a callback the engine
  // reports nothing when a buffer ends, so the end of a wave has to be found by polling the voice.
  const uint32_t result =
      rex::GuestVirtualCall<uint32_t>(state.engine, audio::kEngineCreateSourceVoice, voice_word, format, flags,
                                      static_cast<float>(voice.max_frequency_ratio), 0u, sends.address(), 0u);
  return AudioCallFailed(result) ? kSoundStepFailed : kSoundStepOk;
}

int32_t SoundLibVoiceSubmit(uint32_t record, uint32_t data, uint32_t length, uint32_t loop_begin, uint32_t loop_length,
                            uint32_t wma_packets) {
  // The two zeros after the data address are the play range, and zero there means the whole
  // buffer. A loop length of 0 also gives a loop count of 0, so the wave plays once. The engine
  // reads the samples in place, so the wave data has to stay in memory while the voice uses it.
  rex::GuestLocal<audio::Xa2Buffer> buffer;
  *buffer = {audio::kEndOfStream,
             length,
             data,
             0,
             0,
             loop_begin,
             loop_length,
             loop_length != 0 ? audio::kLoopInfinite : 0u,
             0};
  // The packet argument is 0 for PCM and XMA2, which need no packet table.
  const uint32_t result = rex::GuestVirtualCall<uint32_t>(VoiceRecord(record).source_voice, audio::kSourceSubmitBuffer,
                                                          buffer.address(), wma_packets);
  return AudioCallFailed(result) ? kSoundStepFailed : kSoundStepOk;
}

REX_FUNC(SoundLibVoiceSetup);
REX_FUNC(SoundLibVoicePlayPcm);
REX_FUNC(SoundLibVoicePlayXma);
REX_FUNC(SoundLibVoicePlayWma);
REX_FUNC(SoundLibVoiceCreate);
REX_FUNC(SoundLibVoiceSubmit);
