// The glow's blur kernel: a one-sided Gaussian whose neighbouring taps are
// merged in pairs that one bilinear fetch reads.
#pragma once

#include <cstdint>

// Fills `merged` (float array) with the merged weights of the tier that
// `width` selects (3, 5 or 8 entries) and `scratch` (float array of at least
// 15) with the fetch offsets in texels (one fewer than the merged entries),
// followed by the normalised tap weights of the remaining taps. Entries past
// the tier's are left as they are.
void PrimBlurWeights(uint32_t scratch, uint32_t merged, float width);
