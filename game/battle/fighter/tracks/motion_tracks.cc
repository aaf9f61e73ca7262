/*
 * Plays the keyframed events of an action into a fighter's motion record, which also remembers how
 * far playback has come. MotionTracksRun drives it: it empties the event lists, restarts the
 * record on a new entry, checks the entry, then hands each track to the routine of its type. The
 * routines take no record and find it through gMotionEventCurrent, so they work only once that
 * global is set. Open attach points are linked newest first through a fixed pool of nodes inside
 * the record.
 */
#include "game/battle/fighter/tracks/motion_tracks.h"

#include <bit>
#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gMotionEventCurrent, 0x8235F2E0);

namespace {

MotionEventState& MotionStateAt(uint32_t state) { return *rex::GuestPtr<MotionEventState>(state); }
MotionEventState& CurrentMotionState() { return MotionStateAt(*gMotionEventCurrent); }

// Applies `apply` to every key of the track whose frame lies in (from, to], in order.
template <typename Apply>
void ForKeysPassed(uint32_t track, float from, float to, Apply apply) {
  const auto& t = *rex::GuestPtr<EventTrack>(track);
  const int32_t count = t.key_count;
  const EventKey* keys = rex::GuestPtr<EventKey>(t.keys);
  // A key on the edge of a range fires in one run only: with keys at 3, 4, 5 and 6, a run from 3
  // to 5 applies 4 and 5, and the next from 5 to 7 applies 6. Stopping early relies on ascending
  // frames, and a range that runs backwards applies nothing.
  int32_t i = 0;
  while (i < count && !(static_cast<float>(keys[i].frame) > from)) ++i;
  for (; i < count && static_cast<float>(keys[i].frame) <= to; ++i) apply(keys[i]);
}

void MotionFlagSwitch(uint32_t track, float from, float to, uint16_t bit) {
  MotionEventState& s = CurrentMotionState();
  ForKeysPassed(track, from, to, [&](const EventKey& key) {
    s.flags = static_cast<uint16_t>(key.on != 0 ? s.flags | bit : s.flags & ~bit);
  });
}

// Appends to one of the seven-entry event lists; an eighth event of the run is dropped, logged.
void MotionEventQueue(rex::be<int16_t>& count, rex::be<int16_t>* list, uint32_t value, const char* what) {
  if (count >= kMotionEventSlots) {
    BattleLog().warn("motion events: an eighth {} ({}) in one frame is dropped", what, static_cast<int16_t>(value));
    return;
  }
  list[count] = static_cast<int16_t>(value);
  count = static_cast<int16_t>(count + 1);
}

// The one-value events (voice, stream): the first of a run wins.
void MotionEventFirst(rex::be<int16_t>& count, rex::be<int16_t>& slot, uint32_t value) {
  if (count > 0) return;
  count = static_cast<int16_t>(count + 1);
  slot = static_cast<int16_t>(value);
}

// The counter of an attach point kind; none for kinds other than 1, 2 and 4.
uint8_t* AttachKindCounter(MotionEventState& s, uint16_t kind) {
  switch (kind) {
    case kAttachKind1:
      return &s.kind1_count;
    case kAttachKind2:
      return &s.kind2_count;
    case kAttachKind4:
      return &s.kind4_count;
    default:
      return nullptr;
  }
}

// The bits do not follow the kind numbers: kind 2 gives 0x4 and kind 4 gives 0x2, so a kind cannot
// serve as its own bit.
uint16_t StartedKindBit(uint16_t kind) {
  switch (kind) {
    case kAttachKind1:
      return kStartedKind1;
    case kAttachKind2:
      return kStartedKind2;
    case kAttachKind4:
      return kStartedKind4;
    default:
      return 0;
  }
}

using TrackRoutine = void (*)(uint32_t, float, float);
// Indexed by track type, so the order here must match the type numbers.
constexpr TrackRoutine kTrackRoutines[kEventTrackTypes] = {
    &TrackFlag20, &TrackAttachPoints, &TrackFlag40,  &TrackFacingRateMin,
    &TrackRate,   &TrackFlagMasks,    &TrackPattern, &TrackEvents,
};

}  // namespace

void MotionRecordInit(uint32_t state, uint32_t motion_table) {
  // The clear comes first because MotionStart then fills in what must not stay zero: the free
  // nodes, the rate and the start frame. With entry 0, the first run of a real entry counts as
  // new.
  std::memset(rex::GuestPtr<uint8_t>(state), 0, sizeof(MotionEventState));
  MotionStart(state);
  MotionEventState& s = MotionStateAt(state);
  s.motion_table = motion_table;
  s.entry = 0u;
}

void MotionStart(uint32_t state) {
  MotionEventState& s = MotionStateAt(state);
  s.attach_head = 0u;
  s.attach_count = 0;
  s.kind1_count = 0;
  s.kind4_count = 0;
  s.kind2_count = 0;
  // Listing the whole pool again closes all open points at once. The free nodes are those from
  // free_nodes[attach_count] on, so a count of 0 needs every node listed.
  for (int32_t k = 0; k < kAttachPointNodes; ++k) s.free_nodes[k] = rex::GuestAddressOf(&s.nodes[k]);
  s.pattern_a = 0;
  s.pattern_b = 0;
  s.pattern_c = 0;
  s.rate = 1.0f;
  s.facing_rate_min = 0.0f;
  s.flags = uint16_t{0};
  s.time = rex::Load<float>(kMotionStartFrameAddress);
}

void MotionTracksRun(uint32_t state, uint32_t entry, float frame) {
  MotionEventState& s = MotionStateAt(state);
  const bool new_entry = s.entry != entry;
  s.started_kinds = uint16_t{0};
  for (auto* count : {&s.command_count, &s.voice_count, &s.common_sound_count, &s.own_sound_count, &s.hook_count,
                      &s.effect_count, &s.stream_count}) {
    *count = int16_t{0};
  }
  // The restart puts time back to the start frame, so it has to come before the comparison below;
  // otherwise a new action beginning at the frame the old one had reached would be skipped.
  if (new_entry) MotionStart(state);
  // A repeated frame leaves with the lists already emptied, so the events of the previous run do
  // not show up twice.
  if (s.time == frame) return;
  // The check is repeated on later runs, but a name for the log is passed only for a new entry, so
  // a refused one is not reported every frame.
  if (entry != 0 && ActionTracksInside(entry, new_entry ? "MotionTracksRun" : nullptr)) {
    *gMotionEventCurrent = state;
    const auto& e = *rex::GuestPtr<ActionEntry>(entry);
    // All tracks share this start, since time moves on only after the loop. They play one after
    // another, so a rate key at frame 3 in a later track overrides one at frame 5 in an earlier
    // track.
    const float from = s.time;
    for (int32_t i = 0; i < e.track_count; ++i) {
      const uint32_t track = e.tracks + static_cast<uint32_t>(i) * sizeof(EventTrack);
      const uint16_t type = rex::GuestPtr<EventTrack>(track)->type;
      if (type < kEventTrackTypes) kTrackRoutines[type](track, from, frame);
    }
  }
  s.time = frame;
  // A refused entry is recorded too, so the next run does not take it for a new one and restart.
  s.entry = entry;
}

void AttachPointAdd(uint32_t state, uint32_t desc) {
  MotionEventState& s = MotionStateAt(state);
  if (s.attach_count >= kAttachPointNodes) return;
  const uint32_t node = s.free_nodes[s.attach_count];
  s.attach_count = static_cast<int8_t>(s.attach_count + 1);
  AttachPoint& n = *rex::GuestPtr<AttachPoint>(node);
  // The node keeps the address of the key and no copy, so the action data must stay loaded while
  // the point is open.
  n.desc = desc;
  if (s.attach_head != 0) rex::GuestPtr<AttachPoint>(s.attach_head)->prev = node;
  n.prev = 0u;
  n.next = uint32_t{s.attach_head};
  s.attach_head = node;
  if (uint8_t* counter = AttachKindCounter(s, rex::GuestPtr<AttachPointDesc>(desc)->kind)) ++*counter;
  n.fresh = 1u;
}

void AttachPointRemove(uint32_t state, int32_t id) {
  MotionEventState& s = MotionStateAt(state);
  if (s.attach_count <= 0) return;
  uint32_t node = s.attach_head;
  while (node != 0 && rex::GuestPtr<AttachPointDesc>(rex::GuestPtr<AttachPoint>(node)->desc)->id != id) {
    node = rex::GuestPtr<AttachPoint>(node)->next;
  }
  if (node == 0) return;
  AttachPoint& n = *rex::GuestPtr<AttachPoint>(node);
  if (uint8_t* counter = AttachKindCounter(s, rex::GuestPtr<AttachPointDesc>(n.desc)->kind)) --*counter;
  if (n.next != 0) rex::GuestPtr<AttachPoint>(n.next)->prev = uint32_t{n.prev};
  if (n.prev != 0) {
    rex::GuestPtr<AttachPoint>(n.prev)->next = uint32_t{n.next};
  } else {
    s.attach_head = uint32_t{n.next};
  }
  s.attach_count = static_cast<int8_t>(s.attach_count - 1);
  // The node becomes the next one handed out: with three points open, closing one lowers the count
  // to 2 and stores its node in free_nodes[2], where AttachPointAdd looks next.
  s.free_nodes[s.attach_count] = node;
}

void TrackFlag20(uint32_t track, float from, float to) { MotionFlagSwitch(track, from, to, kMotionFlagLook); }

void TrackAttachPoints(uint32_t track, float from, float to) {
  const uint32_t state = *gMotionEventCurrent;
  MotionEventState& s = MotionStateAt(state);
  ForKeysPassed(track, from, to, [&](const EventKey& key) {
    if (key.on == 0) {
      AttachPointRemove(state, key.id);
      return;
    }
    const uint32_t desc = rex::GuestAddressOf(&key);
    AttachPointAdd(state, desc);
    s.started_kinds =
        static_cast<uint16_t>(s.started_kinds | StartedKindBit(rex::GuestPtr<AttachPointDesc>(desc)->kind));
  });
}

void TrackFlag40(uint32_t track, float from, float to) { MotionFlagSwitch(track, from, to, kMotionFlagHitClass); }

void TrackFacingRateMin(uint32_t track, float from, float to) {
  MotionEventState& s = CurrentMotionState();
  // The argument word holds the bits of a float, so it is reinterpreted and not converted:
  // 0x3F800000 gives 1.0.
  ForKeysPassed(track, from, to,
                [&](const EventKey& key) { s.facing_rate_min = std::bit_cast<float>(uint32_t{key.argument}); });
}

void TrackRate(uint32_t track, float from, float to) {
  MotionEventState& s = CurrentMotionState();
  ForKeysPassed(track, from, to, [&](const EventKey& key) { s.rate = std::bit_cast<float>(uint32_t{key.argument}); });
}

void TrackFlagMasks(uint32_t track, float from, float to) {
  MotionEventState& s = CurrentMotionState();
  ForKeysPassed(track, from, to, [&](const EventKey& key) {
    // Setting comes first, so a contact bit in both masks ends up clear. Clearing is limited to
    // 0x1F: flags 0x20 with set mask 0x03 and clear mask 0x21 become 0x23, then 0x22, and 0x20
    // survives.
    const uint16_t set = static_cast<uint16_t>(s.flags | (key.argument & 0xFFFF));
    s.flags = static_cast<uint16_t>(set & ~(key.value & kMotionFlagContactMask));
  });
}

void TrackPattern(uint32_t track, float from, float to) {
  MotionEventState& s = CurrentMotionState();
  ForKeysPassed(track, from, to, [&](const EventKey& key) {
    // The low byte is taken as signed, so 0xFF stores -1.
    const auto value = static_cast<int8_t>(key.value & 0xFF);
    switch (uint32_t{key.argument}) {
      case 0:
        s.pattern_a = value;
        return;
      case 1:
        s.pattern_b = value;
        return;
      case 2:
        s.pattern_c = value;
        return;
      default:
        return;
    }
  });
}

void TrackEvents(uint32_t track, float from, float to) {
  MotionEventState& s = CurrentMotionState();
  ForKeysPassed(track, from, to, [&](const EventKey& key) {
    const uint32_t value = key.value & 0xFFFF;
    // Kind 5 and kinds above 7 reach the default and queue nothing.
    switch (uint32_t{key.argument}) {
      case kMotionEventCommand:
        MotionEventQueue(s.command_count, s.commands, value, "motion command");
        return;
      case kMotionEventCommonSound:
        MotionEventQueue(s.common_sound_count, s.common_sounds, value, "common sound");
        return;
      case kMotionEventOwnSound:
        MotionEventQueue(s.own_sound_count, s.own_sounds, value, "own sound");
        return;
      case kMotionEventVoice:
        MotionEventFirst(s.voice_count, s.voice, value);
        return;
      case kMotionEventHook:
        MotionEventQueue(s.hook_count, s.hooks, value, "effect hook");
        return;
      case kMotionEventEffect:
        MotionEventQueue(s.effect_count, s.effects, value, "effect slot");
        return;
      case kMotionEventStream:
        MotionEventFirst(s.stream_count, s.stream_code, value);
        return;
      default:
        return;
    }
  });
}

REX_FUNC(MotionRecordInit);
REX_FUNC(MotionStart);
REX_FUNC(MotionTracksRun);
REX_FUNC(AttachPointAdd);
REX_FUNC(AttachPointRemove);
REX_FUNC(TrackFlag20);
REX_FUNC(TrackAttachPoints);
REX_FUNC(TrackFlag40);
REX_FUNC(TrackFacingRateMin);
REX_FUNC(TrackRate);
REX_FUNC(TrackFlagMasks);
REX_FUNC(TrackPattern);
REX_FUNC(TrackEvents);
