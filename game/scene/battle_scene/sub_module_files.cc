#include "game/scene/battle_scene/sub_module_files.h"

#include "game/core/steps/step_watch.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/services/loader/loader.h"
#include "rex/logging/log.h"

void SceneFileRequest(int32_t id, rex::be<uint32_t>& word) {
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 1);
  if (request == kLoaderNoRecord) {
    rex::log::Get("scene").error("the battle scene's file 0x{:X} could not be requested; it stays empty", id);
    word = 0u;
    return;
  }
  word = request;
  gBattleSceneWork->last_file_request = request;
}

uint32_t SceneFileTake(rex::be<uint32_t>& word) {
  const uint32_t request = word;
  if (request == 0) return 0;
  word = LoaderTakeHandle(request);
  if (word == 0u) {
    rex::log::Get("scene").error("the battle scene's request 0x{:08X} holds no loaded file; it stays empty", request);
    return 0;
  }
  return LoadedDataAt(word).data;
}

void SceneFileRelease(rex::be<uint32_t>& word) {
  if (word == 0u) return;
  LoaderReleaseData(word);
  word = 0u;
}
