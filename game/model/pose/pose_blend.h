// Pose blending: the two players' node states mixed by one weight, the result
// mixed into the instance's pose entries by a second, and each entry's matrix
// built from its rotation and translation.
#pragma once

#include <cstdint>

// a: weight of player B against player A (0: A only, 1: B only; A only when B
// has no node states); b: weight of the players' result against the current
// pose (0: keep the pose and only rebuild the matrices, 1: replace it).
void MotionBlendPose(uint32_t instance, float a, float b);
// MotionUpdate (full) and MotionBlendPose; nothing at all when b is 0.0.
void MotionUpdateAndPose(uint32_t instance, float a, float b);
