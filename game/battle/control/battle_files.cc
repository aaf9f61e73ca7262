#include "game/battle/control/battle_files.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/core/steps/step_watch.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_records.h"

void BattleFileRequest(int32_t id, rex::be<uint32_t>& word) {
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 1);
  if (request == kLoaderNoRecord) {
    BattleLog().error("battle: file {} could not be requested; its word stays empty", id);
    word = 0u;
    return;
  }
  word = request;
}

namespace {

// Whether `word` is the address of one of the pool's records of `size` bytes.
bool BattleFileInPool(const LoaderPool& pool, uint32_t size, uint32_t word) {
  const uint32_t first = pool.records;
  const uint64_t end = first + static_cast<uint64_t>(size) * static_cast<uint32_t>(std::max<int32_t>(pool.count, 0));
  return word != 0 && first != 0 && word >= first && word < end && (word - first) % size == 0;
}

}  // namespace

bool BattleFileIsRequest(uint32_t word) { return BattleFileInPool(gLoader->requests, sizeof(LoadRequest), word); }

bool BattleFileLoading(uint32_t word) {
  if (!BattleFileIsRequest(word)) return false;
  const uint32_t state = LoadRequestAt(word).state;
  return state != kLoadDone && state != kLoadFailed;
}

bool BattleFileFailed(uint32_t word) { return BattleFileIsRequest(word) && LoadRequestAt(word).state == kLoadFailed; }

uint32_t BattleFileTake(rex::be<uint32_t>& word) {
  const uint32_t request = word;
  if (request == 0) return 0;
  if (!BattleFileIsRequest(request)) {
    BattleLog().error("battle: the file word 0x{:08X} holds no request of the loader; it stays empty", request);
    word = 0u;
    return 0;
  }
  const int32_t file = LoadRequestAt(request).file_id;
  word = LoaderTakeHandle(request);
  if (word == 0u) {
    BattleLog().error("battle: the request of file {} holds no loaded file; it stays empty", file);
    return 0;
  }
  return LoadedDataAt(word).data;
}

void BattleFileDrop(rex::be<uint32_t>& word) {
  const uint32_t file = word;
  if (file == 0) return;
  if (BattleFileIsRequest(file)) {
    LoaderClose(file, 0);
  } else if (BattleFileInPool(gLoader->handles, sizeof(LoadedData), file)) {
    LoaderReleaseData(file);
  } else {
    BattleLog().error("battle: the file word 0x{:08X} holds neither a request nor a handle; it is forgotten", file);
  }
  word = 0u;
}
