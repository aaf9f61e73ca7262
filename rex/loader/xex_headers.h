// The headers of an XEX2 container: main header, optional-header directory,
// security block and file format info, read and checked against the file's bounds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rex/loader/xex_crypto.h"
#include "rex/loader/xex_status.h"

namespace rex::loader {

inline constexpr uint32_t kXex2Magic = 0x58455832;  // "XEX2"
inline constexpr uint32_t kMainHeaderSize = 0x18;
inline constexpr uint32_t kSecurityInfoSize = 0x184;
inline constexpr uint32_t kPageDescriptorSize = 24;

// Optional-header keys: (id << 8) | form.
inline constexpr uint32_t kKeyFileFormatInfo = 0x000003FF;
inline constexpr uint32_t kKeyEntryPoint = 0x00010100;
inline constexpr uint32_t kKeyImageBaseAddress = 0x00010201;
inline constexpr uint32_t kKeyDefaultStackSize = 0x00020200;

enum class Encryption : uint16_t { kNone = 0, kNormal = 1 };
enum class Compression : uint16_t { kNone = 0, kBasic = 1, kNormal = 2, kDelta = 3 };

struct BasicRun {
  uint32_t data_size;
  uint32_t zero_size;
};

struct LzxParameters {
  uint32_t window_size;
  uint32_t first_block_size;
  Sha1Digest first_block_hash;
};

struct XexHeaders {
  uint32_t header_size = 0;
  // Security block.
  uint32_t image_size = 0;
  uint32_t image_flags = 0;
  uint32_t load_address = 0;
  AesKey image_key{};
  uint64_t page_bytes = 0;  // sum of page count x page size over the page descriptors
  // File format info.
  Encryption encryption = Encryption::kNone;
  Compression compression = Compression::kNone;
  std::vector<BasicRun> basic_runs;
  LzxParameters lzx{};
  // Optional headers.
  uint32_t entry_point = 0;
  std::optional<uint32_t> image_base;
  uint32_t default_stack_size = 0;  // 0 when the directory has none
};

// Reads and checks every header a loader needs. `file` is the whole container.
XexResult ParseXexHeaders(std::span<const uint8_t> file, XexHeaders& headers);

}  // namespace rex::loader
