// The region test of a model subset: whether its bounding sphere, carried by
// the mesh's world matrix and the system work block's region-space matrix,
// can reach the region of the region texture.
#pragma once

#include <cstdint>

// The half factor of the region's extents.
inline constexpr float kRegionHalfExtentScale = 0.5f;

// False when the subset's sphere lies outside the region (in front of it by
// more than the radius, or beyond one of its four sides); a comparison with a
// NaN never puts it outside. A subset of radius 0.0 is never tested (true).
// When the matrix stack has no free level the test cannot run: it is logged
// and the subset counts as inside, and the caller's matrices are untouched.
bool ModelSubsetInRegion(uint32_t work, uint32_t subset);
