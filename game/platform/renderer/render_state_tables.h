// The renderer's lookup tables from the game's small enumerations to the
// device's values, and the vertex counts of the primitive types.
#pragma once

#include <array>
#include <cstdint>

namespace render_tables {

// None, clockwise, counter-clockwise.
inline constexpr std::array<uint32_t, 3> kCull = {0, 2, 6};
// The device's comparisons: 0 never, 1 less, 2 equal, 3 less-or-equal, 4 greater,
// 5 not equal, 6 greater-or-equal, 7 always.
// Depth by the game's index: less, always, less-or-equal (the default word's),
// less-or-equal (the transition models' sided word, drawn just after a depth
// clear, and the HUD's flash over its portrait), greater, not equal,
// greater-or-equal, always.
inline constexpr std::array<uint32_t, 8> kDepthComparison = {1, 7, 3, 3, 4, 5, 6, 7};
// Alpha test by the game's index: always, greater (the fades' cut at zero),
// equal, less-or-equal, greater, greater (the default word's cut-out), greater-or-equal, always.
inline constexpr std::array<uint32_t, 8> kAlphaComparison = {7, 4, 2, 3, 4, 4, 6, 7};
// Stencil by the game's index: index 1 (mode A, which writes the reference) is
// always and index 4 (mode B, which draws over it) equal; the rest as the device's.
inline constexpr std::array<uint16_t, 8> kStencilComparison = {0, 7, 2, 3, 2, 5, 6, 7};
// Wrap, mirror, clamp, mirror once, border.
inline constexpr std::array<uint32_t, 5> kTextureAddress = {0, 1, 2, 3, 6};
// Point, linear, anisotropic.
inline constexpr uint32_t kFilterAnisotropic = 4;
inline constexpr std::array<uint32_t, 3> kTextureFilter = {0, 1, kFilterAnisotropic};
// The device's blend operations: 0 add, 1 subtract, 2 min, 3 max, 4 reverse subtract.
// By the game's index: add, subtract (source - destination), reverse subtract
// (destination - source), min, max.
inline constexpr std::array<uint32_t, 5> kBlendOp = {0, 1, 4, 2, 3};
// The device's factors: 0 zero, 1 one, 4/5 source colour and its inverse, 6/7 source
// alpha and its inverse, 8/9 destination colour and its inverse, 10/11 destination
// alpha and its inverse, 16 source alpha saturated.
// By the game's index: source alpha, its inverse, one, zero, source colour, its
// inverse, destination colour, its inverse, destination alpha, its inverse, source
// alpha saturated.
inline constexpr std::array<uint32_t, 11> kBlendFactor = {6, 7, 1, 0, 4, 5, 8, 9, 10, 11, 16};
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
