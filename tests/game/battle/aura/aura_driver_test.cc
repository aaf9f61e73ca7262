// The aura driver: a table of frames of the fighter's action state, energy and
// health giving which effects run, start and end; a form without a particle
// variant gets none; a form change only changes the particles' colour; the
// battle's pause and the fighter's hide byte reach the record; the round
// reset clears the drivers' flags.
#include <gtest/gtest.h>

#include "game/battle/aura/aura_driver.h"
#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_particles.h"
#include "tests/game/battle/aura/aura_fixture.h"

namespace {

using qvr1::testing::AuraTest;

constexpr int16_t kCharacter = 2;     // forms 0-4 take variants 2, 2, 3, 4, 5
constexpr int16_t kNoParticles = 10;  // form 0 takes no particle variant

class AuraDriverTest : public AuraTest {
 protected:
  void SetUp() override {
    AuraTest::SetUp();
    Camera().flags = kCameraOrientationStale;
    for (FighterWork& f : Work().fighters) {
      f.character = kCharacter;
      f.health = 100.0f;
      for (int k = 0; k < 6; ++k) f.ref_points[k] = Vec4{0.1f * k, 0.2f * k, 0.0f, 1.0f};
    }
    FighterAuraTasksCreate(rex::GuestAddressOf(&Work().fighters[0]), rex::GuestAddressOf(&Work().fighters[1]));
  }
  static FighterWork& Fighter() { return Work().fighters[0]; }
  static void Frame(uint8_t action, float energy, float health) {
    Fighter().action_state = action;
    Fighter().energy = energy;
    Fighter().health = health;
    TaskRunAll();
  }
};

TEST_F(AuraDriverTest, FramesOfActionEnergyAndHealthStartAndStopTheEffects) {
  struct Row {
    uint8_t action;
    float energy;
    float health;
    uint16_t layer_state;     // layered layer 0 after the frame
    uint32_t particle_state;  // the particle aura after the frame
  } rows[] = {
      {0, 0.0f, 100.0f, kAuraLayerFree, kAuraParticlesNone},
      {4, 0.0f, 100.0f, kAuraLayerRunning, kAuraParticlesNone},      // powering up: the layered aura
      {4, 49.0f, 100.0f, kAuraLayerRunning, kAuraParticlesNone},     // below the start
      {4, 50.0f, 100.0f, kAuraLayerRunning, kAuraParticlesRunning},  // at the start: the particles
      {4, 40.0f, 100.0f, kAuraLayerRunning, kAuraParticlesRunning},  // at the stop: kept
      {12, 40.0f, 100.0f, kAuraLayerEnding, kAuraParticlesRunning},  // released: the layers end
      {0, 39.0f, 100.0f, kAuraLayerEnding, kAuraParticlesNone},      // below the stop: none lived, so it ends at once
  };
  ScenePlayerRecord& r = Record(0);
  int32_t n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "frame " << n++);
    Frame(row.action, row.energy, row.health);
    EXPECT_EQ(r.layered_layers[0].state, row.layer_state);
    EXPECT_EQ(r.particle_state, row.particle_state);
  }
  // The particle aura followed the fighter's points in the fighter's variant; its gauge is fed.
  EXPECT_EQ(r.points, rex::GuestAddressOf(&Fighter().ref_points[0]));
  EXPECT_EQ(r.gauge, 40.0f);
  EXPECT_EQ(Record(1).layered, 0u) << "the other fighter did nothing";

  // A health of 0 neither starts the particles nor keeps them.
  SceneBattleRoundReset();
  Frame(0, 90.0f, 0.0f);
  EXPECT_EQ(r.particle_state, kAuraParticlesNone);
  Frame(0, 90.0f, 100.0f);
  EXPECT_EQ(r.particle_state, kAuraParticlesRunning);
  const uint32_t task = r.particle_task;
  Frame(0, 90.0f, 0.0f);
  EXPECT_EQ(r.particle_state, kAuraParticlesNone);
  EXPECT_FALSE(Live(task));
}

TEST_F(AuraDriverTest, VariantsFollowTheCharacterAndForm) {
  ScenePlayerRecord& r = Record(0);
  // Variant 2 in form 0: the layers draw colour set T[3] = 2 and 0.
  Frame(4, 60.0f, 100.0f);
  const auto variant = [](uint32_t task) { return uint32_t{rex::GuestPtr<TaskRecord>(task)->work[2]}; };
  EXPECT_EQ(variant(r.layered_layers[0].task), 2u);
  EXPECT_EQ(variant(r.layered_layers[1].task), 0u);
  const uint32_t particles = r.particle_task;
  EXPECT_EQ(ParticleAuraWorkOf(particles).variant, 2u);
  // A form change changes the particles' colour without a restart.
  Fighter().form = 3;
  Frame(4, 60.0f, 100.0f);
  EXPECT_EQ(r.particle_task, particles);
  EXPECT_EQ(ParticleAuraWorkOf(particles).variant, 4u);

  // A form without a particle variant: the driver's flag turns on, no task starts.
  Fighter().character = kNoParticles;
  Fighter().form = 0;
  SceneBattleRoundReset();
  Frame(0, 60.0f, 100.0f);
  EXPECT_EQ(r.particle_task, 0u);
  EXPECT_EQ(FighterAuraWorkOf(gFighterAuraTasks->tasks[0]).flags & 0x2u, 0x2u);
  Frame(4, 60.0f, 100.0f);
  EXPECT_EQ(variant(r.layered_layers[0].task), 3u) << "variant -1 draws colour set T[0]";
}

TEST_F(AuraDriverTest, PauseAndHideReachTheRecords) {
  Work().pause_owner = 0x101;
  Fighter().hide_byte = 1;
  Frame(0, 0.0f, 100.0f);
  EXPECT_EQ(Record(0).freeze, 1);
  EXPECT_EQ(Record(1).freeze, 1);
  EXPECT_EQ(Record(0).hide, 1);
  EXPECT_EQ(Record(1).hide, 0);
  Work().pause_owner = 0x100;  // only the word's low byte counts
  Frame(0, 0.0f, 100.0f);
  EXPECT_EQ(Record(0).freeze, 0);
}

}  // namespace
