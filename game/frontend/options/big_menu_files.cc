#include "game/frontend/options/big_menu_files.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_records.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& BigMenuFilesLog() { return rex::log::Get("frontend"); }

}  // namespace

uint32_t BigMenuRequest(int32_t id) {
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 0);
  if (request != kLoaderNoRecord) return request;
  BigMenuFilesLog().error("large menu: file 0x{:X} could not be requested; it stays empty", id);
  return 0;
}

bool BigMenuFileOver(uint32_t word) {
  if (word == 0) return true;
  const uint32_t state = LoadRequestAt(word).state;
  return state == kLoadDone || state == kLoadFailed;
}

uint32_t BigMenuTakeFile(rex::be<uint32_t>& word, rex::be<uint32_t>* size) {
  const uint32_t request = word;
  if (request == 0) return 0;
  LoadRequest& r = LoadRequestAt(request);
  uint32_t data = 0;
  if (r.state == kLoadDone) {
    data = r.data;
    if (size != nullptr) *size = static_cast<uint32_t>(r.total_bytes.Get());
    r.data = 0u;
  } else {
    BigMenuFilesLog().error("large menu: file 0x{:X} did not load; it stays empty", r.file_id.Get());
  }
  LoaderClose(request, 0);
  word = 0u;
  return data;
}

void BigMenuCloseRequest(uint32_t word) {
  if (word != 0) LoaderClose(word, 0);
}

void BigMenuKillTask(uint32_t word) {
  if (word != 0) TaskKill(word);
}

void BigMenuFreeBlock(uint32_t word) {
  if (word != 0) PoolFree(word);
}
