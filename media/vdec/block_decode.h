// The block decoders: one 8 x 8 block of DCT coefficients read from the slice
// data (the DC size and differential of an intra block, then run/level codes
// with the escape up to the end of block), stored as packed words at their
// places and dequantised in place into 64 floats in natural order.
//
// A packed word holds 0x0000 (positive) or 0xFFFF (negative) in its high
// halfword and 2|level| (intra) or 2|level| + 1 (non-intra) in its low one.
#pragma once

#include <cstdint>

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

// While alive, tells this thread's block decoders of one kind (intra or not)
// that the record's matrix and quantiser scale are those of the block they
// decoded last, so that they take their dequantisation tables without
// comparing the matrix. A macroblock's block loop opens one for each block
// after its first when the decoders are its own, called directly: between two
// of them nothing else runs and neither the matrix nor the scale can change.
class MediaVdecKnownMatrix {
 public:
  MediaVdecKnownMatrix(bool intra, bool known);
  ~MediaVdecKnownMatrix();
  MediaVdecKnownMatrix(const MediaVdecKnownMatrix&) = delete;
  MediaVdecKnownMatrix& operator=(const MediaVdecKnownMatrix&) = delete;

 private:
  bool intra_;
};
