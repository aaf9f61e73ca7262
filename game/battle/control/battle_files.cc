/*
 * Takes a file's loaded data out of its word, passes it through RunOnce, then drops it and returns
 * 0 unless it is a known prepared block.
 */
#include "game/battle/control/battle_files.h"

#include "game/battle/battle_log.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"

uint32_t BattleFileAdopt(rex::be<uint32_t>& word, const char* what) {
  const uint32_t data = BattleFileTake(word);
  if (data == 0u) return 0u;
  RunOnce(data);
  if (!PreparedBlockKnown(data)) {
    BattleLog().error("battle: the {} is refused; its effects draw nothing", what);
    BattleFileDrop(word);
    return 0u;
  }
  return data;
}
