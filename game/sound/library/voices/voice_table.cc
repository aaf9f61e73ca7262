/*
 * Keeps a fixed block of voice records in guest memory and handles it as a whole: initialise,
 * attach to an owner, poll, destroy. SoundLibVoiceGet turns an index into a record address, and
 * the per-record functions work from that address. Initialisation has to come before attachment,
 * because attaching resets just the playback fields and keeps the send levels, send index, filter
 * values and frequency ratio that initialisation gave the record.
 */
#include "game/sound/library/sound_lib_constants.h"
#include "game/sound/library/voices/voice_owner.h"
#include "game/sound/library/voices/voice_records.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/registration.h"

namespace {

// The fields a voice starts afresh with at attach (and at initialisation).
void ClearSetUp(SoundLibVoice& voice) {
  voice.created = 0;
  voice.wave_index = 0;
  voice.wave_voice_word = 0;
  voice.paused = 0;
  // Wave index 0 is also a real wave, so a cleared record is told apart by created 0 and this -1.
  voice.wave_type = -1;
  voice.source_voice = 0;
  voice.send_voice = 0;
  voice.state = {};
}

}  // namespace

void SoundLibVoiceTableInit(uint32_t table) {
  SoundLibVoiceTableAt(table).owner = 0;
  for (uint32_t index = 0; index < kSoundVoiceCount; ++index) SoundLibVoiceInit(SoundLibVoiceGet(table, index));
}

uint32_t SoundLibVoiceTableAttach(uint32_t table, uint32_t owner_word) {
  SoundLibVoiceTableAt(table).owner = rex::Load<uint32_t>(owner_word);
  for (uint32_t index = 0; index < kSoundVoiceCount; ++index) {
    SoundLibVoiceAttach(SoundLibVoiceGet(table, index), owner_word, static_cast<int32_t>(index));
  }
  return 0;
}

void SoundLibVoiceTableDestroy(uint32_t table) {
  // The test reads the index before the decrement, so the body runs from the last voice down to 0
  // and stops there although the index is unsigned.
  for (uint32_t index = kSoundVoiceCount; index-- > 0;) SoundLibVoiceDestroy(SoundLibVoiceGet(table, index));
}

uint32_t SoundLibVoiceTablePoll(uint32_t table) {
  for (uint32_t index = 0; index < kSoundVoiceCount; ++index) SoundLibVoicePoll(SoundLibVoiceGet(table, index));
  return 1;
}

uint32_t SoundLibVoiceGet(uint32_t table, uint32_t index) {
  // A negative index arrives here as a large unsigned value and gives 0 too.
  if (index >= kSoundVoiceCount) return 0;
  return table + offsetof(SoundLibVoiceTable, voices) + index * sizeof(SoundLibVoice);
}

void SoundLibVoiceInit(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  ClearSetUp(voice);
  voice.owner = 0;
  voice.index = -1;
  voice.send_level = 0.0f;
  voice.second_send_level = 0.0f;
  voice.send_index = -1;
  voice.low_pass = 1.0f;
  voice.high_pass = 1.0f;
  voice.max_frequency_ratio = kSoundLibDefaultMaxFrequencyRatio;
}

uint32_t SoundLibVoiceAttach(uint32_t record, uint32_t owner_word, int32_t index) {
  SoundLibVoice& voice = VoiceRecord(record);
  voice.owner = rex::Load<uint32_t>(owner_word);
  voice.index = index;
  ClearSetUp(voice);
  return 0;
}

REX_FUNC(SoundLibVoiceTableInit);
REX_FUNC(SoundLibVoiceTableAttach);
REX_FUNC(SoundLibVoiceTableDestroy);
REX_FUNC(SoundLibVoiceTablePoll);
REX_FUNC(SoundLibVoiceGet);
REX_FUNC(SoundLibVoiceInit);
REX_FUNC(SoundLibVoiceAttach);
