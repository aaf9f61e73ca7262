// The driver's event handler for a slot's sequence: notes play and release
// the bank's sounds that the slot's key map gives them, and controller 7,
// controller 10, pitch bend and program change act on the sounds of the
// channel's program.
#pragma once

#include <cstdint>

struct SequenceRecord;

// The bank's sound for a note on the channel (the nearest key of the
// channel's program within 5 semitones), or -1.
int32_t SoundNoteToSound(const SequenceRecord& record, int32_t channel, int32_t note);
// The handler the driver gives the sequencer; `user` is the slot's SequenceRecord.
void SoundChannelEvent(uint32_t user, uint32_t elapsed_micros, uint32_t track, uint32_t event);
