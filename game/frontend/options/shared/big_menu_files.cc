/*
 * Releases the large menu's requests, tasks and pool blocks, and moves the save dialog's finished
 * files into the work block, where dialog_files_ready makes later install calls return at once.
 */
#include "game/frontend/options/shared/big_menu_files.h"

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/shared/big_menu_work.h"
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

bool BigMenuSaveDialogFilesInstall() {
  BigMenuWork& w = *gBigMenuWork;
  if (w.dialog_files_ready != 0) return true;
  // A failed or absent request counts as over as well, so the install still goes ahead; hence the
  // test for 0 before RunOnce.
  if (!BigMenuFileOver(w.request_1278) || !BigMenuFileOver(w.request_2572)) return false;
  w.dialog_sheet_a = BigMenuTakeFile(w.request_1328);
  w.dialog_sheet_b = BigMenuTakeFile(w.request_2572);
  for (uint32_t data : {w.dialog_sheet_a.Get(), w.dialog_sheet_b.Get()})
    if (data != 0) RunOnce(data);
  w.data_1277 = BigMenuTakeFile(w.request_1277, &w.size_1277);
  w.data_1278 = BigMenuTakeFile(w.request_1278, &w.size_1278);
  w.dialog_files_ready = 1;
  return true;
}
