// The start-up render resources: the shader programs, vertex declarations and
// render targets that the primitive API and the model drawing select by number.
#pragma once

#include <cstdint>

// Registers the programs and declarations with the renderer and creates the
// render targets held by the system work block.
void RenderResourcesBuild(uint32_t work, uint32_t renderer);
