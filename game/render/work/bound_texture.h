// The texture bound to stage 0, as the system work block keeps it for the
// primitive batch: the description of the platform texture and the
// texture-set entry it came from [PlatformTextureRecord]. The batch reads the
// size to normalise texture coordinates.
#pragma once

#include "game/platform/renderer/texture_desc.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct TextureEntry;

struct BoundTexture {
  TextureDescription description;
  rex::gptr<TextureEntry> entry;  // +28, 0 when the texture came without a set entry
};
REX_CHECK_SIZE(BoundTexture, 32);
