// The stage's effect objects at their largest requests, drawn into the
// recording renderer of the batch tests: one frame spawns the spray command's
// 130 parameter-block triangles, group C's 48 records (seven list ids and the
// own id on the columns: a model and five drift particles each) and a
// contact's 77 effect-id records of group B (six of the ids and the own id on
// a member with a model and ten particles), which fill the 256-record list
// but for one record: every record asked for is made; then 60 frames run the
// effect list's update pass and its five draw passes as the effects age and
// end. The model records draw no meshes
// (the bench's stage has an empty model slot), everything else draws. Before
// the timing the spawn and the eight frames after it are checked: each frame
// draws, and their device commands have the digest they were verified with
// (bench/batch_frame_check.h). The spawn frame and the 61 frames together are
// timed; each is printed as a share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "bench/batch_frame_check.h"
#include "bench/model_frame.h"  // FrameShare
#include "bench/times_reporter.h"
#include "game/battle/state/battle_work.h"
#include "game/core/memory/mem_heap.h"
#include "game/render/view/view_setup.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_spawn_commands.h"
#include "game/stage/objects/effect_id_group_c.h"
#include "game/stage/objects/effect_id_groups.h"
#include "game/stage/objects/effect_id_spawn.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/image_tables/stage_image_tables.h"

namespace {

namespace st = qvr1::stage;

constexpr int32_t kStageEffectsFrames = 60;
// The spawn frame and the frames after it, checked before the timing, and their commands' digest.
constexpr int32_t kStageEffectsCheckedFrames = 8;
constexpr uint64_t kStageEffectsFramesDigest = 0x7c60e36509d7ce6c;
constexpr uint32_t kStageEffectsArenaBytes = 0x200000;
// Point 0's ids from base 0 and point 13's from base 16: member 2 of group B
// (a model and ten particles) and the columns of group C (own id 5, list id base + 2).
constexpr int16_t kGroupBId = 2;
constexpr int32_t kGroupCPoint = 13;
constexpr int16_t kGroupCListId = 18;
constexpr int16_t kGroupCOwnId = 5;
// The contact's list ids: the most whose records (eleven an id) the list still holds beside the others.
constexpr int16_t kGroupBListIds = kFighterEffectIds - 1;

[[noreturn]] void StageEffectsBenchDie(const char* why) {
  std::fprintf(stderr, "stage effects bench: %s\n", why);
  std::exit(1);
}

class StageEffectsStage : public qvr1::testing::BatchTest {
 public:
  void Start() {
    SetUp();
    for (int i = 0; i < 16; ++i) gViewMatrix->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    const uint32_t arena = MemAlloc(kStageEffectsArenaBytes);
    if (arena == 0u) StageEffectsBenchDie("no room for the frame arena");
    render().frame_arena[render().frame_index & 1] = {arena, kStageEffectsArenaBytes, arena};
    for (const auto& word : qvr1::testing::StageImageWords()) rex::Store<uint32_t>(word.address, word.value);
    // Sizes, speeds and fades of the effects: each ends within the 60 frames or soon after.
    for (const auto& [address, value] : std::initializer_list<std::pair<uint32_t, float>>{
             {st::kEffectIdSpread, 8.0f},
             {st::kEffectIdGrey, 0.75f},
             {st::kHalf, 0.5f},
             {st::kEffectIdCurveStep, 0.05f},
             {st::kEffectIdCurveStartA, 3.0f},
             {st::kEffectIdCurveStartB, 3.0f},
             {st::kEffectIdGrowSlow, 0.05f},
             {st::kEffectIdGrowFast, 0.1f},
             {st::kEffectIdGrowLinear, 0.02f},
             {st::kEffectIdFadeCurve, 0.02f},
             {st::kEffectIdFadeLinearA, 0.02f},
             {st::kEffectIdFadeLinearB, 0.02f},
             {st::kEffectIdRise, 0.5f},
             {st::kRandomAngleScale, 0.01f},
             {st::kMinusOne, -1.0f},
             {st::kEffectIdGrowSpread, 0.5f},
             {st::kEffectIdDriftSize, 8.0f},
             {st::kEffectIdDriftSpread, 8.0f},
             {st::kEffectIdDriftRise, 0.5f},
             {st::kEffectIdDrift, 0.5f},
             {st::kEffectIdParticleSize, 4.0f},
             {st::kEffectIdParticleSizeC, 4.0f},
             {st::kEffectIdParticleSizeE, 4.0f},
             {st::kRootFactor, 1.0f},
             {st::kCmdSprayBound, 30.0f},
             {st::kCmdSprayLife, 50.0f},
             {st::kCmdSprayFall, -0.05f},
             {st::kCmdSpraySpeed, 2.0f},
             {st::kCmdSpraySpinSpread, 0.1f},
             {st::kCmdScatterScale, 0.1f},
             {st::kCmdSprayColourSpread, 0.5f},
             {st::kCmdSprayColourBase, 0.5f},
             {st::kCmdSprayFade, 0.01f},
             {st::kCmdSprayAlpha, 1.0f},
             {st::kCmdSprayAlphaFade, 0.02f},
             {st::kCmdUnitDrawScale, 1.0f / 32768.0f},
         }) {
      rex::Store<float>(address, value);
    }
    rex::Store<double>(st::kEffectIdCurveD1, 1.0 / 3.0);
    rex::Store<double>(st::kEffectIdCurveD2, 1.0);
    // A stage with one empty model slot; no sounds (the effects are outside the battle's manager tasks).
    slots_ = MemAlloc(sizeof(StageModelSlot));
    *rex::GuestPtr<StageModelSlot>(slots_) = StageModelSlot{};
    *gEffectWork = EffectWork{};
    gEffectWork->installed.model_slots = slots_;
    gEffectWork->installed.model_slot_count = 1;
    gEffectWork->no_manager_tasks = 1;
    gEffectWork->time_step = 1.0f;
    gEffectWork->flags = 0x01;  // the draw passes on
    // The contact: fighter 1's point under the spawn record, its triangle's normal along +x.
    gBattleWorkBlock->fighters[0].player_index = 1;
    inputs_ = MemAlloc(sizeof(Inputs));
    Inputs& in = *rex::GuestPtr<Inputs>(inputs_);
    in = Inputs{};
    in.spawn.position = Vec4{2.0f, 5.0f, -3.0f, 1.0f};
    in.spawn.fighter = rex::GuestAddressOf(&gBattleWorkBlock->fighters[0]);
    in.spawn.triangle = inputs_ + offsetof(Inputs, normal_word);
    in.normal_word = inputs_ + offsetof(Inputs, normal);
    in.normal = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
    in.ref = EffectModelRef{0, 4};
    // The last stage hit: its point and an aim record whose first word leads to the direction.
    in.aim_word = inputs_ + offsetof(Inputs, aim);
    in.aim = Vec4{0.0f, 2.0f, 0.0f, 1.0f};
    *rex::GuestPtr<Vec4>(rex::GuestAddressOf(&gEffectWork->last_hit_event[0])) = Vec4{-33.0f, 10.0f, 0.0f, 1.0f};
    rex::Store<uint32_t>(rex::GuestAddressOf(&gEffectWork->last_hit_event[32]), inputs_ + offsetof(Inputs, aim_word));
    Spawn();
    spawned_ = gEffectTaskList->live_count;
    if (spawned_ != kEffectTaskCapacity - 1) StageEffectsBenchDie("the requests did not fill the effect list");
  }
  void Stop() {
    EffectTaskInit();
    TearDown();
  }
  void TestBody() override {}

  // The three requests in one frame on an empty list.
  void Spawn() {
    EffectTaskInit();
    Inputs& in = *rex::GuestPtr<Inputs>(inputs_);
    const uint32_t spawn = inputs_ + offsetof(Inputs, spawn);
    const uint32_t ref = inputs_ + offsetof(Inputs, ref);
    EffectCmdSprayCAtHit(0, 0);
    for (auto& id : gEffectWork->fighter_effect_ids[1]) id = kGroupCListId;
    gEffectWork->fighter_effect_count[1] = kFighterEffectIds;
    in.spawn.point = kGroupCPoint;
    in.spawn.own_id = kGroupCOwnId;
    EffectIdSpawnGroupC(spawn, ref);
    for (auto& id : gEffectWork->fighter_effect_ids[1]) id = kGroupBId;
    gEffectWork->fighter_effect_count[1] = kGroupBListIds;
    in.spawn.point = 0;
    in.spawn.own_id = kGroupBId;
    EffectIdSpawnGroupB(spawn, ref);
  }
  // The spawn and the first frames after it: every one draws, and their commands are the ones verified.
  void Check() {
    Spawn();
    qvr1::bench::CheckBatchFrames("stage effects bench", "the checked frames' commands", device_,
                                  kStageEffectsCheckedFrames, qvr1::bench::ModelParts::kNone, kStageEffectsFramesDigest,
                                  [this] { Draw(); });
  }
  // A frame of the effect list, its device record taken as a frame's end would.
  void Frame() {
    Draw();
    commands_ = sdk::gpu::GpuTakeFrameCommands(device_).size();
  }
  uint32_t spawned() const { return spawned_; }
  size_t commands() const { return commands_; }

 private:
  // The effect list's updates, then the five draw passes, the arena empty as a new frame has it.
  void Draw() {
    RenderFrameArena& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    EffectTaskRunAll();
    EffectManagerDrawMainTask(0);
    EffectManagerDrawPass1Task(0);
    EffectManagerDrawPass2Task(0);
    EffectManagerDrawPass4Task(0);
    EffectManagerDrawPass8Task(0);
  }
  struct Inputs {
    EffectIdSpawnRecord spawn;
    EffectModelRef ref;
    rex::be<uint32_t> normal_word;
    rex::gptr<Vec4> aim_word;
    Vec4 normal;
    Vec4 aim;
  };
  uint32_t slots_ = 0;
  uint32_t inputs_ = 0;
  uint32_t spawned_ = 0;
  size_t commands_ = 0;
};

StageEffectsStage* g_stage_effects = nullptr;

void BM_StageEffectsSpawn(benchmark::State& state) {
  for (auto _ : state) g_stage_effects->Spawn();
  state.counters["records"] = static_cast<double>(g_stage_effects->spawned());
}
BENCHMARK(BM_StageEffectsSpawn)->Unit(benchmark::kMicrosecond);

void BM_StageEffectsSpawnAndFrames(benchmark::State& state) {
  for (auto _ : state) {
    g_stage_effects->Spawn();
    for (int32_t frame = 0; frame < kStageEffectsFrames; ++frame) g_stage_effects->Frame();
  }
  state.counters["last_frame_commands"] = static_cast<double>(g_stage_effects->commands());
}
BENCHMARK(BM_StageEffectsSpawnAndFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  StageEffectsStage stage;
  stage.Start();
  stage.Check();
  g_stage_effects = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double spawn = qvr1::bench::FrameShare(reporter, "BM_StageEffectsSpawn");
  const double all = qvr1::bench::FrameShare(reporter, "BM_StageEffectsSpawnAndFrames");
  if (spawn >= 0.0 && all >= 0.0) {
    std::printf(
        "%u effect records spawned in one frame: %.2f %% of a 60 Hz frame; with their %d frames of updates and "
        "draws, %.2f %% a frame on average\n",
        stage.spawned(), spawn * 100.0, kStageEffectsFrames, all / (kStageEffectsFrames + 1) * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
