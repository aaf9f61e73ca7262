// The library's per-frame update.
#include <algorithm>
#include <array>

#include "game/sound/library/banks/bank_readers.h"
#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/reverb_presets.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/instances/play_table.h"
#include "game/sound/library/play/fades.h"
#include "game/sound/library/play/metering.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/play/start_requests.h"
#include "game/sound/library/resources.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/spatial/positioning.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// 1 for each queued start whose awaited entry is played, under its id, by a releasing instance.
void MarkReleasedPredecessors(const SoundManager& manager, uint32_t flags) {
  const SoundLibPlayTable& table = *manager.play_table;
  const SoundLibInstanceTable& instances = *manager.instance_table;
  rex::GuestLocal<rex::be<uint32_t>> bank;
  for (int32_t record = 0; record < kSoundPlayRecords; ++record) {
    uint32_t released = 0;
    const int32_t predecessor = table.links[record].instance;
    const int32_t slot = table.records[record].slot;
    // The link's instance field holds the index of the awaited entry, as queued by SoundPlayEntry,
    // and is negative when the start waits for nothing. The id test comes first to pass over free
    // records.
    if (table.records[record].id != 0 && predecessor >= 0 &&
        SoundLibSlotGetBank(manager.slot_table, slot, bank.address()) == kSoundLibOk &&
        SoundLibSlotCheckSound(manager.slot_table, slot, predecessor) == kSoundLibOk) {
      const uint32_t element = SoundLibBankEntryParams(*bank, predecessor);
      for (const SoundLibInstance& instance : instances.instances) {
        // An instance is matched by the address of its element, so the awaited entry is first
        // resolved to that address in its bank. The id keeps other plays of the same entry from
        // matching.
        if (instance.id == table.records[record].id && instance.sound == element &&
            instance.state == kSoundInstanceStopping) {
          released = 1;
        }
      }
    }
    // Every record gets its word, 0 or 1, so the tick never reads one left unset. Record 3, for
    // example, lies at byte offset 12.
    rex::Store<uint32_t>(flags + 4u * static_cast<uint32_t>(record), released);
  }
}

// The queued starts that are due, prepared (32 at most) and started.
void StartDueStarts(SoundManager& manager) {
  const uint32_t table = manager.play_table.address();
  rex::GuestLocal<SoundLibPlayRecord> due;
  uint32_t prepared = 0;
  // Room is tested before a start is taken. A due start that finds all requests used therefore
  // stays in the queue for the next update instead of being lost.
  while (prepared < kSoundStartRequests && SoundLibPlayTakeFinished(table, due.address()) == kSoundLibOk) {
    const SoundLibPlayRecord& start = *due;
    const uint32_t code = SoundPrepareStart(rex::GuestAddressOf(&manager.start_requests[prepared]), start.slot,
                                            start.entry_index, start.priority, start.mode, start.id, start.volume,
                                            start.offset, start.send_offset, start.bound_a, start.bound_b);
    const bool made = code == kSoundLibOk;
    if (made) ++prepared;
    // A record without an element counts as sequencing 0, which matches neither stop rule.
    const int32_t sequencing =
        start.sound != 0 ? static_cast<int32_t>(rex::GuestPtr<SoundElement>(start.sound)->sequencing) : 0;
    const bool chain_done =
        (sequencing == kSequenceStopAtFirstStart && made) || (sequencing == kSequenceStopAtFirstFailure && !made);
    // This is where a stop-at-first rule takes effect for queued entries: once the outcome of one
    // is known, the flag tells the play table whether the rest of that id's chain is finished.
    SoundLibPlayReleaseIdIf(table, start.id, chain_done ? 1 : 0);
  }
  for (uint32_t request = 0; request < prepared; ++request) {
    // The result is not looked at, so one voice that fails to start does not keep the others from
    // starting.
    SoundVoiceStart(rex::GuestAddressOf(&manager.start_requests[request]));
  }
}

// One record serves every instance in turn, so it is reset before each. The matrix matters most,
// as SoundMixMatrix leaves it untouched for an unknown channel count and the previous instance's
// values would otherwise remain.
void FrameDefaults(SoundStartRequest& r) {
  r.volume = 1.0f;
  r.volume_db = 0.0f;
  r.pitch = 0.0f;
  r.send_gain = 0.0f;
  r.second_send = 1.0f;
  r.filter_a = 1.0f;
  r.filter_b = 1.0f;
  for (auto& level : r.matrix) level = 1.0f;
  r.stop = 0;
}

// Every voice follows its instance: synchronised, then given this frame's parameters or stopped.
void DriveVoices(SoundManager& manager, SoundLibState& state) {
  const uint32_t table = manager.instance_table.address();
  const uint32_t voices = rex::GuestAddressOf(&state.resources.voices);
  rex::GuestLocal<SoundStartRequest> frame;
  SoundStartRequest& r = *frame;
  for (int32_t index = 0; index < kSoundInstanceCount; ++index) {
    const uint32_t voice = SoundLibVoiceGet(voices, static_cast<uint32_t>(index));
    FrameDefaults(r);
    // The instance learns the state of its voice before its parameters are computed, so the
    // parameters follow this frame's state.
    SoundLibInstanceSyncVoice(table, index, SoundLibVoiceHasQueued(voice), SoundLibVoiceIsCreated(voice));
    // Free instances are refused here, so the loop can run over every index without testing for
    // them.
    if (SoundFrameParams(index, frame.address()) != kSoundLibOk) continue;
    if (r.stop == 1) {
      SoundVoiceStop(index);
      continue;
    }
    SoundLibVoiceSetVolume(voice, r.volume);
    SoundLibVoiceSetPitch(voice, r.pitch);
    SoundLibVoiceSetSendLevels(voice, r.send_gain, r.second_send);
    SoundLibVoiceSetLowPass(voice, r.filter_a);
    SoundLibVoiceSetHighPass(voice, r.filter_b);
    SoundLibVoiceSetOutput(voice, rex::GuestAddressOf(&r.matrix), kVoiceOutputDestinations,
                           SoundLibInstanceGetChannels(table, index));
  }
}

}  // namespace

uint32_t SoundLibUpdate(int32_t elapsed) {
  SoundLibCheckThread("SoundLibUpdate");
  // Tested before the library's state, so an elapsed time of 0 gives kSoundLibFailed even when the
  // library is not started.
  if (elapsed == 0) return kSoundLibFailed;
  SoundLibState* state = SoundLibStateBlock();
  SoundManager* manager = SoundLibManager();
  if (state == nullptr || manager == nullptr) return kSoundLibNotStarted;

  SoundLibFadeTick(elapsed);
  SoundLibCategoryTick(elapsed);
  // The category ramps have already moved at this point, so the meter climbs with this frame's
  // volumes. The instance levels it reads were stored earlier, as DriveVoices runs only at the
  // end.
  if (manager->metering == 1) SoundCategoryMeter(elapsed);
  SoundLibInstanceTick(manager->instance_table, static_cast<uint32_t>(elapsed));
  rex::GuestLocal<std::array<rex::be<uint32_t>, kSoundPlayRecords>> released;
  // Taken after the instance tick, so an instance that began stopping in it is seen, and before
  // the play tick, which needs the flags to release waiting starts.
  MarkReleasedPredecessors(*manager, released.address());
  SoundLibPlayTick(manager->play_table, elapsed, manager->mode_word_a, manager->mode_word_b, released.address());
  manager->frame_time = elapsed;

  // Runs after the queue's clock has moved and before the voices are driven, so a sound that comes
  // due now also gets its frame parameters in this same update.
  StartDueStarts(*manager);
  SoundLibResourcesUpdate(rex::GuestAddressOf(&state->resources));
  // The configured count is capped so that the loop never passes the library's bus limit.
  const uint32_t buses = std::min<uint32_t>(*gSoundLibBusCount, kSoundEffectBusLimit);
  for (uint32_t bus = 0; bus < buses; ++bus) {
    if (SoundLibBusTakeChanged(static_cast<int32_t>(bus)) != 0) SoundLibApplyBusPreset(static_cast<int32_t>(bus));
  }
  DriveVoices(*manager, *state);
  SoundLib3DSetElapsedTime(static_cast<float>(elapsed));
  return kSoundLibOk;
}

REX_FUNC(SoundLibUpdate);
