// The check that a decoded image begins with the PE headers of a PowerPC (big-endian) executable.
#pragma once

#include <cstdint>
#include <span>

#include "rex/loader/xex_status.h"

namespace rex::loader {

// kBadPeImage when "MZ", the "PE\0\0" signature or the PowerPC machine type (0x01F2) is missing.
XexResult CheckPeHeaders(std::span<const uint8_t> image);

}  // namespace rex::loader
