/*
 * Reads the header in place through its big-endian fields; LzxHeaderGetSize validates nothing
 * itself, so its result means something only for data that LzxHeaderCheck has answered with 1.
 */
#include "game/platform/decompress/lzx_header.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

uint32_t LzxHeaderCheck(uint32_t data) {
  const auto* header = rex::GuestPtr<LzxHeader>(data);
  const bool valid = header->magic == kLzxMagic && header->major_version == kLzxMajorVersion &&
                     header->minor_version == kLzxMinorVersion && header->uncompressed_size_high == 0;
  return valid ? 1 : 0;
}
REX_FUNC(LzxHeaderCheck);

uint32_t LzxHeaderGetSize(uint32_t data) { return rex::GuestPtr<LzxHeader>(data)->uncompressed_size; }
REX_FUNC(LzxHeaderGetSize);
