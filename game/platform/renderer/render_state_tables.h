// The renderer's lookup tables from the game's small enumerations to the
// device's values, and the vertex counts of the primitive types.
#pragma once

#include <array>
#include <cstdint>

namespace render_tables {

// None, clockwise, counter-clockwise.
inline constexpr std::array<uint32_t, 3> kCull = {0, 2, 6};
// Never, less, equal, less-or-equal, greater, not equal, greater-or-equal, always.
inline constexpr std::array<uint32_t, 8> kComparison = {0, 1, 2, 3, 4, 5, 6, 7};
inline constexpr std::array<uint16_t, 8> kStencilComparison = {0, 1, 2, 3, 4, 5, 6, 7};
// Wrap, mirror, clamp, mirror once, border.
inline constexpr std::array<uint32_t, 5> kTextureAddress = {0, 1, 2, 3, 6};
// Point, linear, anisotropic.
inline constexpr uint32_t kFilterAnisotropic = 4;
inline constexpr std::array<uint32_t, 3> kTextureFilter = {0, 1, kFilterAnisotropic};
// Add, subtract, min, max, reverse subtract.
inline constexpr std::array<uint32_t, 5> kBlendOp = {0, 1, 2, 3, 4};
// Zero, one, source colour and its inverse, source alpha and its inverse, destination colour,
// its inverse, destination alpha, its inverse, source alpha saturated.
inline constexpr std::array<uint32_t, 11> kBlendFactor = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 16};
// Keep, zero, replace, increment and decrement saturated, invert, increment, decrement.
inline constexpr std::array<uint16_t, 8> kStencilOp = {0, 1, 2, 3, 4, 5, 6, 7};

struct PrimitiveCount {
  uint32_t multiplier;
  uint32_t addend;
};
// By primitive type: point list 1, line list 2, line strip 3, triangle list 4, fan 5, strip 6,
// rectangle list 8, line loop 12, quad list 13.
inline constexpr std::array<PrimitiveCount, 14> kPrimitive = {
    {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {3, 0}, {1, 2}, {1, 2}, {0, 0}, {3, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {4, 0}}};

inline uint32_t VertexCount(uint32_t type, uint32_t primitives) {
  return kPrimitive[type].multiplier * primitives + kPrimitive[type].addend;
}

}  // namespace render_tables
