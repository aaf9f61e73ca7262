#include "tests/game/stage/stage_fixture.h"

#include <algorithm>

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/stage_loading.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/test_image.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/image_tables/stage_image_tables.h"

namespace qvr1::testing {

namespace {
constexpr uint32_t kPoolBytes = 8 << 20;
}  // namespace

void StageTest::SetUp() {
  BatchTest::SetUp();
  TestImage image;
  for (const ImageWord& word : BattleImageWords()) image.Word(word.address, word.value);
  for (const ImageWord& word : StageImageWords()) image.Word(word.address, word.value);
  std::vector<std::vector<uint8_t>> entries = {files_.a, files_.b, files_.c, files_.d};
  for (uint8_t n = 4; n < 7; ++n) entries.push_back(std::vector<uint8_t>(32, n));
  std::vector<uint8_t> damaged = files_.a;
  StageFileBytes bytes;
  bytes.bytes = damaged;
  bytes.Word(32, 0x100000);  // the variant table far past the end
  entries.push_back(bytes.bytes);
  if (with_test_game_data_) PutDemoBattleSoundStageFiles(entries);
  // The loader's records on the renderer's heap and its files in a pool of the fixture's own; room for a
  // battle set-up's requests beside the stage's, and for every entry of the archive.
  PoolCreate(kPoolBytes);
  // The effects' render targets join the renderer's registry.
  registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
  gSystem->resource_holder.object = registry_;
  loader_.Start(32, 32, std::max<int32_t>(16, static_cast<int32_t>(entries.size())), false);
  TaskSystemInit(64, 64);
  EffectTaskInit();
  loader_.OpenArchive(0, "stage.afs", entries);
  for (int32_t stage = 0; stage < 3; ++stage) {
    NameSyntheticStage(stage, 0);
    StageInfo& row = (*gStageInfo)[stage];
    for (int32_t file = 0; file < 3; ++file) row.battle_files[file] = kStageArchiveBattleFiles[file];
  }
  (*gStageInfo)[kStageWithoutFileD].files[3] = -1;
  (*gStageInfo)[kStageDamaged].files[0] = kStageArchiveDamagedA;
}

void StageTest::TearDown() {
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  loader_.Stop();
  sdk::crt::free(gPoolState->buffer);
  StagePrimitivesDestroy();  // the effects hand their targets back to the registry while it lives
  gSystem->resource_holder.object = 0u;
  SharedRegistryDestroy(registry_, 1);
  BatchTest::TearDown();
}

void StageTest::LoadUntilChecked() {
  DriveUntil([] { LoaderRig::Frame(); }, [] { return EffectStageLoadCheck() == 1; }, "the stage's files");
}

void StageTest::InstallStage(int32_t stage) {
  EffectStageRequest(stage);
  LoadUntilChecked();
  EffectStageInstall();
}

}  // namespace qvr1::testing
