/*
 * Draws pseudo-random numbers from one shared state and turns them into offsets on a sound's base
 * volume, pan and pitch. Each variation function passes a range and a sign mode from the entry to
 * a random function, then adds the result to the base. The draws share gSoundLibRandSeed, so
 * changing how many are made, or their order, changes the values that follow.
 */
#include "game/sound/library/math/random_variation.h"

#include "game/sound/library/banks/bank_records.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gSoundLibRandSeed);

namespace {

constexpr uint32_t kRandMultiplier = 110515245;
constexpr uint32_t kRandIncrement = 12345;
constexpr uint32_t kRandMax = 0x7FFF;
constexpr uint32_t kTwoSided = 1;

const SoundLibSoundEntry& Entry(uint32_t entry) { return *rex::GuestPtr<SoundLibSoundEntry>(entry); }

// The 1 given for a set flag equals kTwoSided, so the flag lets a variation go either way.
uint32_t FlagMode(uint32_t entry, uint32_t flag) { return (Entry(entry).variation_flags & flag) != 0 ? 1 : 0; }

}  // namespace

uint32_t SoundLibRand() {
  // The product wraps at 32 bits. From seed 0 the state becomes 12345, whose upper half is 0, so
  // the first draw returns 0.
  const uint32_t seed = *gSoundLibRandSeed * kRandMultiplier + kRandIncrement;
  *gSoundLibRandSeed = seed;
  return (seed >> 16) & kRandMax;
}

uint32_t SoundLibRandMax() { return kRandMax; }

int32_t SoundLibAbsInt(int32_t value) {
  // Negating as unsigned avoids overflow. The lowest int32 comes back unchanged, and
  // SoundLibRandomInt's cast to unsigned then still reads the right magnitude.
  return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

float SoundLibAbsThunk(float value) { return SoundLibAbs(value); }

float SoundLibRandomFloat(float range, uint32_t mode) {
  if (range == 0.0f) return 0.0f;
  const float share = static_cast<float>(SoundLibRand()) / static_cast<float>(SoundLibRandMax());
  float value = SoundLibAbs(range) * share;
  if (mode == kTwoSided) {
    // The sign takes a draw of its own, so a two-sided variation uses two draws and a one-sided
    // one uses one.
    if ((SoundLibRand() & 1) != 0) value = value * kSoundLibSign;
  } else if (range < 0.0f) {
    value = value * kSoundLibSign;
  }
  return value;
}

int32_t SoundLibRandomInt(int32_t range, uint32_t mode) {
  if (range == 0) return 0;
  const uint32_t magnitude = static_cast<uint32_t>(SoundLibAbsInt(range));
  // The result is never 0: range 100 and draw 250 give 51. As a draw ends at 32767, the magnitude
  // cannot pass 32768.
  int32_t value = static_cast<int32_t>(SoundLibRand() % magnitude + 1);
  if (mode == kTwoSided) {
    if ((SoundLibRand() & 1) != 0) value = -value;
  } else if (range < 0) {
    value = -value;
  }
  return value;
}

float SoundLibVaryParamA(uint32_t /*guard*/, uint32_t entry) {
  const SoundElement& element = Entry(entry).element;
  return element.base_volume + SoundLibRandomFloat(element.volume_range, FlagMode(entry, kSoundVaryVolumeSign));
}

float SoundLibVaryParamB(uint32_t /*guard*/, uint32_t entry) {
  const SoundElement& element = Entry(entry).element;
  return element.base_pan + SoundLibRandomFloat(element.pan_range, FlagMode(entry, kSoundVaryPanSign));
}

float SoundLibVaryParamC(uint32_t /*guard*/, uint32_t entry) {
  const SoundElement& element = Entry(entry).element;
  float value = element.base_pan_c + SoundLibRandomFloat(element.pan_c_range, FlagMode(entry, kSoundVaryPanCSign));
  if (value < kSoundLibSign) {
    value = kSoundLibSign;
  } else if (value > 1.0f) {
    value = 1.0f;
  }
  return value;
}

float SoundLibVaryParamInt(uint32_t guard, uint32_t entry) {
  const SoundElement& element = Entry(entry).element;
  int32_t variation = 0;
  // A sound without a pitch range draws nothing and leaves the guard as it was.
  if (element.pitch_range != 0) {
    variation = SoundLibRandomInt(element.pitch_range, FlagMode(entry, kSoundVaryPitchSign));
    const int32_t last = rex::Load<int32_t>(guard);
    // After a 51, another 51 becomes 25, and 25 is what the guard then holds.
    if (variation == last) variation = last / 2;
    rex::Store<int32_t>(guard, variation);
  }
  return static_cast<float>(static_cast<int32_t>(element.base_pitch)) + static_cast<float>(variation);
}

REX_FUNC(SoundLibRand);
REX_FUNC(SoundLibRandMax);
REX_FUNC(SoundLibAbsInt);
REX_FUNC(SoundLibAbsThunk);
REX_FUNC(SoundLibRandomFloat);
REX_FUNC(SoundLibRandomInt);
REX_FUNC(SoundLibVaryParamA);
REX_FUNC(SoundLibVaryParamB);
REX_FUNC(SoundLibVaryParamC);
REX_FUNC(SoundLibVaryParamInt);
