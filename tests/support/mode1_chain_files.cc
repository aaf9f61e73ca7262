#include "tests/support/mode1_chain_files.h"

#include "game/script/scenes/scene_tables.h"
#include "tests/support/archive_entry.h"
#include "tests/support/event_scene_files.h"

namespace qvr1::testing {
namespace {

constexpr int16_t kBattleScene = 9;
// The follow-up event queues the battle.
constexpr QueuedScene kFollowQueue[] = {{kBattleScene, kMode1Battle}};

}  // namespace

std::vector<ImageWord> Mode1ChainImageWords() {
  // The scene argument table's first entry (selector 0) is the high half of its word; selector 1's stays 0.
  return {{kEventSceneFollowArgsAddress, static_cast<uint32_t>(kMode1FollowBankFile) << 16}};
}

void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kMode1OpeningBankFile, DemoEventBankFile());
  PutArchiveEntry(entries, kMode1FollowBankFile, EventSceneBankFile(kFollowQueue));
}

}  // namespace qvr1::testing
