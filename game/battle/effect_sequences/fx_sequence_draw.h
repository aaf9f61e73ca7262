// The drawing of a sequence: the head, a model of the common effect file
// turned along the flight, and the trail, two camera-facing ribbons through
// the trail points whose width and alpha taper toward the oldest point.
#pragma once

#include <cstdint>

void FxSequenceDrawHead(uint32_t node);
void FxSequenceDrawTrail(uint32_t node);
