// The walks along a category's chain of parents and the bus queries built on
// them. Every walk stops after 68 steps: the parents of a tree reach a root
// within that many, so a longer walk has met a loop in the settings.
#include <cstddef>

#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/sound_settings.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Null covers both an index outside the table and an inactive record, so the walks treat a bad
// parent index like an unconfigured one.
const SoundLibCategory* Active(int32_t record) {
  if (record < 0 || record >= kSoundCategoryRecords) return nullptr;
  const SoundLibCategory& category = (*gSoundLibCategories)[record];
  return category.state != kSoundCategoryInactive ? &category : nullptr;
}

// Needs an active record, because an inactive one has entry 0.
int32_t Parent(const SoundLibCategory& category) { return rex::GuestPtr<SoundCategoryEntry>(category.entry)->parent; }

}  // namespace

// Walks from the record up to a negative parent index. The links are written as they are met but
// the three sums only at the end, so after a failure the count and lists may hold a partial
// result. A bus at -3 whose parent is a root at -2 sums to -5.
uint32_t SoundLibCategoryChainSum(int32_t record, uint32_t sum) {
  SoundLibCategorySum& out = *rex::GuestPtr<SoundLibCategorySum>(sum);
  out.count = 0;
  float volume = 0.0f, second = 0.0f;
  int32_t integer = 0;
  int32_t steps = 0;
  do {
    const SoundLibCategory* category = Active(record);
    if (category == nullptr || ++steps > kSoundCategoryRecords) return kSoundLibBadCategory;
    if (category->link >= 0) {
      const uint32_t count = out.count;
      // A loop made only of buses with links stops here at the 33rd link, before the step limit.
      if (count >= static_cast<uint32_t>(kSoundCategoryChainLinks)) return kSoundLibBadCategory;
      out.links[count] = category->link;
      out.indices[count] = record;
      out.count = count + 1;
    }
    volume = volume + SoundLibCategoryOwnVolume(record);
    second = second + category->second;
    // Adds as unsigned so that an overflow wraps instead of being undefined.
    integer = static_cast<int32_t>(static_cast<uint32_t>(integer) + static_cast<uint32_t>(category->integer));
    record = Parent(*category);
  } while (record >= 0);
  out.volume = volume;
  out.second = second;
  out.integer = integer;
  return kSoundLibOk;
}

uint32_t SoundLibCategoryChainFaded(int32_t record) {
  for (int32_t steps = 0; record >= 0 && steps < kSoundCategoryRecords; ++steps) {
    const SoundLibCategory* category = Active(record);
    if (category == nullptr) return 0;
    // Only a completed fade-out counts; Fade sets the flag when its time runs out.
    if (category->faded_out == 1) return 1;
    record = Parent(*category);
  }
  return 0;
}

uint32_t SoundLibBusFaded(int32_t bus) {
  return SoundLibBusIsActive(bus) != 0 ? SoundLibCategoryChainFaded(kSoundFirstBusRecord + bus) : 0;
}

float SoundLibBusChainVolume(int32_t bus) {
  rex::GuestLocal<SoundLibCategorySum> sum;
  if (SoundLibCategoryChainSum(kSoundFirstBusRecord + bus, sum.address()) != kSoundLibOk) return 0.0f;
  return sum->volume;
}

uint32_t SoundLibBusTakeChanged(int32_t bus) {
  if (SoundLibBusIsActive(bus) == 0) return 0;
  SoundLibCategory& record = (*gSoundLibCategories)[kSoundFirstBusRecord + bus];
  // Reading consumes the flag: a second call returns 0 until something sets it again, so two
  // readers would take changes from each other.
  const uint32_t changed = record.changed;
  record.changed = 0;
  return changed;
}

REX_FUNC(SoundLibCategoryChainSum);
REX_FUNC(SoundLibCategoryChainFaded);
REX_FUNC(SoundLibBusFaded);
REX_FUNC(SoundLibBusChainVolume);
REX_FUNC(SoundLibBusTakeChanged);
