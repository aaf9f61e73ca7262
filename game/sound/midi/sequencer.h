// The sequencer: advances a parsed MIDI file by an amount of real time and
// hands every event that falls due, in time order, to the record's handler.
#pragma once

#include <cstdint>

// Advances the work record by `micros` microseconds plus what an earlier run
// left over: 0 (time used up), kSmfNotParsed, or kSmfEnded once every track
// has ended.
uint32_t SequencerRun(uint32_t work, uint32_t micros);
