// The render state block: the 152-byte record of renderer states that every
// primitive batch and model part builds from its draw flags and the draw-state
// settings. The system work block builds its first one at +4 at start-up.
#pragma once

#include <cstdint>

inline constexpr uint32_t kRenderStateBlockSize = 152;

// Fills `out` from the draw flags and the two state words; returns out.
uint32_t RenderStateBuild(uint32_t out, uint32_t draw_flags, uint64_t state_b, uint64_t state_c,
                          uint32_t stencil_switch, uint32_t override_switch);
