// One stage frame over the stage tests' synthetic stage installed through the
// real loader: 255 live effect records (the stage's base record and scenery,
// and 249 records whose draw and update do nothing, spread over the main pass
// and passes 1, 2, 4 and 8) run the update pass and the five draw passes, and
// two fighters each ask the ground height and the three hit queries. The time
// of a frame is printed as its share of a 60 Hz frame (goal: under 3 %).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "bench/times_reporter.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/stage/stage_fixture.h"

void StageBenchRecord(uint32_t /*record*/) {}
REX_FUNC(StageBenchRecord);

namespace {

constexpr uint32_t kLiveRecords = 255;
constexpr double kFrameNanoseconds = 1e9 / 60.0;
constexpr double kGoalShare = 0.03;
constexpr uint32_t kPasses[] = {0, 1, 2, 4, 8};

// The fighters' inputs: a probe sphere and a swept segment each.
struct FighterQuery {
  StageHitProbe probe;
  Vec4 start, end;
  StageHitResult result;
};

class StageFrameStage : public qvr1::testing::StageTest {
 public:
  void Start() {
    SetUp();
    InstallStage(0);
    EffectSystemStart(1);
    const uint32_t record = rex::GuestAddressOfFunction<&StageBenchRecord>();
    for (uint32_t n = gEffectTaskList->live_count; n < kLiveRecords; ++n) {
      const uint32_t task = EffectTaskCreate(0x90000000 + n, qvr1::stage::kStageLayerRecordName, 0, record, record);
      rex::GuestPtr<EffectTask>(task)->flags = kPasses[n % 5];
    }
    gEffectWork->time_step = 1.0f;
    queries_ = sdk::crt::calloc(2, sizeof(FighterQuery));
    for (uint32_t f = 0; f < 2; ++f) {
      FighterQuery& q = Query(f);
      const float x = f == 0 ? 28.0f : -28.0f;
      q.probe = StageHitProbe{Vec4{x, 10.0f, 0.0f, 1.0f}, 6.0f, 36.0f};
      q.start = Vec4{x, 10.0f, -10.0f, 1.0f};
      q.end = Vec4{x, 10.0f, 10.0f, 1.0f};
    }
  }
  void Stop() {
    EffectSystemShutdown();
    sdk::crt::free(queries_);
    TearDown();
  }
  void TestBody() override {}

  void Frame() {
    EffectManagerDrawMainTask(0);
    EffectManagerDrawPass1Task(0);
    EffectManagerDrawPass2Task(0);
    EffectManagerDrawPass4Task(0);
    EffectTaskRunAll();
    EffectManagerDrawPass8Task(0);
    for (uint32_t f = 0; f < 2; ++f) {
      FighterQuery& q = Query(f);
      const uint32_t at = queries_ + f * static_cast<uint32_t>(sizeof(FighterQuery));
      benchmark::DoNotOptimize(EffectStageFighterUpdate(q.probe.position.x, q.probe.position.z, 0));
      benchmark::DoNotOptimize(StageHitPoint(at, 0, 0));
      benchmark::DoNotOptimize(StageHitSegmentNearest(
          at + offsetof(FighterQuery, result), at + offsetof(FighterQuery, start), at + offsetof(FighterQuery, end)));
      benchmark::DoNotOptimize(StageHitSegment(at + offsetof(FighterQuery, start), at + offsetof(FighterQuery, end)));
    }
  }

 private:
  FighterQuery& Query(uint32_t f) { return rex::GuestPtr<FighterQuery>(queries_)[f]; }
  uint32_t queries_ = 0;
};

StageFrameStage* g_stage = nullptr;

void BM_StageFrame(benchmark::State& state) {
  for (auto _ : state) g_stage->Frame();
  state.counters["records"] = static_cast<double>(gEffectTaskList->live_count);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  StageFrameStage stage;
  stage.Start();
  g_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::string name = "BM_StageFrame";
  if (reporter.Has(name + "_median")) name += "_median";
  if (reporter.Has(name)) {
    const double share = reporter.Time(name) * 1e3 / kFrameNanoseconds;
    std::printf(
        "a stage frame with %u effect records and two fighters' queries: %.2f %% of a 60 Hz frame (goal: under %.0f "
        "%%)\n",
        kLiveRecords, share * 100.0, kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
