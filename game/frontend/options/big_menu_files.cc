/*
 * Each helper takes its word by value, so the caller's stored copy stays set until the caller
 * clears it.
 */
#include "game/frontend/options/big_menu_files.h"

#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"

void BigMenuCloseRequest(uint32_t word) {
  if (word != 0) LoaderClose(word, 0);
}

void BigMenuKillTask(uint32_t word) {
  if (word != 0) TaskKill(word);
}

void BigMenuFreeBlock(uint32_t word) {
  if (word != 0) PoolFree(word);
}
