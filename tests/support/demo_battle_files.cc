#include "tests/support/demo_battle_files.h"

#include <utility>

#include "game/battle/control/character_table.h"
#include "game/battle/control/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/demo_battle_command_files.h"
#include "tests/support/demo_battle_hud_files.h"

namespace qvr1::testing {
namespace {

// A character's tables follow its two sets of model files: the command table, the motion table, the script bank.
constexpr int32_t kMotionTableFile = 2 * kCharacterModelFiles + 1;

void Put(std::vector<std::vector<uint8_t>>& entries, int32_t id, std::vector<uint8_t> bytes) {
  const auto entry = static_cast<size_t>(id);
  if (entries.size() <= entry) entries.resize(entry + 1);
  entries[entry] = std::move(bytes);
}

// A battle data chunk of form A without entries: the count at +4, the entries' offset at +8.
std::vector<uint8_t> EmptyMotionTable() { return FileBytes(16, kBattleDataTagA).Word(8, 16).bytes(); }

}  // namespace

void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoBattleHudFiles(entries);
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFileBase + kCharacterFileStride * character;
    Put(entries, base + kMotionTableFile, EmptyMotionTable());
  }
  PutDemoBattleCommandFiles(entries);
}

}  // namespace qvr1::testing
