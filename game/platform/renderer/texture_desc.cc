/*
 * Wraps the virtual kTextureGetDesc call in a registered function that returns the description's
 * guest address unchanged.
 */
#include "game/platform/renderer/texture_desc.h"

#include "game/platform/renderer/render_texture.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

uint32_t TextureGetDesc(uint32_t texture) { return rex::GuestVirtualCall<uint32_t>(texture, kTextureGetDesc); }

REX_FUNC(TextureGetDesc);
