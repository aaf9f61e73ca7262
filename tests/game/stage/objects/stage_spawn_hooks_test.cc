// The spawn hooks of stages with their own scenery over the synthetic stage:
// the lists each hook spawns, its effects and its stage vector pair; the
// flash's countdown, sound and fade; the ambient model's wait and restart; the
// intensity cycle's scroll, sounds, bounds and holds; the billboard cycle's
// offsets that stand still without the manager tasks; the near-fade objects
// of list B against the nearer fighter; the focus kind's records, its point
// following the fighters and snapping, and its floor's whole grid steps.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/focus_stage.h"
#include "game/stage/objects/effect_cycle.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/objects/stage_spawn_hooks.h"
#include "game/stage/passes/billboard_cycle.h"
#include "game/stage/passes/near_fade.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

// These values and the ones SetUp stores are exact binary fractions or whole numbers, so sums and
// products of them carry no rounding and the tests can compare floats with EXPECT_EQ. A value such
// as 0.1 would break that.
constexpr float kFlashFixed = 10.0f;
constexpr float kFlashAfter = 20.0f;
constexpr float kFlashStart = 0.75f;
constexpr float kFlashFade = 0.25f;
// Floor and rate fit together: 0.25 + 3 x 0.25 = 1.0, so the cycle is at full after three updates
// with a step of 1.0. The cycle test counts its updates by this.
constexpr float kCycleFloor = 0.25f;
constexpr float kCycleRate = 0.25f;

// Fixture of the spawn hook tests. It lays the float constants and the marked pair blocks into
// guest memory over the synthetic stage, adds a sound driver rig to listen to, and installs stage
// 0. Tests then either respawn the stage through a hook or empty the task list and spawn a single
// effect.
class StageSpawnHooksTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kFlashFirstRandom, 1000.0f},
             {st::kFlashFirstFixed, kFlashFixed},
             {st::kFlashAfter, kFlashAfter},
             {st::kFlashStart, kFlashStart},
             {st::kFlashFade, kFlashFade},
             {st::kAmbientWaitBase, 4.0f},
             {st::kCycleRateU, 0.5f},
             {st::kCycleRateV, -0.75f},
             {st::kCycleFloor, kCycleFloor},
             {st::kCycleRate, kCycleRate},
             {st::kCycleSoundFraction, 1.0f / 32768.0f},
             {st::kCycleSoundScale, 8.0f},
             {st::kCycleSoundOffset, 2.0f},
             {st::kCycleSoundStep1, 0.5f},
             {st::kCycleSoundStep2, 0.75f},
             {st::kCycleSoundStep3, 0.875f},
             {st::kBillboardRateU, 0.5f},
             {st::kBillboardRateV, 0.5f},
         }) {
      rex::Store<float>(address, value);
    }
    // Each hook's 32-byte block of the image starts with its own mark.
    for (const uint32_t block :
         {st::kStageVectorPairBlock, st::kTintedPairBlock, st::kFlashPairBlock, st::kTintPairBlockFirst,
          st::kTintPairBlockOther, st::kCyclePairBlock, st::kFocusPairBlock}) {
      // The whole block is filled with the low 12 bits of its own address, so whichever of its
      // floats a test reads back names the block. Values up to 4095 are exact as floats. Two
      // blocks can be told apart only if their low 12 bits differ.
      for (uint32_t i = 0; i < 32; i += 4) rex::Store<float>(block + i, static_cast<float>(block & 0xFFF));
    }
    sound_.emplace(std::initializer_list<int32_t>{kEffectSoundSlot});
    InstallStage(0);
  }
  void TearDown() override {
    // The rig goes first, while the stage and its guest memory are still up, in the reverse order
    // of SetUp.
    sound_.reset();
    EffectSystemShutdown();
    StageTest::TearDown();
  }
  // One component of the pair is enough to tell which block was copied, since every float of a
  // block holds the same mark.
  static float PairMark() { return SystemWorkAt(*gSystemWork).light_colour_b.w; }
  // The flags of the live records of a priority, oldest first (a new record goes before those of its priority).
  static std::vector<uint32_t> Flags(uint32_t priority) {
    std::vector<uint32_t> flags;
    // The walk runs from the tail's neighbour along prev until it meets the head, which is a list
    // end and not a record. In an empty list the first step is already the head and the result is
    // empty.
    for (uint32_t task = gEffectTaskList->tail.prev.address(); task != rex::GuestAddressOf(&gEffectTaskList->head);
         task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
      if (rex::GuestPtr<EffectTask>(task)->priority == priority)
        flags.push_back(rex::GuestPtr<EffectTask>(task)->flags);
    }
    return flags;
  }
  // Gives the oldest record of a priority, or 0 if there is none. Tests use the 0 both as a failed
  // spawn and as the expected result of a spawn that must not happen.
  static uint32_t FirstOf(uint32_t priority) {
    for (uint32_t task = gEffectTaskList->tail.prev.address(); task != rex::GuestAddressOf(&gEffectTaskList->head);
         task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
      if (rex::GuestPtr<EffectTask>(task)->priority == priority) return task;
    }
    return 0;
  }
  // The hook goes into the first entry of the hook table, the one for stage 0, and 0 there selects
  // the default spawn. All three values have to be in place before StageObjectsRespawn, because
  // the spawn works from them.
  void Respawn(uint32_t hook, uint32_t variant, int32_t no_manager_tasks) {
    rex::Store<uint32_t>(st::kStageSpawnHooks, hook);
    gEffectWork->current_index = variant;
    gEffectWork->no_manager_tasks = no_manager_tasks;
    StageObjectsRespawn();
  }

  // The sounds the effects started on the driver, in order.
  std::vector<int32_t> Started() const { return sound_->Sounds(kEffectSoundSlot); }
  // Optional, because the rig has to be built after StageTest::SetUp and destroyed before
  // StageTest::TearDown; a plain member would live from the fixture's constructor to its
  // destructor.
  std::optional<SoundDriverRig> sound_;
};

TEST_F(StageSpawnHooksTest, EachHookSpawnsItsListsAndEffectsAndSetsItsStageVectorPair) {
  // Slots 2 and 3 of variant 0 get motion bindings for the ambient models.
  const uint32_t slots = rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[0].slots;
  rex::GuestLocal<std::array<StageModelAnim, 2>> bindings;
  // Guest stack memory is not cleared by itself; zeroing gives both bindings a time of 0.0 and no
  // object.
  std::memset(rex::GuestPtr<uint8_t>(bindings.address()), 0, sizeof(StageModelAnim) * 2);
  for (uint32_t k = 0; k < 2; ++k) {
    rex::GuestPtr<StageModelSlot>(slots)[2 + k].binding_anim = bindings.address() + sizeof(StageModelAnim) * k;
  }
  struct Case {
    const char* name;
    uint32_t hook;  // 0: the default spawn
    uint32_t variant;
    int32_t no_manager_tasks;
    uint32_t pair;
    // List B shares priority 0x81000000 with list C, so the priority alone does not identify a
    // list C record; its mark bit does.
    size_t list_c;                       // records with list C's priority and mark
    std::vector<uint32_t> hook_effects;  // flags of the 0x83000000 records
    size_t cycles;                       // records of 0x80000000 in draw pass 2
  };
  // The cases run one after another on the same stage, and their exact counts rely on each respawn
  // dropping the records of the case before. The two flash cases differ only in no_manager_tasks:
  // with 1 the pair is still set but none of the three effects appears. The cycle hook, in
  // contrast, makes its record even with 1.
  const Case cases[] = {
      {"default", 0, 0, 1, st::kStageVectorPairBlock, 1, {}, 0},
      {"tinted", rex::GuestAddressOfFunction<&StageObjectsSpawnTinted>(), 0, 1, st::kTintedPairBlock, 1, {}, 0},
      {"tint, variant 0", rex::GuestAddressOfFunction<&StageSpawnHookTint>(), 0, 1, st::kTintPairBlockFirst, 1, {}, 0},
      {"tint, variant 1", rex::GuestAddressOfFunction<&StageSpawnHookTint>(), 1, 1, st::kTintPairBlockOther, 0, {}, 0},
      {"flash",
       rex::GuestAddressOfFunction<&StageSpawnHookFlash>(),
       0,
       0,
       st::kFlashPairBlock,
       0,
       {0x41, 0x41, 0x42},
       0},
      {"flash without manager tasks",
       rex::GuestAddressOfFunction<&StageSpawnHookFlash>(),
       0,
       1,
       st::kFlashPairBlock,
       0,
       {},
       0},
      {"cycle", rex::GuestAddressOfFunction<&StageSpawnHookCycle>(), 0, 1, st::kCyclePairBlock, 0, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Respawn(c.hook, c.variant, c.no_manager_tasks);
    EXPECT_EQ(PairMark(), static_cast<float>(c.pair & 0xFFF));
    size_t list_c = 0;
    for (const uint32_t flags : Flags(0x81000000)) list_c += (flags & kStageMarkListC) != 0 ? 1 : 0;
    EXPECT_EQ(list_c, c.list_c);
    EXPECT_EQ(Flags(kStageHookEffectPriority), c.hook_effects);
    size_t cycles = 0;
    // The base record and list A have this priority too, with flags 0x08 and 0x10, so the draw
    // pass is what singles out the cycle.
    for (const uint32_t flags : Flags(kCyclePriority)) cycles += (flags & kEffectPassMask) == 2 ? 1 : 0;
    EXPECT_EQ(cycles, c.cycles);
  }
}

TEST_F(StageSpawnHooksTest, TheFlashCountsDownFlashesWithItsSoundFadesAndCountsDownAgain) {
  gEffectWork->no_manager_tasks = 0;
  // An empty list makes sure that the record FirstOf finds is the flash spawned below.
  EffectTaskInit();
  sdk::crt::srand(1);  // a first value below 32767: the fixed countdown
  EffectFlashSpawn();
  const uint32_t flash = FirstOf(kStageHookEffectPriority);
  ASSERT_NE(flash, 0u);
  const FlashWork& work = *rex::GuestPtr<FlashWork>(EffectWorkArea(flash));
  // The random constant is 1000, so exactly 10 shows that the random part added nothing to this
  // first countdown.
  EXPECT_EQ(work.countdown, kFlashFixed);
  struct Frame {
    float step;
    float countdown, intensity;
    size_t sounds;
  };
  // The rows are one continuous run, each starting from the state the row before left. The
  // countdown stands still while the flash fades, and the update that starts a flash does not fade
  // it yet. In the last row 0.75 - 0.25 x 4 = -0.25 is below 0.0, so the intensity is held at 0.0
  // and the countdown is set to 20.
  const Frame frames[] = {
      {0.0f, 10.0f, 0.0f, 0},   // a step of 0 moves nothing
      {-1.0f, 10.0f, 0.0f, 0},  // nor does a negative one
      {6.0f, 4.0f, 0.0f, 0},    //
      {4.0f, 0.0f, 0.75f, 1},   // at 0 the flash starts with sound 43
      {1.0f, 0.0f, 0.5f, 1},    // it fades by the rate x the step
      {2.0f, 0.0f, 0.0f, 1},    // landing on 0.0 exactly: no new countdown
      {1.0f, -1.0f, 0.75f, 2},  // so the next update flashes at once
      {4.0f, 20.0f, 0.0f, 2},   // below 0.0: the countdown starts again
  };
  for (const Frame& f : frames) {
    gEffectWork->time_step = f.step;
    EffectFlashUpdate(flash);
    sound_->Tick();  // past the driver's repeat filter: each flash's sound is a voice of its own
    EXPECT_EQ(work.countdown, f.countdown) << f.step;
    EXPECT_EQ(work.intensity, f.intensity) << f.step;
    // The third column counts all sounds since the start of the test, not those of one update.
    EXPECT_EQ(Started().size(), f.sounds) << f.step;
  }
  EXPECT_EQ(Started(), (std::vector<int32_t>{43, 43}));
}

TEST_F(StageSpawnHooksTest, AnAmbientModelWaitsARandomWhileAndStartsAgainWithOneOfItsSounds) {
  gEffectWork->no_manager_tasks = 0;
  EffectTaskInit();
  const uint32_t slots = rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[0].slots;
  rex::GuestLocal<StageModelAnim> binding;
  std::memset(rex::GuestPtr<uint8_t>(binding.address()), 0, sizeof(StageModelAnim));
  // The 5.0 also makes a restart visible: the time keeps this value while the model waits and
  // drops to 0.0 when it starts again.
  binding->time = 5.0f;  // no binding: a motion of length 0 has ended
  rex::GuestPtr<StageModelSlot>(slots)[2].binding_anim = binding.address();
  sdk::crt::srand(4);
  // The draws are taken ahead from seed 4 and the seed is then set again, so the spawn gets the
  // same four numbers. This fixes their order: size of x, sign of x, size of z, sign of z. One
  // more draw in between would shift the ones after it.
  std::vector<int32_t> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(sdk::crt::rand());
  sdk::crt::srand(4);
  EffectAmbientModelSpawn(slots + 2 * sizeof(StageModelSlot));
  const uint32_t ambient = FirstOf(kStageHookEffectPriority);
  ASSERT_NE(ambient, 0u);
  const AmbientModelWork& work = *rex::GuestPtr<AmbientModelWork>(EffectWorkArea(ambient));
  // The distance lies in 1500 to 2199, and the low bit of the next draw makes it negative. A draw
  // of 1400 gives 1500, and an odd draw after it gives -1500.
  const float x = static_cast<float>(draws[0] % 700 + 1500);
  EXPECT_EQ(work.offset_x, (draws[1] & 1) != 0 ? -x : x);
  const float z = static_cast<float>(draws[2] % 700 + 1500);
  EXPECT_EQ(work.offset_z, (draws[3] & 1) != 0 ? -z : z);
  EXPECT_EQ(work.offset_y, 0.0f);

  // Each update while it waits draws k and m: it starts again once the wait passes m + 4 / k.
  gEffectWork->time_step = 1.0f;
  // With k = 2 and m = 10 the model restarts once the wait is above 12. With k = 0 the float
  // division gives infinity and it cannot restart on that update. The largest finite limit is 49 +
  // 4 = 53, so from a wait of 54 on any k but 0 restarts it, and 200 updates leave ample room.
  for (int frame = 0; frame < 200 && Started().empty(); ++frame) {
    // The expected wait already includes this update's step of 1.0, as the limit is compared with
    // the wait after it has advanced.
    const float wait = work.wait + 1.0f;
    sdk::crt::srand(100 + frame);
    const int32_t k = sdk::crt::rand() % 5;
    const int32_t m = sdk::crt::rand() % 50;
    const bool restart = wait > static_cast<float>(m) + 4.0f / static_cast<float>(k);
    // The third draw picks sound 44, 45 or 46. It is taken here even when there is no restart,
    // which does no harm because the seed is set again before the update.
    const int32_t sound = 44 + sdk::crt::rand() % 3;
    sdk::crt::srand(100 + frame);
    EffectAmbientModelUpdate(ambient);
    EXPECT_EQ(work.wait, restart ? 0.0f : wait) << frame;
    EXPECT_EQ(binding->time, restart ? 0.0f : 5.0f) << frame;
    if (restart) {
      EXPECT_EQ(Started(), std::vector<int32_t>{sound});
    }
  }
  EXPECT_EQ(Started().size(), 1u) << "the model started again within 200 updates";
}

TEST_F(StageSpawnHooksTest, TheCycleScrollsSoundsAndTurnsAtItsBoundsAfterItsHolds) {
  gEffectWork->no_manager_tasks = 0;
  Respawn(rex::GuestAddressOfFunction<&StageSpawnHookCycle>(), 0, 0);
  uint32_t cycle = 0;
  for (uint32_t task = gEffectTaskList->tail.prev.address(); task != rex::GuestAddressOf(&gEffectTaskList->head);
       task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
    // The record is searched by its draw function, since its update function changes between rise
    // and fall.
    if (EffectRecordAt(task).draw == rex::GuestAddressOfFunction<&EffectCycleDraw>()) cycle = task;
  }
  ASSERT_NE(cycle, 0u);
  ASSERT_EQ(EffectRecordAt(cycle).update, rex::GuestAddressOfFunction<&EffectCycleRise>());
  CycleWork& work = *rex::GuestPtr<CycleWork>(EffectWorkArea(cycle));
  const auto update = [&](float step) {
    gEffectWork->time_step = step;
    // The update is called through the record and not by name, so after a turn the same lambda
    // runs the fall.
    rex::GuestCall(EffectRecordAt(cycle).update, cycle);
  };

  // Time standing still moves nothing.
  for (const float step : {0.0f, -1.0f}) {
    gEffectWork->time_step = step;
    update(step);
    EXPECT_EQ(work.u, 0.0f);
    EXPECT_EQ(work.intensity, kCycleFloor);
    EXPECT_EQ(work.sound_timer, 0.0f);
  }
  // The first update fires the sound event at once: at the floor, below the first step, no sound.
  constexpr float kUnsetVolume = 2.0f;
  // A volume set by hand serves as a marker: the event can fire without starting a sound, and then
  // the changed volume is the only trace it leaves on the driver.
  sound_->driver().slots[kEffectSoundSlot].volume = kUnsetVolume;
  gEffectWork->time_step = 1.0f;
  update(1.0f);
  EXPECT_NE(sound_->Volume(kEffectSoundSlot), kUnsetVolume) << "the sound event sets the bank's volume";
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(work.u, 0.5f);
  EXPECT_EQ(work.v, 1.0f) << "below 0.0 becomes 1.0";
  EXPECT_EQ(work.intensity, kCycleFloor + kCycleRate);
  update(1.0f);
  // Exactly 1.0 is kept, as only a value above it wraps. The wrap goes to the other end and drops
  // the remainder: the next update makes 1.5 into 0.0, not 0.5.
  EXPECT_EQ(work.u, 1.0f);
  EXPECT_EQ(work.v, 0.25f);
  update(1.0f);
  EXPECT_EQ(work.u, 0.0f) << "past 1.0 becomes 0.0";
  EXPECT_EQ(work.intensity, 1.0f) << "at full";
  // The hold starts counting in the same update that brings the intensity to full.
  EXPECT_EQ(work.hold, 1.0f);
  // A hold of 251 never turns, one above 349 always does.
  gEffectWork->no_manager_tasks = 1;
  // The turning point is random, so the two large steps are chosen to fall on either side of its
  // range: 1 + 250 = 251, then 251 + 99 = 350. That way the test needs no seed.
  gEffectWork->time_step = 250.0f;
  update(250.0f);
  EXPECT_EQ(work.hold, 251.0f);
  EXPECT_EQ(EffectRecordAt(cycle).update, rex::GuestAddressOfFunction<&EffectCycleRise>());
  const float timer = work.sound_timer;
  gEffectWork->time_step = 99.0f;
  update(99.0f);
  // The turn clears the hold and swaps the record's update function to the fall; the hold has kept
  // counting without the manager tasks.
  EXPECT_EQ(work.hold, 0.0f);
  EXPECT_EQ(EffectRecordAt(cycle).update, rex::GuestAddressOfFunction<&EffectCycleFall>());
  EXPECT_EQ(work.sound_timer, timer) << "no sound timer without the manager tasks";
  gEffectWork->time_step = 1.0f;
  // Three steps of 0.25 are enough to take the intensity from 1.0 to the floor of 0.25.
  for (int i = 0; i < 3; ++i) update(1.0f);
  EXPECT_EQ(work.intensity, kCycleFloor) << "the fall stops at the floor";
}

TEST_F(StageSpawnHooksTest, TheCycleSoundFollowsTheIntensity) {
  struct Case {
    float level;
    std::vector<int32_t> sounds;  // for an odd, then an even parity draw
  };
  // The levels are measured against the steps 0.5, 0.75 and 0.875 from SetUp, and a level equal to
  // a step has reached it. Below the first there is no sound, between steps the parity picks one
  // of two neighbouring sounds, and above the last both parities give 45.
  for (const Case& c : {Case{0.25f, {}}, Case{0.5f, {43, 44}}, Case{0.75f, {44, 45}}, Case{1.0f, {45, 45}}}) {
    std::vector<int32_t> heard;
    for (const bool odd : {true, false}) {
      // A seed whose second value has the parity asked for.
      uint32_t seed = 1;
      // The cycle step takes one draw before the parity draw, so the search throws the first value
      // away and tests the low bit of the second.
      for (;; ++seed) {
        sdk::crt::srand(seed);
        sdk::crt::rand();
        if (((sdk::crt::rand() & 1) != 0) == odd) break;
      }
      rex::GuestLocal<CycleWork> work;
      *work = CycleWork{};
      // The rest of the work area is zero, and with the sound timer at 0.0 the event fires in the
      // very first step.
      work->intensity = c.level;
      gEffectWork->no_manager_tasks = 0;
      gEffectWork->time_step = 1.0f;
      sound_->Clear();
      // The search has used up the seed's values, so the seed is set again right before the step;
      // no other draw may come between.
      sdk::crt::srand(seed);
      EffectCycleStep(work.address());
      const std::vector<int32_t> started = Started();
      heard.insert(heard.end(), started.begin(), started.end());
    }
    EXPECT_EQ(heard, c.sounds) << c.level;
  }
}

TEST_F(StageSpawnHooksTest, TheBillboardCyclesWithoutManagerTasksButItsOffsetsStandStill) {
  gEffectWork->no_manager_tasks = 0;
  EffectTaskInit();
  BillboardCycleSpawn();
  const uint32_t billboard = FirstOf(kCyclePriority);
  ASSERT_NE(billboard, 0u);
  EXPECT_EQ(EffectRecordAt(billboard).parameter, gEffectWork->installed.model_slots);
  const CycleWork& work = *rex::GuestPtr<CycleWork>(EffectWorkArea(billboard));
  gEffectWork->time_step = 1.0f;
  BillboardCycleRise(billboard);
  EXPECT_EQ(work.u, 0.5f);
  EXPECT_EQ(work.intensity, 0.5f + kCycleRate) << "from its own floor";
  // From here only the intensity moves, 0.75 + 0.25 = 1.0, while u keeps the 0.5 of the update
  // before.
  gEffectWork->no_manager_tasks = 1;
  BillboardCycleRise(billboard);
  EXPECT_EQ(work.u, 0.5f);
  EXPECT_EQ(work.intensity, 1.0f);
  EXPECT_TRUE(Started().empty());
  // The list is emptied so that the billboard spawned earlier cannot be found again;
  // no_manager_tasks is still 1.
  EffectTaskInit();
  BillboardCycleSpawn();
  EXPECT_EQ(FirstOf(kCyclePriority), 0u) << "not spawned without the manager tasks";
}

TEST_F(StageSpawnHooksTest, NearFadeObjectsFadeWhileNoFighterIsNearerToTheCameraInTheGroundPlane) {
  MatrixStackInit();
  // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity matrix and distances to the
  // camera are plain distances to the origin.
  for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the camera at the origin
  for (uint32_t k = 0; k < 2; ++k) {
    *rex::GuestPtr<Vec4>(st::kNearFadePositions + 16 * k) = Vec4{10.0f * static_cast<float>(k + 1), 0.0f, 0.0f, 1.0f};
  }
  // The reference positions must be written before this respawn: the first record's work area
  // holds its 10.0 right after the spawn.
  Respawn(rex::GuestAddressOfFunction<&StageSpawnHookNearFade>(), 0, 0);
  std::vector<uint32_t> fades;
  for (uint32_t task = gEffectTaskList->tail.prev.address(); task != rex::GuestAddressOf(&gEffectTaskList->head);
       task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
    if (EffectRecordAt(task).update == rex::GuestAddressOfFunction<&NearFadeUpdate>()) fades.push_back(task);
  }
  ASSERT_EQ(fades.size(), 2u) << "one for each object of list B";
  const uint32_t slots = rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[0].slots;
  // List B's second object uses slot 2 of the variant.
  EXPECT_EQ(EffectRecordAt(fades[1]).parameter, slots + 2 * sizeof(StageModelSlot));
  EXPECT_EQ(EffectRecordAt(fades[1]).flags, 0x20u);
  const uint32_t fade = fades[0];
  NearFadeWork& work = *rex::GuestPtr<NearFadeWork>(EffectWorkArea(fade));
  EXPECT_EQ(work.reference.x, 10.0f);
  EXPECT_EQ(work.alpha, 1.0f);

  *gBattleWork = gBattleWorkBlock.address();
  BattleWork& battle = *gBattleWorkBlock;
  struct Case {
    const char* name;
    Vec4 reference, first, second;
    float faded;
    int32_t no_manager_tasks;
    float alpha;
    uint32_t pass;
  };
  // All rows work on the same record, so a row can depend on the one before. In the fifth the
  // fighter at 1 is nearer than the object at distance 5, which would make it opaque, yet without
  // the manager tasks the 0.5 and pass 2 of the fourth row remain. A tie is not nearer: in the
  // third row both are at 5 and the object fades.
  const Case cases[] = {
      {"a fighter nearer", {10, 0, 0, 1}, {5, 0, 0, 1}, {20, 0, 0, 1}, 0.5f, 0, 1.0f, 0},
      {"the other fighter nearer", {10, 0, 0, 1}, {20, 0, 0, 1}, {0, 0, 9, 1}, 0.5f, 0, 1.0f, 0},
      {"as near as the object, the fighter's height left out",
       {5, 0, 0, 1},
       {5, 9, 0, 1},
       {20, 0, 0, 1},
       0.5f,
       0,
       0.5f,
       2},
      {"the object's height counts", {3, 4, 0, 1}, {5, 0, 0, 1}, {9, 0, 0, 1}, 0.5f, 0, 0.5f, 2},
      {"without the manager tasks it stays", {3, 4, 0, 1}, {1, 0, 0, 1}, {9, 0, 0, 1}, 0.5f, 1, 0.5f, 2},
      {"a faded alpha of 1 or more is opaque", {50, 0, 0, 1}, {60, 0, 0, 1}, {90, 0, 0, 1}, 1.5f, 0, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rex::Store<float>(st::kNearFadeAlpha, c.faded);
    work.reference = c.reference;
    battle.fighters[0].ref_points[0] = c.first;
    battle.fighters[1].ref_points[0] = c.second;
    gEffectWork->no_manager_tasks = c.no_manager_tasks;
    NearFadeUpdate(fade);
    EXPECT_EQ(work.alpha, c.alpha);
    // The pass follows the alpha: 0 while opaque, 2 while faded. Only the pass bits may change, so
    // the 0x20 mark is checked after each update as well.
    EXPECT_EQ(EffectRecordAt(fade).flags & kEffectPassMask, c.pass);
    EXPECT_EQ(EffectRecordAt(fade).flags & 0x20u, 0x20u);
  }
  *gBattleWork = 0;
}

TEST_F(StageSpawnHooksTest, TheFocusKindFollowsTheFightersMidpointAndSnapsItsFloorToWholeSteps) {
  rex::GuestLocal<std::array<uint32_t, 6>> scrolls;  // two entries: object, u rate, v rate
  const float rates[6] = {0.0f, 0.5f, 0.25f, 0.0f, -0.5f, 0.75f};
  // The object numbers are stored as 0.0, whose bits are those of the integer 0, so both 12-byte
  // entries belong to object 0.
  for (uint32_t i = 0; i < 6; ++i) rex::Store<float>(scrolls.address() + 4 * i, rates[i]);
  (*gStageInfo)[0].variants[0].scrolls = scrolls.address();
  *gStageSixRequest = 1;
  Respawn(rex::GuestAddressOfFunction<&StageSpawnHookFocus>(), 0, 1);
  EXPECT_EQ(PairMark(), static_cast<float>(st::kFocusPairBlock & 0xFFF));
  EXPECT_EQ(*gStageSixRequest, 0u) << "a request made before the spawn is dropped";
  const uint32_t slots = rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[0].slots;
  struct Made {
    uint32_t priority, flags, slot;
    bool operator==(const Made&) const = default;
  };
  std::vector<Made> made;
  uint32_t point = 0;
  uint32_t scroll = 0;
  for (uint32_t task = gEffectTaskList->tail.prev.address(); task != rex::GuestAddressOf(&gEffectTaskList->head);
       task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
    const EffectTask& record = *rex::GuestPtr<EffectTask>(task);
    // A parameter of 0 is no slot address, and the index computed below would be meaningless for
    // it.
    if (record.parameter == 0) continue;  // the base record
    made.push_back({record.priority, record.flags, (record.parameter - slots) / 16});
    // The point and the floor have the same priority and flags, so the records are told apart by
    // their update functions.
    if (record.update == rex::GuestAddressOfFunction<&FocusPointUpdate>()) point = task;
    if (record.update == rex::GuestAddressOfFunction<&FocusScrollUpdate>()) scroll = task;
  }
  // No scenery list; the point, the floor, the scrolling and the animated objects.
  EXPECT_EQ(made, (std::vector<Made>{
                      {0x80000000, 0x10, 0}, {0x80000000, 0x10, 1}, {0x81000000, 0x20, 2}, {0x82000000, 0x80, 3}}));
  ASSERT_NE(point, 0u);
  ASSERT_NE(scroll, 0u);
  const FocusFollowerWork& follower = *rex::GuestPtr<FocusFollowerWork>(EffectWorkArea(scroll));
  // The follower holds the guest address of the point's work area, not a position, so it depends
  // on the point's record staying alive.
  EXPECT_EQ(follower.focus, EffectWorkArea(point));
  // Of object 0's two entries the record takes the second, 12 bytes in, with the rates -0.5 and
  // 0.75.
  EXPECT_EQ(follower.scroll, scrolls.address() + 12);

  rex::Store<float>(st::kFocusFollow, 0.5f);
  *gBattleWork = gBattleWorkBlock.address();
  gBattleWorkBlock->fighters[0].position = Vec4{2.0f, 4.0f, 6.0f, 1.0f};
  gBattleWorkBlock->fighters[1].position = Vec4{4.0f, 8.0f, 10.0f, 1.0f};  // midpoint (3, 6, 8)
  const Vec4& focus = *rex::GuestPtr<Vec4>(EffectWorkArea(point));
  struct Step {
    float step;
    uint32_t snap;
    float x, z;
  };
  // With a follow factor of 0.5 the first step covers half the way from (0, 0) to the midpoint's x
  // and z, (3, 8), giving (1.5, 4). A step of 0.0 leaves it there. The snap goes straight to the
  // midpoint even with a negative step, and the last step has no distance left to cover.
  for (const Step& s :
       {Step{1.0f, 0, 1.5f, 4.0f}, Step{0.0f, 0, 1.5f, 4.0f}, Step{-1.0f, 1, 3.0f, 8.0f}, Step{1.0f, 0, 3.0f, 8.0f}}) {
    gEffectWork->time_step = s.step;
    *gStageSixRequest = s.snap;
    FocusPointUpdate(point);
    EXPECT_EQ(focus.x, s.x) << s.step << " " << s.snap;
    EXPECT_EQ(focus.z, s.z) << s.step << " " << s.snap;
    EXPECT_EQ(focus.y, 0.0f) << "always on the ground";
    // Each update uses up the request, so one snap does not carry over into the next frame.
    EXPECT_EQ(*gStageSixRequest, 0u);
  }
  gEffectWork->time_step = 1.0f;
  FocusScrollUpdate(scroll);
  FocusScrollUpdate(scroll);
  FocusScrollUpdate(scroll);
  EXPECT_EQ(follower.u, 0.0f) << "entry 1's rate -0.5: below 0.0 becomes 1.0, then 0.5, then 0.0";
  EXPECT_EQ(follower.v, 0.75f) << "0.75, then 1.5 becomes 0.0, then 0.75";
  *gBattleWork = 0;

  // The floor's origin: whole steps of 10 (inverse 0.1), truncated toward zero.
  rex::Store<float>(st::kFocusGridInverseStep, 0.125f);
  // Step and inverse step are separate constants and have to be reciprocals, here 8 and 0.125. For
  // 20: 20 x 0.125 = 2.5, truncated to 2, times 8 is 16. For -20 truncation gives -2 and so -16,
  // where rounding down would give -24.
  rex::Store<float>(st::kFocusGridStep, 8.0f);
  for (const auto& [x, origin] : std::vector<std::pair<float, float>>{
           {20.0f, 16.0f}, {-20.0f, -16.0f}, {7.9f, 0.0f}, {-7.9f, 0.0f}, {8.0f, 8.0f}}) {
    // The input height of 5 is dropped: the origin's y is 0.0.
    const Vec4 o = TileFloorOrigin(Vec4{x, 5.0f, x, 1.0f});
    EXPECT_EQ(o.x, origin) << x;
    EXPECT_EQ(o.z, origin) << x;
    EXPECT_EQ(o.y, 0.0f);
  }
}

}  // namespace
}  // namespace qvr1::testing
