// 3D positioning: for an emitter, a listener and a distance curve, the speaker
// gains of each source channel, the gain and level from distance and cone,
// the emitter's azimuth around the listener, the Doppler frequency factor
// and the curve's other values at the distance, written to a SoundLib3DResult.
#pragma once

#include <cstdint>

// Dispatches by channel count (1 mono, 2 stereo, 4, 6 and 8 six-channel);
// kSoundLib3DNotSetUp without a state, kSoundLibBadChannels for another count.
uint32_t SoundLib3DCalculate(int32_t channels, uint32_t listener, uint32_t emitter, int32_t curve, float stereo_angle,
                             float spread, float center_weight, uint32_t result);
uint32_t SoundLib3DCalculateMono(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, float spread,
                                 float center_weight, uint32_t result);
uint32_t SoundLib3DCalculateStereo(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve,
                                   float stereo_angle, float spread, float center_weight, uint32_t result);
uint32_t SoundLib3DCalculateMulti(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, float spread,
                                  float center_weight, uint32_t result);
// The calculation for a source layout of 1, 2 or 6 rows. Failures:
// kSoundLib3DNoFront, kSoundLibFailed (a zero top, front equal to top, a NaN
// in an input, the transformed position or the azimuth), kSoundLib3DBadCurve;
// the result is then partly written. A Doppler factor that cannot be formed
// (a zero time, distance scale or sound speed, or a NaN) is 1.0.
uint32_t SoundLib3DCalculateCore(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, float stereo_angle,
                                 float spread, float center_weight, int32_t layout, uint32_t result);
// Stores the library update's elapsed time (ms) for the next Doppler factors;
// kSoundLib3DNotSetUp without a state.
uint32_t SoundLib3DSetElapsedTime(float time);
// Stores a time above 0.0; kSoundLibFailed (the old time kept) otherwise.
uint32_t SoundLib3DStoreElapsedTime(uint32_t state, float time);
