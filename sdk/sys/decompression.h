// Memory decompression for guest code: LZX contexts over libmspack's decoder.
// One call expands one block, an LZX stream of its own, into exactly the
// destination size given; a damaged block, or a range outside committed guest
// memory, fails with a negative result, a logged error and a reported size of 0.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::sys {

inline constexpr uint32_t kCodecLzx = 1;
inline constexpr int32_t kDecompressFailed = static_cast<int32_t>(0x80004005);
inline constexpr int32_t kDecompressInvalidArgument = static_cast<int32_t>(0x80070057);

// The parameters of an LZX context.
struct LzxCodecParameters {
  rex::be<uint32_t> flags;
  rex::be<uint32_t> window_size;  // a power of two from 32 KiB to 2 MiB
  rex::be<uint32_t> partition_size;
};
REX_CHECK_SIZE(LzxCodecParameters, 12);

// `parameters` is an LzxCodecParameters. Stores the context through
// `context_out`; negative on failure.
int32_t SysMemCreateDecompressionContext(uint32_t codec, uint32_t parameters, uint32_t flags, uint32_t context_out);
void SysMemDestroyDecompressionContext(uint32_t context);
// Expands `source_size` bytes into the destination; the word at `destination_size` gives the
// room and receives the bytes produced.
int32_t SysMemDecompress(uint32_t context, uint32_t destination, uint32_t destination_size, uint32_t source,
                         uint32_t source_size);

}  // namespace sdk::sys
