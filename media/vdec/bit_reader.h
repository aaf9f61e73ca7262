// The slice data's bit reader. Its state lives in the context's
// MediaVdecBitState between the stages that share it; a stage copies it into a
// MediaVdecBitReader, reads, and stores it back before handing over. Words are
// loaded only from the context's input chunk: bytes outside it read as 0, so a
// damaged slice runs into zeros and never past its data.
#pragma once

#include <cstdint>

#include "media/vdec/video_decoder.h"

class MediaVdecBitReader {
 public:
  // Takes over the context's bit state; words come from its input chunk.
  explicit MediaVdecBitReader(const VideoDecoder& context);
  // Starts at bit `bit_offset` of the byte at `address` of the context's input chunk.
  MediaVdecBitReader(const VideoDecoder& context, uint32_t address, uint32_t bit_offset);
  void Store(VideoDecoder& context) const;

  // The next 32 bits, the first unread in bit 31.
  uint32_t Window() const { return pos_ == 0 ? window_ : window_ | (next_ >> (32 - pos_)); }
  // The next `count` bits (1 to 32), not consumed.
  uint32_t Peek(uint32_t count) const { return Window() >> (32 - count); }
  // Consumes `count` bits, 0 to 32.
  void Consume(uint32_t count) {
    const uint32_t pos = pos_ + count;
    if (pos >= 32) return NextWord(pos - 32);
    window_ <<= count;
    pos_ = pos;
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
  void Bound(const VideoDecoder& context);
  // Moves on to the next word, `pos` of its bits consumed.
  void NextWord(uint32_t pos);
  // The big-endian word at `address`, its bytes outside the input chunk read as 0.
  uint32_t LoadWord(uint32_t address) const;

  uint32_t window_ = 0;  // the current word's unread bits, left-aligned
  uint32_t next_ = 0;
  uint32_t pos_ = 0;  // bits of the current word consumed
  uint32_t read_ptr_ = 0;
  uint32_t begin_ = 0;  // the input chunk
  uint64_t end_ = 0;
};
