// The region record's render target in the system work block: its reset, the
// 1024 x 1024 target made at start-up, and the release of a member reference.
#pragma once

#include <cstdint>

#include "game/render/work/system_work.h"

// The record's slot count sits this far after its first field, the target reference.
inline constexpr uint32_t kRegionSlotCountOffset = kWorkRegionSlotCount - kWorkRegionRecord;

// Empties the reference at `record` (without a release) and its slot count.
void SystemWorkResetBatch(uint32_t record);
// Makes the 1024 x 1024 render target and assigns it to the reference at `destination`.
void RenderTargetCreate1024(uint32_t destination, uint32_t renderer);
// Releases the reference at `ref` when it holds a control block; both words keep their values.
void SharedPtrReleaseMember(uint32_t ref);
