// The pixel kernels of macroblock reconstruction.
//
// Interpolation kernels take a MediaVdecPredictRecord (destination, source
// pitch, source) and write a prediction in packed 8 x 8 blocks: row y of a
// block at byte 8y. The 8 x 8 kernels write one block; the 16 x 16 ones write
// the luminance blocks top-left, top-right, bottom-left, bottom-right as one
// 256-byte run. Half-sample kernels round (a + b + 1) >> 1, the two-way one
// (a + b + c + d + 2) >> 2.
//
// Output kernels write the six blocks of a macroblock (Cb, Cr, Y0 to Y3) to
// the destinations of a block target record: {leading word, six {address,
// pitch}}. Coefficient blocks are 64 big-endian int16 samples, 128 bytes each;
// prediction blocks are packed, 64 bytes each. Bit 31 - k of a coded-block
// word marks block k as carrying a residual. These are the plain members: the
// zero mask they are passed is not read.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

void MediaVdecInterp8Full(uint32_t record);
void MediaVdecInterp8HalfX(uint32_t record);
void MediaVdecInterp8HalfY(uint32_t record);
void MediaVdecInterp8HalfXY(uint32_t record);
void MediaVdecInterp16Full(uint32_t record);
void MediaVdecInterp16HalfX(uint32_t record);
void MediaVdecInterp16HalfY(uint32_t record);
void MediaVdecInterp16HalfXY(uint32_t record);

// Where the combine kernels find their inputs.
struct MediaVdecBlockSources {
  rex::be<uint32_t> clip_centre;  // not read by the kernels
  rex::be<uint32_t> coefficients;
  rex::be<uint32_t> prediction_a;
  rex::be<uint32_t> prediction_b;
};

// clamp(c, 0, 255) for every sample of every block.
void MediaVdecStoreBlocks(uint32_t coefficients, uint32_t target, uint32_t unused, uint32_t zero_mask);
// The first prediction, plus the residual of coded blocks, clamped.
void MediaVdecCombineBlocks(uint32_t sources, uint32_t target, uint32_t coded, uint32_t zero_mask);
// (p1 + p2 + 1) >> 1, plus the residual of coded blocks, clamped.
void MediaVdecCombineAverage(uint32_t sources, uint32_t target, uint32_t coded, uint32_t zero_mask);

// The store and combine kernels' builds for every x86-64 host and for hosts with AVX2 (the plain members choose
// at run time; both give the same samples): clamped coefficients, or the first prediction, or with `average` the
// two predictions' average, plus the residual of coded blocks, clamped.
void MediaVdecStoreBaseline(uint32_t coefficients, uint32_t target);
void MediaVdecStoreAvx2(uint32_t coefficients, uint32_t target);
void MediaVdecCombineBaseline(uint32_t sources, uint32_t target, uint32_t coded, bool average);
void MediaVdecCombineAvx2(uint32_t sources, uint32_t target, uint32_t coded, bool average);

// The chrominance and luminance byte offsets of a macroblock in its planes.
struct MediaVdecSkipOffsets {
  rex::be<uint32_t> chroma;
  rex::be<uint32_t> luma;
};
// Copies a macroblock's 8 x 8 Cb and Cr and 16 x 16 Y samples from the source
// picture to the destination picture, both stepped by the destination's pitches.
void MediaVdecSkipCopyPlain(uint32_t offsets, uint32_t source, uint32_t destination, uint32_t zero_mask);
