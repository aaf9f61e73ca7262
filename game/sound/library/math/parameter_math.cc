/*
 * Combines levels, times and memory words for the library's update and keeps no state between
 * calls. The two ratios form a pair: SoundFrameParams multiplies by progress for a fade in and by
 * what remains for a fade out, with a as the length and b as the time passed.
 */
#include "game/sound/library/math/parameter_math.h"

#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/sound/library/banks/bank_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/crt/allocation.h"

namespace gf = qvr1::gf;

// The grouping matters in single precision: 1e8, -1e8 and 1 give 1 this way, but 0 if b + c were
// added first.
float SoundLibSum3(float a, float b, float c) { return (a + b) + c; }

float SoundLibSum3Knee(float a, float b, float c, float extra, float knee) {
  const float sum = (a + b) + c;
  return sum > knee ? sum + extra : sum;
}

void SoundLibAccumulate(uint32_t total, int32_t i, int32_t j, float f, float scale) {
  // The integers are added unsigned so that an overflow wraps instead of being undefined.
  const float x = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(i) + static_cast<uint32_t>(j))) + f;
  const float sum = rex::Load<float>(total);
  // A negative scale means unscaled: i = 3, j = 4, f = 0.5 adds 7.5 with scale -1 and 15 with
  // scale 2.
  rex::Store<float>(total, scale < 0.0f ? sum + x : sum + scale * x);
}

// A length of 200 with 50 passed gives about 0.25. A length of 0 gives 1 at once, which also
// avoids the division by zero.
float SoundLibProgress(int32_t a, int32_t b) {
  if (a <= 0 || a < b) return 1.0f;
  return std::min(1.0f, (1.0f / static_cast<float>(a)) * static_cast<float>(b));
}

float SoundLibRemaining(int32_t a, int32_t b) {
  // A zero length has nothing remaining, so a sound without a fade out ends at once.
  if (a <= 0 || a < b) return 0.0f;
  const float part = 1.0f / static_cast<float>(a);
  // Past 1 by more than 2^-150: no single lies between 0 and that.
  if (gf::Fma(part, static_cast<float>(b), -1.0f) > 0.0f) return 0.0f;
  return 1.0f - part * static_cast<float>(b);
}

int32_t SoundLibFormatChannels(uint32_t wave_kind, uint32_t format) {
  const bool has_channels = wave_kind == kSoundWavePcm || wave_kind == kSoundWaveXma2 || wave_kind == kSoundWaveWma;
  if (!has_channels || format == 0) return -1;
  return rex::GuestPtr<sdk::audio::Xa2WaveFormat>(format)->channels;
}

void SoundLibMemCopy(uint32_t destination, uint32_t source, uint32_t count) {
  sdk::crt::memcpy(destination, source, count);
}

void MemFillThunk(uint32_t destination, int32_t value, uint32_t count) { sdk::crt::memset(destination, value, count); }

uint32_t TestWordNonZero(uint32_t address) { return rex::Load<uint32_t>(address) != 0 ? 1 : 0; }

void SoundLibZeroLevelWord(uint32_t record) {
  rex::Store<float>(record, 0.0f);
  rex::Store<uint32_t>(record + 16, 0);
}

REX_FUNC(SoundLibSum3);
REX_FUNC(SoundLibSum3Knee);
REX_FUNC(SoundLibAccumulate);
REX_FUNC(SoundLibProgress);
REX_FUNC(SoundLibRemaining);
REX_FUNC(SoundLibFormatChannels);
REX_FUNC(SoundLibMemCopy);
REX_FUNC(MemFillThunk);
REX_FUNC(TestWordNonZero);
REX_FUNC(SoundLibZeroLevelWord);
