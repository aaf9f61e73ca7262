// The spark spray (whose sparks split once when removed), the streak cone and
// the puff burst: mode entries that start with a puff and throw short-lived
// nodes at a position along a direction, in a fixed order of rand draws.
#pragma once

#include <cstdint>

// Mode entries; `params` is a CameraPointParams block (the puff burst reads no direction).
void CameraModeSparkSpray(uint32_t params);
void CameraModeStreakCone(uint32_t params);
void CameraModePuffBurst(uint32_t params);
// On-remove callback of the spray's sparks: a fading continuation and four sub-bursts.
void CameraSparkSplit(uint32_t node);
