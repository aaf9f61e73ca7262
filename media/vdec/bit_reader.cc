#include "media/vdec/bit_reader.h"

#include <algorithm>

#include "rex/memory/guest_access.h"

MediaVdecBitReader::MediaVdecBitReader(const VideoDecoder& context)
    : window_(context.bits.bit_window),
      next_(context.bits.bit_next),
      pos_(context.bits.bit_pos % 32),
      read_ptr_(context.bits.bit_read_ptr) {
  Bound(context);
}

MediaVdecBitReader::MediaVdecBitReader(const VideoDecoder& context, uint32_t address, uint32_t bit_offset) {
  Bound(context);
  const uint32_t rounded = address & ~3u;
  window_ = LoadWord(rounded);
  next_ = LoadWord(rounded + 4);
  read_ptr_ = rounded + 8;
  const uint32_t skipped = 8 * (address % 4);
  window_ = skipped == 0 ? window_ : window_ << skipped;
  pos_ = skipped;
  Consume(bit_offset % 32);
}

void MediaVdecBitReader::Bound(const VideoDecoder& context) {
  begin_ = context.header_chunk.data;
  end_ = uint64_t{begin_} + static_cast<uint64_t>(std::max<int32_t>(context.header_chunk.length, 0));
}

void MediaVdecBitReader::Store(VideoDecoder& context) const {
  context.bits.bit_window = window_;
  context.bits.bit_next = next_;
  context.bits.bit_pos = pos_;
  context.bits.bit_read_ptr = read_ptr_;
}

void MediaVdecBitReader::NextWord(uint32_t pos) {
  pos_ = pos;
  window_ = pos_ == 0 ? next_ : next_ << pos_;
  next_ = LoadWord(read_ptr_);
  read_ptr_ += 4;
}

uint32_t MediaVdecBitReader::LoadWord(uint32_t address) const {
  if (address >= begin_ && uint64_t{address} + 4 <= end_) return rex::Load<uint32_t>(address);
  uint32_t word = 0;
  for (uint32_t index = 0; index < 4; ++index) {
    const uint64_t at = uint64_t{address} + index;
    const uint32_t byte = at >= begin_ && at < end_ ? rex::Load<uint8_t>(static_cast<uint32_t>(at)) : 0;
    word = (word << 8) | byte;
  }
  return word;
}
