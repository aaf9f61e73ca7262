// The ribbon of a trail view: 48 pairs of vertices, one pair across each
// recorded position of the thread's ring (newest first), turned to face the
// eye of the context's camera 0. The half width starts at 1.0 and the alpha at
// the image's trail colour; both shrink by their image factor per pair. One
// kind-7 batch of 96 vertices, drawn without the 2D screen offset.
#pragma once

#include <cstdint>

// (work): draws the ribbon through the ring of the work's thread.
void TrailDraw(uint32_t work);
