// The swing states of the attached parts: the fan swing turns each direct
// child of the root by its inertia and restoring pull within its limits; the
// fan hang turns each child's X axis toward where inertia, the pull and
// gravity carry it; the root swing turns the root node itself, not limited,
// blended toward its reference rotation. The pendulum turns the root's X axis
// toward the pull of inertia, the restoring pull and gravity, within its
// limits, its locked axes held at their reference angles.
#pragma once

#include <cstdint>

void AttachPartFanSwingState(uint32_t task);
void AttachPartFanHangState(uint32_t task);
void AttachPartRootSwingState(uint32_t task);
void AttachPartPendulumState(uint32_t task);
