// The 2D screen offset and the side bars around a narrower picture.
#pragma once

#include <cstdint>

// Computes the frame's 2D screen offset in the system work block.
void RenderUpdateScreenOffset(uint32_t work);
