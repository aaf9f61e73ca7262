// The star wipe's layouts: for each layout index, a size factor and the star
// positions (index 8: the 16 corners of one shape), in units of the shape scale.
#pragma once

#include <cstdint>
#include <span>

struct StarWipePoint {
  float x, y;
};

struct StarWipeLayout {
  float size;  // the stars' size factor (unused by the shape)
  std::span<const StarWipePoint> points;
};

// The layout of an index from 0 to 8; an empty one for any other index.
StarWipeLayout StarWipeLayoutOf(int32_t index);
