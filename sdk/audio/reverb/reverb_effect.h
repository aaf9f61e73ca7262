// The engine's reverb effect: a guest effect object on the effect base
// (operation table in xa2_records.h) whose parameters are the native record
// (Xa2ReverbParameters); it locks for 32-bit float frames of 1 or 2 channels
// and runs the signal path of reverb_dsp.h on them, in place. New parameters
// take effect at the next block. Its output stays audible while its tail
// rings after the input has gone silent.
#pragma once

#include <cstdint>

#include "sdk/audio/reverb/reverb_records.h"
#include "sdk/audio/xa2_effect_base.h"

namespace sdk::audio {

struct Xa2ReverbEffect {
  Xa2EffectBase base;
  Xa2ReverbParameters parameters;  // the latest set
  rex::be<uint32_t> changed;       // 1 until the signal path has taken them
  rex::be<uint32_t> channels;      // of the lock
};
REX_CHECK_OFFSET(Xa2ReverbEffect, parameters, 32);
REX_CHECK_SIZE(Xa2ReverbEffect, 96);

// Makes a reverb effect with the default parameters (reference count 1) and
// writes it to `out`; kXa2OutOfMemory (logged, `out` 0) without memory.
uint32_t Xa2CreateReverb(uint32_t out, uint32_t flags);

// Effect operations.
uint32_t Xa2ReverbQueryInterface(uint32_t effect, uint32_t interface_id, uint32_t result);
uint32_t Xa2ReverbRelease(uint32_t effect);
uint32_t Xa2ReverbFrameCount(uint32_t effect, uint32_t frames);
uint32_t Xa2ReverbLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count,
                                 uint32_t output);
void Xa2ReverbUnlockForProcess(uint32_t effect);
void Xa2ReverbProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count, uint32_t output,
                      uint32_t enabled);
uint32_t Xa2ReverbDeletingDestructor(uint32_t effect, uint32_t flags);
// Takes a 56-byte native record; one of another size or with a field outside
// its range is refused (logged, kXa2InvalidArgument).
uint32_t Xa2ReverbSetParameters(uint32_t effect, uint32_t parameters, uint32_t size);

}  // namespace sdk::audio
