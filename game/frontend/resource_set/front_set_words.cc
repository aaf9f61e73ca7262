/*
 * Closes loader requests and returns the model slots' blocks to the pool; a request word is
 * cleared only after LoaderClose has used it.
 */
#include "game/frontend/resource_set/front_set_words.h"

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"

void FrontSetCloseRequest(rex::be<uint32_t>& word) {
  if (word == 0) return;
  LoaderClose(word, 0);
  word = 0u;
}

void FrontSetFreeModelSlots() {
  for (FrontSetModelSlot& slot : gFrontResourceSet->slots) {
    for (rex::be<uint32_t>* word : FrontSetSlotWords(slot)) PoolFreeWord(*word);
  }
}
