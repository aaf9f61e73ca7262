// The level of a 3D sound from its distance and cone: where the distance lies
// on one of the 32 distance curves (its segment: 0 below the first point, 10
// at or beyond the last, s between points s - 1 and s), the curve's volume
// there, the cone attenuation, and the bend above the curve's knee.
#pragma once

#include <cstdint>

// Writes the gain, the level (dB), the scaled distance and the segment (the
// defaults 0.0, the level floor, 0.0 and 10 first); 0, or
// kSoundLib3DBadCurve for a curve index outside 0..31.
uint32_t SoundLib3DEvaluateLevel(uint32_t state, uint32_t listener, uint32_t emitter, int32_t curve, uint32_t gain_out,
                                 uint32_t level_out, uint32_t distance_out, uint32_t segment_out);
// Writes the curve's volume at a scaled distance in its segment (0.0 first);
// kSoundLib3DBadCurve, kSoundLibFailed for a negative segment.
uint32_t SoundLib3DCurveVolumeAt(uint32_t state, int32_t curve, float distance, int32_t segment, uint32_t out);
// Writes the cone attenuation (dB) of the emitter's cone angle; kSoundLib3DBadCurve.
uint32_t SoundLib3DConeLevel(uint32_t state, int32_t curve, float angle, uint32_t out);
