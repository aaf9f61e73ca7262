// RenderSetPlatformPair alone: it is not registered, so that no registry
// brings it into a program that has a stand-in of its own.
#include "game/core/resources/platform_objects.h"
#include "game/render/platform_helpers.h"

uint32_t RenderSetPlatformPair(uint32_t a, uint32_t b) {
  RenderWorkSetPlatformPair(qvr1::core::SystemWorkBlock(), static_cast<int32_t>(a), static_cast<int32_t>(b));
  return 0;
}
