/*
 * Builds the lookup tables and handler tables that macroblock decoding shares, and resets the
 * per-decoder state that goes with them. The scan order, DC masks and two transform tables are
 * written into a caller-supplied guest memory area, while the function tables live in globals as
 * guest addresses. Several globals point into that area, so it must outlive their use.
 * MediaVdecInitShared has to run before MediaVdecResetRecRecord, which copies the transform table
 * addresses out of the globals.
 */
#include "media/vdec/shared_tables.h"

#include <cmath>
#include <utility>

#include "media/base/guest_record.h"
#include "media/vdec/block_decode.h"
#include "media/vdec/block_transform.h"
#include "media/vdec/pixel_kernels.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaVdecMatrixValues, gMediaVdecDefaultIntra);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecScanOrder);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecDefaultIntraAddress);
// Guest addresses of the two transform tables inside the shared area: A holds the even
// frequencies, B the odd ones. MediaVdecInstallRecTables sets both.
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecRecTableA);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecRecTableB);
// Sixteen kernel addresses: 0 to 7 predict 8 x 8 blocks, 8 to 15 predict 16 x 16 ones.
REX_GLOBAL(MediaVdecPredictKernelTable, gMediaVdecPredictKernels);
REX_GLOBAL(MediaVdecColumnKernelTable, gVdecStoreKernels);
REX_GLOBAL(MediaVdecColumnKernelTable, gVdecCombineKernels);
REX_GLOBAL(MediaVdecColumnKernelTable, gVdecCombineAverageKernels);
REX_GLOBAL(MediaVdecColumnKernelTable, gVdecSkipCopyKernels);
REX_GLOBAL(MediaVdecBlockPair, gMediaVdecBlockHandlerPair);
REX_GLOBAL(MediaVdecBlockPair, gMediaVdecBlockPairs);
REX_GLOBAL(MediaVdecBlockDecoders, gMediaVdecBlockDecoders);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecBlockDecoderSet);

namespace {

// The position table: the transforms take coefficients in natural order, so every place is its own.
constexpr std::array<uint8_t, 64> kSharedTablesPositions = [] {
  std::array<uint8_t, 64> positions{};
  for (uint8_t place = 0; place < positions.size(); ++place) positions[place] = place;
  return positions;
}();

}  // namespace

// Gives half of an 8-point inverse DCT basis as 4 x 4 values, row k for the sample and column j
// for the frequency. Four samples are enough because sample 7 - k has the same even terms as
// sample k and the negated odd ones.
std::array<float, 16> MediaVdecTransformTable(bool odd) {
  const double pi = std::acos(-1.0);
  std::array<float, 16> table{};
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 4; ++j) {
      // Column j stands for frequency 0, 2, 4, 6 in the even table and 1, 3, 5, 7 in the odd one.
      const int m = 2 * j + (odd ? 1 : 0);
      const double c = m == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
      // For example, the odd table at k = 1, j = 1 has m = 3, so entry 5 is cos(9 pi / 16) / 2,
      // about -0.0975. Entry 0 of the even table is about 0.3536, and its square, from a row and a
      // column pass, gives the DC weight of 1/8.
      table[4 * k + j] = static_cast<float>(c * std::cos((2 * k + 1) * m * pi / 16.0) / 2.0);
    }
  }
  return table;
}

void MediaVdecMapBytes64(uint32_t source, uint32_t destination) {
  const auto* from = rex::GuestPtr<uint8_t>(source);
  auto* to = rex::GuestPtr<uint8_t>(destination);
  // The mask keeps the lookup inside the 64 entries whatever byte the source holds: 65 reads entry
  // 1.
  for (uint32_t index = 0; index < 64; ++index) to[index] = kSharedTablesPositions[from[index] & 63];
}

// Both outputs pass through the position table, so scan and matrix stay in step if the coefficient
// layout changes. Position bytes must be below 64, since they index the matrix unchecked.
void MediaVdecBuildScanOrder(uint32_t positions, uint32_t destination, uint32_t matrix) {
  const auto* place = rex::GuestPtr<uint8_t>(positions);
  auto* scan = rex::GuestPtr<uint8_t>(destination);
  auto* values = rex::GuestPtr<rex::be<float>>(matrix);
  for (uint32_t index = 0; index < 64; ++index) {
    // The scan turns a place in coded order into a coefficient position, whereas the matrix values
    // below are taken by plain index, without the zigzag.
    scan[index] = place[kMediaVdecZigzag[index]];
    values[place[index]] = static_cast<float>(kMediaVdecDefaultIntraValues[index]) * kMediaVdecMatrixScale;
  }
}

void MediaVdecInitScanTables(uint32_t area) {
  // The helpers take guest addresses, so the scratch arrays sit on the guest stack. They are
  // needed only until the scan and matrix are built.
  rex::GuestStackAllocation counting(64);
  rex::GuestStackAllocation positions(64);
  auto* bytes = rex::GuestPtr<uint8_t>(counting.address());
  // Mapping the bytes 0 to 63 yields the position table itself in guest memory.
  for (uint8_t index = 0; index < 64; ++index) bytes[index] = index;
  MediaVdecMapBytes64(counting.address(), positions.address());
  MediaVdecBuildScanOrder(positions.address(), area + kMediaVdecSharedScanOrder, gMediaVdecDefaultIntra.address());
  *gMediaVdecScanOrder = area + kMediaVdecSharedScanOrder;
  *gMediaVdecDefaultIntraAddress = gMediaVdecDefaultIntra.address();
}

void MediaVdecInitSharedTables(uint32_t area) {
  MediaVdecInitScanTables(area);
  MediaVdecCopyDcMaskTable(area);
  auto& decoders = *gMediaVdecBlockDecoders;
  // The slot order is fixed: the two intra decoders first, differing in DC handling, then the
  // non-intra one.
  decoders[0] = rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc8>();
  decoders[1] = rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc11>();
  decoders[2] = rex::GuestAddressOfFunction<&MediaVdecDecodeNonIntraBlock>();
  *gMediaVdecBlockDecoderSet = gMediaVdecBlockDecoders.address();
}

void MediaVdecCopyDcMaskTable(uint32_t area) {
  auto* masks = rex::GuestPtr<rex::be<uint16_t>>(area + kMediaVdecSharedDcMask);
  // Stored through a big-endian type, so the guest reads the masks in its own byte order.
  for (uint32_t k = 0; k < kMediaVdecDcMasks.size(); ++k) masks[k] = kMediaVdecDcMasks[k];
}

void MediaVdecBuildPredictTable() {
  const uint32_t chroma[4] = {
      rex::GuestAddressOfFunction<&MediaVdecInterp8Full>(), rex::GuestAddressOfFunction<&MediaVdecInterp8HalfX>(),
      rex::GuestAddressOfFunction<&MediaVdecInterp8HalfY>(), rex::GuestAddressOfFunction<&MediaVdecInterp8HalfXY>()};
  const uint32_t luma[4] = {
      rex::GuestAddressOfFunction<&MediaVdecInterp16Full>(), rex::GuestAddressOfFunction<&MediaVdecInterp16HalfX>(),
      rex::GuestAddressOfFunction<&MediaVdecInterp16HalfY>(), rex::GuestAddressOfFunction<&MediaVdecInterp16HalfXY>()};
  auto& kernels = *gMediaVdecPredictKernels;
  for (uint32_t index = 0; index < 8; ++index) {
    // The reduced set's two-way entry takes the vertical kernel.
    const uint32_t kind = index == 7 ? 2 : index % 4;
    kernels[index] = chroma[kind];
    kernels[8 + index] = luma[kind];
  }
  // Every column takes the family's plain member with mask 0.
  const std::pair<rex::GuestGlobal<MediaVdecColumnKernelTable>*, uint32_t> families[] = {
      {&gVdecStoreKernels, rex::GuestAddressOfFunction<&MediaVdecStoreBlocks>()},
      {&gVdecCombineKernels, rex::GuestAddressOfFunction<&MediaVdecCombineBlocks>()},
      {&gVdecCombineAverageKernels, rex::GuestAddressOfFunction<&MediaVdecCombineAverage>()},
      {&gVdecSkipCopyKernels, rex::GuestAddressOfFunction<&MediaVdecSkipCopyPlain>()},
  };
  for (const auto& [table, kernel] : families) {
    // The first dereference reaches the global, the second its table in guest memory.
    for (MediaVdecColumnKernel& entry : **table) entry = {kernel, 0};
  }
}

// Entry 1 of the block pairs receives the address of the handler pair, not a copy, so later
// changes to the pair show through it. Entry 0 is not written here.
void MediaVdecInitShared(uint32_t area) {
  MediaVdecInstallRecTables(area);
  (*gMediaVdecBlockHandlerPair)[0] = rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlocks>();
  (*gMediaVdecBlockHandlerPair)[1] = rex::GuestAddressOfFunction<&MediaVdecDecodeCodedBlocks>();
  (*gMediaVdecBlockPairs)[1] = gMediaVdecBlockHandlerPair.address();
}

// Clears the whole record before filling it, so fields not set below end up zero. The table
// addresses are copied, so a record must be reset again if the tables are installed in another
// area.
void MediaVdecResetRecRecord(uint32_t record_address) {
  auto& record = *rex::GuestPtr<MediaVdecRecRecord>(record_address);
  media::ClearRecord(record);
  record.dc_only_transform = rex::GuestAddressOfFunction<&MediaVdecIdctDcOnly>();
  record.full_transform = rex::GuestAddressOfFunction<&MediaVdecIdctBatch>();
  // Block 0 is the top bit of a coded-block word; the second mask is its complement and removes
  // that bit.
  record.first_block_bit = 0x80000000u;
  record.first_block_clear = 0x7FFFFFFFu;
  record.transform_scale = kMediaVdecTransformScale;
  // One block of 64 floats, 256 bytes.
  record.block_stride = 64 * sizeof(float);
  record.size_words[0] = 512;
  record.size_words[1] = 128;
  record.table_a = *gMediaVdecRecTableA;
  record.table_b = *gMediaVdecRecTableB;
}

// Zeroes four step words of the prediction record and all the state words, leaving the rest of the
// decoder as it was.
void MediaVdecResetRecState(uint32_t decoder) {
  auto& context = *rex::GuestPtr<VideoDecoder>(decoder);
  for (uint32_t index = 0; index < 4; ++index) context.predict_record.step_words[index] = 0;
  for (auto& word : context.state_words) word = 0;
}

// The globals are set first because the loop reads its destinations back from them. Each table
// takes 16 big-endian floats, 64 bytes.
void MediaVdecInstallRecTables(uint32_t area) {
  *gMediaVdecRecTableA = area + kMediaVdecSharedRecTableA;
  *gMediaVdecRecTableB = area + kMediaVdecSharedRecTableB;
  for (const bool odd : {false, true}) {
    auto* table = rex::GuestPtr<rex::be<float>>(odd ? *gMediaVdecRecTableB : *gMediaVdecRecTableA);
    const std::array<float, 16> values = MediaVdecTransformTable(odd);
    for (uint32_t index = 0; index < values.size(); ++index) table[index] = values[index];
  }
}

REX_FUNC(MediaVdecMapBytes64);
REX_FUNC(MediaVdecBuildScanOrder);
REX_FUNC(MediaVdecInitScanTables);
REX_FUNC(MediaVdecInstallRecTables);
REX_FUNC(MediaVdecInitSharedTables);
REX_FUNC(MediaVdecCopyDcMaskTable);
REX_FUNC(MediaVdecBuildPredictTable);
REX_FUNC(MediaVdecInitShared);
REX_FUNC(MediaVdecResetRecRecord);
REX_FUNC(MediaVdecResetRecState);
