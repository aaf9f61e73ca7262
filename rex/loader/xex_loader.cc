#include "rex/loader/xex_loader.h"

#include <algorithm>
#include <cstring>

#include "rex/cpu/guest_stack.h"
#include "rex/cvar/define_flag.h"
#include "rex/loader/pe_headers.h"
#include "rex/loader/xex_headers.h"
#include "rex/loader/xex_image_decoder.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

// The common keys are never built into the program: players give them here.
REX_DEFINE_FLAG(std::string, xex_keys, "", "Loader",
                "Common AES-128 keys of the console's executables: 32 hex digits each, comma-separated, tried in order",
                .Restart());

namespace rex::loader {
namespace {

XexResult CheckPlacement(const XexHeaders& headers, const ExpectedImage& expected) {
  if (headers.load_address != expected.base || headers.image_size != expected.size) {
    return XexResult::Fail(XexStatus::kImageMismatch,
                           "the image is 0x{:X} bytes at 0x{:08X}; this program needs 0x{:X} bytes at 0x{:08X}",
                           headers.image_size, headers.load_address, expected.size, expected.base);
  }
  if (headers.entry_point < headers.load_address || headers.entry_point - headers.load_address >= headers.image_size) {
    return XexResult::Fail(XexStatus::kBadEntryPoint, "entry point 0x{:08X} lies outside the image",
                           headers.entry_point);
  }
  if (!memory::GuestMemory::Instance().IsCommitted(expected.base, expected.size)) {
    return XexResult::Fail(XexStatus::kImageRangeNotMapped, "guest range 0x{:08X}+0x{:X} is not committed",
                           expected.base, expected.size);
  }
  return {};
}

XexResult CheckHeaderValues(const XexHeaders& headers) {
  if (headers.default_stack_size > GuestStack::kMaxSize) {
    return XexResult::Fail(XexStatus::kUnfitHeaderValue,
                           "default stack size 0x{:X} is more than the 0x{:X} bytes a guest thread may have",
                           headers.default_stack_size, GuestStack::kMaxSize);
  }
  return {};
}

XexResult DecodeAndCheck(const XexHeaders& headers, std::span<const uint8_t> stored, std::span<uint8_t> image) {
  XexResult result = DecodeStoredImage(headers, stored, image);
  if (result.ok()) result = CheckPeHeaders(image);
  return result;
}

// Tries each key in turn. A wrong key shows as a first LZX block that fails its
// hash or, for the other forms, as an image without PE headers.
XexResult DecryptAndDecode(const XexHeaders& headers, std::span<const uint8_t> stored, std::span<const AesKey> keys,
                           std::span<uint8_t> image) {
  if (keys.empty()) {
    return XexResult::Fail(XexStatus::kNoKey,
                           "the image is encrypted and no key was given (set the flag xex_keys to the common key)");
  }
  std::vector<uint8_t> decrypted(stored.size());
  std::string last_reason;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::copy(stored.begin(), stored.end(), decrypted.begin());
    DecryptAesCbc(DecryptAesBlock(keys[i], headers.image_key), decrypted);
    XexResult result = DecodeAndCheck(headers, decrypted, image);
    if (result.ok()) {
      log::Core().info("XEX image decrypted with key {} of {}", i + 1, keys.size());
      return result;
    }
    const bool key_is_wrong = result.status == XexStatus::kWrongKey || result.status == XexStatus::kBadPeImage;
    if (!key_is_wrong) return result;
    last_reason = std::move(result.detail);
  }
  return XexResult::Fail(XexStatus::kWrongKey, "none of the {} given keys decrypts the image ({})", keys.size(),
                         last_reason);
}

XexResult Load(std::span<const uint8_t> file, const ExpectedImage& expected, std::span<const AesKey> keys,
               LoadedXex& loaded) {
  if (XexResult result = CheckXexFileSize(file.size(), expected); !result.ok()) return result;
  XexHeaders headers;
  if (XexResult result = ParseXexHeaders(file, headers); !result.ok()) return result;
  if (XexResult result = CheckPlacement(headers, expected); !result.ok()) return result;
  if (XexResult result = CheckHeaderValues(headers); !result.ok()) return result;
  if (headers.image_base && *headers.image_base != headers.load_address) {
    log::Core().warn("XEX image base 0x{:08X} differs from its load address 0x{:08X}; using the load address",
                     *headers.image_base, headers.load_address);
  }

  const auto stored = file.subspan(headers.header_size);
  std::vector<uint8_t> image(headers.image_size);
  XexResult result = headers.encryption == Encryption::kNormal ? DecryptAndDecode(headers, stored, keys, image)
                                                               : DecodeAndCheck(headers, stored, image);
  if (!result.ok()) return result;

  std::memcpy(GuestPtr(headers.load_address), image.data(), image.size());
  loaded.load_address = headers.load_address;
  loaded.image_size = headers.image_size;
  loaded.entry_point = headers.entry_point;
  loaded.default_stack_size = headers.default_stack_size;
  loaded.header.assign(file.begin(), file.begin() + headers.header_size);
  log::Core().info("XEX image mapped: 0x{:X} bytes at 0x{:08X}, entry point 0x{:08X}", loaded.image_size,
                   loaded.load_address, loaded.entry_point);
  return result;
}

}  // namespace

uint64_t MaxXexFileSize(const ExpectedImage& expected) { return 0x100000 + 2 * uint64_t{expected.size}; }

XexResult CheckXexFileSize(uint64_t size, const ExpectedImage& expected) {
  if (size > MaxXexFileSize(expected)) {
    return XexResult::Fail(XexStatus::kFileTooLarge,
                           "the file is {} bytes, more than the {} any container of a 0x{:X}-byte image takes", size,
                           MaxXexFileSize(expected), expected.size);
  }
  return {};
}

std::string LoadFailureMessage(std::string_view path, XexStatus status) {
  return fmt::format("Failed to load XEX ({}): {:08X}", path, static_cast<uint32_t>(status));
}

XexResult LoadXexImage(std::span<const uint8_t> file, const ExpectedImage& expected, std::span<const AesKey> keys,
                       LoadedXex& loaded) {
  XexResult result = Load(file, expected, keys, loaded);
  if (!result.ok()) log::Core().error("XEX load failed: {}", result.detail);
  return result;
}

}  // namespace rex::loader
