#include "tests/support/demo_battle_files.h"

#include <utility>

#include "tests/support/demo_battle_command_files.h"
#include "tests/support/demo_battle_fighter_files.h"
#include "tests/support/demo_battle_hud_files.h"

namespace qvr1::testing {

void PutArchiveEntry(std::vector<std::vector<uint8_t>>& entries, int32_t id, std::vector<uint8_t> bytes) {
  const auto entry = static_cast<size_t>(id);
  if (entries.size() <= entry) entries.resize(entry + 1);
  entries[entry] = std::move(bytes);
}

void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoBattleHudFiles(entries);
  PutDemoBattleFighterFiles(entries);
  PutDemoBattleCommandFiles(entries);
}

}  // namespace qvr1::testing
