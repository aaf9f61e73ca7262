// The instance table: reset, stop and pause requests, the synchronisation
// with the voices, the clocks and the accessors.
#include <cstring>

#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

bool ValidIndex(int32_t index) { return index >= 0 && index < kSoundInstanceCount; }

// Does not check the index; callers do so first or rely on their own caller.
SoundLibInstance& Instance(uint32_t table, int32_t index) { return SoundLibInstanceTableAt(table).instances[index]; }

// A paused instance is refused because a second PauseNow would save Paused as the previous state
// and lose the real one.
bool Pausable(const SoundLibInstance& instance) {
  return instance.sound != 0 && instance.state != kSoundInstancePaused && instance.state != kSoundInstanceHeld;
}

void PauseNow(SoundLibInstance& instance) {
  // Must come before the next line, which overwrites the state being saved.
  instance.saved_state = instance.state;
  instance.state = kSoundInstancePaused;
}

}  // namespace

uint32_t SoundLibInstanceTableInit(uint32_t table) {
  SoundLibInstanceTable& instances = SoundLibInstanceTableAt(table);
  for (SoundLibInstance& instance : instances.instances) {
    instance.volume = 1.0f;
    instance.offset = 0.0f;
    instance.mode = 0;
    instance.send_offset = 0.0f;
    instance.bound_b = 1.0f;
    instance.bound_a = 1.0f;
  }
  instances.pause_all = 0;
  instances.pause_filter = 0;
  instances.group_count = kSoundGroupCount;
  for (int32_t group = 0; group < kSoundGroupCount; ++group) {
    // A limit of 0 closes the group, so no instance can start until SoundLibInstanceSetGroups
    // gives limits above 0.
    instances.group_limits[group] = 0;
    instances.group_modes[group] = 0;
  }
  SoundLibInstanceResetAll(table);
  // The reset keeps a state of Held, so a table whose memory happens to contain that value needs
  // this second pass before its instances are all free.
  SoundLibInstanceClearHeld(table);
  return table;
}

uint32_t SoundLibInstanceSetGroups(uint32_t table, uint32_t limits, uint32_t modes, int32_t count) {
  // Both checks come before the first write, so a refused call leaves the limits, modes and count
  // as they were.
  if (count < 0 || count > kSoundGroupCount) return kSoundLibBadGroup;
  if (limits == 0 || modes == 0) return kSoundLibFailed;
  SoundLibInstanceTable& instances = SoundLibInstanceTableAt(table);
  for (int32_t group = 0; group < count; ++group) {
    // Both arrays hold 4-byte words in guest memory: group 3 is read at byte 12 of each.
    instances.group_limits[group] = rex::Load<int32_t>(limits + 4u * static_cast<uint32_t>(group));
    instances.group_modes[group] = rex::Load<uint32_t>(modes + 4u * static_cast<uint32_t>(group));
  }
  // Groups from the count on keep their old words but are refused as bad groups; a count of 0
  // refuses every group.
  instances.group_count = count;
  return kSoundLibOk;
}

// One result serves as limit or code: a usable limit is above 0, and the allocation takes a
// negative value as a refusal. A limit of 0 or less therefore becomes kSoundLibGroupClosed.
int32_t SoundLibInstanceGroupLimit(uint32_t table, int32_t group) {
  const SoundLibInstanceTable& instances = SoundLibInstanceTableAt(table);
  if (group < 0 || group >= instances.group_count) return static_cast<int32_t>(kSoundLibBadGroup);
  const int32_t limit = instances.group_limits[group];
  return limit > 0 ? limit : static_cast<int32_t>(kSoundLibGroupClosed);
}

// Does not check the index; SoundLibInstanceRelease is the checked way in. Besides a held state,
// the two kept byte ranges survive, so a new sound in this instance finds their old contents.
uint32_t SoundLibInstanceReset(uint32_t table, int32_t index) {
  SoundLibInstance& instance = Instance(table, index);
  instance.id = 0;
  instance.slot = -1;
  // Held outlasts the reset, though the other fields of such an instance are cleared.
  // SoundLibInstanceClearHeld is what ends the state.
  if (instance.state != kSoundInstanceHeld) instance.state = kSoundInstanceFree;
  instance.saved_state = 0;
  instance.update_word = 0;
  instance.pause_word = 0;
  instance.sound = 0;
  instance.start_parameter = 0;
  instance.volume_variation = 0.0f;
  instance.pan_variation = 0.0f;
  instance.pitch_variation = 0.0f;
  instance.pan_c = 1.0f;
  instance.pan_b = 0.0f;
  instance.group = 0;
  instance.priority_scaled = 0;
  instance.channels = 0;
  instance.current_volume = 0.0f;
  instance.current_level = 0.0f;
  instance.current_pitch = 0.0f;
  instance.play_clock = 0;
  instance.stop_clock = 0;
  for (auto& level : instance.matrix) level = 1.0f;
  instance.value228 = 0.0f;
  for (auto& value : instance.values232) value = 1.0f;
  instance.priority_scale = 1.0f;
  for (auto& value : instance.values244) value = 1.0f;
  instance.word308 = -1;
  instance.value336 = 0.0f;
  instance.volume = 1.0f;
  instance.offset = 0.0f;
  instance.mode = 0;
  instance.send_offset = 0.0f;
  instance.bound_b = 1.0f;
  instance.bound_a = 1.0f;
  return kSoundLibOk;
}

uint32_t SoundLibInstanceRelease(uint32_t table, int32_t index) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  return SoundLibInstanceReset(table, index);
}

uint32_t SoundLibInstanceResetAll(uint32_t table) {
  for (int32_t index = 0; index < kSoundInstanceCount; ++index) SoundLibInstanceReset(table, index);
  return kSoundLibOk;
}

uint32_t SoundLibInstanceStop(uint32_t table, int32_t index) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  SoundLibInstance& instance = Instance(table, index);
  // Only marks the instance: one that is active stays taken until SoundLibInstanceSyncVoice finds
  // its voice without queued data or no longer set up. Free and finished ones have nothing to wait
  // for and are reset at once.
  switch (instance.state) {
    case kSoundInstanceFree:
    case kSoundInstanceFinished:
      return SoundLibInstanceReset(table, index);
    case kSoundInstanceHeld:
      return kSoundLibOk;
    default:
      // Also reached from Starting and Paused, without going back to the saved state. A repeated
      // stop does not restart the stop clock.
      instance.state = kSoundInstanceStopping;
      return kSoundLibOk;
  }
}

uint32_t SoundLibInstancePause(uint32_t table, int32_t index) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  SoundLibInstance& instance = Instance(table, index);
  // The pause word stays 1 when the state moves on, for example to Stopping, so a second request
  // is refused until the reset clears the word.
  if (instance.pause_word == 1 || !Pausable(instance)) return kSoundLibFailed;
  // The pause word marks a pause that took place, so a refused pause leaves it clear.
  instance.pause_word = 1;
  PauseNow(instance);
  return kSoundLibOk;
}

uint32_t SoundLibInstancePauseAuto(uint32_t table, int32_t index) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Mode 1 adds the test of the sound's own flag. The pause word is neither read nor set here,
  // which keeps automatic pauses apart from requested ones.
  if (SoundLibInstanceCanPause(table, index, 1) != 1) return kSoundLibFailed;
  PauseNow(Instance(table, index));
  return kSoundLibOk;
}

uint32_t SoundLibInstanceCanPause(uint32_t table, int32_t index, uint32_t mode) {
  const SoundLibInstance& instance = Instance(table, index);
  // Comes first because it rules out a null sound, which the flag test below reads through. The
  // index must already be valid.
  if (!Pausable(instance)) return 0;
  if (mode != 1) return 1;
  // A filter other than 0 lifts the flag test, so mode 1 then answers like any other mode.
  if (SoundLibInstanceTableAt(table).pause_filter != 0) return 1;
  return (instance.sound->flags & kSoundElementPausable) != 0 ? 1 : 0;
}

uint32_t SoundLibInstanceSyncVoice(uint32_t table, int32_t index, uint32_t queued, uint32_t set_up) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  SoundLibInstance& instance = Instance(table, index);
  const uint32_t state = instance.state;
  if (state == kSoundInstanceHeld) return kSoundLibOk;
  if (set_up != 1) {
    // Without a set-up voice nothing can go on playing, so even a starting or paused instance is
    // given up here.
    if (state != kSoundInstanceFree) {
      instance.state = kSoundInstanceFree;
      SoundLibInstanceReset(table, index);
    }
  } else if (queued == 1) {
    // Data has reached the voice, so the start is complete. Other states stay: a stopping instance
    // goes on stopping while its voice still has data queued.
    if (state == kSoundInstanceStarting) instance.state = kSoundInstancePlaying;
  } else if (state != kSoundInstanceStarting && state != kSoundInstancePaused && state != kSoundInstanceFree) {
    // The voice is set up but has nothing queued, so the sound has run out and the instance
    // becomes free. Starting is spared because its data may not be queued yet, and Paused because
    // it is to be kept.
    instance.state = kSoundInstanceFree;
    SoundLibInstanceReset(table, index);
  }
  return kSoundLibOk;
}

uint32_t SoundLibInstanceTick(uint32_t table, uint32_t elapsed) {
  for (SoundLibInstance& instance : SoundLibInstanceTableAt(table).instances) {
    // Each instance moves one clock at most: an elapsed 16 takes a play clock of 100 to 116, and a
    // paused instance moves neither. The play clock keeps its value once the instance is stopping.
    if (instance.state == kSoundInstancePlaying) instance.play_clock = instance.play_clock + elapsed;
    if (instance.state == kSoundInstanceStopping) instance.stop_clock = instance.stop_clock + elapsed;
  }
  return kSoundLibOk;
}

uint32_t SoundLibInstanceClearHeld(uint32_t table) {
  for (SoundLibInstance& instance : SoundLibInstanceTableAt(table).instances) {
    // Only the state changes; the other fields keep what they held until the next reset.
    if (instance.state == kSoundInstanceHeld) instance.state = kSoundInstanceFree;
  }
  return kSoundLibOk;
}

uint32_t SoundLibInstanceAllIdle(uint32_t table) {
  for (const SoundLibInstance& instance : SoundLibInstanceTableAt(table).instances) {
    const uint32_t state = instance.state;
    // A paused instance counts as busy, a held one as idle.
    if (state != kSoundInstanceFree && state != kSoundInstanceFinished && state != kSoundInstanceHeld) return 0;
  }
  return 1;
}

uint32_t SoundLibInstanceIsPaused(uint32_t table, int32_t index) {
  // A bad index answers 0, the same as an instance that is not paused.
  return ValidIndex(index) && Instance(table, index).state == kSoundInstancePaused ? 1 : 0;
}

uint32_t SoundLibInstanceGetState(uint32_t table, int32_t index, uint32_t out) {
  // On a bad index nothing is written, so the caller's word keeps its old value.
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  rex::Store<uint32_t>(out, Instance(table, index).state);
  return kSoundLibOk;
}

int32_t SoundLibInstanceGetSlot(uint32_t table, int32_t index) {
  // The result -1 stands both for a bad index and for an instance without a slot.
  return ValidIndex(index) ? static_cast<int32_t>(Instance(table, index).slot) : -1;
}

uint32_t SoundLibInstanceGetSound(uint32_t table, int32_t index) {
  // The result 0 means a bad index or an instance without a sound.
  return ValidIndex(index) ? Instance(table, index).sound.address() : 0;
}

int32_t SoundLibInstanceGetChannels(uint32_t table, int32_t index) {
  return ValidIndex(index) ? static_cast<int32_t>(Instance(table, index).channels) : 0;
}

uint32_t SoundLibInstanceLoad(uint32_t table, int32_t index, uint32_t destination) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Copies the raw record of 364 bytes, its fields still in guest byte order, so the destination
  // needs that much room and SoundLibInstanceStore can take the copy back unchanged.
  std::memcpy(rex::GuestPtr<uint8_t>(destination), &Instance(table, index), sizeof(SoundLibInstance));
  return kSoundLibOk;
}

uint32_t SoundLibInstanceStore(uint32_t table, int32_t index, uint32_t source) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Replaces every field, including the state and the bytes a reset leaves alone, and checks none
  // of them. The source must be a complete record, such as one from SoundLibInstanceLoad.
  std::memcpy(&Instance(table, index), rex::GuestPtr<uint8_t>(source), sizeof(SoundLibInstance));
  return kSoundLibOk;
}

uint32_t SoundLibInstanceGetVolume(uint32_t table, int32_t index, uint32_t out) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  rex::Store<float>(out, Instance(table, index).volume);
  return kSoundLibOk;
}

uint32_t SoundLibInstanceSetVolume(uint32_t table, int32_t index, float volume) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Refused before the write, so the earlier volume stays; 0.0 is accepted.
  if (volume < 0.0f) return kSoundLibNegativeVolume;
  Instance(table, index).volume = volume;
  return kSoundLibOk;
}

uint32_t SoundLibInstanceSetOffset(uint32_t table, int32_t index, float offset) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Stored as given, with either sign; the next reset puts back 0.0.
  Instance(table, index).offset = offset;
  return kSoundLibOk;
}

uint32_t SoundLibInstanceSetMode(uint32_t table, int32_t index, int32_t mode) {
  if (!ValidIndex(index)) return kSoundLibBadInstance;
  // Takes any value and lasts until a reset returns it to 0, so it has to be set after
  // SoundLibInstanceBegin, which resets the instance.
  Instance(table, index).mode = mode;
  return kSoundLibOk;
}

REX_FUNC(SoundLibInstanceTableInit);
REX_FUNC(SoundLibInstanceSetGroups);
REX_FUNC(SoundLibInstanceGroupLimit);
REX_FUNC(SoundLibInstanceReset);
REX_FUNC(SoundLibInstanceRelease);
REX_FUNC(SoundLibInstanceResetAll);
REX_FUNC(SoundLibInstanceStop);
REX_FUNC(SoundLibInstancePause);
REX_FUNC(SoundLibInstancePauseAuto);
REX_FUNC(SoundLibInstanceCanPause);
REX_FUNC(SoundLibInstanceSyncVoice);
REX_FUNC(SoundLibInstanceTick);
REX_FUNC(SoundLibInstanceClearHeld);
REX_FUNC(SoundLibInstanceAllIdle);
REX_FUNC(SoundLibInstanceIsPaused);
REX_FUNC(SoundLibInstanceGetState);
REX_FUNC(SoundLibInstanceGetSlot);
REX_FUNC(SoundLibInstanceGetSound);
REX_FUNC(SoundLibInstanceGetChannels);
REX_FUNC(SoundLibInstanceLoad);
REX_FUNC(SoundLibInstanceStore);
REX_FUNC(SoundLibInstanceGetVolume);
REX_FUNC(SoundLibInstanceSetVolume);
REX_FUNC(SoundLibInstanceSetOffset);
REX_FUNC(SoundLibInstanceSetMode);
