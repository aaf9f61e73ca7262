// The decoding tables every decoder shares, prepared once at library start-up
// in the shared work area and the library's data: the scan order (scan index
// to place in the natural-order coefficient block), the default intra
// quantiser matrix in block order times the matrix scale, the DC mask table,
// the two constant tables of the inverse transform, the prediction kernel
// table, the output and copy kernels' tables, the block handler pair and the
// block decoder set; and the reset of a decoder's reconstruction record.
#pragma once

#include <array>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// A matrix entry is the transmitted 8-bit value times this scale.
inline constexpr float kMediaVdecMatrixScale = 1.0f / 16.0f;

// The zigzag scan: entry k is the natural place (8 × row + column) of scan index k.
inline constexpr std::array<uint8_t, 64> kMediaVdecZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The default intra quantiser matrix in natural order.
inline constexpr std::array<uint8_t, 64> kMediaVdecDefaultIntraValues = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

// The DC mask table: entry k keeps the last 16 - k bits of a 16-bit value.
inline constexpr std::array<uint16_t, 16> kMediaVdecDcMasks = [] {
  std::array<uint16_t, 16> masks{};
  for (uint32_t k = 0; k < masks.size(); ++k) masks[k] = static_cast<uint16_t>(0xFFFFu >> k);
  return masks;
}();

// The scale word of the reconstruction record: the transform tables carry
// every factor of the inverse transform themselves.
inline constexpr float kMediaVdecTransformScale = 1.0f;

// The prediction kernels: entries 0-7 predict an 8 x 8 chrominance block,
// 8-15 the 16 x 16 luminance block. In each half, entries 0-3 are the copy,
// the horizontal, the vertical and the two-way half-sample kernels, and 4-7
// the same except that the two-way case takes the vertical kernel (the
// reduced set of parameter slot 3).
inline constexpr uint32_t kMediaVdecPredictKernelCount = 16;
using MediaVdecPredictKernelTable = rex::be<uint32_t>[kMediaVdecPredictKernelCount];
REX_DECLARE_GLOBAL(MediaVdecPredictKernelTable, gMediaVdecPredictKernels);

// The entry of gMediaVdecPredictKernels for a block: the luminance vector
// (x, y) in half samples, halved toward zero for the chrominance blocks;
// `reduced` is parameter slot 3.
inline constexpr uint32_t MediaVdecPredictKernelIndex(bool luminance, int32_t reduced, int32_t x, int32_t y) {
  if (!luminance) {
    x /= 2;
    y /= 2;
  }
  return (luminance ? 8u : 0u) + (reduced != 0 ? 4u : 0u) + 2u * static_cast<uint32_t>(y & 1) +
         static_cast<uint32_t>(x & 1);
}

// The tables of the output and copy kernels, indexed by a macroblock's 16-byte
// column in a 256-byte span (its luminance destination offset / 16, mod 16):
// an entry is a kernel and the zero mask passed with it. Every entry holds the
// family's plain member with mask 0: clearing whole lines first could wipe
// bytes of a macroblock that another thread decodes on the same lines.
struct MediaVdecColumnKernel {
  rex::be<uint32_t> kernel;
  rex::be<uint32_t> zero_mask;
};
inline constexpr uint32_t kMediaVdecColumnCount = 16;
using MediaVdecColumnKernelTable = MediaVdecColumnKernel[kMediaVdecColumnCount];
REX_DECLARE_GLOBAL(MediaVdecColumnKernelTable, gVdecStoreKernels);
REX_DECLARE_GLOBAL(MediaVdecColumnKernelTable, gVdecCombineKernels);
REX_DECLARE_GLOBAL(MediaVdecColumnKernelTable, gVdecCombineAverageKernels);
REX_DECLARE_GLOBAL(MediaVdecColumnKernelTable, gVdecSkipCopyKernels);

// The block handlers of a picture's macroblocks, {intra, non-intra}; decoder
// control installs the pair entry 1 of gMediaVdecBlockPairs names.
using MediaVdecBlockPair = rex::be<uint32_t>[2];
REX_DECLARE_GLOBAL(MediaVdecBlockPair, gMediaVdecBlockHandlerPair);
REX_DECLARE_GLOBAL(MediaVdecBlockPair, gMediaVdecBlockPairs);
// The block decoders: intra with 8-bit DC sizes, intra with 11-bit DC sizes, non-intra.
using MediaVdecBlockDecoders = rex::be<uint32_t>[3];
REX_DECLARE_GLOBAL(MediaVdecBlockDecoders, gMediaVdecBlockDecoders);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecBlockDecoderSet);  // the address of gMediaVdecBlockDecoders

using MediaVdecMatrixValues = rex::be<float>[64];
REX_DECLARE_GLOBAL(MediaVdecMatrixValues, gMediaVdecDefaultIntra);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecScanOrder);  // the scan-order table
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecDefaultIntraAddress);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecRecTableA);  // transform table of the even terms
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMediaVdecRecTableB);  // transform table of the odd terms

// The 8-point inverse transform in two 4 × 4 tables of single-precision values, entry 4k + j:
// even[k][j] = c(2j) cos((2k + 1) 2j π / 16) / 2 and odd[k][j] = c(2j + 1) cos((2k + 1)(2j + 1) π / 16) / 2,
// with c(0) = 1/√2 and c(m) = 1 otherwise. Output k and 7 - k are even ± odd.
std::array<float, 16> MediaVdecTransformTable(bool odd);

// The scan tables, the DC mask table and the block decoder set.
void MediaVdecInitSharedTables(uint32_t area);
// The transform tables and the block handler pair.
void MediaVdecInitShared(uint32_t area);
// The prediction kernel table and the output and copy kernels' tables.
void MediaVdecBuildPredictTable();
// Copies the DC mask table into the shared area.
void MediaVdecCopyDcMaskTable(uint32_t area);
// Prepares the scan order in the shared area and the default intra matrix.
void MediaVdecInitScanTables(uint32_t area);
// D[i] = the position table's entry S[i] for the 64 bytes.
void MediaVdecMapBytes64(uint32_t source, uint32_t destination);
// destination[i] = positions[zigzag i]; matrix[positions[i]] = default intra value i × the scale.
void MediaVdecBuildScanOrder(uint32_t positions, uint32_t destination, uint32_t matrix);
// Copies the transform tables into the shared area and publishes their addresses.
void MediaVdecInstallRecTables(uint32_t area);
// Puts a reconstruction record back to its set-up values.
void MediaVdecResetRecRecord(uint32_t record);
// Clears the prediction state words of a decoder.
void MediaVdecResetRecState(uint32_t decoder);
