// The compressed-file header: 48 big-endian bytes in front of a run of LZX
// blocks, each a 32-bit length and that many bytes of one LZX stream. Data
// without the exact magic, version 1.3 and a size that fits in 32 bits is not
// compressed and is used as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/sys/decompression.h"

struct LzxHeader {
  rex::be<uint32_t> magic;
  uint8_t major_version;
  uint8_t minor_version;
  uint8_t unused_6[2];
  rex::be<uint32_t> context_flags;
  sdk::sys::LzxCodecParameters codec_parameters;
  rex::be<uint32_t> uncompressed_size_high;
  rex::be<uint32_t> uncompressed_size;
  uint8_t unused_32[8];
  rex::be<uint32_t> block_size;  // the most one block may produce
  uint8_t unused_44[4];
};
REX_CHECK_SIZE(LzxHeader, 48);
REX_CHECK_OFFSET(LzxHeader, codec_parameters, 12);
REX_CHECK_OFFSET(LzxHeader, uncompressed_size, 28);
REX_CHECK_OFFSET(LzxHeader, block_size, 40);

inline constexpr uint32_t kLzxMagic = 0x0FF512EE;
inline constexpr uint8_t kLzxMajorVersion = 1;
inline constexpr uint8_t kLzxMinorVersion = 3;

// 1 when the data starts with a valid header, else 0.
uint32_t LzxHeaderCheck(uint32_t data);
// The output size: the low word of the uncompressed size.
uint32_t LzxHeaderGetSize(uint32_t data);
