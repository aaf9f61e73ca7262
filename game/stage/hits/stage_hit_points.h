// The area tests of the hit queries and the point tests of a probe sphere
// against the stage's spheres, capsules, cones and triangles. Each test writes
// its contact and normal only on a hit; none hits while no stage was requested.
#pragma once

#include <cstdint>

float StageHitSegmentDistance(uint32_t point, uint32_t start, uint32_t end);
int32_t StageHitAreaOverlap(uint32_t a, uint32_t b);
int32_t StageHitAreaSegment(uint32_t start, uint32_t end, uint32_t circle);
int32_t StageHitSpherePoint(uint32_t contact, uint32_t normal, uint32_t probe, uint32_t unused, uint32_t sphere);
int32_t StageHitCapsulePoint(uint32_t contact, uint32_t normal, uint32_t probe, uint32_t unused, uint32_t capsule);
int32_t StageHitConePoint(uint32_t contact, uint32_t normal, uint32_t probe, uint32_t unused, uint32_t cone);
int32_t StageHitTrianglePoint(uint32_t contact, uint32_t normal, uint32_t probe, uint32_t vertices, uint32_t triangle);
