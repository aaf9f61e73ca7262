// A play: the instance id, the walk of the entry's chain, queued and
// immediate starts, then the voices of the immediate ones started.
#include <algorithm>

#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/play_table.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/play/start_requests.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kDefaultGroup = -1;
// A walk visits at most as many entries as a bank holds: a longer chain
// could only keep failing starts, which would hold the caller for minutes.
constexpr int32_t kMaxWalk = kSoundBankMaxSounds;

// The caller's values every start of one play carries.
struct PlayValues {
  int32_t slot;
  uint32_t id;
  int32_t group;
  int32_t pitch_offset;
  float volume, pan, send_offset, bound_a, bound_b;
};

uint32_t NextId(SoundManager& manager) {
  // The counter wraps from 0xFFFFFFFF to 0, and 0 is skipped because a queued record with id 0
  // counts as free; the next id is then 1.
  uint32_t id = manager.id_counter + 1;
  if (id == 0) id = 1;
  manager.id_counter = id;
  return id;
}

// Queues the start of `entry` (waiting for `predecessor` when not negative)
// with the element's delay; false when the pending list is full.
bool Queue(const SoundManager& manager, const PlayValues& play, uint32_t bank, int32_t entry, int32_t predecessor) {
  rex::GuestLocal<SoundLibPlayRecord> start;
  SoundLibPlayRecord& r = *start;
  r.id = play.id;
  r.slot = play.slot;
  r.param = SoundLibBankParam(bank);
  r.entry_index = entry;
  r.bank = bank;
  r.sound = SoundLibBankEntryParams(bank, entry);
  r.entry = SoundLibBankEntry(bank, entry);
  // Some fields carry a value their name does not suggest: priority holds the group, offset the
  // pan and mode the pitch offset. StartDueStarts reads them back in the same roles, so both
  // places must change together.
  r.priority = play.group;
  r.positional = 0;
  r.excluded = 0;
  r.volume = play.volume;
  r.offset = play.pan;
  r.mode = play.pitch_offset;
  r.send_offset = play.send_offset;
  r.bound_b = play.bound_b;
  r.bound_a = play.bound_a;
  const int32_t delay = rex::GuestPtr<SoundElement>(r.sound)->start_delay;
  return SoundLibPlayAdd(manager.play_table, start.address(), delay, predecessor) == 0;
}

}  // namespace

uint32_t SoundPlayEntry(int32_t slot, int32_t entry, int32_t group, int32_t pitch_offset, uint32_t out_id,
                        uint32_t out_count, float volume, float pan, float send_offset, float bound_a, float bound_b) {
  SoundManager& manager = *SoundLibManager();
  if (volume < 0.0f) return kSoundLibNegativeVolume;
  const PlayValues play{slot, NextId(manager), group, pitch_offset, volume, pan, send_offset, bound_a, bound_b};
  if (out_id == 0) return kSoundLibNullId;
  // The id is written before the slot and entry are checked, so the caller holds a new id even
  // when the play fails after this point.
  rex::Store<uint32_t>(out_id, play.id);
  rex::GuestLocal<rex::be<uint32_t>> bank_word;
  if (const uint32_t code = SoundLibSlotGetBank(manager.slot_table, slot, bank_word.address()); code != kSoundLibOk) {
    return code;
  }
  const uint32_t bank = *bank_word;
  if (SoundLibSlotCheckSound(manager.slot_table, slot, entry) != kSoundLibOk) return kSoundLibBadSound;
  const int32_t chain_length = rex::GuestPtr<SoundLibSoundEntry>(SoundLibBankEntry(bank, entry))->chain_length;

  uint32_t started = 0;
  // A negative chain length starts nothing and still succeeds with a count of 0, while a length of
  // 0 is raised to 1 so that the entry itself is visited.
  if (chain_length >= 0) {
    int32_t current = entry, predecessor = -1, required = 0;
    for (int32_t step = 0; step < std::clamp(chain_length, 1, kMaxWalk); ++step) {
      if (SoundLibSlotCheckSound(manager.slot_table, slot, current) != kSoundLibOk) return kSoundLibBadSound;
      const SoundElement& element = *rex::GuestPtr<SoundElement>(SoundLibBankEntryParams(bank, current));
      const int32_t sequencing = element.sequencing;
      // Whether a queued start succeeds is known only when it comes due, so an entry following a
      // queued stop-at-first one must not be due earlier. After an entry with a delay of 200, a
      // delay of 100 is refused, while 200 or 300 passes.
      if (required >= 1 && element.start_delay < required) return kSoundLibChainTooShort;
      // An entry without a delay is queued too when it has to wait for the entry before it.
      if (element.start_delay > 0 || predecessor >= 0) {
        if (!Queue(manager, play, bank, current, predecessor)) {
          rex::log::Get("sound").warn("sound {} of slot {} cannot start: all {} queued starts are taken", current, slot,
                                      kSoundPlayRecords);
          return kSoundLibFailed;
        }
        if (sequencing == kSequenceStopAtFirstStart || sequencing == kSequenceStopAtFirstFailure) {
          required = element.start_delay;
        }
      } else {
        // The start requests are a fixed array in the manager, so the limit is tested before the
        // next one is addressed.
        if (started == kSoundStartRequests) return kSoundLibFailed;
        const uint32_t code =
            SoundPrepareStart(rex::GuestAddressOf(&manager.start_requests[started]), slot, current, group, pitch_offset,
                              play.id, volume, pan, send_offset, bound_a, bound_b);
        const bool made = code == kSoundLibOk;
        // A preparation that fails does not end the play with an error. The count stays, and the
        // next immediate start fills the same request again.
        if (made) ++started;
        if ((sequencing == kSequenceStopAtFirstStart && made) || (sequencing == kSequenceStopAtFirstFailure && !made)) {
          break;
        }
      }
      // The wait applies to the directly following entry only. It names the predecessor by its
      // entry index, and -1 means there is nothing to wait for.
      predecessor = sequencing == kSequenceNextWaits ? current : -1;
      // A negative link means the neighbouring entry: entry 5 without a link leads to entry 6. An
      // index that leaves the bank is caught by the sound check at the top of the next step.
      current = element.next_entry >= 0 ? static_cast<int32_t>(element.next_entry) : current + 1;
    }
  }
  if (out_count != 0) rex::Store<uint32_t>(out_count, started);
  return kSoundLibOk;
}

uint32_t SoundLibPlay(int32_t slot, int32_t entry, int32_t pitch_offset, uint32_t out_id, float volume, float pan) {
  SoundLibCheckThread("SoundLibPlay");
  SoundManager* manager = SoundLibManager();
  // SoundPlayEntry uses the manager without testing it, so the test has to happen here.
  if (SoundLibStateBlock() == nullptr || manager == nullptr) return kSoundLibNotStarted;
  rex::GuestLocal<rex::be<uint32_t>> count;
  const uint32_t code =
      SoundPlayEntry(slot, entry, kDefaultGroup, pitch_offset, out_id, count.address(), volume, pan, 0.0f, 1.0f, 1.0f);
  if (code != kSoundLibOk) return code;
  // The requests live in the manager and each play fills them from index 0 again, so they have to
  // be turned into voices before another play or update prepares starts.
  for (uint32_t request = 0; request < *count; ++request) {
    const uint32_t started = SoundVoiceStart(rex::GuestAddressOf(&manager->start_requests[request]));
    if (started != kSoundLibOk) return started;
  }
  return kSoundLibOk;
}

REX_FUNC(SoundPlayEntry);
REX_FUNC(SoundLibPlay);
