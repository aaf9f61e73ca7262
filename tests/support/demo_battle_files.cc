#include "tests/support/demo_battle_files.h"

#include <utility>

#include "game/battle/control/character_table.h"
#include "game/battle/control/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/demo_battle_hud_files.h"
#include "tests/support/script_assembler.h"

namespace qvr1::testing {
namespace {

// A character's tables follow its two sets of model files: the command table, the motion table, the script bank.
constexpr int32_t kCommandTableFile = 2 * kCharacterModelFiles;
constexpr int32_t kMotionTableFile = kCommandTableFile + 1;
constexpr int32_t kScriptBankFile = kCommandTableFile + 2;

void Put(std::vector<std::vector<uint8_t>>& entries, int32_t id, std::vector<uint8_t> bytes) {
  const auto entry = static_cast<size_t>(id);
  if (entries.size() <= entry) entries.resize(entry + 1);
  entries[entry] = std::move(bytes);
}

// A battle data chunk of form A without entries: the count at +4, the entries' offset at +8.
std::vector<uint8_t> EmptyMotionTable() { return FileBytes(16, kBattleDataTagA).Word(8, 16).bytes(); }

// A battle data chunk of form B without entries: the count at +16, the list's offset at +20.
std::vector<uint8_t> EmptyCommandTable() { return FileBytes(48, kBattleDataTagB).Word(20, 32).bytes(); }

std::vector<uint8_t> WaitingScriptBank() {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(0)});
  return ScriptBankBytes(code, {0});
}

}  // namespace

void PutDemoBattleFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoBattleHudFiles(entries);
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFileBase + kCharacterFileStride * character;
    Put(entries, base + kCommandTableFile, EmptyCommandTable());
    Put(entries, base + kMotionTableFile, EmptyMotionTable());
    Put(entries, base + kScriptBankFile, WaitingScriptBank());
  }
}

}  // namespace qvr1::testing
