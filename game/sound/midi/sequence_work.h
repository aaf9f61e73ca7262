// The work record of a parsed Standard MIDI File: the header values, the
// event handler and its user value, the time reached, and one entry per track
// pointing at the track's next event. The file itself stays in memory and is
// read in place.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kSmfOk = 0;
inline constexpr uint32_t kSmfNotParsed = 0x80000001;    // the record carries no "nsmf" tag
inline constexpr uint32_t kSmfNullPointer = 0x80000002;  // a required pointer is null
inline constexpr uint32_t kSmfBadChunk = 0x80000003;     // no "MThd" at the start, or a track chunk that is not "MTrk"
inline constexpr uint32_t kSmfTruncated = 0x80000005;    // the header or a track chunk reaches past the buffer
inline constexpr uint32_t kSmfBadFormat = 0x80000006;    // format 2 or higher
inline constexpr uint32_t kSmfEnded = 0x80000007;        // every track has ended

inline constexpr uint32_t kSmfTag = 0x6E736D66;         // "nsmf"
inline constexpr uint32_t kSmfHeaderId = 0x4D546864;    // "MThd"
inline constexpr uint32_t kSmfTrackId = 0x4D54726B;     // "MTrk"
inline constexpr uint32_t kSmfStartTempo = 500000;      // microseconds per quarter note: 120 beats per minute
inline constexpr uint32_t kSmfTrackEnded = 0xFFFFFFFF;  // ticks_to_next of a track that has ended

struct SequenceTrack {
  rex::be<uint32_t> next;            // +0 address of the next event, just past its delta time; 0 once ended
  rex::be<uint32_t> end;             // +4 address just past the track's data
  rex::be<uint32_t> ticks_to_next;   // +8 kSmfTrackEnded once ended
  rex::be<uint32_t> running_status;  // +12 status byte of the track's last channel message, 0 when none
};
REX_CHECK_SIZE(SequenceTrack, 16);

struct SequenceWork {
  rex::be<uint32_t> tag;             // +0 kSmfTag once parsed
  rex::be<uint32_t> unused_4[2];     // +4
  rex::be<uint32_t> format;          // +12
  rex::be<uint32_t> track_count;     // +16
  rex::be<uint32_t> division;        // +20 ticks per quarter note
  rex::be<uint32_t> handler;         // +24 guest function: handler(user, elapsed_micros, track, event)
  rex::be<uint32_t> user;            // +28
  rex::be<uint32_t> data;            // +32 address of the file
  rex::be<uint32_t> size;            // +36
  rex::be<uint32_t> elapsed_micros;  // +40
  rex::be<uint32_t> elapsed_ticks;   // +44
  rex::be<uint32_t> tempo;           // +48 microseconds per quarter note
  rex::be<uint32_t> time_budget;     // +52 microseconds granted but not yet used by an event
  rex::be<uint32_t> tracks;          // +56 address of the track table that follows the record
};
REX_CHECK_SIZE(SequenceWork, 60);
REX_CHECK_OFFSET(SequenceWork, format, 12);
REX_CHECK_OFFSET(SequenceWork, handler, 24);
REX_CHECK_OFFSET(SequenceWork, elapsed_micros, 40);
REX_CHECK_OFFSET(SequenceWork, time_budget, 52);
REX_CHECK_OFFSET(SequenceWork, tracks, 56);

// The size of the work record of a file with `tracks` tracks.
constexpr uint32_t SequenceWorkSize(uint32_t tracks) { return sizeof(SequenceWork) + sizeof(SequenceTrack) * tracks; }
