#include "game/battle/control/battle_files.h"

#include "game/battle/battle_log.h"
#include "game/core/steps/step_watch.h"
#include "game/services/loader/loader.h"

void BattleFileRequest(int32_t id, rex::be<uint32_t>& word) {
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 1);
  if (request == kLoaderNoRecord) {
    BattleLog().error("battle: file {} could not be requested; its word stays empty", id);
    word = 0u;
    return;
  }
  word = request;
}
