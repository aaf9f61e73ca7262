// The sound library's own random generator (a 32-bit linear congruential
// state, multiplier 110,515,245) and the random variation of a sound's
// parameters at play time.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The generator's state; it starts at 0 and advances with every draw.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundLibRandSeed);

// [SoundRandom] The next value, 0..0x7FFF.
uint32_t SoundLibRand();
// 0x7FFF, the largest value of SoundLibRand.
uint32_t SoundLibRandMax();
int32_t SoundLibAbsInt(int32_t value);
float SoundLibAbsThunk(float value);
// [SoundVariation] 0.0 for a range of 0.0; else |range| x (rand / max), with
// the sign constant applied when mode is 1 and a second draw is odd, or, in
// any other mode, when the range is negative.
float SoundLibRandomFloat(float range, uint32_t mode);
// [SoundVariationInt] 0 for 0; else (rand mod |range|) + 1, negated as above.
int32_t SoundLibRandomInt(int32_t range, uint32_t mode);
// [SoundVolumeVariation, SoundPanVariation, SoundPanCVariation] The base
// value of the entry's volume, pan or pan parameter C plus its variation
// (C kept between the sign constant and 1.0). `guard` is not read.
float SoundLibVaryParamA(uint32_t guard, uint32_t entry);
float SoundLibVaryParamB(uint32_t guard, uint32_t entry);
float SoundLibVaryParamC(uint32_t guard, uint32_t entry);
// [SoundPitchVariation] The base pitch plus a whole-number variation; a
// variation equal to the last one (the word at `guard`) is halved, and the
// guard keeps it.
float SoundLibVaryParamInt(uint32_t guard, uint32_t entry);
