// The system work block's constructor, teardown and message window, which the
// render core defines under these names; until a program links them, a use is
// a fatal error naming the missing one.
#pragma once

#include <cstdint>

[[gnu::weak]] void SystemWorkInit(uint32_t work);
[[gnu::weak]] void SystemWorkStopSound(uint32_t work);
[[gnu::weak]] void SystemWorkDestroy(uint32_t work);
[[gnu::weak]] void ScreenMessageFrame(uint32_t work);

// The block's size and the place of its data-root record.
inline constexpr uint32_t kSystemWorkSize = 152224;
inline constexpr uint32_t kWorkDataRoot = 151928;
