// The block decoders: one 8 x 8 block of DCT coefficients read from the slice
// data (the DC size and differential of an intra block, then run/level codes
// with the escape up to the end of block), stored as packed words at their
// places and dequantised in place into 64 floats in natural order.
//
// A packed word holds 0x0000 (positive) or 0xFFFF (negative) in its high
// halfword and 2|level| (intra) or 2|level| + 1 (non-intra) in its low one.
#pragma once

#include <cstdint>

#include "media/vdec/bit_reader.h"
#include "media/vdec/video_decoder.h"

inline constexpr uint32_t kMediaVdecPackedNegative = 0xFFFF0000u;
// Reconstructed coefficients saturate to this range.
inline constexpr int32_t kMediaVdecCoefMin = -2048;
inline constexpr int32_t kMediaVdecCoefMax = 2047;

// The dequantised value of one packed word: (low halfword x matrix entry) x
// quantiser scale truncated, made odd, given the word's sign and saturated.
float MediaVdecDequantiseWord(uint32_t word, float multiplier, float scale);
// Rewrites the 64 words of the record's block as dequantised floats; an intra
// block keeps its DC value at place 0.
void MediaVdecDequantiseBlock(uint32_t record, int32_t intra);

// Each decodes one block at the context's bit state through the block record
// and returns the block result: the place of a lone coefficient (0, the DC, for
// intra blocks), otherwise minus the place of the last coefficient in scan order.
// The intra decoders take DC sizes from 7-bit or 10-bit tables and add the
// differential times 8 or times 1 to the component's predictor.
int32_t MediaVdecDecodeIntraBlockDc8(uint32_t context, uint32_t record);
int32_t MediaVdecDecodeIntraBlockDc11(uint32_t context, uint32_t record);
// Clears the block itself first; it carries no DC predictor.
int32_t MediaVdecDecodeNonIntraBlock(uint32_t context, uint32_t record);

// The blocks of one kind (intra or not) decoded one after another on one
// reader, as a macroblock's block loop decodes them with the decoder's own
// block decoders: each block gives the coefficients, result and record fields
// that the decoder above gives it, reading the record as it then stands. The
// bit state is taken from the context at the start and written back when the
// session ends, and the record's matrix and quantiser scale are checked at
// the first block only: between two blocks the caller runs nothing else and
// changes neither. Each decoder above is one block's session.
struct MediaVdecLevelWords;

class MediaVdecBlockSession {
 public:
  MediaVdecBlockSession(uint32_t context, uint32_t record);
  ~MediaVdecBlockSession();
  MediaVdecBlockSession(const MediaVdecBlockSession&) = delete;
  MediaVdecBlockSession& operator=(const MediaVdecBlockSession&) = delete;

  // `dc8` as MediaVdecDecodeIntraBlockDc8, otherwise as MediaVdecDecodeIntraBlockDc11.
  int32_t Intra(bool dc8);
  int32_t NonIntra();

 private:
  VideoDecoder& context_;
  MediaVdecBlockRecord& record_;
  MediaVdecBitReader bits_;
  // The dequantisation tables of the matrix and scale, once the first block took them.
  const int32_t* factors_ = nullptr;
  const MediaVdecLevelWords* level_words_ = nullptr;
};
