#include "media/vdec/block_transform.h"

#if !defined(__SSE2__)
#error "the video decoder's transform needs SSE2 (every x86-64 host has it)"
#endif

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>

#include "media/vdec/block_decode.h"
#include "media/vdec/direct_call.h"
#include "media/vdec/idct_kernels.h"
#include "media/vdec/idct_passes.inc"
#include "media/vdec/video_decoder.h"
#include "rex/base/byte_order_simd.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kTransformBlockCount = 6;

// Float to int32 truncation that saturates, NaN giving `nan`.
int32_t TransformTruncate(float value, int32_t nan) {
  if (std::isnan(value)) return nan;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Rounds to the nearest integer, ties to even, as std::nearbyint in the default rounding mode, without the
// library call: below 2^22 in magnitude, adding and taking away 1.5 * 2^23 drops the fraction bits.
float TransformRound(float value) {
  constexpr float kTransformRoundBias = 12582912.0f;
  if (!(std::fabs(value) < 4194304.0f)) return value;
  return (value + kTransformRoundBias) - kTransformRoundBias;
}

// One sample: the result rounded, truncated with saturation (NaN giving 0) and kept in its low 16 bits.
int16_t TransformSample(float value) {
  const int32_t whole = TransformTruncate(TransformRound(value), 0);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(whole)));
}

// Eight int16 lanes with their bytes swapped.
__m128i TransformSwapHalves(__m128i lanes) { return _mm_or_si128(_mm_slli_epi16(lanes, 8), _mm_srli_epi16(lanes, 8)); }

VideoDecoder& TransformContext(uint32_t context) { return *rex::GuestPtr<VideoDecoder>(context); }

uint32_t TransformRecordAddress(uint32_t context) {
  return context + static_cast<uint32_t>(offsetof(VideoDecoder, rec_record));
}

uint32_t TransformBlockRecordAddress(uint32_t context) {
  return context + static_cast<uint32_t>(offsetof(VideoDecoder, block_record));
}

uint32_t TransformBlockAddress(const MediaVdecRecRecord& record, uint32_t block) {
  return record.coefficients + block * record.block_stride;
}

uint32_t TransformOutput(const MediaVdecRecRecord& record, uint32_t block) {
  return rex::Load<uint32_t>(record.outputs + 4 * block);
}

}  // namespace

const bool kMediaVdecHostHasAvx2 = [] {
  __builtin_cpu_init();  // may run before the constructor that sets up the processor model
  return __builtin_cpu_supports("avx2") != 0;
}();

// Eight at a time where all eight lie below 2^22 in magnitude: there the rounding bias, the truncation and the low
// 16 bits are exact lane by lane.
void MediaVdecIdctSamples(const float* values, int16_t* samples) {
  const __m128 magnitude_bits = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 limit = _mm_set1_ps(4194304.0f);
  const __m128 bias = _mm_set1_ps(12582912.0f);
  for (int at = 0; at < 64; at += 8) {
    const __m128 low = _mm_loadu_ps(values + at);
    const __m128 high = _mm_loadu_ps(values + at + 4);
    const __m128 inside = _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(low, magnitude_bits), limit),
                                     _mm_cmplt_ps(_mm_and_ps(high, magnitude_bits), limit));
    if (_mm_movemask_ps(inside) != 15) {
      for (int index = at; index < at + 8; ++index) samples[index] = TransformSample(values[index]);
      continue;
    }
    const __m128i low_whole = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(low, bias), bias));
    const __m128i high_whole = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(high, bias), bias));
    // Sign-extended from their low 16 bits, the packing keeps those bits.
    const __m128i packed = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low_whole, 16), 16),
                                           _mm_srai_epi32(_mm_slli_epi32(high_whole, 16), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + at), packed);
  }
}

MediaVdecIdctTables MediaVdecIdctSpread(const float* even, const float* odd) {
  MediaVdecIdctTables tables;
  std::memcpy(tables.even, even, sizeof(tables.even));
  std::memcpy(tables.odd, odd, sizeof(tables.odd));
  // Entries 4k + j for k = 0 to 3 are column j of the table read as four rows of four: a transposition.
  const auto spread = [](const float* table, float(*by_j)[8]) {
    __m128 rows[4];
    for (int k = 0; k < 4; ++k) rows[k] = _mm_loadu_ps(table + 4 * k);
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
    for (int j = 0; j < 4; ++j) {
      _mm_storeu_ps(by_j[j], rows[j]);
      _mm_storeu_ps(by_j[j] + 4, rows[j]);
    }
  };
  spread(even, tables.even_by_j);
  spread(odd, tables.odd_by_j);
  return tables;
}

void MediaVdecIdctBlockSse2(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples) {
  IdctGuestBlock<4>(coefficients, tables, samples);
}

void MediaVdecIdctBlock(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples) {
  if (kMediaVdecHostHasAvx2) return MediaVdecIdctBlockAvx2(coefficients, tables, samples);
  MediaVdecIdctBlockSse2(coefficients, tables, samples);
}

void MediaVdecIdctDcOnly(uint32_t block, uint32_t output) {
  const float dc = rex::Load<float>(block);
  const auto low = static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint32_t>(TransformTruncate(dc, std::numeric_limits<int32_t>::min()))));
  const int32_t h = low;
  const auto fill = static_cast<int16_t>(h >= 0 ? (h + 4) >> 3 : -((4 - h) >> 3));
  const __m128i row = TransformSwapHalves(_mm_set1_epi16(fill));
  auto* rows = rex::GuestPtr<uint8_t>(output);
  for (uint32_t index = 0; index < 8; ++index) _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + 16 * index), row);
}

namespace {

// The transform's tables as the thread last spread them, with the guest bytes they came from: a batch whose tables
// hold the same bytes takes them as they are.
struct TransformSpreadTables {
  __m128i bytes[8] = {};  // the even table's 64 bytes, then the odd one's
  MediaVdecIdctTables tables{};
  bool made = false;
};

constinit thread_local TransformSpreadTables t_transform_tables;

const MediaVdecIdctTables& TransformTablesOf(uint32_t even_address, uint32_t odd_address) {
  TransformSpreadTables& kept = t_transform_tables;
  __m128i bytes[8];
  __m128i same = _mm_set1_epi8(-1);
  for (uint32_t at = 0; at < 4; ++at) {
    bytes[at] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rex::GuestPtr<uint8_t>(even_address + 16 * at)));
    bytes[4 + at] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rex::GuestPtr<uint8_t>(odd_address + 16 * at)));
  }
  for (uint32_t at = 0; at < 8; ++at) same = _mm_and_si128(same, _mm_cmpeq_epi8(bytes[at], kept.bytes[at]));
  if (kept.made && _mm_movemask_epi8(same) == 0xFFFF) return kept.tables;
  float even[16];
  float odd[16];
  for (uint32_t at = 0; at < 4; ++at) {
    rex::LoadBigEndianFloat4(&bytes[at], even + 4 * at);
    rex::LoadBigEndianFloat4(&bytes[4 + at], odd + 4 * at);
    kept.bytes[at] = bytes[at];
    kept.bytes[4 + at] = bytes[4 + at];
  }
  kept.tables = MediaVdecIdctSpread(even, odd);
  kept.made = true;
  return kept.tables;
}

}  // namespace

void MediaVdecIdctBatch(uint32_t record_address) {
  const auto& record = *rex::GuestPtr<MediaVdecRecRecord>(record_address);
  const MediaVdecIdctTables& tables = TransformTablesOf(record.table_a, record.table_b);
  uint32_t mask = record.block_mask;
  for (uint32_t block = 0; block < kTransformBlockCount; ++block, mask <<= 1) {
    if ((mask & 0x80000000u) == 0) continue;
    MediaVdecIdctBlock(rex::GuestPtr<uint8_t>(TransformBlockAddress(record, block)), tables,
                       rex::GuestPtr<uint8_t>(rex::Load<uint32_t>(record.full_outputs + 4 * block)));
  }
}

void MediaVdecTransformIntra(uint32_t record_address) {
  auto& record = *rex::GuestPtr<MediaVdecRecRecord>(record_address);
  uint32_t mask = 0;
  for (uint32_t block = 0; block < kTransformBlockCount; ++block) {
    if (record.dc_only_flags[block] == 0) {
      MediaVdecCall<&MediaVdecIdctDcOnly>(record.dc_only_transform, TransformBlockAddress(record, block),
                                          TransformOutput(record, block));
    } else {
      mask |= uint32_t{record.first_block_bit} >> block;
    }
  }
  if (mask == 0) return;
  record.block_mask = mask;
  record.full_outputs = record.outputs;
  MediaVdecCall<&MediaVdecIdctBatch>(record.full_transform, record_address);
}

void MediaVdecTransformCoded(uint32_t record_address) {
  auto& record = *rex::GuestPtr<MediaVdecRecRecord>(record_address);
  uint32_t mask = record.block_mask;
  for (uint32_t block = 0; block < kTransformBlockCount; ++block) {
    const uint32_t bit = uint32_t{record.first_block_bit} >> block;
    if ((mask & bit) == 0 || record.dc_only_flags[block] != 0) continue;
    MediaVdecCall<&MediaVdecIdctDcOnly>(record.dc_only_transform, TransformBlockAddress(record, block),
                                        TransformOutput(record, block));
    mask &= ~bit;
  }
  record.block_mask = mask;
  if (mask == 0) return;
  record.full_outputs = record.outputs;
  MediaVdecCall<&MediaVdecIdctBatch>(record.full_transform, record_address);
}

int32_t MediaVdecDecodeIntraBlocks(uint32_t context_address) {
  VideoDecoder& context = TransformContext(context_address);
  for (auto& block : context.coef_blocks) {
    for (auto& value : block) value = 0.0f;
  }
  MediaVdecBlockRecord& block_record = context.block_record;
  const uint32_t block_record_address = TransformBlockRecordAddress(context_address);
  block_record.multipliers = rex::GuestAddressOf(context.intra_matrix);
  block_record.quantiser_scale = context.quantiser_scale;
  block_record.macroblock_word = 0;
  block_record.coefficients = rex::GuestAddressOf(context.coef_blocks[0]);
  const uint32_t decoder = context.intra_block_decoder;
  const bool dc8 = decoder == rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc8>();
  // The decoder's own block decoders read the blocks in one session; another decoder is called for each.
  std::optional<MediaVdecBlockSession> session;
  if (dc8 || decoder == rex::GuestAddressOfFunction<&MediaVdecDecodeIntraBlockDc11>()) {
    session.emplace(context_address, block_record_address);
  }
  for (uint32_t block = 0; block < kTransformBlockCount; ++block) {
    // Blocks 0-3 are luminance, 4 Cb and 5 Cr.
    const uint32_t component = block < 4 ? 0 : block - 3;
    block_record.dc_predictor = rex::GuestAddressOf(&context.dc_predictors[component]);
    block_record.dc_size_table = component == 0 ? context.dc_size_table_luma : context.dc_size_table_chroma;
    const int32_t result =
        session ? session->Intra(dc8) : rex::GuestCall<int32_t>(decoder, context_address, block_record_address);
    context.rec_record.dc_only_flags[block] = static_cast<uint8_t>(result);
    block_record.coefficients = block_record.coefficients + sizeof(context.coef_blocks[0]);
  }
  session.reset();  // the bit state back in the context before the transform
  MediaVdecCall<&MediaVdecTransformIntra>(context.intra_recon_handler, TransformRecordAddress(context_address));
  return 0;
}

int32_t MediaVdecDecodeCodedBlocks(uint32_t context_address) {
  VideoDecoder& context = TransformContext(context_address);
  MediaVdecBlockRecord& block_record = context.block_record;
  const uint32_t block_record_address = TransformBlockRecordAddress(context_address);
  block_record.multipliers = rex::GuestAddressOf(context.non_intra_matrix);
  block_record.quantiser_scale = context.quantiser_scale;
  block_record.macroblock_word = 1;
  const uint32_t decoder = context.non_intra_block_decoder;
  // The decoder's own block decoder reads the blocks in one session; another decoder is called for each.
  std::optional<MediaVdecBlockSession> session;
  if (decoder == rex::GuestAddressOfFunction<&MediaVdecDecodeNonIntraBlock>()) {
    session.emplace(context_address, block_record_address);
  }
  // Shifted by 2, bit 31 names block 0 in bitstream order.
  uint32_t pattern = context.mb_pattern << 2;
  for (uint32_t block = 0; block < kTransformBlockCount; ++block, pattern <<= 1) {
    if ((pattern & 0x80000000u) == 0) continue;
    block_record.coefficients = rex::GuestAddressOf(context.coef_blocks[block]);
    const int32_t result =
        session ? session->NonIntra() : rex::GuestCall<int32_t>(decoder, context_address, block_record_address);
    context.rec_record.dc_only_flags[block] = static_cast<uint8_t>(result);
  }
  session.reset();  // the bit state back in the context before the transform
  context.rec_record.block_mask = context.mb_pattern << 2;
  MediaVdecCall<&MediaVdecTransformCoded>(context.non_intra_recon_handler, TransformRecordAddress(context_address));
  return 0;
}

REX_FUNC(MediaVdecDecodeIntraBlocks);
REX_FUNC(MediaVdecDecodeCodedBlocks);
REX_FUNC(MediaVdecTransformIntra);
REX_FUNC(MediaVdecTransformCoded);
REX_FUNC(MediaVdecIdctDcOnly);
REX_FUNC(MediaVdecIdctBatch);
