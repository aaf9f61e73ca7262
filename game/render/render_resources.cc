#include "game/render/render_resources.h"

#include "rex/cpu/registration.h"

// For now registers nothing: the programs, declarations and targets come with their issue.
void RenderResourcesBuild(uint32_t /*work*/, uint32_t /*renderer*/) {}

REX_FUNC(RenderResourcesBuild);
