// The inverse transform of one block of 64 floats in natural order into 64
// samples, built for every x86-64 host and for hosts with AVX2. Both builds
// give the same samples bit for bit: each sum adds the same products in the
// same order, the wider one only works on more lanes at once.
#pragma once

#include <cstdint>

// True when the host runs the AVX2 build (asked once at start-up).
extern const bool kMediaVdecHostHasAvx2;

// The two 16-entry tables of the transform as the passes read them: entry
// 4k + j of `even` and `odd` weighs input 2j or 2j + 1 for outputs k and
// 7 - k; `even_by_j[j]` and `odd_by_j[j]` hold entries 4k + j for k = 0 to 3,
// twice over (the row pass's lanes for two rows).
struct MediaVdecIdctTables {
  float even[16];
  float odd[16];
  float even_by_j[4][8];
  float odd_by_j[4][8];
};
MediaVdecIdctTables MediaVdecIdctSpread(const float* even, const float* odd);

// The transform of a block as it lies in guest memory: 64 big-endian floats
// in natural order in, 64 big-endian int16 samples out.
void MediaVdecIdctBlockSse2(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples);
void MediaVdecIdctBlockAvx2(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples);

// The 64 samples of a block's results: rounded half to even, truncated with
// saturation to 32 bits (not a number giving 0) and kept in their low 16 bits.
void MediaVdecIdctSamples(const float* values, int16_t* samples);
