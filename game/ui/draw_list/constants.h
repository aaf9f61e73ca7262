// Values of the draw list and the sprite interface that the game's constant
// data would supply and that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// A request's depth is multiplied by this before it becomes its key: depths
// 1/1024 apart get different keys (a power of two, so the product is exact).
inline constexpr float kDrawListDepthScale = 1024.0f;

inline constexpr std::string_view kDrawListTaskName = "DrawList";
