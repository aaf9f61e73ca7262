// The blocks of a macroblock: their coefficients decoded through the context's
// block decoder slots into the dequantised blocks (bitstream order Y0-Y3, Cb,
// Cr), then inverse-transformed into the coefficient area as 8 x 8 big-endian
// int16 samples or residuals. A block holding only its DC coefficient takes
// the DC-only fill; the others go through one call of the batch transform,
// a single-precision separable 8-point inverse DCT over the record's tables.
#pragma once

#include <cstdint>

#include "media/vdec/idct_kernels.h"

// The intra macroblock's six blocks with their DC predictors and size tables; 0.
int32_t MediaVdecDecodeIntraBlocks(uint32_t context);
// The coded blocks of a non-intra macroblock, named by its pattern word; 0.
int32_t MediaVdecDecodeCodedBlocks(uint32_t context);
// The transform dispatchers over a reconstruction record.
void MediaVdecTransformIntra(uint32_t record);
void MediaVdecTransformCoded(uint32_t record);
// Fills the 8 x 8 output with the DC value / 8 rounded half away from zero,
// the truncated DC taken through its low 16 bits.
void MediaVdecIdctDcOnly(uint32_t block, uint32_t output);
// Transforms the blocks the record's mask names; results rounded half to
// even, saturated to 32 bits and kept in their low 16 bits.
void MediaVdecIdctBatch(uint32_t record);
// The batch transform of one block as it lies in guest memory: 64 big-endian
// floats in natural order in, 64 big-endian int16 samples out.
void MediaVdecIdctBlock(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples);
