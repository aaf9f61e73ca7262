// The effect task record as the stage's effects use it: the work area from
// record +48, the flags word's draw passes and list marks, and the effect time.
#pragma once

#include <cstdint>

#include "game/services/effects/effect_tasks.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kEffectWorkAreaAt = 48;
// The marks the stage spawners put in bits 4-7 of the flags word.
inline constexpr uint32_t kStageMarkListA = 0x10;
inline constexpr uint32_t kStageMarkListB = 0x20;
inline constexpr uint32_t kStageMarkListC = 0x40;
inline constexpr uint32_t kStageMarkAnimated = 0x80;

inline uint32_t EffectWorkArea(uint32_t record) { return record + kEffectWorkAreaAt; }
inline EffectTask& EffectRecordAt(uint32_t record) { return *rex::GuestPtr<EffectTask>(record); }
// The flags word's other bits kept, bits 0-3 replaced by a pass value.
inline void EffectRecordSetPasses(uint32_t record, uint32_t passes) {
  EffectTask& task = EffectRecordAt(record);
  task.flags = (task.flags & ~kEffectPassMask) | passes;
}
inline void EffectRecordMark(uint32_t record, uint32_t mark) {
  EffectTask& task = EffectRecordAt(record);
  task.flags = task.flags | mark;
}
// The effect time step of this frame; negative while effect time stands still.
inline float EffectTimeStep() { return gEffectWork->time_step; }
