/*
 * Draws a random battle from the game state: it marks the available fighters, picks one for each
 * player slot by counting to a random position among the marks, then draws a stage. SceneGoBattle
 * first has SelectableFighters confirm that two picks are possible, which the picking helpers rely
 * on. The choices are stored in gGameState before the battle is loaded.
 */
#include "game/scene/flow/records/battle_pick.h"

#include <algorithm>

#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

bool Listed(std::span<const uint32_t> list, uint32_t fighter) { return std::ranges::find(list, fighter) != list.end(); }
bool Linked(uint32_t fighter) { return Listed(kLinkedFighters, fighter); }

// Takes out the fighter and, for a linked one, the other linked fighters.
void TakeOut(std::array<bool, kFighterCount>& marked, uint32_t& count, uint32_t fighter) {
  // The count must fall with each cleared mark, as it is the range of the next draw. Choosing
  // fighter 2 clears 1, 2 and 24, but only those still marked lower the count.
  for (uint32_t other = 0; other < kFighterCount; ++other) {
    const bool same = other == fighter || (Linked(fighter) && Linked(other));
    if (same && marked[other]) {
      marked[other] = false;
      --count;
    }
  }
}

// Needs k below the number of marks, since nothing else ends the loop. With 0, 3 and 5 marked, k =
// 1 passes 0 and returns 3.
uint32_t Nth(const std::array<bool, kFighterCount>& marked, uint32_t k) {
  uint32_t fighter = 0;
  for (;; ++fighter) {
    if (marked[fighter] && k-- == 0) return fighter;
  }
}

// Two different fighters (and their variants) for player slots 1 and 2.
void PickFighters(GameState& state) {
  std::array<bool, kFighterCount> marked{};
  uint32_t count = 0;
  for (uint32_t fighter = 0; fighter < kFighterCount; ++fighter) {
    marked[fighter] = state.params_saved.fighters[fighter] != 0 && !Listed(kUnpickedFighters, fighter);
    if (marked[fighter]) ++count;
  }
  for (int player = 0; player < 2; ++player) {
    // The count is not 0 in either round: with two selectable places, taking out the first still
    // leaves a mark.
    const uint32_t fighter = Nth(marked, RandomBits(32) % count);
    state.fighters[player] = static_cast<int32_t>(fighter);
    state.variants[player] = state.variants_enabled == 0 ? 0 : static_cast<int32_t>(RandomBits(32) & 1);
    TakeOut(marked, count, fighter);
  }
}

}  // namespace

int32_t SelectableFighters(std::span<const uint8_t, kFighterCount> available) {
  int32_t count = 0;
  bool linked = false;
  for (uint32_t fighter = 0; fighter < kFighterCount; ++fighter) {
    if (available[fighter] == 0 || Listed(kUnpickedFighters, fighter)) continue;
    if (Linked(fighter)) {
      linked = true;
    } else {
      ++count;
    }
  }
  // With 1, 2 and 5 available the result is 2: fighter 5 and one shared place.
  return count + (linked ? 1 : 0);
}

void SceneGoBattle() {
  GameState& state = *gGameState;
  const uint8_t(&available)[kFighterCount] = state.params_saved.fighters;
  // Too few fighters do not stop the battle: a stage is still drawn and the load still called.
  if (SelectableFighters(available) < kSelectableFightersMin) {
    rex::log::Get("scene").error("the random battle has fewer than {} fighters to choose from; it keeps the last ones",
                                 kSelectableFightersMin);
  } else {
    PickFighters(state);
  }
  int32_t stages = state.stage_count;
  if (stages < kStageCountMin || stages > kStageCountMax) {
    rex::log::Get("scene").error("the random battle's stage count {} lies outside {} to {}", stages, kStageCountMin,
                                 kStageCountMax);
    stages = std::clamp(stages, kStageCountMin, kStageCountMax);
  }
  // The clamp keeps the divisor above 0 and the index inside the table: with 3 stages, a draw of 7
  // gives entry 1, stage 8.
  state.stage_id = kStageOrder[RandomBits(32) % static_cast<uint32_t>(stages)];
  CallSceneModule<kModuleBattleLoad>(0);
}

REX_FUNC(SceneGoBattle);
