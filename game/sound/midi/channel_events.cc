/*
 * Turns sequencer events into actions on a slot's sounds. SoundChannelEvent dispatches on the
 * event type, and notes, controllers and pitch bend all find their sounds through
 * SoundNoteToSound, which reads the channel's current program. The sound_params table is shared in
 * two ways: indexed by channel it gives the program, and indexed by sound it gives volume, pan and
 * pitch. Controllers and bends write those sound values, and later note-ons read them.
 */
#include "game/sound/midi/channel_events.h"

#include "game/core/math/guest_float.h"
#include "game/sound/driver/driver_slots.h"
#include "game/sound/driver/driver_voices.h"
#include "game/sound/midi/sequence_event.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr float kVelocityScale = 1.0f / 127.0f;
constexpr float kPanStep = 2.0f / 127.0f;
constexpr float kBendScale = -200.0f / 8192.0f;  // a full bend is two semitones (200 pitch units); upward is negative
constexpr int32_t kRangeNote = 60;
constexpr int32_t kNearestKeys = 5;
constexpr uint8_t kControlVolume = 7;
constexpr uint8_t kControlPan = 10;

// The first sound of the channel's program row and the row's key count, or nothing.
struct ProgramSounds {
  int32_t first;
  int32_t count;
};
ProgramSounds ChannelSounds(const SequenceRecord& record, int32_t channel) {
  // The range starts at the sound that note 60 maps to. A program with no key from 55 to 65
  // therefore yields -1 and a count of 0, and ForProgramSounds then calls nothing. A result of 0
  // or more also proves that the program is a valid row, so it can index key_counts below.
  const int32_t first = SoundNoteToSound(record, channel, kRangeNote);
  if (first < 0) return {-1, 0};
  return {first, record.key_counts[record.sound_params[channel].program]};
}

template <typename Change>
void ForProgramSounds(const SequenceRecord& record, int32_t channel, Change change) {
  const ProgramSounds sounds = ChannelSounds(record, channel);
  for (int32_t s = sounds.first; s >= 0 && s < sounds.first + sounds.count && s < kSoundParamCount; ++s) change(s);
}

void NoteOff(SequenceRecord& record, int32_t channel, int32_t note) {
  const int32_t sound = SoundNoteToSound(record, channel, note);
  if (sound != -1) SoundCommandStopSound(record.slot_index, sound, 0);
}

void NoteOn(SequenceRecord& record, int32_t channel, int32_t note, int32_t velocity) {
  const int32_t sound = SoundNoteToSound(record, channel, note);
  if (sound == -1) return;
  const SoundParamEntry& param = record.sound_params[sound];
  // Velocity scales the stored volume: velocity 127 keeps it whole, and velocity 64 on a volume of
  // 0.5 gives about 0.25.
  const float volume = (static_cast<float>(velocity) * kVelocityScale) * param.volume;
  SoundSequencePlay(*record.driver, record.slot_index, sound, volume, param.pan, param.pitch);
}

void ControlChange(SequenceRecord& record, int32_t channel, uint8_t controller, uint8_t value) {
  if (controller == kControlVolume) {
    const float volume = static_cast<float>(value) * kVelocityScale;
    // The volume is stored without calling a voice handler, so it takes effect through the next
    // NoteOn; pan and pitch are also passed to the driver at once.
    ForProgramSounds(record, channel, [&](int32_t s) { record.sound_params[s].volume = volume; });
  } else if (controller == kControlPan) {
    // Maps 0 to -1 and 127 to 1; the middle value 64 lands slightly above 0, at about 0.008.
    const float pan = qvr1::gf::Fma(static_cast<float>(value), kPanStep, -1.0f);
    ForProgramSounds(record, channel, [&](int32_t s) {
      record.sound_params[s].pan = pan;
      SoundVoicePanHandler(*record.driver, record, record.slot_index, s, pan);
    });
  }
}

void PitchBend(SequenceRecord& record, int32_t channel, int32_t bend) {
  // A bend of 4096, halfway down, becomes a pitch of -100, and -4096 becomes 100.
  const int32_t pitch = qvr1::gf::ToInt32Saturating(static_cast<float>(bend) * kBendScale);
  ForProgramSounds(record, channel, [&](int32_t s) {
    record.sound_params[s].pitch = pitch;
    SoundVoicePitchHandler(*record.driver, record, record.slot_index, pitch);
  });
}

}  // namespace

int32_t SoundNoteToSound(const SequenceRecord& record, int32_t channel, int32_t note) {
  if (channel < 0 || channel >= kKeyMapRows) return -1;
  const int32_t program = record.sound_params[channel].program;
  if (program < 0 || program >= kKeyMapRows) return -1;
  int32_t base = 0;
  // Sounds are numbered row after row, so a row's first sound is the sum of the key counts before
  // it. With counts 3 and 2, program 1 starts at sound 3.
  for (int32_t row = 0; row < program; ++row) base += record.key_counts[row];
  const int32_t keys = record.key_counts[program];
  if (keys <= 0) return -1;
  for (int32_t distance = 0; distance <= kNearestKeys; ++distance) {
    // The search widens one semitone at a time and tries the lower note first, so a tie goes down:
    // with keys 60 and 64, note 62 plays the sound of key 60. At distance 0 both candidates are
    // the same note, and the break below skips the second.
    for (const int32_t candidate : {note - distance, note + distance}) {
      for (int32_t k = 0; k < keys && k < kKeyMapKeys; ++k) {
        if (record.key_notes[program][k] == candidate) return base + k < kSoundParamCount ? base + k : -1;
      }
      if (distance == 0) break;
    }
  }
  return -1;
}

void SoundChannelEvent(uint32_t user, uint32_t /*elapsed_micros*/, uint32_t /*track*/, uint32_t event_address) {
  auto& record = *rex::GuestPtr<SequenceRecord>(user);
  const auto& event = *rex::GuestPtr<SequenceEvent>(event_address);
  const int32_t channel = event.channel;
  switch (static_cast<uint32_t>(event.type)) {
    case kMidiNoteOff:
      NoteOff(record, channel, event.data1);
      break;
    case kMidiNoteOn:
      // A note-on of velocity 0 releases the note, as the MIDI standard defines it.
      if (event.data2 == 0) {
        NoteOff(record, channel, event.data1);
      } else {
        NoteOn(record, channel, event.data1, event.data2);
      }
      break;
    case kMidiControl:
      ControlChange(record, channel, event.data1, event.data2);
      break;
    case kMidiProgram:
      if (channel < kKeyMapRows) record.sound_params[channel].program = event.data1;
      break;
    case kMidiPitchBend:
      // The reader stores a signed bend in an unsigned field, and this cast brings the sign back.
      PitchBend(record, channel, static_cast<int32_t>(static_cast<uint32_t>(event.value)));
      break;
    default:
      break;
  }
}

REX_FUNC(SoundChannelEvent);
