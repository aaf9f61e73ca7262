// The library's 192 voice records: voice k plays instance k through at most
// one source voice of the library's audio engine.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_voice_records.h"

inline constexpr uint32_t kSoundVoiceCount = 192;

// [SoundVoice] One voice record.
struct SoundLibVoice {
  rex::be<uint32_t> owner;          // the SoundLibResources record, whose first word is the SoundLibState
  rex::be<uint32_t> source_voice;   // 0 when none
  rex::be<uint32_t> send_voice;     // the submix voice of the send bus, 0 when none
  sdk::audio::Xa2VoiceState state;  // what the last poll read: buffer context, buffers queued, samples played
  rex::be<int32_t> index;           // 0..191 once attached, -1 before
  rex::be<int32_t> wave_type;       // kSoundWavePcm, kSoundWaveXma2, kSoundWaveWma; -1 when not set up
  rex::be<int32_t> wave_index;      // the SoundLibWave it plays
  rex::be<uint32_t> unused_40;
  rex::be<uint32_t> wave_voice_word;  // the wave's voice word at set-up
  rex::be<uint32_t> paused;           // [paused flag]
  rex::be<uint32_t> created;          // [in-use flag] 1 while set up
  rex::be<float> send_level;          // [send gain] of every source channel towards the send voice
  rex::be<float> second_send_level;
  rex::be<int32_t> send_index;  // [send bus index] 0..3, -1 none
  rex::be<float> low_pass;      // [filter control A] 1.0 open
  rex::be<float> high_pass;     // [filter control B] 1.0 open
  rex::be<float> max_frequency_ratio;
};
REX_CHECK_OFFSET(SoundLibVoice, source_voice, 4);
REX_CHECK_OFFSET(SoundLibVoice, send_voice, 8);
REX_CHECK_OFFSET(SoundLibVoice, state, 12);
REX_CHECK_OFFSET(SoundLibVoice, index, 28);
REX_CHECK_OFFSET(SoundLibVoice, wave_type, 32);
REX_CHECK_OFFSET(SoundLibVoice, wave_index, 36);
REX_CHECK_OFFSET(SoundLibVoice, wave_voice_word, 44);
REX_CHECK_OFFSET(SoundLibVoice, paused, 48);
REX_CHECK_OFFSET(SoundLibVoice, created, 52);
REX_CHECK_OFFSET(SoundLibVoice, send_level, 56);
REX_CHECK_OFFSET(SoundLibVoice, second_send_level, 60);
REX_CHECK_OFFSET(SoundLibVoice, send_index, 64);
REX_CHECK_OFFSET(SoundLibVoice, low_pass, 68);
REX_CHECK_OFFSET(SoundLibVoice, high_pass, 72);
REX_CHECK_OFFSET(SoundLibVoice, max_frequency_ratio, 76);
REX_CHECK_SIZE(SoundLibVoice, 80);

// [voice pool] The owner word and the 192 voice records.
struct SoundLibVoiceTable {
  rex::be<uint32_t> owner;  // the SoundLibResources record once attached
  SoundLibVoice voices[kSoundVoiceCount];
};
// The table record at `table`.
inline SoundLibVoiceTable& SoundLibVoiceTableAt(uint32_t table) { return *rex::GuestPtr<SoundLibVoiceTable>(table); }
REX_CHECK_OFFSET(SoundLibVoiceTable, voices, 4);
REX_CHECK_SIZE(SoundLibVoiceTable, 15364);
