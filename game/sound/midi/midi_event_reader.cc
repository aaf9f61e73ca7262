/*
 * Decodes one track event into a shared SequenceEvent and returns the address after it.
 * MidiReadEvent sends system-exclusive and meta events to their own readers and the rest to
 * ReadMessage, which applies running status. Each reader checks lengths against the end of the
 * track before loading the data they cover. Running status and tempo belong to the caller and may
 * already have changed when the read fails.
 */
#include "game/sound/midi/midi_event_reader.h"

#include "game/sound/midi/midi_quantity.h"
#include "game/sound/midi/sequence_event.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kMicrosPerMinute = 60000000;
constexpr int32_t kBendCentre = 8192;

// Data bytes after a status byte, as the MIDI standard gives them; bytes
// below 0x80 (a data byte with no running status to apply) count none.
uint32_t DataBytes(uint32_t status) {
  if (status < 0x80) return 0;
  if (status < 0xC0 || (status >= 0xE0 && status < 0xF0)) return 2;
  if (status < 0xE0) return 1;
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 1;
    case 0xF2:
      return 2;
    default:
      return 0;
  }
}

bool IsChannelStatus(uint32_t status) { return status >= 0x80 && status < 0xF0; }

std::optional<uint32_t> ReadSystemExclusive(uint32_t at, uint32_t end, SequenceEvent& event) {
  const auto length = MidiReadQuantity(at + 1, end);
  // The length is compared with the bytes left rather than added to the address, so a huge length
  // cannot wrap past the end. The quantity reader stops at the end at the latest, which keeps the
  // subtraction from going negative.
  if (!length || length->value > end - length->next) return std::nullopt;
  event.type = kMidiSystemExclusive;
  event.channel = static_cast<uint8_t>(length->value);
  event.value = length->next;
  return length->next + length->value;
}

std::optional<uint32_t> ReadMeta(uint32_t at, uint32_t end, uint32_t& tempo, SequenceEvent& event) {
  if (end - at < 2) return std::nullopt;
  const uint8_t type = rex::Load<uint8_t>(at + 1);
  const auto length = MidiReadQuantity(at + 2, end);
  if (!length || length->value > end - length->next) return std::nullopt;
  const uint32_t body = length->next;
  event.type = kMidiMeta;
  event.channel = type;
  if (type == kMetaText) {
    event.value = body;
  } else if (type == kMetaTempo && length->value >= 3) {
    // The tempo is a 24-bit big-endian number: bytes 07 A1 20 give 500000 microseconds per quarter
    // note, and extra becomes 120 beats per minute, rounded down.
    tempo = (uint32_t{rex::Load<uint8_t>(body)} << 16) | rex::Load<uint16_t>(body + 1);
    event.value = tempo;
    event.extra = tempo == 0 ? 0 : kMicrosPerMinute / tempo;
  } else if (type == kMetaTimeSignature && length->value >= 2) {
    // Written as bytes so that numerator and denominator take the first two places in memory. The
    // file gives the denominator as a power of two, so 06 03 becomes 6 and 8. From power 8 up it
    // would not fit a byte, and 0 is stored.
    auto* value = reinterpret_cast<uint8_t*>(&event.value);
    value[0] = rex::Load<uint8_t>(body);
    const uint8_t power = rex::Load<uint8_t>(body + 1);
    value[1] = power < 8 ? static_cast<uint8_t>(1u << power) : 0;
  } else {
    event.extra = body;
    reinterpret_cast<uint8_t*>(&event.value)[0] = static_cast<uint8_t>(length->value);
  }
  return body + length->value;
}

std::optional<uint32_t> ReadMessage(uint32_t at, uint32_t end, uint32_t& running_status, SequenceEvent& event) {
  uint32_t status = rex::Load<uint8_t>(at);
  uint32_t data = at + 1;
  // With running status the byte at hand is already data, so reading starts on it: after 90 3C 64,
  // the bytes 3E 64 are a second note-on.
  if (status < 0x80 && running_status != 0) {
    status = running_status;
    data = at;
  } else if (IsChannelStatus(status)) {
    running_status = status;
  } else if (status >= 0xF0 && status < 0xF8) {
    running_status = 0;  // system common messages cancel running status; real-time ones leave it
  }
  const uint32_t count = DataBytes(status);
  if (count > end - data) return std::nullopt;
  event.type = status & 0xF0;
  event.channel = static_cast<uint8_t>(status & 0x0F);
  const uint8_t first = count > 0 ? rex::Load<uint8_t>(data) : 0;
  const uint8_t second = count > 1 ? rex::Load<uint8_t>(data + 1) : 0;
  switch (event.type) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
      event.data1 = first;
      event.data2 = second;
      break;
    case 0xC0:
    case 0xD0:
      event.data1 = first;
      break;
    case kMidiPitchBend:
      // The second byte holds the high seven bits. Bytes 00 40 give 0, 00 00 gives 8192 and 7F 7F
      // gives -8191.
      event.value = static_cast<uint32_t>(kBendCentre - (second & 0x7F) * 128 - (first & 0x7F));
      break;
    default:
      rex::log::Get("sound").warn("the sequence skips status byte 0x{:02X} at 0x{:08X}", status, at);
      break;
  }
  return data + count;
}

}  // namespace

std::optional<uint32_t> MidiReadEvent(uint32_t at, uint32_t end, uint32_t& running_status, uint32_t& tempo,
                                      SequenceEvent& event) {
  if (at >= end) return std::nullopt;
  const uint8_t status = rex::Load<uint8_t>(at);
  if (status == 0xF0 || status == 0xF7) {
    running_status = 0;
    return ReadSystemExclusive(at, end, event);
  }
  if (status == 0xFF) {
    running_status = 0;
    return ReadMeta(at, end, tempo, event);
  }
  return ReadMessage(at, end, running_status, event);
}
