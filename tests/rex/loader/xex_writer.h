// Builds XEX2 containers around a synthetic image, in each storage form, plain
// or encrypted with a test key, for the loader's tests, seeds and fuzzing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rex/loader/xex_crypto.h"

namespace qvr1::testing {

enum class XexStorage { kNone, kBasic, kLzx };

struct XexWriterOptions {
  XexStorage storage = XexStorage::kNone;
  std::optional<rex::loader::AesKey> key;  // the common key to encrypt with; plain when empty
  uint32_t load_address = 0x82000000;
  uint32_t entry_point_offset = 0x1000;
  uint32_t frames_per_lzx_block = 2;    // 32 KB frames per compressed block
  bool invalid_lzx_block_type = false;  // a stream the decoder rejects, with valid block hashes
};

// Where the writer puts each header, for tests that damage a container.
struct XexLayout {
  static constexpr uint32_t kDirectory = 0x18;
  static constexpr uint32_t kSecurityInfo = 0x38;
  uint32_t file_format_info = 0;
  uint32_t header_size = 0;
};

struct XexContainer {
  std::vector<uint8_t> bytes;
  XexLayout layout;
};

// An image of `size` bytes (a multiple of 64 KB) with PowerPC PE headers,
// patterned data and stretches of zeros.
std::vector<uint8_t> MakeSyntheticImage(uint32_t size);

XexContainer WriteXex(std::span<const uint8_t> image, const XexWriterOptions& options);

// A test key that is no real one.
inline constexpr rex::loader::AesKey kTestKey = {0x51, 0x76, 0x72, 0x31, 0x2D, 0x74, 0x65, 0x73,
                                                 0x74, 0x2D, 0x6B, 0x65, 0x79, 0x2D, 0x30, 0x31};

// Writes a big-endian word into a container (for damaging it).
void PutBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

}  // namespace qvr1::testing
