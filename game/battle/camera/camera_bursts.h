// The impact and spark bursts: mode entries that throw short-lived camera
// nodes at a position (and along a direction), in a fixed order of nodes and
// rand draws, and leave them to the node draw task.
#pragma once

#include <cstdint>

// Mode entries; `params` is a CameraPointParams block (the direction the impact's only).
void CameraModeImpact(uint32_t params);
void CameraModeBlast(uint32_t params);
// One disc and six nodes of two streaks fanned out across the direction.
void CameraImpactBurst(uint32_t params);
// Twelve spark clusters and eight streak pairs; only inside a request of a spark mode.
void CameraSparkBurst(uint32_t params);
