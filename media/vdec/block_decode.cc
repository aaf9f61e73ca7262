#include "media/vdec/block_decode.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "media/vdec/bit_reader.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_codes.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// One run/level code as read from the window.
struct BlockCode {
  uint32_t run;
  int32_t level;  // signed
  uint32_t length;
};

int32_t BlockSaturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Truncation toward zero that saturates, with NaN giving 0.
int32_t BlockTruncate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// The codes of six or more leading zeros by the 11 window bits after those six, their sign included: the 17 bits
// that decide the longest code. An entry holds the code's length with its sign in bits 0-7, its run in bits 8-15 and
// its signed level in bits 16-31, as the six long-code tables give them: the table, the shift to its index bits and
// their count chosen by the count of zeros, twelve or more zeros reading as a 16-bit code whatever the 12th bit.
// Made once from the code list into host memory, where a look-up is one load instead of a guest table's pointer,
// index and byte swap.
struct BlockLongForm {
  uint32_t shift;
  uint32_t mask;
  uint32_t length;
  uint32_t offset;  // the code value where the table's entries begin, for the tables read by the code's value
};
constexpr BlockLongForm kBlockLongForms[6] = {{22, 0xFF, 11, 8}, {20, 0xFF, 13, 16}, {19, 0xFF, 14, 16},
                                              {18, 15, 15, 0},   {17, 15, 16, 0},    {16, 15, 17, 0}};
constexpr uint32_t kBlockLongShift = 15;  // the window's bits after its first 17

std::array<uint32_t, 2048> BlockBuildLongCodes() {
  MediaVdecLongTables tables{};
  MediaVdecFillLongTables(tables);
  const rex::be<uint16_t>* const by_zeros[6] = {tables.long10, tables.long12, tables.long13,
                                                tables.long14, tables.long15, tables.long16};
  std::array<uint32_t, 2048> codes{};
  for (uint32_t bits = 0; bits < codes.size(); ++bits) {
    const uint32_t window = bits << kBlockLongShift;
    const uint32_t table = std::min(static_cast<uint32_t>(std::countl_zero(window | 1u)), 11u) - 6;
    const BlockLongForm& form = kBlockLongForms[table];
    const uint32_t entry = by_zeros[table][((window >> form.shift) & form.mask) - form.offset];
    const auto magnitude = static_cast<int32_t>(entry >> 8);
    const int32_t level = ((window >> (32 - form.length)) & 1) != 0 ? -magnitude : magnitude;
    codes[bits] = form.length | (entry & 255) << 8 | static_cast<uint32_t>(level) << 16;
  }
  return codes;
}

alignas(64) const std::array<uint32_t, 2048> kBlockLongCodes = BlockBuildLongCodes();

// The tables a block reads: the scan order resolved once per block, the code tables when a code needs them.
class BlockTables {
 public:
  explicit BlockTables(const VideoDecoder& context)
      : context_(context), scan_(rex::GuestPtr<int8_t>(context.scan_order)) {}

  // The scan-order table: the place of each scan index in its low 6 bits.
  const int8_t* Scan() const { return scan_; }

  // The code at the window whose first bit is 0: a short code from the 8-bit
  // table, the escape, or a long code. Not consumed.
  [[gnu::always_inline]] BlockCode ZeroCode(uint32_t window) const {
    const uint32_t first9 = window >> 23;
    if (first9 >= 16) {
      const uint32_t entry = rex::GuestPtr<rex::be<uint32_t>>(context_.dct_table)[window >> 24];
      const uint32_t length = entry >> 16;
      return {entry & 255, Signed(static_cast<int32_t>((entry >> 8) & 255), window, length), length};
    }
    if (first9 >= 8) return Escape(window);
    return LongCode(window);
  }

 private:
  // A code of six or more leading zeros, from the host table of them (kBlockLongCodes).
  [[gnu::always_inline]] static BlockCode LongCode(uint32_t window) {
    const uint32_t entry = kBlockLongCodes[window >> kBlockLongShift];
    return {(entry >> 8) & 255, static_cast<int32_t>(entry) >> 16, entry & 255};
  }

  // The level of a code of `length` bits at the window, whose last bit is its sign, without a branch on it.
  [[gnu::always_inline]] static int32_t Signed(int32_t magnitude, uint32_t window, uint32_t length) {
    const int32_t sign = -static_cast<int32_t>((window >> (32 - length)) & 1);  // 0, or -1 for a negative level
    return (magnitude ^ sign) - sign;
  }

  // 000001, six bits of run, a signed byte of level, and a second byte when the first is 0x00 or 0x80.
  static BlockCode Escape(uint32_t window) {
    const uint32_t run = (window >> 20) & 63;
    const auto first = static_cast<int8_t>((window >> 12) & 255);
    if ((first & 127) != 0) return {run, first, 20};
    const int32_t level = (int32_t{first} * 2) | static_cast<int32_t>((window >> 4) & 255);
    return {run, level, 28};
  }

  const VideoDecoder& context_;
  const int8_t* scan_;
};

// Clears a block of 64 words with sixteen vector stores, written out: as a loop, or as a memset, the compiler
// makes a string store of them, whose start-up costs more than the stores.
void BlockClear(uint8_t* block) {
  [&]<size_t... at>(std::index_sequence<at...>) {
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(block + 16 * at), _mm_setzero_si128()), ...);
  }
  (std::make_index_sequence<16>{});
}

void BlockKeepFields(MediaVdecBlockRecord& record, const BlockCode& code) {
  record.run = code.run;
  record.level = static_cast<uint32_t>(code.level < 0 ? -code.level : code.level);
  record.sign = code.level < 0 ? 1u : 0u;
  record.code_length = code.length;
}

// One packed word dequantised; inlined into the block loop. Products inside +-4096 take the short way, the
// saturations of the general one changing nothing there.
[[gnu::always_inline]] inline float BlockDequantise(uint32_t word, float multiplier, float scale) {
  const auto magnitude = static_cast<int16_t>(word & 0xFFFF);
  const uint32_t high = word >> 16;
  const int32_t sign = static_cast<int32_t>(high | (high << 16));  // 0, or -1 for 0xFFFF
  const float product = (static_cast<float>(magnitude) * multiplier) * scale;
  int32_t value;
  if (product > -4096.0f && product < 4096.0f) {
    value = std::max((static_cast<int32_t>(product) - 1) | 1, 0);
    value = (value ^ sign) - sign;
  } else {
    value = BlockTruncate(product);
    value = std::max(BlockSaturate(int64_t{value} - 1) | 1, 0);
    value = BlockSaturate(int64_t{value ^ sign} - sign);
  }
  return static_cast<float>(std::clamp(value, kMediaVdecCoefMin, kMediaVdecCoefMax));
}

// Dequantisation in integers where it gives the float chain's own values: when a matrix entry is a whole number
// M of sixteenths in 0 to 255 and the quantiser scale Q lies in 0 to 63, every product of the chain is exact (a
// code's magnitude 2|level| + 1 is at most 513, so magnitude x M x Q stays below 2^24) and truncates to
// (magnitude x M x Q) >> 4. Each thread keeps M x Q per place for the matrix and scale it met last, one set for
// intra and one for non-intra blocks, and compares the matrix and the scale at the first block of every session
// (MediaVdecBlockSession).
//
// The short codes' levels (magnitudes below kBlockShortLevels) are stored from a table of their words instead:
// the big-endian bytes of the dequantised level for each signed magnitude and place, at (2 x magnitude + 1 when
// negative) x 64 + place, so that a code's word is one load at its place plus an offset its code table entry holds.
// The thread makes a scale's table from the dequantisation itself when a block first needs it, and drops the
// tables when the matrix changes.
constexpr uint32_t kBlockShortLevels = 8;
constexpr int32_t kBlockTableScales = 32;  // 0 to 31, the scales a slice can give; another scale has its own slot

}  // namespace

// With the places of the scan order's indices (its entries' low 6 bits), copied at every session's first block, so
// that a block's loop finds a place and a level's word from one pointer.
struct MediaVdecLevelWords {
  uint32_t words[64 * 2 * kBlockShortLevels];
  uint8_t places[64];
};

namespace {

using BlockLevelWords = MediaVdecLevelWords;

struct BlockWholeMatrix {
  uint8_t bytes[256] = {};  // the matrix as it lies in memory; all 0.0f, which is 0 sixteenths
  int32_t scale = 0;
  int32_t factors[64] = {};  // M x Q, or -1 where the float chain is not exact
  std::unique_ptr<BlockLevelWords> level_words[kBlockTableScales];
  std::unique_ptr<BlockLevelWords> other_level_words;  // for `other_scale`, outside 0 to 31
  int32_t other_scale = 0;
};

constinit thread_local BlockWholeMatrix t_block_whole_matrices[2];  // non-intra, intra

BlockWholeMatrix& BlockWholeMatrixOf(bool intra) { return t_block_whole_matrices[intra ? 1 : 0]; }

// The factors of a block's matrix and scale, made anew when either differs from the ones the thread kept.
const int32_t* BlockCheckFactors(BlockWholeMatrix& whole, const rex::be<float>* matrix, int32_t scale) {
  const bool same_matrix = std::memcmp(whole.bytes, matrix, sizeof(whole.bytes)) == 0;
  if (same_matrix && whole.scale == scale) return whole.factors;
  if (!same_matrix) {
    std::memcpy(whole.bytes, matrix, sizeof(whole.bytes));
    for (auto& words : whole.level_words) words.reset();
    whole.other_level_words.reset();
  }
  whole.scale = scale;
  for (uint32_t place = 0; place < 64; ++place) {
    const float sixteenths = matrix[place] * 16.0f;
    const bool whole_entry = sixteenths >= 0.0f && sixteenths <= 255.0f && sixteenths == std::trunc(sixteenths);
    whole.factors[place] = whole_entry && scale >= 0 && scale <= 63 ? static_cast<int32_t>(sixteenths) * scale : -1;
  }
  return whole.factors;
}

// Where a block's coefficients go: each dequantised (the integer form where it is exact, the float chain
// otherwise) and stored at its place as a big-endian float. It is passed by value and holds no reference, so
// that the block loop keeps its pointers in registers: a store into guest memory could alias anything in memory.
template <bool intra>
class BlockSink {
 public:
  // With no `factors`, they and the level words are taken from the thread's tables for the record's matrix and
  // scale, checked (made anew when either changed); otherwise they are those of that matrix and scale.
  // The scan order's places are copied into the level words' table then.
  BlockSink(const MediaVdecBlockRecord& record, const BlockTables& tables, const int32_t* factors,
            const BlockLevelWords* level_words)
      : values_(rex::GuestPtr<uint8_t>(record.coefficients)),
        matrix_(rex::GuestPtr<rex::be<float>>(record.multipliers)),
        scale_(static_cast<int32_t>(record.quantiser_scale)),
        factors_(factors != nullptr ? factors : BlockCheckFactors(BlockWholeMatrixOf(intra), matrix_, scale_)),
        level_words_(factors != nullptr ? level_words : LevelWords(tables.Scan())) {}

  const int32_t* Factors() const { return factors_; }
  const BlockLevelWords* ShortLevelWords() const { return level_words_; }

  // The place of scan index `index` (0 to 63).
  [[gnu::always_inline]] uint32_t Place(uint32_t index) const { return level_words_->places[index]; }
  // Stores `level` at scan index `index`; the place it went to. A magnitude below kBlockShortLevels takes its word
  // from the level table, as a short code's does.
  [[gnu::always_inline]] uint32_t Store(uint32_t index, int32_t level) const {
    const int32_t sign = level >> 31;  // 0, or -1 for a negative level
    const uint32_t place = Place(index);
    const auto magnitude = static_cast<uint32_t>((level ^ sign) - sign);
    if (magnitude < kBlockShortLevels) {
      std::memcpy(values_ + 4 * place, &level_words_->words[(2 * magnitude - static_cast<uint32_t>(sign)) * 64 + place],
                  sizeof(uint32_t));
    } else {
      rex::StoreBigEndian<float>(values_ + 4 * place, Dequantise(2 * magnitude, sign, place));
    }
    return place;
  }
  // Stores the level of a short code at scan index `index`: `offset` is 64 x (2 x its magnitude, below
  // kBlockShortLevels, + 1 when negative).
  [[gnu::always_inline]] void StoreShort(uint32_t index, uint32_t offset) const {
    const uint32_t place = Place(index);
    std::memcpy(values_ + 4 * place, &level_words_->words[offset + place], sizeof(uint32_t));
  }
  // Stores `value` at place `place` as it is.
  void StoreAt(uint32_t place, float value) const { rex::StoreBigEndian<float>(values_ + 4 * place, value); }

 private:
  [[gnu::always_inline]] float Dequantise(uint32_t twice, int32_t sign, uint32_t place) const {
    // The packed word's low halfword: 2|level|, plus 1 for non-intra blocks.
    const auto magnitude = static_cast<int32_t>(twice + (intra ? 0 : 1));
    const int32_t factor = factors_[place];
    if (factor < 0) [[unlikely]] {
      const uint32_t packed =
          (static_cast<uint32_t>(sign) & kMediaVdecPackedNegative) + static_cast<uint32_t>(magnitude);
      return BlockDequantise(packed, matrix_[place], static_cast<float>(scale_));
    }
    int32_t value = std::max(((magnitude * factor >> 4) - 1) | 1, 0);
    // Saturated to 2047 when positive, -2048 when negative.
    value = std::min(value, kMediaVdecCoefMax - sign);
    return static_cast<float>((value ^ sign) - sign);
  }

  // The short levels' words for the block's matrix and scale (the factors already made for them), with the places
  // of `scan`.
  BlockLevelWords* LevelWords(const int8_t* scan) const {
    BlockWholeMatrix& whole = BlockWholeMatrixOf(intra);
    std::unique_ptr<BlockLevelWords>* slot = &whole.other_level_words;
    if (scale_ >= 0 && scale_ < kBlockTableScales) {
      slot = &whole.level_words[scale_];
    } else if (whole.other_scale != scale_) {
      whole.other_level_words.reset();
      whole.other_scale = scale_;
    }
    if (*slot == nullptr) {
      auto table = std::make_unique<BlockLevelWords>();
      for (uint32_t signed_magnitude = 0; signed_magnitude < 2 * kBlockShortLevels; ++signed_magnitude) {
        const uint32_t twice = signed_magnitude & ~1u;
        const int32_t sign = -static_cast<int32_t>(signed_magnitude & 1);
        for (uint32_t place = 0; place < 64; ++place) {
          rex::StoreBigEndian<float>(reinterpret_cast<uint8_t*>(&table->words[signed_magnitude * 64 + place]),
                                     Dequantise(twice, sign, place));
        }
      }
      *slot = std::move(table);
    }
    BlockLevelWords& table = **slot;
    for (uint32_t at = 0; at < 64; at += 16) {
      const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(table.places + at), _mm_and_si128(entries, _mm_set1_epi8(63)));
    }
    return &table;
  }

  uint8_t* values_;
  const rex::be<float>* matrix_;
  int32_t scale_;
  const int32_t* factors_;
  const BlockLevelWords* level_words_;
};

// The first code of the window's first 9 bits when it lies whole in them, its sign included, as one word: its bits
// in bits 0-7, the scan step in bits 8-15 (run + 1; 64 for the end of block, which ends the block as a step past
// the 63rd index does) and in bits 16-31 the offset of its level's words in the level table, 64 x (2 x its magnitude
// + 1 when negative), so that each comes out with one operation. Codes of a magnitude of
// kBlockShortLevels or more (none of 9 bits or fewer has one) are left to the long way. The values 0 to 15 (long codes
// and the escape) are 0, with no bits. One code a step keeps the AC loop's branches predictable, where several codes a
// step left the loop at a different count each time.
using BlockShortCode = uint32_t;

constexpr uint8_t kBlockEndAdvance = 64;

// The code list's entry whose code (sign not included) begins the `left` low bits of `bits`, with its length;
// null when none begins them.
const VlcDctRow* BlockFindCode(uint32_t bits, uint32_t left, uint32_t& length) {
  for (const VlcDctRow& row : kVlcDctCodes) {
    uint32_t code = 0;
    length = 0;
    for (const char* at = row.code; *at != 0; ++at) {
      if (*at == ' ') continue;
      code = (code << 1) | static_cast<uint32_t>(*at - '0');
      ++length;
    }
    if (length < left && (bits >> (left - length)) == code) return &row;
  }
  return nullptr;
}

BlockShortCode BlockShortCodeOf(uint32_t length, uint32_t advance, uint32_t magnitude, bool negative) {
  return length | advance << 8 | (2 * magnitude + (negative ? 1u : 0u)) * 64 << 16;
}

std::array<BlockShortCode, 512> BlockBuildShortCodes() {
  std::array<BlockShortCode, 512> codes{};
  for (uint32_t value = 16; value < 512; ++value) {
    if ((value >> 7) == 2) {  // 10: end of block
      codes[value] = BlockShortCodeOf(2, kBlockEndAdvance, 0, false);
      continue;
    }
    uint32_t run = 0;
    uint32_t magnitude = 1;
    uint32_t length = 2;  // 11: run 0, level 1
    if ((value >> 8) == 0) {
      const VlcDctRow* row = BlockFindCode(value, 9, length);
      if (row == nullptr) continue;
      run = static_cast<uint32_t>(row->run);
      magnitude = static_cast<uint32_t>(row->level);
    }
    if (length + 1 > 9 || magnitude >= kBlockShortLevels) continue;
    codes[value] = BlockShortCodeOf(length + 1, run + 1, magnitude, ((value >> (8 - length)) & 1) != 0);
  }
  return codes;
}

alignas(64) const std::array<BlockShortCode, 512> kBlockShortCodes = BlockBuildShortCodes();

// The AC loop from scan index `index` up to the end of block, then the end step: the result and the bit state
// written back. Each coefficient is stored dequantised at its place; the block's other places keep their words.
// A code that would carry the scan index past 63 ends the block, its bits consumed. The record keeps the fields of
// the block's last long or escape code (`kept` when `keep` and the loop meets none), written once at the end.
// `bits` is the caller's local reader, which stays in registers once the loop is inlined.
template <bool intra>
[[gnu::always_inline]] inline int32_t BlockFinish(MediaVdecBlockRecord& record, const BlockTables& tables,
                                                  const BlockSink<intra> sink, MediaVdecBitReader& bits, uint32_t index,
                                                  BlockCode kept = {}, bool keep = false) {
  // The scan index of the last coefficient the loop stores, whose place is looked up once at the end.
  int32_t last_index = -1;
  // The next bits, at least the first 9 sure: enough to find a short code. A short code is looked up with the two
  // after it (up to 18 bits on, at least 15 bits are still sure), and the run of short ones among them is consumed
  // together, with one refill of the reader.
  uint32_t window = bits.Window();
  for (;;) {
    const BlockShortCode entry = kBlockShortCodes[window >> 23];
    if (entry == 0) [[unlikely]] {
      const BlockCode code = tables.ZeroCode(bits.Window());
      bits.Consume(code.length);
      window = bits.Window();
      kept = code;
      keep = true;
      index += code.run + 1;
      if (index > 63) break;
      sink.Store(index, code.level);
      last_index = static_cast<int32_t>(index);
      continue;
    }
    // Steps to the scan index of a short code and stores its level; false when the step ends the block.
    const auto store = [&](BlockShortCode code) {
      index += (code >> 8) & 255;
      if (index > 63) return false;
      sink.StoreShort(index, code >> 16);
      last_index = static_cast<int32_t>(index);
      return true;
    };
    const uint32_t length = entry & 255;
    const BlockShortCode second = kBlockShortCodes[bits.WindowAfter(length) >> 23];
    if (!store(entry)) {
      bits.Consume(length);
      break;
    }
    if (second == 0) {
      window = bits.ConsumeShort(length);
      continue;
    }
    const uint32_t both = length + (second & 255);
    const BlockShortCode third = kBlockShortCodes[bits.WindowAfter(both) >> 23];
    if (!store(second)) {
      bits.Consume(both);
      break;
    }
    if (third == 0) {
      window = bits.ConsumeShort(both);
      continue;
    }
    bits.Consume(both + (third & 255));
    window = bits.Window();
    if (!store(third)) break;
  }
  auto last_place = last_index >= 0 ? static_cast<int32_t>(sink.Place(static_cast<uint32_t>(last_index)))
                                    : static_cast<int32_t>(record.last_place);
  if (last_place != static_cast<int32_t>(record.first_place)) last_place = -last_place;
  record.last_place = static_cast<uint32_t>(last_place);
  if (keep) BlockKeepFields(record, kept);
  return last_place;
}

}  // namespace

MediaVdecBlockSession::MediaVdecBlockSession(uint32_t context, uint32_t record)
    : context_(*rex::GuestPtr<VideoDecoder>(context)),
      record_(*rex::GuestPtr<MediaVdecBlockRecord>(record)),
      bits_(context_) {}

MediaVdecBlockSession::~MediaVdecBlockSession() { bits_.Store(context_); }

// The DC step, then the AC loop. `dc8` picks the 7-bit size tables, whose differential bits are taken from the
// first 16 bits of the window through the DC mask table, with the differential times 8.
int32_t MediaVdecBlockSession::Intra(bool dc8) {
  MediaVdecBlockRecord& record = record_;
  MediaVdecBitReader bits = bits_;
  const uint32_t window = bits.Window();
  const uint8_t entry = rex::Load<uint8_t>(record.dc_size_table + (dc8 ? window >> 25 : window >> 22));
  const uint32_t size = entry >> 4;
  const uint32_t length = entry & 15;
  int32_t diff = 0;
  if (size != 0) {
    uint32_t value;
    if (dc8) {
      const uint32_t mask = rex::GuestPtr<rex::be<uint16_t>>(context_.dc_mask_table)[length];
      value = (((window >> 16) & mask) << 16) >> (32 - length - size);
    } else {
      value = (window << length) >> (32 - size);
    }
    diff = (value >> (size - 1)) != 0 ? static_cast<int32_t>(value) : static_cast<int32_t>(value) - (1 << size) + 1;
  }
  bits.Consume(length + size);
  const uint32_t predictor_address = record.dc_predictor;
  const int32_t predictor = static_cast<int32_t>(static_cast<uint32_t>(rex::Load<int32_t>(predictor_address)) +
                                                 static_cast<uint32_t>(dc8 ? diff * 8 : diff));
  rex::Store<int32_t>(predictor_address, predictor);
  const BlockTables tables(context_);
  const BlockSink<true> sink(record, tables, factors_, level_words_);
  factors_ = sink.Factors();
  level_words_ = sink.ShortLevelWords();
  sink.StoreAt(0, static_cast<float>(predictor));
  record.first_place = 0;
  record.last_place = 0;
  const int32_t result = BlockFinish(record, tables, sink, bits, 0);
  bits_ = bits;
  return result;
}

int32_t MediaVdecBlockSession::NonIntra() {
  MediaVdecBlockRecord& record = record_;
  BlockClear(rex::GuestPtr<uint8_t>(record.coefficients));
  const BlockTables tables(context_);
  MediaVdecBitReader bits = bits_;
  // The first code: 1s is run 0 level 1 here, not the end of block.
  const uint32_t window = bits.Window();
  const BlockCode code =
      (window >> 31) != 0 ? BlockCode{0, ((window >> 30) & 1) != 0 ? -1 : 1, 2} : tables.ZeroCode(window);
  bits.Consume(code.length);
  const BlockSink<false> sink(record, tables, factors_, level_words_);
  factors_ = sink.Factors();
  level_words_ = sink.ShortLevelWords();
  const uint32_t place = sink.Store(code.run, code.level);
  record.first_place = place;
  record.last_place = place;
  const int32_t result = BlockFinish(record, tables, sink, bits, code.run, code, true);
  bits_ = bits;
  return result;
}

float MediaVdecDequantiseWord(uint32_t word, float multiplier, float scale) {
  return BlockDequantise(word, multiplier, scale);
}

void MediaVdecDequantiseBlock(uint32_t record_address, int32_t intra) {
  const auto& record = *rex::GuestPtr<MediaVdecBlockRecord>(record_address);
  auto* block = rex::GuestPtr<rex::be<uint32_t>>(record.coefficients);
  const auto* matrix = rex::GuestPtr<rex::be<float>>(record.multipliers);
  auto* values = rex::GuestPtr<rex::be<float>>(record.coefficients);
  const auto scale = static_cast<float>(static_cast<int32_t>(record.quantiser_scale));
  // Most places hold no coefficient: a 0 word always gives 0.0f, whose bytes are the word's own, whatever
  // the multiplier, so such places are left as they are, eight at a time where a row is empty.
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(record.coefficients);
  for (uint32_t place = intra != 0 ? 1 : 0; place < 64; ++place) {
    if (place % 8 == 0) {
      uint64_t row[4];
      std::memcpy(row, bytes + 4 * place, sizeof(row));
      if ((row[0] | row[1] | row[2] | row[3]) == 0) {
        place += 7;
        continue;
      }
    }
    const uint32_t word = block[place];
    if (word != 0) values[place] = BlockDequantise(word, matrix[place], scale);
  }
}

int32_t MediaVdecDecodeIntraBlockDc8(uint32_t context, uint32_t record) {
  return MediaVdecBlockSession(context, record).Intra(true);
}

int32_t MediaVdecDecodeIntraBlockDc11(uint32_t context, uint32_t record) {
  return MediaVdecBlockSession(context, record).Intra(false);
}

int32_t MediaVdecDecodeNonIntraBlock(uint32_t context, uint32_t record) {
  return MediaVdecBlockSession(context, record).NonIntra();
}

REX_FUNC(MediaVdecDequantiseBlock);
REX_FUNC(MediaVdecDecodeIntraBlockDc8);
REX_FUNC(MediaVdecDecodeIntraBlockDc11);
REX_FUNC(MediaVdecDecodeNonIntraBlock);
