// The life of a voice record's source voice: start, pause, stop, destroy and
// the poll that retires a voice whose data has been played.
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voice_owner.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"

namespace audio = sdk::audio;

namespace {}  // namespace

int32_t SoundLibVoiceStart(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  // Without a source voice the engine call is skipped and the start succeeds. If the engine
  // refuses, the function leaves before the paused flag is cleared.
  if (voice.source_voice != 0 && AudioCallFailed(rex::GuestVirtualCall<uint32_t>(
                                     voice.source_voice, audio::kSourceStart, 0u, audio::kXa2CommitNow))) {
    return kSoundStepFailed;
  }
  // A started voice is no longer paused, so it can be paused again.
  voice.paused = 0;
  return kSoundStepOk;
}

int32_t SoundLibVoicePause(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  // A second pause without a start in between is reported as a failure and does not reach the
  // engine.
  if (voice.paused == 1) return kSoundStepFailed;
  // Stopping keeps the source voice and its queued buffers, so SoundLibVoiceStart resumes from the
  // same position.
  if (voice.source_voice != 0)
    rex::GuestVirtualCall<uint32_t>(voice.source_voice, audio::kSourceStop, 0u, audio::kXa2CommitNow);
  voice.paused = 1;
  return kSoundStepOk;
}

int32_t SoundLibVoiceStop(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1) return kSoundStepNotSetUp;
  if (voice.source_voice != 0)
    rex::GuestVirtualCall<uint32_t>(voice.source_voice, audio::kSourceStop, 0u, audio::kXa2CommitNow);
  // Unlike a pause this gives up the source voice and clears created, so a later start returns
  // kSoundStepNotSetUp until the record is set up again.
  SoundLibVoiceDestroy(record);
  voice.paused = 0;
  return kSoundStepOk;
}

void SoundLibVoiceDestroy(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  // Makes repeated calls harmless, since stop, release and poll can all end up here for the same
  // record.
  if (voice.created != 1) return;
  if (voice.source_voice != 0) {
    rex::GuestVirtualCall(voice.source_voice, audio::kVoiceDestroy);
    // Cleared at once, because the engine object is gone and the other functions take a nonzero
    // value as callable.
    voice.source_voice = 0;
  }
  voice.send_voice = 0;
  // SoundLibVoiceHasQueued reads this count without checking created, so a stale value would make
  // a destroyed voice look busy.
  voice.state.buffers_queued = 0;
  voice.created = 0;
  voice.wave_type = -1;
}

void SoundLibVoiceRelease(uint32_t record) { SoundLibVoiceDestroy(record); }

int32_t SoundLibVoiceCheck(uint32_t record) {
  return VoiceRecord(record).created == 1 ? kSoundStepOk : kSoundStepNotSetUp;
}

uint32_t SoundLibVoiceIsCreated(uint32_t record) { return VoiceRecord(record).created == 1 ? 1 : 0; }

uint32_t SoundLibVoiceHasQueued(uint32_t record) { return VoiceRecord(record).state.buffers_queued != 0 ? 1 : 0; }

void SoundLibVoicePoll(uint32_t record) {
  SoundLibVoice& voice = VoiceRecord(record);
  if (voice.created != 1 || voice.source_voice == 0) return;
  // The engine writes its state straight into the record, so the count tested next is fresh;
  // between polls it can lag behind playback.
  rex::GuestVirtualCall(voice.source_voice, audio::kSourceGetState, record + offsetof(SoundLibVoice, state), 0u);
  // An empty queue counts as finished, even if nothing was ever queued, so buffers must be
  // submitted before the first poll. A paused voice still holds its buffers and survives.
  if (voice.state.buffers_queued == 0) SoundLibVoiceDestroy(record);
}

REX_FUNC(SoundLibVoiceStart);
REX_FUNC(SoundLibVoicePause);
REX_FUNC(SoundLibVoiceStop);
REX_FUNC(SoundLibVoiceDestroy);
REX_FUNC(SoundLibVoiceRelease);
REX_FUNC(SoundLibVoiceCheck);
REX_FUNC(SoundLibVoiceIsCreated);
REX_FUNC(SoundLibVoiceHasQueued);
REX_FUNC(SoundLibVoicePoll);
