/*
 * Starts sounds as sound-library instances and records each in the driver's voice table, through
 * which later calls reach them. SoundSequencePlay fills an entry; the stop, kill, pan and pitch
 * handlers walk the entries of their slot. Nothing here is told when an instance goes away: an
 * entry can stay marked in use until a handler or FreeEntry finds that the library no longer knows
 * it. The sequence start and stop handlers change only the slot's record and do not need a ready
 * bank, unlike the voice handlers.
 */
#include "game/sound/driver/driver_voices.h"

#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/core/sound_lib_master.h"
#include "game/sound/library/play/sound_play.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"

namespace {

constexpr uint32_t kRepeatFrames = 3;  // a repeat within this many frames after the start is dropped

// An ended instance still counts as alive while the library reports it as ended, so its entry is
// not reused yet.
bool Alive(const DriverVoice& voice) {
  return SoundLibInstanceExists(voice.instance_id) != 0 || SoundLibInstanceIsEnded(voice.instance_id) != 0;
}

bool Ready(const SequenceRecord& record) { return record.lib_status == kSlotReady; }

// Runs `action` on every in-use voice of the slot, with `sound` (-1: any).
template <typename Action>
void ForSlotVoices(SoundDriver& driver, int32_t slot, int32_t sound, Action action) {
  for (auto& voice : driver.voices) {
    if (voice.in_use && voice.slot == slot && (sound == -1 || voice.sound == sound)) action(voice);
  }
}

// The walk stops at the first free entry: an alive voice behind it does not block a repeat.
bool RepeatsWithinFilter(const SoundDriver& driver, int32_t slot, int32_t sound) {
  for (const auto& voice : driver.voices) {
    if (!voice.in_use) return false;
    // A sound started at frame 100 is dropped again at frames 100 to 103 and accepted at 104.
    if (voice.slot == slot && voice.sound == sound && driver.frame_counter <= voice.start_frame + kRepeatFrames &&
        Alive(voice)) {
      return true;
    }
  }
  return false;
}

// Also hands out an in-use entry whose instance is gone, which is how stale entries get reclaimed.
// The entry is not marked here; the caller fills it. Null means all 64 voices are alive.
DriverVoice* FreeEntry(SoundDriver& driver) {
  for (auto& voice : driver.voices) {
    if (!voice.in_use || !Alive(voice)) return &voice;
  }
  return nullptr;
}

}  // namespace

void SoundSequencePlay(SoundDriver& driver, int32_t slot, int32_t sound, float volume_factor, float pan,
                       int32_t pitch) {
  SequenceRecord* record = SoundDriverSlot(driver, slot, "SoundSequencePlay");
  if (record == nullptr || !Ready(*record)) return;
  if (RepeatsWithinFilter(driver, slot, sound)) return;
  DriverVoice* entry = FreeEntry(driver);
  if (entry == nullptr) {
    rex::log::Get("sound").warn("sound {} of slot {} is not played: all {} driver voices are sounding", sound, slot,
                                kDriverVoiceCount);
    return;
  }
  // The slot volume and the factor are multiplied before the curve: 1.0 * 0.1 is -20 on the log
  // scale and reaches the library as 0.53125.
  const float volume = SoundDriverLibVolume(record->volume * volume_factor);
  rex::GuestLocal<rex::be<uint32_t>> id;
  *id = 0;
  // A non-zero answer leaves the entry as it was, so a failed start does not occupy a voice.
  if (SoundLibPlay(record->lib_slot, sound, pitch, id.address(), volume, pan * kDriverPanScale) != 0) return;
  entry->slot = slot;
  entry->sound = sound;
  entry->instance_id = *id;
  entry->volume_factor = volume_factor;
  entry->in_use = 1;
  entry->start_frame = driver.frame_counter;
}

// A released voice keeps its entry, since its instance may still be sounding; the entry is freed
// only when the library neither has the instance nor reports it as ended.
void SoundVoiceStopHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t sound, float) {
  if (!Ready(record)) return;
  ForSlotVoices(driver, slot, sound, [](DriverVoice& voice) {
    if (SoundLibInstanceExists(voice.instance_id) != 0) {
      SoundLibStopRelease(voice.instance_id);
    } else if (SoundLibInstanceIsEnded(voice.instance_id) == 0) {
      voice.in_use = 0;
    }
  });
}

// Unlike the stop handler, this frees the entry at once, so the repeat filter no longer sees the
// sound and it can start again in the same frame.
void SoundVoiceKillHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t sound, float) {
  if (!Ready(record)) return;
  ForSlotVoices(driver, slot, sound, [](DriverVoice& voice) {
    if (Alive(voice)) SoundLibStopCut(voice.instance_id);
    voice.in_use = 0;
  });
}

// The pan is not stored in the slot: sounds started later use the pan passed to SoundSequencePlay.
void SoundVoicePanHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t, float pan) {
  if (!Ready(record)) return;
  ForSlotVoices(driver, slot, -1, [pan](DriverVoice& voice) {
    if (!Alive(voice)) {
      voice.in_use = 0;
    } else {
      SoundLibSetInstancePan(voice.instance_id, pan * kDriverPanScale);
    }
  });
}

// Without the float parameter this does not match SoundSlotHandler, so it cannot go through
// SoundSequenceForEach; the caller passes the slot's record itself.
void SoundVoicePitchHandler(SoundDriver& driver, SequenceRecord& record, int32_t slot, int32_t pitch) {
  if (!Ready(record)) return;
  ForSlotVoices(driver, slot, -1, [pitch](DriverVoice& voice) {
    if (!Alive(voice)) {
      voice.in_use = 0;
    } else {
      SoundLibSetInstancePitch(voice.instance_id, pitch);
    }
  });
}

void SoundSequenceStartHandler(SoundDriver&, SequenceRecord& record, int32_t, int32_t, float) {
  if (record.sequence_work == 0 || record.play_state == kSequencePlaying) return;
  // Only a stopped sequence is set back to its start; a paused one resumes with its
  // sequence_started and delay_frames untouched.
  if (record.play_state == kSequenceStopped) {
    record.sequence_started = record.sequence_work;
    record.delay_frames = -7;
  }
  record.play_state = kSequencePlaying;
  // Runs on a resume too, so controller and pitch-bend changes made before a pause are lost. The
  // program is left alone, which keeps the key-map row of each channel.
  for (auto& param : record.sound_params) {
    param.volume = 1.0f;
    param.pan = 0.0f;
    param.pitch = 0;
  }
}

void SoundSequenceStopHandler(SoundDriver&, SequenceRecord& record, int32_t, int32_t, float) {
  if (record.sequence_work != 0 && (record.play_state == kSequencePlaying || record.play_state == kSequencePaused)) {
    record.play_state = kSequenceStopped;
  }
}

void SoundSequenceStopVoices(SoundDriver& driver, int32_t slot, int32_t sound) {
  SoundSequenceForEach(driver, slot, sound, SoundVoiceStopHandler, 0.0f);
}

void SoundSequenceKill(SoundDriver& driver, int32_t slot) {
  // The voice pass skips a slot whose bank is not ready; the second pass stops its sequence even
  // then.
  SoundSequenceForEach(driver, slot, -1, SoundVoiceKillHandler, 0.0f);
  SoundSequenceForEach(driver, slot, -1, SoundSequenceStopHandler, 0.0f);
}

void SoundSequenceSetPan(SoundDriver& driver, int32_t slot, float pan) {
  SoundSequenceForEach(driver, slot, -1, SoundVoicePanHandler, pan);
}

void SoundSequenceStart(SoundDriver& driver, int32_t slot) {
  SoundSequenceForEach(driver, slot, -1, SoundSequenceStartHandler, 0.0f);
}

void SoundSequenceSetVolume(SoundDriver& driver, int32_t slot, float volume) {
  SequenceRecord* record = SoundDriverSlot(driver, slot, "SoundSequenceSetVolume");
  if (record != nullptr && Ready(*record)) record->volume = volume;
}

void SoundSequenceGetVolume(SoundDriver& driver, int32_t slot, uint32_t out) {
  SequenceRecord* record = SoundDriverSlot(driver, slot, "SoundSequenceGetVolume");
  // For a refused slot or an unready bank nothing is written, so the caller's memory keeps its old
  // value.
  if (record != nullptr && Ready(*record)) rex::Store<float>(out, record->volume);
}

void SoundDriverSetMasterVolume(SoundDriver& driver, float volume) {
  if (driver.initialised == 1) SoundLibSetFloatParam(SoundDriverLibVolume(volume));
}

void SoundDriverSetOutputMode(SoundDriver& driver, int32_t mode) {
  if (driver.initialised == 1) SoundLibSetIndexParam(mode);
}
