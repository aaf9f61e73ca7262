#include "media/vdec/block_decode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "media/vdec/bit_reader.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// One run/level code as read from the window.
struct BlockCode {
  uint32_t run;
  int32_t level;  // signed
  uint32_t length;
  bool end_of_block;
  bool long_or_escape;  // its fields go to the record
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

// The tables a block reads, resolved once per block.
class BlockReader {
 public:
  explicit BlockReader(const VideoDecoder& context)
      : bits_(context),
        dct1_(rex::GuestPtr<rex::be<uint32_t>>(context.dct_table)),
        scan_(rex::GuestPtr<int8_t>(context.scan_order)) {
    for (uint32_t index = 0; index < 6; ++index) {
      long_[index] = rex::GuestPtr<rex::be<uint16_t>>(context.dct_long_tables[index]);
    }
  }

  MediaVdecBitReader& bits() { return bits_; }
  // The place of scan index `index` (0 to 63).
  uint32_t Place(uint32_t index) const { return static_cast<uint32_t>(scan_[index]) & 63; }

  // The code at the window whose first bit is 0: a short code from the 8-bit
  // table, the escape, or a long code. Not consumed.
  BlockCode ZeroCode() const {
    const uint32_t window = bits_.Window();
    const uint32_t first9 = window >> 23;
    if (first9 >= 16) {
      const uint32_t entry = dct1_[window >> 24];
      const uint32_t length = entry >> 16;
      const uint32_t magnitude = (entry >> 8) & 255;
      const bool negative = ((window >> (32 - length)) & 1) != 0;
      return {entry & 255, negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude), length, false,
              false};
    }
    if (first9 >= 8) return Escape(window);
    // Long codes: the table, the index bits and where they end.
    uint32_t table;
    uint32_t index;
    uint32_t length;
    if (first9 >= 4) {
      table = 0, index = window >> 22, length = 11;
    } else if (first9 >= 2) {
      table = 1, index = window >> 20, length = 13;
    } else if (first9 == 1) {
      table = 2, index = window >> 19, length = 14;
    } else if ((window >> 22) & 1) {
      table = 3, index = (window >> 18) & 15, length = 15;
    } else if ((window >> 21) & 1) {
      table = 4, index = (window >> 17) & 15, length = 16;
    } else {
      // Twelve or more zeros: read as a 16-bit code whatever the 12th bit.
      table = 5, index = (window >> 16) & 15, length = 17;
    }
    const uint32_t entry = long_[table][index];
    const int32_t magnitude = static_cast<int32_t>(entry >> 8);
    const bool negative = ((window >> (32 - length)) & 1) != 0;
    return {entry & 255, negative ? -magnitude : magnitude, length, false, true};
  }

  // The code of the AC loop: 10 ends the block, 11s is run 0 level 1.
  BlockCode NextCode() const {
    const uint32_t window = bits_.Window();
    if ((window >> 31) == 0) return ZeroCode();
    if (((window >> 30) & 1) == 0) return {0, 0, 2, true, false};
    return {0, ((window >> 29) & 1) != 0 ? -1 : 1, 3, false, false};
  }

 private:
  // 000001, six bits of run, a signed byte of level, and a second byte when the first is 0x00 or 0x80.
  static BlockCode Escape(uint32_t window) {
    const uint32_t run = (window >> 20) & 63;
    const auto first = static_cast<int8_t>((window >> 12) & 255);
    if ((first & 127) != 0) return {run, first, 20, false, true};
    const int32_t level = (int32_t{first} * 2) | static_cast<int32_t>((window >> 4) & 255);
    return {run, level, 28, false, true};
  }

  MediaVdecBitReader bits_;
  const rex::be<uint32_t>* dct1_;
  const int8_t* scan_;
  const rex::be<uint16_t>* long_[6];
};

uint32_t BlockPacked(int32_t level, bool intra) {
  const uint32_t magnitude = static_cast<uint32_t>(level < 0 ? -level : level);
  return (level < 0 ? kMediaVdecPackedNegative : 0u) + 2 * magnitude + (intra ? 0u : 1u);
}

void BlockKeepFields(MediaVdecBlockRecord& record, const BlockCode& code) {
  record.run = code.run;
  record.level = static_cast<uint32_t>(code.level < 0 ? -code.level : code.level);
  record.sign = code.level < 0 ? 1u : 0u;
  record.code_length = code.length;
}

// One packed word dequantised; inlined into the block loop.
inline float BlockDequantise(uint32_t word, float multiplier, float scale) {
  const auto magnitude = static_cast<int16_t>(word & 0xFFFF);
  const uint32_t high = word >> 16;
  const int32_t sign = static_cast<int32_t>(high | (high << 16));  // 0, or -1 for 0xFFFF
  const float product = (static_cast<float>(magnitude) * multiplier) * scale;
  int32_t value = BlockTruncate(product);
  value = std::max(BlockSaturate(int64_t{value} - 1) | 1, 0);
  value = BlockSaturate(int64_t{value ^ sign} - sign);
  return static_cast<float>(std::clamp(value, kMediaVdecCoefMin, kMediaVdecCoefMax));
}

// Dequantises the places named by the bits of `written`, the block's other words being 0 (a 0 word gives 0.0f,
// whose bytes are the word's own).
void BlockDequantisePlaces(const MediaVdecBlockRecord& record, uint64_t written) {
  auto* block = rex::GuestPtr<rex::be<uint32_t>>(record.coefficients);
  auto* values = rex::GuestPtr<rex::be<float>>(record.coefficients);
  const auto* matrix = rex::GuestPtr<rex::be<float>>(record.multipliers);
  const auto scale = static_cast<float>(static_cast<int32_t>(record.quantiser_scale));
  for (; written != 0; written &= written - 1) {
    const auto place = static_cast<uint32_t>(std::countr_zero(written));
    values[place] = BlockDequantise(block[place], matrix[place], scale);
  }
}

// The AC loop from scan index `index` up to the end of block, then the end
// step: the result, the bit state written back, the dequantisation. A code
// that would carry the scan index past 63 ends the block.
int32_t BlockFinish(uint32_t context_address, uint32_t record_address, BlockReader& reader, uint32_t index, bool intra,
                    uint64_t written) {
  auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  auto& record = *rex::GuestPtr<MediaVdecBlockRecord>(record_address);
  auto* block = rex::GuestPtr<rex::be<uint32_t>>(record.coefficients);
  int32_t last_place = static_cast<int32_t>(record.last_place);
  for (;;) {
    const BlockCode code = reader.NextCode();
    reader.bits().Consume(code.length);
    if (code.end_of_block) break;
    if (code.long_or_escape) BlockKeepFields(record, code);
    index += code.run + 1;
    if (index > 63) break;
    const uint32_t place = reader.Place(index);
    last_place = static_cast<int32_t>(place);
    block[place] = BlockPacked(code.level, intra);
    written |= uint64_t{1} << place;
  }
  if (last_place != static_cast<int32_t>(record.first_place)) last_place = -last_place;
  record.last_place = static_cast<uint32_t>(last_place);
  reader.bits().Store(context);
  if (intra) {
    MediaVdecDequantiseBlock(record_address, 1);
  } else {
    BlockDequantisePlaces(record, written);
  }
  return last_place;
}

// The DC step of the intra decoders, then the AC loop. `dc8` picks the 7-bit
// size tables with the differential times 8.
int32_t BlockDecodeIntra(uint32_t context_address, uint32_t record_address, bool dc8) {
  auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  auto& record = *rex::GuestPtr<MediaVdecBlockRecord>(record_address);
  BlockReader reader(context);
  const uint32_t window = reader.bits().Window();
  const uint8_t entry = rex::Load<uint8_t>(record.dc_size_table + (dc8 ? window >> 25 : window >> 22));
  const uint32_t size = entry >> 4;
  const uint32_t length = entry & 15;
  int32_t diff = 0;
  if (size != 0) {
    const uint32_t bits = (window << length) >> (32 - size);
    diff = (bits >> (size - 1)) != 0 ? static_cast<int32_t>(bits) : static_cast<int32_t>(bits) - (1 << size) + 1;
  }
  reader.bits().Consume(length + size);
  const uint32_t predictor_address = record.dc_predictor;
  const int32_t predictor = static_cast<int32_t>(static_cast<uint32_t>(rex::Load<int32_t>(predictor_address)) +
                                                 static_cast<uint32_t>(dc8 ? diff * 8 : diff));
  rex::Store<int32_t>(predictor_address, predictor);
  rex::GuestPtr<rex::be<float>>(record.coefficients)[0] = static_cast<float>(predictor);
  record.first_place = 0;
  record.last_place = 0;
  return BlockFinish(context_address, record_address, reader, 0, true, 0);
}

}  // namespace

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
  return BlockDecodeIntra(context, record, true);
}

int32_t MediaVdecDecodeIntraBlockDc11(uint32_t context, uint32_t record) {
  return BlockDecodeIntra(context, record, false);
}

int32_t MediaVdecDecodeNonIntraBlock(uint32_t context_address, uint32_t record_address) {
  auto& context = *rex::GuestPtr<VideoDecoder>(context_address);
  auto& record = *rex::GuestPtr<MediaVdecBlockRecord>(record_address);
  auto* block = rex::GuestPtr<rex::be<uint32_t>>(record.coefficients);
  for (uint32_t place = 0; place < 64; ++place) block[place] = 0;
  BlockReader reader(context);
  // The first code: 1s is run 0 level 1 here, not the end of block.
  const uint32_t window = reader.bits().Window();
  const BlockCode code =
      (window >> 31) != 0 ? BlockCode{0, ((window >> 30) & 1) != 0 ? -1 : 1, 2, false, false} : reader.ZeroCode();
  BlockKeepFields(record, code);
  reader.bits().Consume(code.length);
  const uint32_t place = reader.Place(code.run);
  record.first_place = place;
  record.last_place = place;
  block[place] = BlockPacked(code.level, false);
  return BlockFinish(context_address, record_address, reader, code.run, false, uint64_t{1} << place);
}

REX_FUNC(MediaVdecDequantiseBlock);
REX_FUNC(MediaVdecDecodeIntraBlockDc8);
REX_FUNC(MediaVdecDecodeIntraBlockDc11);
REX_FUNC(MediaVdecDecodeNonIntraBlock);
