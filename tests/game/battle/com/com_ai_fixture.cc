/*
 * Builds and takes down the battle state that the computer opponent's tests share. SetUp zeroes
 * the computer's records and puts fighter 0 under computer control (round_state 2) with 50 of 100
 * energy. A test then calls Install, which builds one file image and places a separate copy for
 * each slot. The addresses handed to ComAiInstallData lie in regions that files_ owns, so they
 * stay valid until TearDown.
 */
#include "tests/game/battle/com/com_ai_fixture.h"

#include <cstring>

#include "game/battle/com/com_ai_life.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

void ComAiTest::SetUp() {
  FighterMotionTest::SetUp();
  std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords));
  gGameState->game_mode = 0;
  Work().params.battle_kind = 5;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = Fighter(p);
    f.max_health = 100.0f;
    f.health = 100.0f;
    f.energy_max = 100.0f;
    f.energy = 50.0f;
  }
  Fighter(0).round_state = 2;
  SetDistance(50.0f);
  RandomSeedInit();
}

void ComAiTest::TearDown() {
  std::memset(rex::GuestPtr<uint8_t>(gComAiRecords.address()), 0, sizeof(ComAiRecords));
  // The records go to zero first, so none is left holding an address inside a region released
  // here.
  files_.clear();
  FighterMotionTest::TearDown();
}

ComAiTestData ComAiTest::DataOf(std::vector<ComAiLevelEntry> levels) {
  ComAiTestData data;
  ComAiCharEntry c{};
  c.near_bound = kComTestNear;
  c.far_bound = kComTestFar;
  data.characters = {c};
  data.levels = levels.empty() ? std::vector<ComAiLevelEntry>{ComAiFlatLevel(0)} : std::move(levels);
  for (auto& pick : data.picks) pick = {0};
  return data;
}

uint32_t ComAiTest::PlaceFile(const std::vector<uint8_t>& bytes) {
  files_.push_back(std::make_unique<GuestRegion>(static_cast<uint32_t>(bytes.size())));
  const uint32_t address = files_.back()->address();
  std::memcpy(rex::GuestPtr<uint8_t>(address), bytes.data(), bytes.size());
  return address;
}

void ComAiTest::Install(const ComAiTestData& data) {
  const std::vector<uint8_t> bytes = BuildComAiDataFile(data);
  for (int32_t slot = 0; slot < kComAiSlots; ++slot) {
    ComAiInstallData(slot, PlaceFile(bytes), static_cast<uint32_t>(bytes.size()));
  }
  // The start comes last, once both slots have their data.
  ComAiStart();
}

void ComAiTest::SetDistance(float distance) {
  Fighter(0).ref_points[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  Fighter(1).ref_points[0] = Vec4{distance, 0.0f, 0.0f, 1.0f};
}

}  // namespace qvr1::testing
