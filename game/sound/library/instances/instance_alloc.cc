// Starting an instance: the play probability, the group's limit, a free
// instance when the group has room, else the least important candidate
// (stopping ones first, then the lowest priority, then the oldest).
#include <algorithm>
#include <optional>

#include "game/core/math/guest_float.h"
#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/math/random_variation.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

// At this value the draw is skipped, so such a sound takes no random number.
constexpr int32_t kAlwaysPlays = 100;

// A held instance is neither active nor free, so the allocation does not count it against a limit,
// hand it out or replace it.
bool Active(uint32_t state) {
  return state == kSoundInstancePlaying || state == kSoundInstanceStarting || state == kSoundInstanceStopping ||
         state == kSoundInstancePaused;
}

bool Free(uint32_t state) { return state == kSoundInstanceFree || state == kSoundInstanceFinished; }

// A priority below 1000 times a factor, truncated and saturated.
int32_t ScaledPriority(int32_t priority, float factor) {
  // The limit is tested before scaling: with a factor of 2.0, 999 becomes 1998 and outweighs 1000,
  // which stays 1000.
  if (priority >= kSoundUnscaledPriority) return priority;
  return gf::ToInt32Saturating(static_cast<float>(priority) * factor);
}

// Reads the sound's record, so the instance must have one. The allocation calls it on candidates
// only, which are active instances.
int32_t EffectivePriority(const SoundLibInstance& instance) {
  const int32_t priority = instance.sound->priority;
  return instance.priority_scaled == 1 ? ScaledPriority(priority, instance.priority_scale) : priority;
}

int32_t Code(uint32_t code) { return static_cast<int32_t>(code); }

}  // namespace

int32_t SoundLibInstanceBeginPlain(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter,
                                   int32_t group) {
  return SoundLibInstanceBegin(table, id, sound, start_parameter, group, 1.0f);
}

int32_t SoundLibInstanceBeginScaled(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter,
                                    int32_t group, float factor) {
  return SoundLibInstanceBegin(table, id, sound, start_parameter, group, factor);
}

int32_t SoundLibInstanceBegin(uint32_t table, uint32_t id, uint32_t sound, uint32_t start_parameter, int32_t group,
                              float factor) {
  const SoundElement& element = *rex::GuestPtr<SoundElement>(sound);
  // Only -1 selects the sound's default group; another number out of range is refused by
  // SoundLibInstanceGroupLimit during the allocation.
  if (group == -1) group = element.default_group;
  const int32_t priority = ScaledPriority(element.priority, factor);
  const int32_t probability = element.probability;
  // With a probability of 30, remainders 0..29 go on and 30..99 end here. Drawing before the
  // allocation means that a sound left out does not cost another one its instance.
  if (probability != kAlwaysPlays && static_cast<int32_t>(SoundLibRand() % 100) >= probability) {
    return Code(kSoundLibNotDrawn);
  }
  const int32_t index = SoundLibInstanceAlloc(table, 0, kSoundInstanceCount - 1, priority, group);
  if (index < 0) return index;
  // The chosen instance may still carry the sound it is taken from. The reset has to come before
  // the writes below, as it clears the same fields. It also leaves priority_scaled at 0, so the
  // factor weighs the newcomer in this allocation only and is not kept in the instance.
  SoundLibInstanceReset(table, index);
  SoundLibInstance& instance = SoundLibInstanceTableAt(table).instances[index];
  // Starting counts as active, so the next allocation already sees this instance in its group's
  // count.
  instance.state = kSoundInstanceStarting;
  instance.id = id;
  instance.sound = sound;
  instance.start_parameter = start_parameter;
  instance.group = static_cast<uint32_t>(group);
  return index;
}

// Only picks an index and changes nothing in the table; a negative result is a code. The caller
// resets and fills the instance.
int32_t SoundLibInstanceAlloc(uint32_t table, int32_t lo, int32_t hi, int32_t priority, int32_t group) {
  // Also checks the group number, so it must come before group_modes is indexed with it.
  const int32_t limit = SoundLibInstanceGroupLimit(table, group);
  if (limit < 0) return limit;
  SoundLibInstanceTable& instances = SoundLibInstanceTableAt(table);
  const uint32_t mode = instances.group_modes[group];
  // Only indexes of the table can be chosen.
  lo = std::max(lo, 0);
  hi = std::min(hi, kSoundInstanceCount - 1);

  bool candidate[kSoundInstanceCount] = {};
  int32_t in_group = 0;
  // The group is counted over the whole table, whatever lo and hi are.
  for (int32_t i = 0; i < kSoundInstanceCount; ++i) {
    const SoundLibInstance& instance = instances.instances[i];
    if (Active(instance.state) && instance.group == static_cast<uint32_t>(group)) ++in_group;
  }
  // More members than the limit can occur when the limit is lowered while they play; the start is
  // then refused in either mode.
  if (in_group > limit) return Code(kSoundLibFailed);
  // With a limit of 4, three active members leave room and a fourth fills the group. A full group
  // either refuses (mode not 0) or offers its own members alone, so the count stays at 4.
  if (in_group == limit) {
    if (mode != 0) return Code(kSoundLibGroupFull);
    for (int32_t i = 0; i < kSoundInstanceCount; ++i) {
      const SoundLibInstance& instance = instances.instances[i];
      candidate[i] = Active(instance.state) && instance.group == static_cast<uint32_t>(group);
    }
  } else {
    for (int32_t i = lo; i <= hi; ++i) {
      if (Free(instances.instances[i].state)) return i;
    }
    // With room in the group but no free instance in lo..hi, active instances of other groups can
    // be replaced too.
    for (int32_t i = 0; i < kSoundInstanceCount; ++i) candidate[i] = Active(instances.instances[i].state);
  }

  bool any_stopping = false;
  for (int32_t i = 0; i < kSoundInstanceCount; ++i) {
    any_stopping = any_stopping || (candidate[i] && instances.instances[i].state == kSoundInstanceStopping);
  }
  // Instances already stopping are given up before one that still plays, whatever their
  // priorities.
  if (any_stopping) {
    for (int32_t i = 0; i < kSoundInstanceCount; ++i) {
      candidate[i] = candidate[i] && instances.instances[i].state == kSoundInstanceStopping;
    }
  }

  // The lowest effective priority among the candidates of lo..hi; -1 while none is weighed.
  int32_t lowest = -1;
  bool weighed = false;
  for (int32_t i = lo; i <= hi; ++i) {
    if (!candidate[i]) continue;
    const int32_t effective = EffectivePriority(instances.instances[i]);
    if (!weighed || effective < lowest) lowest = effective;
    weighed = true;
  }
  // A tie goes to the newcomer. With candidates of 5, 3 and 3 a priority of 3 takes one of the
  // threes, while 2 is outranked. This holds against stopping candidates as well.
  if (priority < lowest) return Code(kSoundLibOutranked);

  std::optional<int32_t> chosen;
  for (int32_t i = lo; i <= hi; ++i) {
    if (!candidate[i] || EffectivePriority(instances.instances[i]) != lowest) continue;
    // The smallest id counts as the oldest; for equal ids the lower index stays chosen.
    if (!chosen || instances.instances[i].id < instances.instances[*chosen].id) chosen = i;
  }
  return chosen ? *chosen : Code(kSoundLibFailed);
}

REX_FUNC(SoundLibInstanceBeginPlain);
REX_FUNC(SoundLibInstanceBeginScaled);
REX_FUNC(SoundLibInstanceBegin);
REX_FUNC(SoundLibInstanceAlloc);
