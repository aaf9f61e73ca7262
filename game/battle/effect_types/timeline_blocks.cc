/*
 * Turns burst tables into parameter blocks in guest memory and hands them to the sprite, streak
 * and model spawners. A block is filled first and passed on second, since the spawner call takes
 * only its address, the count and the spread. The two single-burst functions open no spawn window
 * and run in whatever window their caller holds. The node-level functions open one for the owner's
 * player and keep it until their last burst is out.
 */
#include "game/battle/effect_types/timeline_blocks.h"

#include <array>
#include <cstring>
#include <optional>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/core/math/math_types.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace fx = qvr1::fx;

// The bytes each spawner's block is cleared to.
constexpr uint32_t kTlSpriteBlockBytes = 112;
constexpr uint32_t kTlStreakBlockBytes = 128;
// The largest of the three sizes, equal to kTlBlockRoom; if it grows, the room must grow too, or
// the clear runs past the stack block.
constexpr uint32_t kTlModelBlockBytes = 144;

uint32_t BlockBytes(TimelineSpawner spawner) {
  switch (spawner) {
    case TimelineSpawner::kSprites:
    case TimelineSpawner::kSpinStreaks:
      return kTlSpriteBlockBytes;
    case TimelineSpawner::kStreaks:
      return kTlStreakBlockBytes;
    case TimelineSpawner::kModels:
    case TimelineSpawner::kModelsAlong:
    case TimelineSpawner::kAlignedModel:
      return kTlModelBlockBytes;
  }
  return kTlModelBlockBytes;
}

// `at` is already the field's own address, not the block's. Only kScaledFloat uses the scale, and
// only kRefPoint and kPlayerResource look at the fighter.
void RowWrite(const TimelineRow& row, uint32_t at, uint32_t fighter, float scale) {
  switch (row.field) {
    case TimelineField::kWord:
      rex::Store<uint32_t>(at, row.value);
      return;
    case TimelineField::kHalf:
      rex::Store<uint16_t>(at, static_cast<uint16_t>(row.value));
      return;
    case TimelineField::kImageFloat:
      // Copied as a 32-bit word, so the float's bits arrive unchanged.
      rex::Store<uint32_t>(at, rex::Load<uint32_t>(row.value));
      return;
    case TimelineField::kScaledFloat:
      rex::Store<float>(at, fx::FxImageFloat(row.value) * scale);
      return;
    // Rows lie 16 bytes apart, so row 2 is read at kColourTable + 32; the fourth component is
    // overwritten as well.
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

}  // namespace

void TimelineBlockFill(const TimelineBurst& burst, uint32_t at, uint32_t fighter, float scale) {
  // The clear has to come before the rows, or it would wipe them. It covers the spawner's size
  // only: a streak block clears 128 bytes and leaves the last 16 of the room as they were.
  std::memset(rex::GuestPtr<uint8_t>(at), 0, BlockBytes(burst.spawner));
  TimelineRowsWrite(burst.rows, at, fighter, scale);
}

void TimelineRowsWrite(std::span<const TimelineRow> rows, uint32_t at, uint32_t fighter, float scale) {
  for (const TimelineRow& row : rows) RowWrite(row, at + row.offset, fighter, scale);
}

void TimelineSpawnerCall(const TimelineBurst& burst, uint32_t at, uint32_t direction) {
  // rand() % 3 gives 0 to 2, hence 1 to 3. The draw is made on each call, so a burst spawned at
  // two positions draws twice and may get two different counts.
  const int32_t count = burst.count == kTlCountOneToThree ? sdk::crt::rand() % 3 + 1 : burst.count;
  const float spread = fx::FxImageFloat(burst.spread);
  switch (burst.spawner) {
    case TimelineSpawner::kSprites:
      FxSpawnA(count, at, direction, spread);
      return;
    case TimelineSpawner::kStreaks:
      FxSpawnB(count, at, direction, spread);
      return;
    case TimelineSpawner::kSpinStreaks:
      FxSpawnC(count, at, direction, spread);
      return;
    // The model spawners receive neither direction nor spread, so along_axis and a place's axis
    // change nothing for them.
    case TimelineSpawner::kModels:
      FxSpawnD(count, at, 0);
      return;
    case TimelineSpawner::kModelsAlong:
      FxSpawnD(count, at, 1);
      return;
    case TimelineSpawner::kAlignedModel:
      FxSpawnF(at);
      return;
  }
}

namespace {

int32_t OwnerPlayer(uint32_t node, TimelineOwner owner) {
  return owner == TimelineOwner::kFighter ? int32_t{FxFighterAt(TimelineFighter(node)).player_index}
                                          : int32_t{FxNodeAt(node).id};
}

}  // namespace

void TimelineBurstSpawn(const TimelineBurst& burst, uint32_t fighter, float scale) {
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  TimelineBlockFill(burst, block.address(), fighter, scale);
  TimelineSpawnerCall(burst, block.address());
}

void TimelineBurstSpawnAt(const TimelineBurst& burst, const TimelinePlace& place, uint32_t fighter, float scale) {
  rex::GuestLocal<std::array<uint8_t, kTlBlockRoom>> block;
  const uint32_t at = block.address();
  TimelineBlockFill(burst, at, fighter, scale);
  // Written after the fill, which would clear them, and so able to replace colours that the
  // burst's own rows set.
  TimelineRowsWrite(place.colours, at, fighter, scale);
  const uint32_t direction = burst.along_axis ? place.axis : 0u;
  // The position overwrites the first 16 bytes of the block, so it replaces anything a row put
  // there. With no positions nothing is spawned.
  for (const Vec4& position : place.positions) {
    *rex::GuestPtr<Vec4>(at) = position;
    TimelineSpawnerCall(burst, at, direction);
  }
}

void TimelineBurstsSpawn(uint32_t node, TimelineOwner owner, std::span<const TimelineBurst> bursts) {
  // A named local, so that the window stays open until the loop below has finished.
  const TimelineWindow window(node, owner);
  const uint32_t fighter = TimelineFighter(node);
  for (const TimelineBurst& burst : bursts) TimelineBurstSpawn(burst, fighter);
}

void TimelinePeriodicBursts(uint32_t node, int32_t period, TimelineOwner owner, std::span<const TimelineBurst> bursts) {
  const std::optional<int32_t> frame = TimelineFrame(node);
  if (frame && TimelineEvery(*frame, period)) TimelineBurstsSpawn(node, owner, bursts);
}

TimelineWindow::TimelineWindow(uint32_t node, TimelineOwner owner)
    : scope_(FxSpawnOwnerScope::Player{OwnerPlayer(node, owner)}) {}
