// The slice data's bit reader. Its state lives in the context's
// MediaVdecBitState between the stages that share it; a stage copies it into a
// MediaVdecBitReader, reads, and stores it back before handing over. Words are
// loaded only from the context's input chunk: bytes outside it read as 0, so a
// damaged slice runs into zeros and never past its data.
#pragma once

#include <algorithm>
#include <cstdint>

#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"

class MediaVdecBitReader {
 public:
  // Takes over the context's bit state; words come from its input chunk.
  explicit MediaVdecBitReader(const VideoDecoder& context)
      : pos_(context.bits.bit_pos % 32), read_ptr_(context.bits.bit_read_ptr) {
    cache_ = (uint64_t{context.bits.bit_window} << 32) | (uint64_t{context.bits.bit_next} << pos_);
    Bound(context);
  }
  // Starts at bit `bit_offset` of the byte at `address` of the context's input chunk.
  MediaVdecBitReader(const VideoDecoder& context, uint32_t address, uint32_t bit_offset);
  void Store(VideoDecoder& context) const {
    // The current word's unread bits, with the next word's bits that follow them in the cache cleared.
    context.bits.bit_window = static_cast<uint32_t>(cache_ >> 32) & (~0u << pos_);
    context.bits.bit_next = static_cast<uint32_t>(cache_ >> pos_);
    context.bits.bit_pos = pos_;
    context.bits.bit_read_ptr = read_ptr_;
  }

  // The next 32 bits, the first unread in bit 31.
  uint32_t Window() const { return static_cast<uint32_t>(cache_ >> 32); }
  // The next `count` bits (1 to 32), not consumed.
  uint32_t Peek(uint32_t count) const { return Window() >> (32 - count); }
  // Consumes `count` bits, 0 to 32.
  [[gnu::always_inline]] void Consume(uint32_t count) { ConsumeShort(count); }
  // The 32 bits after the next `count` (0 to 32), of which at least the first 33 - `count` are the stream's.
  uint32_t WindowAfter(uint32_t count) const { return static_cast<uint32_t>((cache_ << count) >> 32); }
  // Consumes `count` bits and gives the next 32 bits as the cache held them before it took a word in: at least
  // their first 33 - `count` are the stream's (the cache held at least 33 bits), the rest may not be in yet. That
  // window comes from the shifted cache alone, so a look-up on its first bits need not wait for the load.
  // Once the next word's bits all lie in the cache, the one after it comes in behind them. The word is loaded
  // whether or not it is taken, and taken by masks: where to refill depends on the data, and a branch on it would
  // be mispredicted about once a word.
  [[gnu::always_inline]] uint32_t ConsumeShort(uint32_t count) {
    const uint64_t shifted = cache_ << count;
    pos_ += count;
    const uint32_t refill = pos_ >> 5;  // 1 when the cache takes the word, else 0
    const uint64_t word = LoadWord(read_ptr_);
    pos_ -= refill << 5;
    cache_ = shifted | (word & (0 - uint64_t{refill})) << pos_;
    read_ptr_ += refill << 2;
    return static_cast<uint32_t>(shifted >> 32);
  }
  uint32_t Read(uint32_t count) {
    const uint32_t value = Peek(count);
    Consume(count);
    return value;
  }
  // The address of the byte holding the next unread bit, and that bit's offset in it.
  uint32_t ByteAddress() const { return read_ptr_ - 8 + pos_ / 8; }
  uint32_t BitOffset() const { return pos_ % 8; }

 private:
  // The reader lives in registers where it is used: nothing takes its address, so none of these is out of line.
  // Bounds the words loaded from `read_ptr_` on, which only grows from there: they lie whole in the chunk while
  // below `fast_limit_`. A reader that starts below the chunk, or a chunk that ends near the top of the address
  // space (where the pointer could wrap below the limit), takes the checked way for every word.
  void Bound(const VideoDecoder& context) {
    begin_ = context.header_chunk.data;
    end_ = uint64_t{begin_} + static_cast<uint64_t>(std::max<int32_t>(context.header_chunk.length, 0));
    constexpr uint64_t kTopMargin = 0xFFFF0000u;
    fast_limit_ = read_ptr_ >= begin_ && end_ >= 4 && end_ <= kTopMargin ? static_cast<uint32_t>(end_ - 3) : 0;
  }
  // The big-endian word at `address` (from `read_ptr_` on), its bytes outside the input chunk read as 0.
  [[gnu::always_inline]] uint32_t LoadWord(uint32_t address) const {
    if (address < fast_limit_) [[likely]]
      return rex::Load<uint32_t>(address);
    return LoadEdgeWord(address, begin_, end_);
  }
  // The word at `address` of a chunk from `begin` to `end` that does not hold it whole.
  static uint32_t LoadEdgeWord(uint32_t address, uint32_t begin, uint64_t end);

  // The current word's unread bits followed by the next word, left-aligned: 64 - pos_ bits, at least 33.
  uint64_t cache_ = 0;
  uint32_t pos_ = 0;  // bits of the current word consumed
  uint32_t read_ptr_ = 0;
  uint32_t begin_ = 0;  // the input chunk
  uint64_t end_ = 0;
  uint32_t fast_limit_ = 0;
};
