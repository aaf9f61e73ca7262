#include "game/render/platform_helpers.h"

// For now hands nothing on: the renderer's pair operation comes with the helpers' issue.
uint32_t RenderSetPlatformPair(uint32_t /*a*/, uint32_t /*b*/) { return 0; }
