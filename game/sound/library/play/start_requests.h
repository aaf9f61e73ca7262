// The voice parameters of an instance: computed into a start request when a
// start is prepared, and into a per-frame record for every sounding instance.
#pragma once

#include <cstdint>

// How an entry's chain is walked: stop at the first start, at the first
// failure, or wait for the entry before.
inline constexpr int32_t kSequenceStopAtFirstStart = 1;
inline constexpr int32_t kSequenceStopAtFirstFailure = 2;
inline constexpr int32_t kSequenceNextWaits = 3;
// The destinations of a voice's output matrix.
inline constexpr int32_t kVoiceOutputDestinations = 6;

// Fills the start request at `request` for entry `entry` of `slot` and starts
// an instance for it (state 2) in `group` (-1: the element's default) with the
// caller's values; 0, kSoundLibBadSound, or the instance start's code.
uint32_t SoundPrepareStart(uint32_t request, int32_t slot, int32_t entry, int32_t group, int32_t pitch_offset,
                           uint32_t id, float volume, float pan, float send_offset, float bound_a, float bound_b);
// Fills the per-frame record at `record` (its defaults written by the caller)
// for instance `index`: level, send, fade-in and fade-out envelopes (the stop
// flag set when the fade-out has ended), pitch, matrix and filters;
// kSoundLibBadInstance outside 0..191, kSoundLibFailed for a free instance or
// one without an element.
uint32_t SoundFrameParams(int32_t index, uint32_t record);
