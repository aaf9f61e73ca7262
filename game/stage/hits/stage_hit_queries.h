// The three hit queries over the current variant's collision areas: a probe
// sphere, a swept segment that keeps its nearest hit with the effect index its
// area gives, and a swept segment of the small battle effects. Hits go to the
// shared buffer of 64 records (a query stops at 64); the result is their count.
#pragma once

#include <cstdint>

int32_t StageHitPoint(uint32_t probe, uint32_t motion, uint32_t unused);
int32_t StageHitSegmentNearest(uint32_t result, uint32_t start, uint32_t end);
int32_t StageHitSegment(uint32_t start, uint32_t end);
