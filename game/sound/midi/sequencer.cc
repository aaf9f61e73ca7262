/*
 * Plays a parsed sequence forward by a number of microseconds. SequencerRun picks the track with
 * the nearest event, turns its ticks into time and, if the budget covers it, moves the tracks on
 * and lets FireEvent read the event and call the handler. Time too short for the next event is
 * kept in time_budget for the next run. The work record has to be parsed first, which its tag
 * shows.
 */
#include "game/sound/midi/sequencer.h"

#include "game/core/math/guest_float.h"
#include "game/sound/midi/midi_event_reader.h"
#include "game/sound/midi/midi_quantity.h"
#include "game/sound/midi/sequence_event.h"
#include "game/sound/midi/sequence_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kNoTrack = 0xFFFFFFFF;

// The track whose next event comes first; the lower index on equal ticks.
uint32_t EarliestTrack(const SequenceWork& work, SequenceTrack* tracks) {
  uint32_t best = kNoTrack;
  // Starting from the ended marker with a strict comparison leaves ended tracks out. A delta time
  // has at most 28 bits, so a live track cannot hold that value.
  uint32_t best_ticks = kSmfTrackEnded;
  for (uint32_t t = 0; t < work.track_count; ++t) {
    if (tracks[t].ticks_to_next < best_ticks) {
      best = t;
      best_ticks = tracks[t].ticks_to_next;
    }
  }
  return best;
}

// Microseconds of `ticks` at the record's tempo and division, in single precision.
uint32_t TicksToMicros(const SequenceWork& work, uint32_t ticks) {
  // At 480 ticks per quarter note and a tempo of 500000, 96 ticks are 0.2 beats, or about 100000
  // microseconds.
  const float beats = static_cast<float>(ticks) / static_cast<float>(static_cast<uint32_t>(work.division));
  return static_cast<uint32_t>(
      qvr1::gf::ToInt32Saturating(beats * static_cast<float>(static_cast<uint32_t>(work.tempo))));
}

void EndTrack(SequenceTrack& track) {
  track.next = 0;
  track.ticks_to_next = kSmfTrackEnded;
}

// Hands the track's due event to the handler and moves the track to its next event.
void FireEvent(SequenceWork& work, SequenceTrack& track, uint32_t index, SequenceEvent& event, uint32_t event_address) {
  // Both values are read into copies, so an event cut off by the track's end changes neither the
  // track's running status nor the tempo.
  uint32_t running = track.running_status;
  uint32_t tempo = work.tempo;
  const auto after = MidiReadEvent(track.next, track.end, running, tempo, event);
  if (!after) {
    rex::log::Get("sound").warn("track {} of the sequence at 0x{:08X} ends inside an event", index,
                                static_cast<uint32_t>(work.data));
    EndTrack(track);
    return;
  }
  track.running_status = running;
  work.tempo = tempo;
  rex::GuestCall(work.handler, static_cast<uint32_t>(work.user), static_cast<uint32_t>(work.elapsed_micros), index,
                 event_address);
  // An event that ends exactly at the track's end has still reached the handler. The track ends by
  // its data range, not by a meta event.
  if (*after >= track.end) {
    EndTrack(track);
    return;
  }
  const auto delta = MidiReadQuantity(*after, track.end);
  if (!delta) {
    EndTrack(track);
    return;
  }
  track.next = delta->next;
  track.ticks_to_next = delta->value;
}

}  // namespace

uint32_t SequencerRun(uint32_t work_address, uint32_t micros) {
  auto& work = *rex::GuestPtr<SequenceWork>(work_address);
  if (work.tag != kSmfTag) return kSmfNotParsed;
  const uint32_t start_micros = work.elapsed_micros;
  const uint32_t carried = work.time_budget;
  uint32_t budget = micros + carried;
  if (budget == 0) return kSmfOk;
  auto* tracks = rex::GuestPtr<SequenceTrack>(work.tracks);
  rex::GuestLocal<SequenceEvent> event;
  for (;;) {
    const uint32_t index = EarliestTrack(work, tracks);
    if (index == kNoTrack) return kSmfEnded;
    const uint32_t ticks = tracks[index].ticks_to_next;
    const uint32_t due = TicksToMicros(work, ticks);
    // An event due exactly at the end of the budget waits for a later run. With an event 100000
    // away, a first run of 60000 stores 60000 and leaves elapsed_micros unchanged; a second run of
    // 60000 fires it and has 20000 left.
    if (due >= budget) {
      work.elapsed_micros = start_micros + micros + carried - budget;
      work.time_budget = budget;
      return kSmfOk;
    }
    // Tick counts are relative to the last fired event, so each live track moves by the same
    // amount. The chosen track reaches 0 and gets its next delta, or ends, in FireEvent.
    for (uint32_t t = 0; t < work.track_count; ++t) {
      if (tracks[t].ticks_to_next != kSmfTrackEnded) tracks[t].ticks_to_next = tracks[t].ticks_to_next - ticks;
    }
    work.elapsed_ticks = work.elapsed_ticks + ticks;
    // Advanced before FireEvent, because the handler receives this time.
    work.elapsed_micros = work.elapsed_micros + due;
    budget -= due;
    FireEvent(work, tracks[index], index, *event, event.address());
  }
}

REX_FUNC(SequencerRun);
