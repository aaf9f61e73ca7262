// The decoding tables every decoder shares, prepared once at library start-up
// in the shared work area and the library's data: the scan order (scan index
// to place in the natural-order coefficient block), the default intra
// quantiser matrix in block order times the matrix scale, and the two
// constant tables of the inverse transform.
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

// Prepares the scan order in the shared area and the default intra matrix.
void MediaVdecInitScanTables(uint32_t area);
// D[i] = the position table's entry S[i] for the 64 bytes.
void MediaVdecMapBytes64(uint32_t source, uint32_t destination);
// destination[i] = positions[zigzag i]; matrix[positions[i]] = default intra value i × the scale.
void MediaVdecBuildScanOrder(uint32_t positions, uint32_t destination, uint32_t matrix);
// Copies the transform tables into the shared area and publishes their addresses.
void MediaVdecInstallRecTables(uint32_t area);
