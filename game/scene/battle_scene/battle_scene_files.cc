#include "game/scene/battle_scene/battle_scene_files.h"

#include "game/core/steps/step_watch.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/constants.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kLastRequestColumn = kBattleSceneFilesPerEntry - 1;

}  // namespace

void BattleSceneRequestFiles() {
  gBattleSceneWork->files = gBattleSceneFiles.address();
  for (int32_t entry = 0; entry < kBattleSceneFileEntries; ++entry) {
    for (int32_t column = 0; column < kBattleSceneFilesPerEntry; ++column) {
      const int32_t id = kBattleSceneFileIds[entry][column];
      if (id == kBattleSceneNoFile) continue;
      const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 1);
      (*gBattleSceneFiles)[entry].handles[column] = request;
      if (column == kLastRequestColumn) gBattleSceneWork->last_file_request = request;
    }
  }
}

void BattleSceneReleaseFileData() {
  for (BattleSceneFileEntry& entry : *gBattleSceneFiles) {
    for (auto& handle : entry.handles) {
      if (handle == 0u) continue;
      LoaderReleaseData(handle);
      handle = 0u;
    }
  }
}

void BattleSceneClearFileHandles() {
  for (BattleSceneFileEntry& entry : *gBattleSceneFiles) {
    for (auto& handle : entry.handles) handle = 0u;
  }
}

REX_FUNC(BattleSceneRequestFiles);
REX_FUNC(BattleSceneReleaseFileData);
REX_FUNC(BattleSceneClearFileHandles);
