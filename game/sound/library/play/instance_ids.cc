// The stops, queries and setters that find instances and queued starts by
// the id of the play that made them.
#include "game/sound/library/core/api_thread.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/instances/play_table.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

SoundLibInstance& Instance(const SoundManager& manager, int32_t index) {
  return manager.instance_table->instances[index];
}

// Applies `change` to every instance with the id; the instances met.
template <typename Change>
int32_t ForInstances(const SoundManager& manager, uint32_t id, Change change) {
  int32_t met = 0;
  // The walk covers the whole table and does not end at the first match, because several instances
  // can carry the same id.
  for (int32_t index = 0; index < kSoundInstanceCount; ++index) {
    if (Instance(manager, index).id != id) continue;
    change(index);
    ++met;
  }
  return met;
}

// The manager of a started library, or null with the code to answer in `code`.
const SoundManager* Started(const char* entry, uint32_t& code) {
  // The thread check runs before the start test, so it also happens on calls to a library that is
  // not started.
  SoundLibCheckThread(entry);
  const SoundManager* manager = SoundLibStateBlock() != nullptr ? SoundLibManager() : nullptr;
  code = manager == nullptr ? kSoundLibNotStarted : kSoundLibOk;
  return manager;
}

// The setters' frame: every instance and queued start with the id changes;
// id 0, and an id that nothing carries, give kSoundLibNoInstance.
template <typename SetInstance, typename SetQueued>
uint32_t SetById(const char* entry, uint32_t id, SetInstance set_instance, SetQueued set_queued) {
  uint32_t code;
  const SoundManager* manager = Started(entry, code);
  if (manager == nullptr) return code;
  // SoundFrameParams treats an instance with id 0 as not sounding, so a search for 0 would match
  // entries that are not in use.
  if (id == 0) return kSoundLibNoInstance;
  const uint32_t table = manager->instance_table.address();
  const int32_t met = ForInstances(*manager, id, [&](int32_t index) { set_instance(table, index); });
  // The queue is changed before the results are combined. Moving this call into the return
  // expression would skip the queued starts whenever an instance was met.
  const bool queued = set_queued(manager->play_table.address()) == 0;
  return met > 0 || queued ? kSoundLibOk : kSoundLibNoInstance;
}

// Ids above the counter were never given.
bool Given(const SoundManager& manager, uint32_t id) { return id != 0 && id <= manager.id_counter; }

}  // namespace

// Any mode other than kSoundStopRelease cuts the sound. Instances and queued starts with the id
// are both stopped, and finding either is enough for kSoundLibOk.
uint32_t SoundLibStopInstances(uint32_t id, uint32_t mode) {
  uint32_t code;
  const SoundManager* manager = Started("SoundLibStopInstances", code);
  if (manager == nullptr) return code;
  if (id == 0) return kSoundLibNoInstance;
  const uint32_t table = manager->instance_table.address();
  const int32_t met = ForInstances(*manager, id, [&](int32_t index) {
    if (mode == kSoundStopRelease) {
      // A paused instance has its voice stopped straight away. One that is not paused keeps its
      // voice, so that the fade out worked out by SoundFrameParams can still be heard.
      if (SoundLibInstanceIsPaused(table, index) == 1) SoundVoiceStop(index);
      SoundLibInstanceStop(table, index);
    } else {
      SoundLibInstanceRelease(table, index);
      SoundVoiceStop(index);
    }
  });
  // The queued starts are counted before they are stopped, so an id that had only queued starts
  // still answers kSoundLibOk.
  const int32_t queued = SoundLibPlayCount(manager->play_table, id);
  SoundLibPlayStop(manager->play_table, id);
  return met > 0 || queued > 0 ? kSoundLibOk : kSoundLibNoInstance;
}

uint32_t SoundLibStopRelease(uint32_t id) { return SoundLibStopInstances(id, kSoundStopRelease); }

uint32_t SoundLibStopCut(uint32_t id) { return SoundLibStopInstances(id, kSoundStopCut); }

// A play counts as existing from the moment it is queued, not only once an instance sounds. A
// library that is not started answers 0, the same as an unknown id.
uint32_t SoundLibInstanceExists(uint32_t id) {
  uint32_t code;
  const SoundManager* manager = Started("SoundLibInstanceExists", code);
  if (manager == nullptr || !Given(*manager, id)) return 0;
  // The empty change turns the walk into a plain count.
  const bool playing = ForInstances(*manager, id, [](int32_t) {}) > 0;
  return playing || SoundLibPlayCount(manager->play_table, id) > 0 ? 1 : 0;
}

// Only the first instance with the id decides. The answer is 0 for a sound still playing, but also
// for one that is only queued or already gone, so use SoundLibInstanceExists to tell these apart.
uint32_t SoundLibInstanceIsEnded(uint32_t id) {
  uint32_t code;
  const SoundManager* manager = Started("SoundLibInstanceIsEnded", code);
  if (manager == nullptr || !Given(*manager, id)) return 0;
  for (int32_t index = 0; index < kSoundInstanceCount; ++index) {
    const SoundLibInstance& instance = Instance(*manager, index);
    if (instance.id == id) return instance.state == kSoundInstanceStopping ? 1 : 0;
  }
  return 0;
}

uint32_t SoundLibSetInstanceVolume(uint32_t id, float volume) {
  // The sign is tested first, so a negative volume gives kSoundLibNegativeVolume even when the
  // library is not started. This path does not reach SetById and therefore makes the thread check
  // itself.
  if (volume < 0.0f) {
    SoundLibCheckThread("SoundLibSetInstanceVolume");
    return kSoundLibNegativeVolume;
  }
  return SetById(
      "SoundLibSetInstanceVolume", id,
      [volume](uint32_t table, int32_t index) { SoundLibInstanceSetVolume(table, index, volume); },
      [id, volume](uint32_t play) { return SoundLibPlaySetVolume(play, id, volume); });
}

// The pan goes through the setters named Offset, for instances and queued starts alike. Negative
// values are passed on, as there is no sign test like that of the volume.
uint32_t SoundLibSetInstancePan(uint32_t id, float pan) {
  return SetById(
      "SoundLibSetInstancePan", id,
      [pan](uint32_t table, int32_t index) { SoundLibInstanceSetOffset(table, index, pan); },
      [id, pan](uint32_t play) { return SoundLibPlaySetOffset(play, id, pan); });
}

// The pitch offset is a whole number and goes through the setters named Mode, in both tables.
uint32_t SoundLibSetInstancePitch(uint32_t id, int32_t pitch_offset) {
  return SetById(
      "SoundLibSetInstancePitch", id,
      [pitch_offset](uint32_t table, int32_t index) { SoundLibInstanceSetMode(table, index, pitch_offset); },
      [id, pitch_offset](uint32_t play) { return SoundLibPlaySetMode(play, id, pitch_offset); });
}

// The first instance with the id answers for all that share it. Queued starts are not consulted,
// so an id that is only queued gives kSoundLibNoInstance, and a running fade on it is dropped by
// Step in the fade table.
uint32_t SoundLibGetInstanceVolume(uint32_t id, uint32_t out) {
  uint32_t code;
  const SoundManager* manager = Started("SoundLibGetInstanceVolume", code);
  if (manager == nullptr) return code;
  // Testing the id in the loop condition lets id 0 skip the walk and fall through to
  // kSoundLibNoInstance.
  for (int32_t index = 0; id != 0 && index < kSoundInstanceCount; ++index) {
    if (Instance(*manager, index).id == id) return SoundLibInstanceGetVolume(manager->instance_table, index, out);
  }
  return kSoundLibNoInstance;
}

REX_FUNC(SoundLibStopInstances);
REX_FUNC(SoundLibStopRelease);
REX_FUNC(SoundLibStopCut);
REX_FUNC(SoundLibInstanceExists);
REX_FUNC(SoundLibInstanceIsEnded);
REX_FUNC(SoundLibSetInstanceVolume);
REX_FUNC(SoundLibSetInstancePan);
REX_FUNC(SoundLibSetInstancePitch);
REX_FUNC(SoundLibGetInstanceVolume);
