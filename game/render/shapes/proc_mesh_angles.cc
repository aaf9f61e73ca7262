/*
 * Gets sine and cosine over the whole turn from one quarter-wave table, built on the first call,
 * by mirroring the index and flipping signs.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "game/render/shapes/proc_mesh.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kQuarterTurn = 0x4000;
constexpr uint32_t kHalfTurnBit = 0x8000;

// sin(i x (pi/2) / 16384) for i = 0 to 16384, rounded to single: a quarter
// wave, from 0.0 to 1.0.
using SinTable = std::array<float, kQuarterTurn + 1>;

const SinTable& QuarterWave() {
  static const SinTable table = [] {
    SinTable values{};
    for (uint32_t i = 0; i <= kQuarterTurn; ++i) {
      values[i] = static_cast<float>(std::sin(i * (std::numbers::pi / 2.0) / kQuarterTurn));
    }
    return values;
  }();
  return table;
}

}  // namespace

void AngleSinCos(int32_t angle, uint32_t sin_out, uint32_t cos_out) {
  const auto bits = static_cast<uint32_t>(angle);
  const uint32_t within = bits & (kQuarterTurn - 1);
  const bool second_quarter = (bits & kQuarterTurn) != 0;
  const SinTable& table = QuarterWave();
  // An angle of 0xC000 has within = 0 in an odd quarter, so sine reads the extra last entry, 1.0,
  // and is negated to -1, while cosine reads entry 0.
  float sine = table[second_quarter ? kQuarterTurn - within : within];
  float cosine = table[second_quarter ? within : kQuarterTurn - within];
  if ((bits & kHalfTurnBit) != 0) sine = -sine;
  // Cosine is sine a quarter turn ahead, so its sign comes from the half-turn bit after adding
  // 0x4000.
  if (((bits + kQuarterTurn) & kHalfTurnBit) != 0) cosine = -cosine;
  rex::Store(sin_out, sine);
  rex::Store(cos_out, cosine);
}

REX_FUNC(AngleSinCos);
