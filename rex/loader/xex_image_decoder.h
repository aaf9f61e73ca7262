// Rebuilds the image from the stored region of a container in any of its three
// storage forms: as is, basic (data and zero runs) or normal (LZX blocks).
#pragma once

#include <cstdint>
#include <span>

#include "rex/loader/xex_headers.h"
#include "rex/loader/xex_status.h"

namespace rex::loader {

// `stored` is the region from the header size to the end of the file, already
// decrypted; `image` (image-size bytes) is cleared, then filled. For an encrypted
// LZX image, a first block that fails its hash means the key is wrong (kWrongKey).
XexResult DecodeStoredImage(const XexHeaders& headers, std::span<const uint8_t> stored, std::span<uint8_t> image);

}  // namespace rex::loader
