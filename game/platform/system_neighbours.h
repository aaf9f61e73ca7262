// What the system object's entry points call of the pieces built beside them:
// the graphics device set-up and end of frame and the GPU's idle wait (from
// their own headers), and the constructors of the achievement and user context
// services, declared weak so that a program without them still links; callers
// reach them through QVR1_NEIGHBOUR, which stops with an error naming a missing one.
#pragma once

#include <cstdint>

#include "game/platform/render_device.h"
#include "game/platform/render_frame.h"
#include "sdk/gpu/gpu_presentation.h"

[[gnu::weak]] uint32_t AchievementServiceConstruct(uint32_t object);
[[gnu::weak]] uint32_t UserContextServiceInit(uint32_t object);

// The services' object sizes, as game/platform/achievement_service.h and
// game/platform/user_context_service.h give them.
inline constexpr uint32_t kAchievementServiceSize = 20;
inline constexpr uint32_t kUserContextServiceSize = 288;
