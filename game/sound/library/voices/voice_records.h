// The library's 192 voice records: voice k plays instance k through at most
// one source voice of the library's audio engine.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/audio/xa2_voice_records.h"

inline constexpr uint32_t kSoundVoiceCount = 192;

// [SoundVoice] One voice record.
struct SoundLibVoice {
  rex::be<uint32_t> owner;          // the SoundLibResources record, whose first word is the SoundLibState
  rex::be<uint32_t> source_voice;   // 0 when none
  rex::be<uint32_t> sendVoice;      // the submix voice of the send bus, 0 when none
  sdk::audio::Xa2VoiceState state;  // what the last poll read: buffer context, buffers queued, samples played
  rex::be<int32_t> index;           // 0..191 once attached, -1 before
  rex::be<int32_t> waveType;        // kSoundWavePcm, kSoundWaveXma2, kSoundWaveWma; -1 when not set up
  rex::be<int32_t> waveIndex;       // the SoundLibWave it plays
  rex::be<uint32_t> reserved;
  rex::be<uint32_t> waveVoiceWord;  // the wave's voice word at set-up
  rex::be<uint32_t> paused;         // [paused flag]
  rex::be<uint32_t> created;        // [in-use flag] 1 while set up
  rex::be<float> sendLevel;         // [send gain] of every source channel towards the send voice
  rex::be<float> secondSendLevel;
  rex::be<int32_t> sendIndex;  // [send bus index] 0..3, -1 none
  rex::be<float> lowPass;      // [filter control A] 1.0 open
  rex::be<float> highPass;     // [filter control B] 1.0 open
  rex::be<float> maxFrequencyRatio;
};
REX_CHECK_OFFSET(SoundLibVoice, source_voice, 4);
REX_CHECK_OFFSET(SoundLibVoice, sendVoice, 8);
REX_CHECK_OFFSET(SoundLibVoice, state, 12);
REX_CHECK_OFFSET(SoundLibVoice, index, 28);
REX_CHECK_OFFSET(SoundLibVoice, waveType, 32);
REX_CHECK_OFFSET(SoundLibVoice, waveIndex, 36);
REX_CHECK_OFFSET(SoundLibVoice, waveVoiceWord, 44);
REX_CHECK_OFFSET(SoundLibVoice, paused, 48);
REX_CHECK_OFFSET(SoundLibVoice, created, 52);
REX_CHECK_OFFSET(SoundLibVoice, sendLevel, 56);
REX_CHECK_OFFSET(SoundLibVoice, secondSendLevel, 60);
REX_CHECK_OFFSET(SoundLibVoice, sendIndex, 64);
REX_CHECK_OFFSET(SoundLibVoice, lowPass, 68);
REX_CHECK_OFFSET(SoundLibVoice, highPass, 72);
REX_CHECK_OFFSET(SoundLibVoice, maxFrequencyRatio, 76);
REX_CHECK_SIZE(SoundLibVoice, 80);

// [voice pool] The owner word and the 192 voice records.
struct SoundLibVoiceTable {
  rex::be<uint32_t> owner;  // the SoundLibResources record once attached
  SoundLibVoice voices[kSoundVoiceCount];
};
REX_CHECK_OFFSET(SoundLibVoiceTable, voices, 4);
REX_CHECK_SIZE(SoundLibVoiceTable, 15364);
