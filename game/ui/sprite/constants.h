// Values of the 2D element interface that the game's constant data would
// supply and that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// Taken off each side of an element's texture rectangle (half a texel), and
// the upper height factor of a sized element.
inline constexpr float kSpriteTextureInset = 0.5f;
// The lower height factor of a sized element: a sized element is centred on its position vertically.
inline constexpr float kSpriteSizedLowerFactor = -0.5f;

// The full-screen rectangle a clipped element or line returns to: the whole 960 x 720 layout.
inline constexpr float kSpriteFullScreenWidth = 960.0f;
inline constexpr float kSpriteFullScreenHeight = 720.0f;

inline constexpr std::string_view kSpriteTaskName = "Sprite";
inline constexpr std::string_view kSpriteLineTaskName = "SpriteLine";
inline constexpr const char* kSpriteGroupPoolTag = "sprite_group";
inline constexpr uint32_t kSpriteGroupPoolLine = 63;

// Group and class bits of element and line tasks.
inline constexpr uint32_t kSpriteTaskGroupBits = 8;
inline constexpr uint32_t kSpriteTaskClassBits = 8;
