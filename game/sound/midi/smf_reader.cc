#include "game/sound/midi/smf_reader.h"

#include <functional>

#include "game/sound/midi/midi_quantity.h"
#include "game/sound/midi/sequence_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kHeaderBytes = 14;  // id, length, format, track count, division
constexpr uint32_t kChunkHead = 8;     // id and length

struct TrackChunk {
  uint32_t data;  // address of the first data byte
  uint32_t end;   // address just past the data
};

// Walks the header and the track chunks of the file, every byte read inside
// the buffer; `on_format` sees the format before it is tested, `on_track` each
// track chunk in file order and may refuse it with a code.
uint32_t WalkFile(uint32_t data, uint32_t size, const std::function<void(uint32_t)>& on_format,
                  const std::function<uint32_t(uint32_t, TrackChunk)>& on_track) {
  if (size < kHeaderBytes) return kSmfTruncated;
  if (rex::Load<uint32_t>(data) != kSmfHeaderId) return kSmfBadChunk;
  const uint32_t format = rex::Load<uint16_t>(data + 8);
  on_format(format);
  if (format >= 2) return kSmfBadFormat;
  const uint32_t tracks = rex::Load<uint16_t>(data + 10);
  uint64_t position = uint64_t{kChunkHead} + rex::Load<uint32_t>(data + 4);
  for (uint32_t t = 0; t < tracks; ++t) {
    if (position + kChunkHead > size) return kSmfTruncated;
    const uint32_t chunk = data + static_cast<uint32_t>(position);
    if (rex::Load<uint32_t>(chunk) != kSmfTrackId) return kSmfBadChunk;
    position += kChunkHead + uint64_t{rex::Load<uint32_t>(chunk + 4)};
    if (position > size) return kSmfTruncated;
    if (const uint32_t code = on_track(t, {chunk + kChunkHead, data + static_cast<uint32_t>(position)})) return code;
  }
  return kSmfOk;
}

}  // namespace

uint32_t SmfValidate(uint32_t data, uint32_t size, uint32_t work_size) {
  if (data == 0 || work_size == 0) return kSmfNullPointer;
  const uint32_t code = WalkFile(
      data, size, [](uint32_t) {}, [](uint32_t, TrackChunk) { return kSmfOk; });
  if (code == kSmfOk) rex::Store<uint32_t>(work_size, SequenceWorkSize(rex::Load<uint16_t>(data + 10)));
  return code;
}

uint32_t SmfParse(uint32_t work, uint32_t data, uint32_t size, uint32_t handler, uint32_t user) {
  if (work == 0 || data == 0 || handler == 0) return kSmfNullPointer;
  auto& record = *rex::GuestPtr<SequenceWork>(work);
  record.tag = 0;  // a record that fails to parse never keeps the tag of an earlier parse
  const uint32_t table = work + sizeof(SequenceWork);
  const auto header = [&](uint32_t format) {
    record.format = format;
    record.track_count = rex::Load<uint16_t>(data + 10);
    record.division = rex::Load<uint16_t>(data + 12);
    record.handler = handler;
    record.user = user;
    record.data = data;
    record.size = size;
    record.elapsed_micros = 0;
    record.elapsed_ticks = 0;
    record.time_budget = 0;
    record.tempo = kSmfStartTempo;
    record.tracks = table;
  };
  const auto track = [&](uint32_t t, TrackChunk chunk) {
    auto& entry = rex::GuestPtr<SequenceTrack>(table)[t];
    entry.end = chunk.end;
    entry.running_status = 0;
    if (chunk.data == chunk.end) {  // a track without data has ended from the start
      entry.next = 0;
      entry.ticks_to_next = kSmfTrackEnded;
      return kSmfOk;
    }
    const auto delta = MidiReadQuantity(chunk.data, chunk.end);
    if (!delta) return kSmfTruncated;
    entry.next = delta->next;
    entry.ticks_to_next = delta->value;
    return kSmfOk;
  };
  const uint32_t code = WalkFile(data, size, header, track);
  if (code == kSmfOk) record.tag = kSmfTag;
  return code;
}

uint32_t SmfClose(uint32_t work) {
  rex::GuestPtr<SequenceWork>(work)->tag = 0;
  return kSmfOk;
}

REX_FUNC(SmfValidate);
REX_FUNC(SmfParse);
REX_FUNC(SmfClose);
