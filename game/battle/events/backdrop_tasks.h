// The timed backdrop's two tasks, one per direction: the fill counts its
// frames up to its duration and holds; the drain counts to its duration and
// then ends itself and empties its slot. Neither counts while the HUD is
// stopped. Both draw the backdrop every frame, stopped or not.
#pragma once

#include <cstdint>

// The backdrop modes of event 34.
inline constexpr uint32_t kBackdropStop = 0;
inline constexpr uint32_t kBackdropFill = 1;
inline constexpr uint32_t kBackdropDrain = 2;

void BackdropFillTask(uint32_t task);
void BackdropDrainTask(uint32_t task);
