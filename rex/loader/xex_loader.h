// Loads the entry image: checks an XEX2 container against the image the
// program expects, decrypts and decodes it, and maps it into guest memory.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rex/loader/xex_crypto.h"
#include "rex/loader/xex_status.h"

namespace rex::loader {

// Where the program expects its image (the shell's image information).
struct ExpectedImage {
  uint32_t base;
  uint32_t size;
};

struct LoadedXex {
  uint32_t load_address = 0;
  uint32_t image_size = 0;
  uint32_t entry_point = 0;
  uint32_t default_stack_size = 0;  // 0 when the container names none
  // The header bytes [0, header size), kept for queries of optional-header fields.
  std::vector<uint8_t> header;
};

// A container holds at most 1 MiB of headers and stored data of twice the image
// size (compressed data never comes near that); a larger file is refused before
// it is read.
uint64_t MaxXexFileSize(const ExpectedImage& expected);
XexResult CheckXexFileSize(uint64_t size, const ExpectedImage& expected);

// Loads `file` (the whole container) into the guest range `expected`, which must
// be committed. An encrypted image is opened with the first of `keys` (common
// platform keys) that decrypts it; the program takes them from the flag xex_keys
// (text form in aes_key_list.h), which this loader defines. A default stack size
// larger than a guest thread may have (GuestStack::kMaxSize) is refused. On failure guest memory is left untouched,
// the failed check is logged and the result names it.
XexResult LoadXexImage(std::span<const uint8_t> file, const ExpectedImage& expected, std::span<const AesKey> keys,
                       LoadedXex& loaded);

}  // namespace rex::loader
