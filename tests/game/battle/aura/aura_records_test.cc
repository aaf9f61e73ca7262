// The fighter auras' records and files: the three files are requested with
// the battle work, bound once none is still loading (never twice), a refused
// or damaged file leaves its words 0, and the release lets every handle and
// the layer model's selection go; the records' reset, stop and round reset
// end the tasks they hold; the mode rules; the placement facing the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/battle/battle_tasks.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "tests/game/battle/aura/aura_fixture.h"
#include "tests/game/services/loader_counts.h"

namespace {

using qvr1::testing::AuraTest;
using qvr1::testing::FileBytes;

TEST_F(AuraTest, TheFilesAreBoundOnceNoneIsLoadingAndReleasedOnce) {
  AllFiles();
  SceneBattleLoad();
  EXPECT_EQ(Work().last_request, Files().particle_package_file);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 3);

  // A request still loading holds the bind back.
  auto& state = LoadRequestAt(Files().layer_package_file).state;
  state = kLoadBusy;
  Record(1).presence = 7u;
  BattleSceneBindData();
  EXPECT_EQ(Files().layer_model, 0u);
  EXPECT_EQ(Record(1).presence, 7u);
  state = kLoadDone;

  const int32_t pool_blocks = gPoolState->live_blocks;
  Record(1).particles[5].life = 26;
  Record(1).layered_layers[1].task = 0x1234u;
  EXPECT_EQ(SceneBattleBind(0), 1);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(Files().layer_model, model_->address());
  EXPECT_NE(Files().layer_selection, 0u);
  EXPECT_EQ(gPoolState->live_blocks, pool_blocks + 1);
  for (uint32_t data : {uint32_t{Files().layer_package}, uint32_t{Files().particle_package}}) {
    EXPECT_NE(data, 0u);
    EXPECT_TRUE(PreparedBlockKnown(data));
  }
  // The bind empties both records' effects.
  EXPECT_EQ(Record(1).presence, 0u);
  EXPECT_EQ(Record(1).particles[5].life, 0);
  EXPECT_EQ(Record(1).layered_layers[1].task, 0u);

  // Bound once: a second bind leaves the records alone.
  Record(0).presence = 5u;
  BattleSceneBindData();
  EXPECT_EQ(Record(0).presence, 5u);

  SceneBattleRelease();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1);          // the test's model file's own
  EXPECT_EQ(gPoolState->live_blocks, pool_blocks - 2);  // the selection and the two packages
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&Files());
  for (size_t i = 0; i < sizeof(AuraFiles); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(AuraTest, ARefusedOrDamagedFileLeavesItsWordsEmpty) {
  files_.insert_or_assign(kAuraLayerModelFileId, qvr1::testing::TexturePackage());  // no model
  files_.insert_or_assign(kAuraParticlePackageFileId, FileBytes(64, "???"));
  // The layers' package is not in the archive: its request is refused.
  EXPECT_EQ(BattleSceneLoadCommon(), Files().particle_package_file);
  EXPECT_EQ(Files().layer_package_file, 0u);
  BattleSceneBindData();
  for (uint32_t word :
       {uint32_t{Files().layer_model_file}, uint32_t{Files().layer_package_file},
        uint32_t{Files().particle_package_file}, uint32_t{Files().layer_model}, uint32_t{Files().layer_selection},
        uint32_t{Files().layer_package}, uint32_t{Files().particle_package}}) {
    EXPECT_EQ(word, 0u);
  }
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

TEST_F(AuraTest, AReleaseBeforeTheBindClosesTheRequests) {
  AllFiles();
  BattleSceneLoadCommon();
  BattleSceneCloseFiles();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1);  // the test's model file's own
  EXPECT_EQ(Files().loading, kAuraFilesNone);
}

TEST_F(AuraTest, ResetStopAndRoundResetEndWhatTheyHold) {
  ScenePlayersInit(0x1000u, 0x2000u);
  EXPECT_EQ(Record(0).instance, 0x1000u);
  EXPECT_EQ(Record(1).instance, 0x2000u);
  EXPECT_EQ(Record(1).presence, 1u);
  const uint32_t layer = Task("layer");
  const uint32_t burst = Task("burst");
  const uint32_t particles = Task("particles");
  const uint32_t driver0 = Task("driver0");
  const uint32_t driver1 = Task("driver1");
  Record(0).layered_layers[1].task = layer;
  Record(0).layered_layers[1].state = kAuraLayerRunning;
  Record(1).burst_layers[0].task = burst;
  Record(1).burst_layers[0].state = kAuraLayerEnding;
  Record(1).particle_task = particles;
  Record(1).particle_state = kAuraParticlesRunning;
  Record(0).mode = kAuraModeHideAll;
  Record(1).freeze = 1;
  gFighterAuraTasks->tasks[0] = driver0;
  gFighterAuraTasks->tasks[1] = driver1;
  FighterAuraWorkOf(driver1).flags = 0x0013;
  FighterAuraWorkOf(driver1).form = 2;

  // A round reset ends every effect and clears the drivers' flags; the drivers live on.
  SceneBattleRoundReset();
  EXPECT_FALSE(Live(layer));
  EXPECT_FALSE(Live(burst));
  EXPECT_FALSE(Live(particles));
  EXPECT_EQ(Record(0).layered_layers[1].task, 0u);
  EXPECT_EQ(Record(0).layered_layers[1].state, kAuraLayerFree);
  EXPECT_EQ(Record(1).burst_layers[0].state, kAuraLayerFree);
  EXPECT_EQ(Record(1).particle_task, 0u);
  EXPECT_EQ(Record(1).particle_state, kAuraParticlesNone);
  EXPECT_EQ(Record(0).mode, kAuraModeShowAll);
  EXPECT_EQ(Record(1).freeze, 0);
  EXPECT_EQ(FighterAuraWorkOf(driver1).flags, 0);
  EXPECT_EQ(FighterAuraWorkOf(driver1).form, 2);
  EXPECT_TRUE(Live(driver0));

  SceneBattleStop();
  EXPECT_FALSE(Live(driver0));
  EXPECT_FALSE(Live(driver1));
  EXPECT_EQ(gFighterAuraTasks->tasks[0], 0u);
  EXPECT_EQ(gFighterAuraTasks->tasks[1], 0u);
}

TEST_F(AuraTest, TheModeRules) {
  struct Case {
    uint16_t current;
    bool particle_task;
    uint32_t asked;
    uint16_t mode;
    bool particles_cleared;
  } cases[] = {
      {kAuraModeShowAll, true, kAuraModeEnd, kAuraModeShowAll, false},
      {kAuraModeHideAll, true, kAuraModeEnd, kAuraModeShowAll, true},
      {kAuraModeNoEmission, true, kAuraModeEnd, kAuraModeShowAll, true},
      {kAuraModeHideAll, false, kAuraModeEnd, kAuraModeHideAll, false},  // no task: the mode stays odd
      {kAuraModeHideAll, true, kAuraModeNoEmission, kAuraModeHideAll, false},
      {kAuraModeShowAll, true, kAuraModeNoEmission, kAuraModeNoEmission, false},
      {kAuraModeNoEmission, true, kAuraModeHideAll, kAuraModeHideAll, false},
      {kAuraModeShowAll, true, 7, 7, false},
  };
  const uint32_t task = Task("particles");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " asked " << c.asked);
    ScenePlayerRecord& r = Record(1);
    r.mode = c.current;
    r.particle_task = c.particle_task ? task : 0u;
    r.particles[3].life = 26;
    ParticleAuraWorkOf(task).live = 1u;
    FighterExtraSetMode(1, c.asked);
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.particles[3].life == 0, c.particles_cleared);
    EXPECT_EQ(ParticleAuraWorkOf(task).live == 0u, c.particles_cleared);
  }
  // Player indexes other than 0 and 1 are refused.
  const ScenePlayerRecords before = *gScenePlayers;
  FighterExtraSetMode(2, kAuraModeHideAll);
  ScenePlayerSetHide(-1, 1);
  ScenePlayerSetFloat(2, 1.0f);
  EXPECT_EQ(std::memcmp(&before, &*gScenePlayers, sizeof(before)), 0);
}

TEST_F(AuraTest, ThePlacementStandsBetweenThePointsAndFacesTheCamera) {
  const uint32_t points = MemAlloc(2 * sizeof(Vec4));
  *rex::GuestPtr<Vec4>(points) = Vec4{1.0f, 2.0f, 0.0f, 1.0f};
  *rex::GuestPtr<Vec4>(points + sizeof(Vec4)) = Vec4{3.0f, 4.0f, 0.0f, 1.0f};
  const int32_t depth = *gMatrixStackDepth;
  const Matrix44 current = *gMatrixCurrent;
  Camera().flags = kCameraOrientationStale;
  ScenePlayerApply(0, camera_, points, points + sizeof(Vec4));
  const float px = 2.0f;
  const float py = 6.0f * kAuraPlacementFactor - kAuraPlacementDrop;
  // Level, from the point toward the eye at (0, 0, 10).
  const float length = std::sqrt(px * px + 100.0f);
  const float dx = -px / length;
  const float dz = 10.0f / length;
  const float expected[16] = {dz, 0, -dx, 0, 0, 1, 0, 0, dx, 0, dz, 0, px, py, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(Record(0).layered_matrix.m[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(*gMatrixStackDepth, depth);
  EXPECT_EQ(std::memcmp(&current, &*gMatrixCurrent, sizeof(current)), 0);

  // A camera straight above the point sees no level direction: rows 0 and 2 stay zero.
  Camera().eye = Vec4{px, 50.0f, 0.0f, 1.0f};
  Camera().target = Vec4{px, py, 0.0f, 1.0f};
  Camera().flags = kCameraOrientationStale;
  ScenePlayerApplyBurst(1, camera_, points, points + sizeof(Vec4));
  for (int i : {0, 1, 2, 8, 9, 10}) EXPECT_NEAR(Record(1).burst_matrix.m[i], 0.0f, 1e-6f) << i;
  EXPECT_EQ(Record(1).burst_matrix.m[5], 1.0f);

  // Without a camera the placement is left as it was.
  Record(0).layered_matrix.m[12] = 99.0f;
  ScenePlayerApply(0, 0u, points, points + sizeof(Vec4));
  EXPECT_EQ(Record(0).layered_matrix.m[12], 99.0f);
}

}  // namespace
