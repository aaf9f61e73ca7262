// Reads one event of a track into the event record: channel messages (with
// running status), system-exclusive messages, meta events, and the other
// status bytes skipped by their lengths in the MIDI standard.
#pragma once

#include <cstdint>
#include <optional>

struct SequenceEvent;

// Reads the event at `at`, no further than `end`, updating the track's running
// status and, for a tempo event, `tempo`. Returns the address past the event,
// or nothing when the event does not fit before `end` (the record may then
// hold part of it).
std::optional<uint32_t> MidiReadEvent(uint32_t at, uint32_t end, uint32_t& running_status, uint32_t& tempo,
                                      SequenceEvent& event);
