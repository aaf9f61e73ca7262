// Decoding a picture: its preparation (output picture, block target pitches,
// handlers, block decoders and DC size tables), the slice header, the
// macroblock-row job of the worker threads with its context copies, the
// picture loop and the picture entry points.
//
// The output frame names the forward reference, the backward reference and
// the target. Skipped macroblocks of a P picture are copied into the backward
// descriptor's picture, so for P pictures the decoder takes the target there;
// the output blocks step by the backward descriptor's pitches.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaVdecBadHandlePicture = 0xFF030209;
inline constexpr uint32_t kMediaVdecBadHandleSkip = 0xFF03020A;
inline constexpr uint32_t kMediaVdecBadHandleAbort = 0xFF030211;
inline constexpr uint32_t kMediaVdecNoPictureStart = 0xFF030305;
inline constexpr uint32_t kMediaVdecBadOutputFrame = 0xFF030306;
// A picture for which no slice or block decoder is installed: refused, nothing decoded.
inline constexpr uint32_t kMediaVdecNoBlockDecoder = 0xFF030307;
inline constexpr int32_t kMediaVdecParamGoOn = 1;  // non-zero: a row goes on past damaged slices
inline constexpr int32_t kMediaVdecParamOutputMode = 5;
inline constexpr int32_t kMediaVdecParamProcessors = 13;

// What a slice or a macroblock row reports.
struct MediaVdecSliceResult {
  rex::be<uint32_t> count_a_increase;
  rex::be<uint32_t> count_b_increase;
  rex::be<uint32_t> slice_error;
  rex::be<int32_t> reserved[2];
  rex::be<uint32_t> complete;  // 1 when the slice reached the picture's last macroblock
};

// The row job, the context copy and the abort that the worker threads use.
using MediaVdecSliceJobTable = rex::be<uint32_t>[3];
REX_DECLARE_GLOBAL(MediaVdecSliceJobTable, gMediaVdecSliceJobTable);
void MediaVdecInitSliceJobTable();

void MediaVdecSetCurrentPicture(uint32_t context);
void MediaVdecSetReferencePitches(uint32_t context);
void MediaVdecSelectHandlers(uint32_t context);
void MediaVdecSelectBlockDecoders(uint32_t context);
void MediaVdecDecodeSlice(uint32_t context, uint32_t input, uint32_t result);
void MediaVdecDecodeSliceRow(uint32_t context, uint32_t input, uint32_t result);
// Copies the context into its slot `copy` (1-5) and points the copy at its own parts; the copy.
uint32_t MediaVdecCloneContext(uint32_t context, uint32_t copy);
void MediaVdecAbortContext(uint32_t context);

// The slices of the prepared picture, spread over the workers or one after another; 0 or the
// reported code of a failed start-code seek.
int32_t MediaVdecDecodeSlices(uint32_t context, uint32_t input);

// Decodes the picture whose header the decode entry read into the frame's target.
int32_t MediaVdecDecodePicture(uint32_t decoder, uint32_t input, uint32_t frame);
uint32_t MediaVdecSkipToPicture(uint32_t decoder, uint32_t input);
// Stops the decoder: the picture in progress ends at its next test of the
// flag, and every later picture of the decoder returns at once.
uint32_t MediaVdecAbort(uint32_t decoder);
