#include "tests/support/demo_battle_files.h"

#include "game/battle/control/character_table.h"
#include "game/battle/control/constants.h"
#include "game/battle/hud/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/archive_entry.h"
#include "tests/support/demo_battle_sound_stage_files.h"
#include "tests/support/script_assembler.h"
#include "tests/support/texture_package_file.h"

namespace qvr1::testing {
namespace {

// A character's tables follow its two sets of model files: the command table, the motion table, the script bank.
constexpr int32_t kCommandTableFile = 2 * kCharacterModelFiles;
constexpr int32_t kMotionTableFile = kCommandTableFile + 1;
constexpr int32_t kScriptBankFile = kCommandTableFile + 2;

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
  PutArchiveEntry(entries, hud_constants::kHudCommonDataFile, OneTexturePackageFile());
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFileBase + kCharacterFileStride * character;
    PutArchiveEntry(entries, base + kCommandTableFile, EmptyCommandTable());
    PutArchiveEntry(entries, base + kMotionTableFile, EmptyMotionTable());
    PutArchiveEntry(entries, base + kScriptBankFile, WaitingScriptBank());
  }
  PutDemoBattleSoundStageFiles(entries);
}

}  // namespace qvr1::testing
