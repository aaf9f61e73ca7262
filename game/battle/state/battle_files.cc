/*
 * Takes over loaded battle files, leaving each file's handle in its word for a later release. An
 * adopted file must also pass its one-time set-up, while sound bank files only have their address
 * and size written out.
 */
#include "game/battle/state/battle_files.h"

#include "game/battle/battle_log.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/loaded_file.h"
#include "game/services/loader/loader.h"

uint32_t BattleFileAdopt(rex::be<uint32_t>& word, const char* what) {
  const uint32_t data = BattleFileTake(word);
  if (data == 0u) return 0u;
  RunOnce(data);
  // The registry decides, not the result of RunOnce, so a file prepared earlier is still accepted.
  if (!PreparedBlockKnown(data)) {
    BattleLog().error("battle: the {} is refused; its effects draw nothing", what);
    BattleFileDrop(word);
    return 0u;
  }
  return data;
}

namespace {

// Takes a bank file's handle and writes its data address and the file's size.
void BankFileTake(rex::be<uint32_t>& word, rex::be<uint32_t>& address, rex::be<uint32_t>& size) {
  address = BattleFileTake(word);
  // A failed take gives address 0 and size 0, and the other bank files are still taken.
  size = address == 0 ? 0u : FileExtentAround(address).size;
}

}  // namespace

void BattleBankFilesTake(SoundCue& cue, rex::be<uint32_t>& cue2_address, rex::be<uint32_t>& cue2_size,
                         rex::be<uint32_t> (&files)[3]) {
  BankFileTake(files[0], cue.bank_address, cue.bank_size);
  BankFileTake(files[1], cue.key_map_or_sound, cue.key_map_size);
  BankFileTake(files[2], cue2_address, cue2_size);
}
