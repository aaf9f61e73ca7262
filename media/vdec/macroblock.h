// A macroblock's motion vectors and reconstruction: the motion component
// reader with its predictors, the predictions from one or two reference
// pictures through the interpolation kernels, the intra output, and the
// skipped macroblocks of P and B pictures. The output, combine and skip copy
// kernels are taken per macroblock from their column tables.
#pragma once

#include <cstdint>

#include "media/vdec/bit_reader.h"

// Sets a motion record's predictors and vectors to 0.
void MediaVdecResetMotionPredictors(uint32_t motion);
// Sets the three DC predictors to 1024.
void MediaVdecResetDcPredictors(uint32_t context);

// Reads one motion vector component into `output` (half samples) against
// `predictor` (coded units) of the motion record: 0, or -1 when the bits form
// no motion code (nothing consumed) or the record's residual size is not 0-6.
int32_t MediaVdecReadMotionComponent(uint32_t context, uint32_t motion, uint32_t output, uint32_t predictor);
// The same with a reader the caller holds, which is left where it is when the
// component is refused.
int32_t MediaVdecReadMotionWith(MediaVdecBitReader& bits, uint32_t motion, uint32_t output, uint32_t predictor);

// Fills a 384-byte prediction buffer (Cb, Cr, then the luminance blocks) from
// the reference picture at the record's vector. A vector that would reach
// outside the reference picture is held at its edge.
void MediaVdecPredictMacroblock(uint32_t context, uint32_t buffer, uint32_t offsets, uint32_t reference,
                                uint32_t motion);
void MediaVdecIntraOutput(uint32_t context);
void MediaVdecPredictForward(uint32_t context);
void MediaVdecPredictBackward(uint32_t context);
void MediaVdecPredictBidirectional(uint32_t context);
// Calls a prediction handler for the current macroblock: the decoder's own
// three directly, any other function through a guest call.
void MediaVdecCallPrediction(uint32_t handler, uint32_t context);
// The `increment` - 1 macroblocks skipped before the current one: P copies
// them from the forward reference, B repeats the last prediction.
void MediaVdecSkipP(uint32_t context, uint32_t increment);
void MediaVdecSkipB(uint32_t context, uint32_t increment);
