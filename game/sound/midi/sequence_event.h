// The event record the sequencer hands its event handler: one record serves
// every event of a run, and a field an event does not set keeps what an
// earlier event of the run left in it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint32_t kMidiNoteOff = 0x80;
inline constexpr uint32_t kMidiNoteOn = 0x90;
inline constexpr uint32_t kMidiControl = 0xB0;
inline constexpr uint32_t kMidiProgram = 0xC0;
inline constexpr uint32_t kMidiPitchBend = 0xE0;
inline constexpr uint32_t kMidiSystemExclusive = 0xF0;
inline constexpr uint32_t kMidiMeta = 0xFF;

inline constexpr uint8_t kMetaText = 0x03;
inline constexpr uint8_t kMetaTempo = 0x51;
inline constexpr uint8_t kMetaTimeSignature = 0x58;

struct SequenceEvent {
  rex::be<uint32_t> type;   // +0 status with the channel bits cleared; 0xF0 system-exclusive, 0xFF meta
  uint8_t channel;          // +4 channel; meta: its type; system-exclusive: the length's low byte
  uint8_t data1;            // +5
  uint8_t data2;            // +6
  uint8_t unused_7;         // +7
  rex::be<uint32_t> value;  // +8 pitch bend (signed, upward negative), tempo, message or text address;
                            //    time signature: numerator and 2^denominator in its first two bytes;
                            //    other meta: the length in its first byte
  rex::be<uint32_t> extra;  // +12 tempo: beats per minute; other meta except text and time signature: data address
};
REX_CHECK_SIZE(SequenceEvent, 16);
REX_CHECK_OFFSET(SequenceEvent, channel, 4);
REX_CHECK_OFFSET(SequenceEvent, value, 8);
REX_CHECK_OFFSET(SequenceEvent, extra, 12);
