// The segment tests of the hit queries: a swept segment from S to E against
// the stage's spheres, capsules (as vertical cylinders around end A), cones and
// triangles. Each writes the contact and the normal only on a hit; none hits
// while no stage was requested.
#pragma once

#include <cstdint>

int32_t StageHitSphereSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t sphere);
int32_t StageHitCylinderSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t capsule);
int32_t StageHitConeSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t cone);
int32_t StageHitTriangleSegment(uint32_t contact, uint32_t normal, uint32_t start, uint32_t end, uint32_t vertices,
                                uint32_t triangle);

// One marker line of a cone hit in a kind-3 batch of its own, drawn in the colour record.
void StageConeMarkerDraw(uint32_t colour, uint32_t from, uint32_t to);

// The quadratic's root rule the sphere, cylinder and cone tests share: the
// hit parameter along the direction, or false for no hit.
bool StageHitRootRule(float a, float b, float c, float length, float& t);
