// The texture factory of the renderer: a plain texture of one level, or (flags
// bit 2) a render target in EDRAM at a given tile, in one of seven format
// kinds, handed out in a fresh shared reference. An unknown kind is refused
// with a logged error and an empty reference.
#pragma once

#include <cstdint>

inline constexpr uint32_t kTextureFlagRenderTarget = 1u << 2;
inline constexpr uint32_t kTextureKindCount = 7;

void RenderCreateTexture(uint32_t out, uint32_t renderer, uint32_t kind, uint32_t width, uint32_t height,
                         uint32_t flags, uint32_t edram_base);
