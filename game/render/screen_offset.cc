#include "game/render/screen_offset.h"

#include "rex/cpu/registration.h"

// For now moves nothing: the offset and the side bars come with their issue.
void RenderUpdateScreenOffset(uint32_t /*work*/) {}

REX_FUNC(RenderUpdateScreenOffset);
