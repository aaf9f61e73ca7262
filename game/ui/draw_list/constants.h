// Values of the draw list and the sprite interface that the game's constant
// data would supply and that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// A request's depth is multiplied by this before it becomes its key: depths
// 1/1024 apart get different keys (a power of two, so the product is exact).
inline constexpr float kDrawListDepthScale = 1024.0f;

inline constexpr std::string_view kDrawListTaskName = "DrawList";

// The halo copies of positioned draws and dialog images: their alpha factor
// (also the shade of a gradient strip's lower edge) and how far the second
// copy lies below the first (the first is 1.0 above the image, so the two
// copies frame it).
inline constexpr float kHaloAlpha = 0.5f;
inline constexpr float kHaloOffset = 2.0f;
// A track holds at most this many keys; a track that does not reach its time
// within them is refused.
inline constexpr int32_t kTrackKeyLimit = 4096;
