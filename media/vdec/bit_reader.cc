/*
 * Starts the bit reader at any byte and bit by filling its cache with two aligned words and
 * consuming the bits before the start.
 */
#include "media/vdec/bit_reader.h"

#include "rex/memory/guest_access.h"

MediaVdecBitReader::MediaVdecBitReader(const VideoDecoder& context, uint32_t address, uint32_t bit_offset) {
  const uint32_t rounded = address & ~3u;
  // Set before Bound, which derives the fast limit from it.
  read_ptr_ = rounded + 8;
  Bound(context);
  // The first two words may start before the chunk: both are read by the byte.
  cache_ = (uint64_t{LoadEdgeWord(rounded, begin_, end_)} << 32) | LoadEdgeWord(rounded + 4, begin_, end_);
  // Two calls, because one takes at most 32 bits: byte 3 and bit 31 make 24 + 31 = 55.
  Consume(8 * (address % 4));
  Consume(bit_offset % 32);
}

uint32_t MediaVdecBitReader::LoadEdgeWord(uint32_t address, uint32_t begin, uint64_t end) {
  uint32_t word = 0;
  for (uint32_t index = 0; index < 4; ++index) {
    const uint64_t at = uint64_t{address} + index;
    const uint32_t byte = at >= begin && at < end ? rex::Load<uint8_t>(static_cast<uint32_t>(at)) : 0;
    word = (word << 8) | byte;
  }
  return word;
}
