// Queries on a projection description (null: the current one, gViewCurrent):
// the bounding-sphere test of the model hierarchy drawers and the depth value
// of a distance in front of the eye.
#pragma once

#include <cstdint>

// The depth constant of the sphere test's near/far check (2 makes it the exact
// test near <= distance <= far for a sphere's widened bounds).
inline constexpr float kViewDepthTestConstant = 2.0f;

// 1 when the sphere (view-space centre x, y, z; radius) lies wholly outside
// the view volume, 0 when it may be visible. A NaN never culls.
int32_t ViewSphereCulled(uint32_t view, uint32_t centre, float radius);
// The view number that names the current view.
inline constexpr uint32_t kCurrentView = 0;
// The depth value A / z + B of the distance z; z <= 0 or NaN gives the
// near-plane depth value.
float ViewProjectDepth(uint32_t view, float z);
