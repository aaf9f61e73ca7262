// What the system object's entry points call of the pieces built beside them:
// the graphics device set-up and end of frame, the GPU's idle wait, and the
// constructors of the achievement and user context services. Declared weak so
// that a program without them still links; callers reach them through
// QVR1_NEIGHBOUR, which stops with an error naming a missing one.
#pragma once

#include <cstdint>

[[gnu::weak]] uint32_t RenderDeviceInit(uint32_t renderer, uint32_t value);
[[gnu::weak]] void RenderEndFrame(uint32_t renderer);

namespace sdk::gpu {
[[gnu::weak]] void GpuBlockUntilIdle(uint32_t device);
}  // namespace sdk::gpu

[[gnu::weak]] uint32_t AchievementServiceConstruct(uint32_t object);
[[gnu::weak]] uint32_t UserContextServiceInit(uint32_t object);

// The services' object sizes, as game/platform/achievement_service.h and
// game/platform/user_context_service.h give them.
inline constexpr uint32_t kAchievementServiceSize = 20;
inline constexpr uint32_t kUserContextServiceSize = 288;
