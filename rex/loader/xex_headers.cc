#include "rex/loader/xex_headers.h"

#include <algorithm>

#include "rex/base/byte_order.h"

namespace rex::loader {
namespace {

constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kSmallPagesFlag = 1u << 28;
constexpr uint32_t kSmallPageSize = 0x1000;
constexpr uint32_t kLargePageSize = 0x10000;
constexpr uint32_t kFormatInfoHeaderSize = 8;
constexpr uint32_t kLzxFormatInfoSize = kFormatInfoHeaderSize + 4 + 4 + 20;
constexpr uint32_t kMinLzxWindow = 0x8000;
constexpr uint32_t kMaxLzxWindow = 0x200000;

uint32_t U32(std::span<const uint8_t> bytes, uint64_t offset) { return LoadBigEndian<uint32_t>(&bytes[offset]); }
uint16_t U16(std::span<const uint8_t> bytes, uint64_t offset) { return LoadBigEndian<uint16_t>(&bytes[offset]); }

// The optional-header directory. Each structure it points at is checked when it is read.
class Directory {
 public:
  Directory(std::span<const uint8_t> header, uint32_t count) : header_(header), count_(count) {}

  std::optional<uint32_t> Value(uint32_t key) const {
    for (uint32_t i = 0; i < count_; ++i) {
      const uint64_t entry = kMainHeaderSize + uint64_t{i} * kDirectoryEntrySize;
      if (U32(header_, entry) == key) return U32(header_, entry + 4);
    }
    return std::nullopt;
  }

  // The bytes of a structure entry (form 0x02-0xFF), which must lie inside the headers.
  XexResult Structure(uint32_t key, std::span<const uint8_t>& data) const {
    const std::optional<uint32_t> offset = Value(key);
    if (!offset) return XexResult::Fail(XexStatus::kMissingOptionalHeader, "optional header 0x{:08X} is missing", key);
    const uint32_t form = key & 0xFF;
    uint64_t size = uint64_t{form} * 4;
    if (form == 0xFF) {
      if (uint64_t{*offset} + 4 > header_.size()) return OutsideHeaders(key, *offset, 4);
      size = U32(header_, *offset);
      if (size < 4) {
        return XexResult::Fail(XexStatus::kBadDirectoryEntry, "optional header 0x{:08X} declares size {}", key, size);
      }
    }
    if (*offset + size > header_.size()) return OutsideHeaders(key, *offset, size);
    data = header_.subspan(*offset, size);
    return {};
  }

 private:
  XexResult OutsideHeaders(uint32_t key, uint32_t offset, uint64_t size) const {
    return XexResult::Fail(XexStatus::kBadDirectoryEntry,
                           "optional header 0x{:08X} at 0x{:X} (0x{:X} bytes) lies outside the 0x{:X} header bytes",
                           key, offset, size, header_.size());
  }

  std::span<const uint8_t> header_;
  uint32_t count_;
};

XexResult ParseSecurityInfo(std::span<const uint8_t> header, uint32_t offset, XexHeaders& headers) {
  if (uint64_t{offset} + kSecurityInfoSize > header.size()) {
    return XexResult::Fail(XexStatus::kBadSecurityInfo,
                           "security info at 0x{:X} does not fit in the 0x{:X} header bytes", offset, header.size());
  }
  const auto security = header.subspan(offset);
  headers.image_size = U32(security, 0x004);
  headers.image_flags = U32(security, 0x10C);
  headers.load_address = U32(security, 0x110);
  std::copy_n(&security[0x150], headers.image_key.size(), headers.image_key.begin());
  const uint32_t page_count = U32(security, 0x180);
  if (kSecurityInfoSize + uint64_t{page_count} * kPageDescriptorSize > security.size()) {
    return XexResult::Fail(XexStatus::kBadSecurityInfo, "{} page descriptors do not fit in the headers", page_count);
  }
  if (headers.image_size == 0) return XexResult::Fail(XexStatus::kBadSecurityInfo, "the image size is 0");
  const uint32_t page_size = (headers.image_flags & kSmallPagesFlag) ? kSmallPageSize : kLargePageSize;
  headers.page_bytes = 0;
  for (uint32_t i = 0; i < page_count; ++i) {
    headers.page_bytes +=
        uint64_t{U32(security, kSecurityInfoSize + uint64_t{i} * kPageDescriptorSize) >> 4} * page_size;
  }
  if (headers.page_bytes > headers.image_size) {
    return XexResult::Fail(XexStatus::kBadSecurityInfo,
                           "page descriptors cover 0x{:X} bytes, more than the image size 0x{:X}", headers.page_bytes,
                           headers.image_size);
  }
  return {};
}

XexResult ParseFileFormatInfo(std::span<const uint8_t> info, XexHeaders& headers) {
  if (info.size() < kFormatInfoHeaderSize) {
    return XexResult::Fail(XexStatus::kBadDirectoryEntry, "file format info is {} bytes, fewer than 8", info.size());
  }
  const uint16_t encryption = U16(info, 4);
  const uint16_t compression = U16(info, 6);
  if (encryption > static_cast<uint16_t>(Encryption::kNormal)) {
    return XexResult::Fail(XexStatus::kUnsupportedFormat, "unknown encryption type {}", encryption);
  }
  if (compression == static_cast<uint16_t>(Compression::kDelta)) {
    return XexResult::Fail(XexStatus::kUnsupportedFormat, "the file is a delta patch, which needs its base image");
  }
  if (compression > static_cast<uint16_t>(Compression::kDelta)) {
    return XexResult::Fail(XexStatus::kUnsupportedFormat, "unknown compression type {}", compression);
  }
  headers.encryption = static_cast<Encryption>(encryption);
  headers.compression = static_cast<Compression>(compression);

  if (headers.compression == Compression::kBasic) {
    headers.basic_runs.clear();
    for (size_t at = kFormatInfoHeaderSize; at + 8 <= info.size(); at += 8) {
      headers.basic_runs.push_back({U32(info, at), U32(info, at + 4)});
    }
  } else if (headers.compression == Compression::kNormal) {
    if (info.size() < kLzxFormatInfoSize) {
      return XexResult::Fail(XexStatus::kBadDirectoryEntry, "LZX file format info is {} bytes, fewer than {}",
                             info.size(), kLzxFormatInfoSize);
    }
    headers.lzx.window_size = U32(info, 8);
    headers.lzx.first_block_size = U32(info, 12);
    std::copy_n(&info[16], headers.lzx.first_block_hash.size(), headers.lzx.first_block_hash.begin());
    const uint32_t window = headers.lzx.window_size;
    if (window < kMinLzxWindow || window > kMaxLzxWindow || (window & (window - 1)) != 0) {
      return XexResult::Fail(XexStatus::kUnsupportedFormat,
                             "LZX window size 0x{:X} is not a power of two from 32 KB to 2 MB", window);
    }
  }
  return {};
}

}  // namespace

XexResult ParseXexHeaders(std::span<const uint8_t> file, XexHeaders& headers) {
  if (file.size() < kMainHeaderSize) {
    return XexResult::Fail(XexStatus::kTruncatedFile, "the file is {} bytes, shorter than the 24-byte main header",
                           file.size());
  }
  const uint32_t magic = U32(file, 0);
  if (magic != kXex2Magic) return XexResult::Fail(XexStatus::kBadMagic, "magic 0x{:08X} is not XEX2", magic);
  headers.header_size = U32(file, 0x08);
  if (headers.header_size < kMainHeaderSize) {
    return XexResult::Fail(XexStatus::kBadHeader, "header size 0x{:X} is smaller than the main header",
                           headers.header_size);
  }
  if (headers.header_size > file.size()) {
    return XexResult::Fail(XexStatus::kTruncatedFile, "header size 0x{:X} exceeds the file size 0x{:X}",
                           headers.header_size, file.size());
  }
  const auto header = file.first(headers.header_size);
  const uint32_t entry_count = U32(header, 0x14);
  if (kMainHeaderSize + uint64_t{entry_count} * kDirectoryEntrySize > header.size()) {
    return XexResult::Fail(XexStatus::kBadHeader, "{} directory entries do not fit in the 0x{:X} header bytes",
                           entry_count, header.size());
  }
  const Directory directory(header, entry_count);

  if (XexResult result = ParseSecurityInfo(header, U32(header, 0x10), headers); !result.ok()) return result;

  std::span<const uint8_t> format_info;
  if (XexResult result = directory.Structure(kKeyFileFormatInfo, format_info); !result.ok()) return result;
  if (XexResult result = ParseFileFormatInfo(format_info, headers); !result.ok()) return result;

  const std::optional<uint32_t> entry_point = directory.Value(kKeyEntryPoint);
  if (!entry_point) return XexResult::Fail(XexStatus::kMissingOptionalHeader, "the entry point is missing");
  headers.entry_point = *entry_point;
  headers.image_base = directory.Value(kKeyImageBaseAddress);
  headers.default_stack_size = directory.Value(kKeyDefaultStackSize).value_or(0);
  return {};
}

}  // namespace rex::loader
