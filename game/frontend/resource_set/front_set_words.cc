#include "game/frontend/resource_set/front_set_words.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_records.h"

uint32_t FrontSetRequest(int32_t id) {
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 0);
  if (request != kLoaderNoRecord) return request;
  FrontSetLog().error("resource set: file {} could not be requested; it stays empty", id);
  return 0;
}

bool FrontSetRequestOver(uint32_t word) {
  if (word == 0) return true;
  const uint32_t state = LoadRequestAt(word).state;
  return state == kLoadDone || state == kLoadFailed;
}

uint32_t FrontSetTakeFile(rex::be<uint32_t>& word) {
  const uint32_t request = word;
  if (request == 0) return 0;
  LoadRequest& r = LoadRequestAt(request);
  uint32_t data = 0;
  if (r.state == kLoadDone) {
    data = r.data;
    r.data = 0u;
  } else {
    FrontSetLog().error("resource set: file {} did not load; it stays empty", r.file_id.Get());
  }
  LoaderClose(request, 0);
  word = 0u;
  return data;
}

void FrontSetCloseRequest(rex::be<uint32_t>& word) {
  if (word == 0) return;
  LoaderClose(word, 0);
  word = 0u;
}

void FrontSetKillTask(rex::be<uint32_t>& word) {
  if (word == 0) return;
  TaskKill(word);
  word = 0u;
}

void FrontSetFreeBlock(rex::be<uint32_t>& word) {
  if (word == 0) return;
  PoolFree(word);
  word = 0u;
}

void FrontSetFreeModelSlots() {
  for (FrontSetModelSlot& slot : gFrontResourceSet->slots) {
    for (rex::be<uint32_t>* word : FrontSetSlotWords(slot)) FrontSetFreeBlock(*word);
  }
}
