// Outcome of loading an executable container: a status code that tells the
// failure cases apart and a sentence naming the check that failed.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace rex::loader {

// Codes share the error severity and one facility, so "{:08X}" shows them as C058xxxx.
enum class XexStatus : uint32_t {
  kSuccess = 0,
  kTruncatedFile = 0xC0580001,          // the file ends before the headers it declares
  kBadMagic = 0xC0580002,               // not an XEX2 container
  kBadHeader = 0xC0580003,              // header size or directory count inconsistent
  kBadDirectoryEntry = 0xC0580004,      // an optional header lies outside the headers or has the wrong size
  kMissingOptionalHeader = 0xC0580005,  // the file format info or the entry point is absent
  kBadSecurityInfo = 0xC0580006,        // security block outside the headers or with impossible sizes
  kUnsupportedFormat = 0xC0580007,      // unknown encryption/compression, or a delta patch
  kImageMismatch = 0xC0580008,          // load address or image size differ from what the program expects
  kNoKey = 0xC0580009,                  // the image is encrypted and no key was given
  kWrongKey = 0xC058000A,               // no given key decrypts the image
  kCorruptImageData = 0xC058000B,       // stored runs or blocks run past the file or the image
  kCorruptLzx = 0xC058000C,             // a compressed block fails its hash or the LZX decoder rejects it
  kBadPeImage = 0xC058000D,             // the image does not begin with PowerPC PE headers
  kBadEntryPoint = 0xC058000E,          // the entry point lies outside the image
  kImageRangeNotMapped = 0xC058000F,    // the guest range for the image is not committed
  kFileTooLarge = 0xC0580010,           // larger than any container of the expected image
  kUnfitHeaderValue = 0xC0580011,       // a header value is more than guest memory can give (the stack size)
};

struct XexResult {
  XexStatus status = XexStatus::kSuccess;
  std::string detail;

  bool ok() const { return status == XexStatus::kSuccess; }

  template <typename... Args>
  static XexResult Fail(XexStatus status, fmt::format_string<Args...> format, Args&&... args) {
    return {status, fmt::format(format, std::forward<Args>(args)...)};
  }
};

// The start-up failure text the shell shows, e.g. "Failed to load XEX (game:\default.xex): C058000A".
std::string LoadFailureMessage(std::string_view path, XexStatus status);

}  // namespace rex::loader
