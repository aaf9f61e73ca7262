// The particle aura: its particles frame by frame for a seeded generator
// against an independent float32 model (make_aura_particle_reference.py),
// the generator's next draw included; at most 15 live; a frozen record holds
// still and still draws; mode 3 and the end state emit nothing while the live
// ones play out; the draw is one batch of a box per particle, invisible at
// gauge 0, absent in mode 1 or while hidden.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "game/battle/aura/aura_particles.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/state/draw_state.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/aura/aura_fixture.h"
#include "tests/support/references/reference_lines.h"

namespace {

using qvr1::testing::AuraTest;

// The model's reference points (make_aura_particle_reference.py).
constexpr float kPoints[20][3] = {{0.0f, 1.0f, 0.0f},  {-0.6f, 0.1f, 0.2f}, {0.0f, 1.8f, 0.0f},   {0.5f, 0.15f, -0.1f},
                                  {-0.3f, 0.9f, 0.1f}, {0.3f, 0.9f, 0.1f},  {0.2f, 0.05f, 0.3f},  {-0.2f, 0.3f, -0.3f},
                                  {0.7f, 0.5f, 0.0f},  {-0.7f, 0.5f, 0.0f}, {0.1f, 0.02f, -0.2f}, {0.4f, 1.2f, 0.0f},
                                  {5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f},  {5.0f, -5.0f, 0.0f},
                                  {5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f},  {5.0f, -5.0f, 0.0f}};
constexpr float kGauge = 2.0f;

class AuraParticlesTest : public AuraTest {
 protected:
  void SetUp() override {
    AuraTest::SetUp();
    points_ = MemAlloc(20 * sizeof(Vec4));
    for (int k = 0; k < 20; ++k) {
      rex::GuestPtr<Vec4>(points_)[k] = Vec4{kPoints[k][0], kPoints[k][1], kPoints[k][2], 1.0f};
    }
    Camera().flags = kCameraOrientationStale;
  }
  void Start(int32_t player = 0) {
    ScenePlayerStartTask(player, 1, points_, camera_);
    ScenePlayerSetFloat(player, kGauge);
  }
  static uint32_t LiveCount(int32_t player = 0) { return ParticleAuraWorkOf(Record(player).particle_task).live; }
  // Frames of the task list, each into an empty frame arena as a new frame has it.
  void Frames(int n) {
    for (int k = 0; k < n; ++k) {
      RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
      arena.top = arena.base;
      TaskRunAll();
    }
  }
  // The particles' package, without the image the batch asks for (the stand-in device never loads one).
  void WithPackage() {
    Files().particle_package = Load(qvr1::testing::TexturePackage(1));
    RunOnce(Files().particle_package);
  }
  uint32_t points_ = 0;
};

TEST_F(AuraParticlesTest, TheParticlesFollowTheModelFrameByFrame) {
  const auto seed = qvr1::testing::ReferenceLines(QVR1_AURA_PARTICLE_REFERENCE, "seed");
  ASSERT_EQ(seed.size(), 1u) << "the reference in " << QVR1_AURA_PARTICLE_REFERENCE;
  std::map<int32_t, std::vector<std::string>> by_frame;
  for (const std::string& line : qvr1::testing::ReferenceLines(QVR1_AURA_PARTICLE_REFERENCE, "particle")) {
    by_frame[std::stoi(line)].push_back(line);
  }
  sdk::crt::srand(static_cast<uint32_t>(std::stoul(seed[0])));
  Start();
  const ScenePlayerRecord& r = Record(0);
  for (int32_t frame = 1; frame <= 48; ++frame) {
    TaskRunAll();
    const std::vector<std::string>& rows = by_frame[frame];
    ASSERT_EQ(LiveCount(), rows.size()) << "frame " << frame;
    for (const std::string& row : rows) {
      std::istringstream fields(row);
      int32_t at = 0;
      int32_t slot = 0;
      int32_t age = 0;
      float v[10] = {};
      fields >> at >> slot >> age;
      for (float& value : v) fields >> value;
      const AuraParticle& a = r.particles[slot];
      SCOPED_TRACE(::testing::Message() << "frame " << frame << " slot " << slot);
      ASSERT_EQ(a.age, age);
      ASSERT_EQ(a.life, 26);
      const float got[10] = {a.position[0], a.position[1], a.position[2], a.speed[0], a.speed[1],
                             a.speed[2],    a.width,       a.height,      a.fade};
      for (int i = 0; i < 9; ++i) ASSERT_EQ(got[i], v[i]) << "value " << i;
    }
  }
  const auto next = qvr1::testing::ReferenceLines(QVR1_AURA_PARTICLE_REFERENCE, "next");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(sdk::crt::rand(), std::stoi(next[0])) << "the emissions took their draws and no more";
}

TEST_F(AuraParticlesTest, FifteenAtMostAndAFrozenRecordHoldsStill) {
  Start();
  const uint32_t task = Record(0).particle_task;
  for (int k = 0; k < 16; ++k) ParticleAuraEmit(task, 0.5f);
  EXPECT_EQ(LiveCount(), 15u);
  EXPECT_EQ(Record(0).particles[15].life, 0);

  WithPackage();
  Record(0).freeze = 1;
  const ScenePlayerRecord before = Record(0);
  Frames(9);
  EXPECT_EQ(std::memcmp(&before, &Record(0), sizeof(before)), 0) << "nothing moves or ages";
  EXPECT_EQ(ParticleAuraWorkOf(task).frames, 0u);
  const auto batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 9u) << "still drawn every frame";
  EXPECT_EQ(batches[0].vertices.size(), 15u * 6u);
}

TEST_F(AuraParticlesTest, TheDrawFollowsGaugeModeAndHideByte) {
  WithPackage();
  Start();
  struct Case {
    const char* name;
    float gauge;
    uint16_t mode;
    uint8_t hide;
    size_t batches;
    bool visible;
  } cases[] = {{"shown", kGauge, kAuraModeShowAll, 0, 1, true},
               {"gauge 0", 0.0f, kAuraModeShowAll, 0, 1, false},
               {"no emission", kGauge, kAuraModeNoEmission, 0, 1, true},
               {"mode 1", kGauge, kAuraModeHideAll, 0, 0, false},
               {"hidden", kGauge, kAuraModeShowAll, 1, 0, false}};
  Frames(8);  // the first emission
  ASSERT_EQ(LiveCount(), 3u);
  TakeDrawnBatches();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenePlayerSetFloat(0, c.gauge);
    Record(0).mode = c.mode;
    Record(0).hide = c.hide;
    *gDrawAuxFlag = 1u;
    Frames(1);
    const auto batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), c.batches);
    EXPECT_EQ(*gDrawAuxFlag, c.batches == 0 ? 1u : 0u) << "the particles are no screen-fixed sprites";
    if (c.batches == 0) continue;
    ASSERT_EQ(batches[0].vertices.size(), 3u * 6u);
    bool any_alpha = false;
    for (const auto& v : batches[0].vertices) any_alpha = any_alpha || (v.colour >> 24) != 0u;
    EXPECT_EQ(any_alpha, c.visible);
  }
}

TEST_F(AuraParticlesTest, NoEmissionAndTheEndLetTheLiveOnesPlayOut) {
  Start();
  Frames(8);
  ASSERT_EQ(LiveCount(), 3u);
  // Mode 3: no new particles; the three die at their life, the task keeps running.
  FighterExtraSetMode(0, kAuraModeNoEmission);
  Frames(30);
  EXPECT_EQ(LiveCount(), 0u);
  ASSERT_NE(Record(0).particle_task, 0u);
  EXPECT_TRUE(Live(Record(0).particle_task));

  // The graceful end: the next group emits nothing more, then the task frees itself.
  FighterExtraSetMode(0, kAuraModeShowAll);
  Frames(8);
  ASSERT_EQ(LiveCount(), 3u);
  const uint32_t task = Record(0).particle_task;
  ScenePlayerKillTask(0, 0);
  EXPECT_EQ(Record(0).particle_state, kAuraParticlesEnding);
  int32_t frames = 0;
  while (Live(task) && frames < 40) {
    TaskRunAll();
    ++frames;
    ASSERT_LE(ParticleAuraWorkOf(task).live, 3u) << "no emission while ending";
  }
  EXPECT_FALSE(Live(task));
  EXPECT_LT(frames, 26) << "the last three played out their life";
  EXPECT_EQ(Record(0).particle_task, 0u);
  EXPECT_EQ(Record(0).particle_state, kAuraParticlesNone);

  // A new start ends the old task; the end at once kills it.
  Start(1);
  const uint32_t first = Record(1).particle_task;
  Start(1);
  EXPECT_FALSE(Live(first));
  const uint32_t second = Record(1).particle_task;
  ScenePlayerKillTask(1, 1);
  EXPECT_FALSE(Live(second));
  EXPECT_EQ(Record(1).particle_state, kAuraParticlesNone);
}

}  // namespace
