#include "game/battle/effect_types/timeline_blocks.h"

#include <array>
#include <cstring>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace {

namespace fx = qvr1::fx;

// The bytes each spawner's block is cleared to.
constexpr uint32_t kTlSpriteBlockBytes = 112;
constexpr uint32_t kTlStreakBlockBytes = 128;
constexpr uint32_t kTlModelBlockBytes = 144;

uint32_t BlockBytes(TimelineSpawner spawner) {
  switch (spawner) {
    case TimelineSpawner::kSprites:
    case TimelineSpawner::kSpinStreaks:
      return kTlSpriteBlockBytes;
    case TimelineSpawner::kStreaks:
      return kTlStreakBlockBytes;
    case TimelineSpawner::kModels:
      return kTlModelBlockBytes;
  }
  return kTlModelBlockBytes;
}

void RowWrite(const TimelineRow& row, uint32_t at, uint32_t fighter, float scale) {
  switch (row.field) {
    case TimelineField::kWord:
      rex::Store<uint32_t>(at, row.value);
      return;
    case TimelineField::kHalf:
      rex::Store<uint16_t>(at, static_cast<uint16_t>(row.value));
      return;
    case TimelineField::kImageFloat:
      rex::Store<uint32_t>(at, rex::Load<uint32_t>(row.value));
      return;
    case TimelineField::kScaledFloat:
      rex::Store<float>(at, fx::FxImageFloat(row.value) * scale);
      return;
    case TimelineField::kColourRow:
      *rex::GuestPtr<Vec4>(at) = *rex::GuestPtr<Vec4>(fx::kColourTable + 16u * row.value);
      return;
    case TimelineField::kRefPoint:
      FighterGetRefPoint(at, fighter, static_cast<int32_t>(row.value));
      return;
    case TimelineField::kCommonResource:
      rex::Store<uint32_t>(at, FxGetResource(static_cast<int32_t>(row.value), kFxCommonRow));
      return;
    case TimelineField::kPlayerResource:
      rex::Store<uint32_t>(at, FxGetResource(static_cast<int32_t>(row.value), FxFighterAt(fighter).player_index));
      return;
  }
}

// Clears the spawner's block, writes the burst's rows, then the place's, and spawns.
void BurstSpawn(const TimelineBurst& burst, const TimelinePlace* place, uint32_t fighter, float scale) {
  rex::GuestLocal<std::array<uint8_t, kTlModelBlockBytes>> block;
  const uint32_t at = block.address();
  std::memset(block->data(), 0, BlockBytes(burst.spawner));
  for (const TimelineRow& row : burst.rows) RowWrite(row, at + row.offset, fighter, scale);
  uint32_t direction = 0u;
  if (place != nullptr) {
    for (const TimelineRow& row : place->colours) RowWrite(row, at + row.offset, fighter, scale);
    *rex::GuestPtr<Vec4>(at) = *rex::GuestPtr<Vec4>(place->position);
    if (burst.along_axis) direction = place->axis;
  }
  const float spread = fx::FxImageFloat(burst.spread);
  switch (burst.spawner) {
    case TimelineSpawner::kSprites:
      QVR1_STEP(FxSpawnA, burst.count, at, direction, spread);
      return;
    case TimelineSpawner::kStreaks:
      QVR1_STEP(FxSpawnB, burst.count, at, direction, spread);
      return;
    case TimelineSpawner::kModels:
      QVR1_STEP(FxSpawnD, burst.count, at, 0);
      return;
    case TimelineSpawner::kSpinStreaks:
      QVR1_STEP(FxSpawnC, burst.count, at, direction, spread);
      return;
  }
}

}  // namespace

void TimelineBurstSpawn(const TimelineBurst& burst, uint32_t fighter, float scale) {
  BurstSpawn(burst, nullptr, fighter, scale);
}

void TimelineBurstSpawnAt(const TimelineBurst& burst, const TimelinePlace& place, uint32_t fighter, float scale) {
  BurstSpawn(burst, &place, fighter, scale);
}
