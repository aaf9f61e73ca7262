// The view frustum's cull planes, which the projection set-up stores in the
// system work block for the model sphere test, and the default projection
// description.
#pragma once

#include <cstdint>

// The half factor of the window centre.
inline constexpr float kFrustumHalf = 0.5f;
// The constants of the default description. The extents (+0, +4) are
// kViewExtentUnits over the frame's pixels per virtual unit (+16, +20), so
// that the screen map of the projection spans kViewExtentUnits pixels either
// side of the centre: half the width of a 1280-pixel output.
inline constexpr float kViewExtentUnits = 640.0f;           // [KA]
inline constexpr float kViewCentre = 0.0f;                  // the principal point of a centred view [KC]
inline constexpr float kViewDefaultFar = 10000.0f;          // [KD]
inline constexpr float kViewDefaultCullX = 2.0f / 1280.0f;  // [KE]
inline constexpr float kViewDefaultCullY = 2.0f / 720.0f;   // [KF]
// The zoom: the focal length in virtual units; 541 gives about 45 degrees of
// view over the 448 units of the virtual height [KG].
inline constexpr float kViewDefaultZoom = 541.0f;

// Writes the default 96-byte projection description to buf [ViewDescMakeDefault]
// and returns the default near distance to its first value.
void ViewParamsMakeDefault(uint32_t buf);
// Stores the six cull planes (near, far, x1, x2, y1, y2 sides) of the frustum
// whose window at distance near spans x1..x2 and y1..y2 into the work block's
// cull planes [ViewBuildFrustumPlanes]. The far window is that of the symmetric frustum
// moved sideways by the window centre, as the projection set-up expects.
void ViewFrustumPlanesBuild(uint32_t work, float x1, float x2, float y1, float y2, float near, float far);
// The plane through the points a, b, c (three floats each) as four doubles
// a x + b y + c z + d, not normalised; positive on the side that (a - b) x (c - b) points to.
void PlaneFromPoints(uint32_t out, uint32_t a, uint32_t b, uint32_t c);
