// Values of the view silhouette pass that the game's constant data would
// supply and that nothing else fixes: chosen here, once.
#pragma once

// The fourth float of every parameter block's shade vector (C).
inline constexpr float kViewBlockShadeW = 1.0f;
// The side of the square drawn in the off-screen target (T), in its units.
inline constexpr float kViewTargetSide = 62.0f;
// The camera fit's leaf radius (gFitLeafRadius) while the pass fits its view;
// the pass sets it to 0.0 afterwards.
inline constexpr float kViewFitLeafRadius = 8.0f;
