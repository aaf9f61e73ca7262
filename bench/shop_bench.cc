// One frame of the skill shop (sub-screen E) with its board of five rows, the
// two prices, the points counter rolling, the caption and the special row's
// card window open: the task pass over E's tasks, the skill card's tasks and
// both draw-list passes, drawn into the recording renderer of the render
// tests. E's files are handed to it as finished loads (the hub tests' stored
// sheets of 60 images, small texture packages; no model files, so the frame
// draws no 3D model). Printed: the frame's share of a 60 Hz frame (goal: under
// 2 %), and, from one frame with both draw passes held back, the draw-list
// requests and the draw scratch bytes the frame queues.
//
// Measured on a machine shared with other builds, pinned to one core, median
// of five repetitions: 80-97 us, 0.48-0.58 % of a frame, 87 tasks drawing 41
// batches; 41 draw-list requests and 4,368 bytes of draw scratch a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_setup.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/guest_runtime.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/frontend/hub/shop_files.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/live_tasks.h"

namespace {

constexpr double kShopGoalShare = 0.02;
constexpr uint32_t kShopArenaBytes = 0x40000;
constexpr int32_t kShopSkill = 7;

class ShopFrameStage : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 public:
  void Start() {
    SetUp();
    const uint32_t arena = MemAlloc(kShopArenaBytes);
    arena_ = {arena, kShopArenaBytes, arena};
    pools_.emplace(64, 64);
    *gSkillTable = table_.address();
    for (int32_t s = 0; s < kSkillTableEntries; ++s) Skill(s).card_kind = 4;
    for (const int32_t s : {kShopSkill, 20, 41, 100}) {
      Skill(s).card_kind = static_cast<uint8_t>(s % 4);
      Skill(s).weight = 1;
      Skill(s).count_cap = 9;
    }
    std::memset(rex::GuestPtr<uint8_t>(record_.address()), 0, kSaveRecordSize);
    rex::GuestPtr<SaveRecord>(record_.address())->points = 99999;
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
    recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return qvr1::testing::ShopServedFile(std::get<int32_t>(arguments[0]));
    };
    recorder_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    recorder_.otherwise = qvr1::testing::kSkip;
    watch_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
    ScreenELoad();
    ScreenEStart();
    for (int f = 0; f < 60; ++f) Frame(0, 0);
    Frame(PadBtnBottom, 0);  // the greeting cut short: the board
    for (int f = 0; f < 20; ++f) Frame(0, 0);
    Frame(0, PadBtnUp);  // to the special row
    Frame(0, 0);
    Frame(PadBtnLeftFace, 0);  // X: its card window
    for (int f = 0; f < 40; ++f) Frame(0, 0);
    // The points roll: the counter starts far from the points each frame.
    counter_ = ScreenEGlobals->tasks[shop::kCounterSlot];
  }
  void Stop() {
    ScreenERelease();
    sound_calls_.reset();
    screen_calls_.reset();
    watch_.reset();
    pools_.reset();
    TearDown();
  }
  void TestBody() override {}

  void Frame(uint16_t pressed, uint16_t repeat) {
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.pressed = pressed;
    pad.repeat = repeat;
    if (counter_ != 0) rex::GuestPtr<ScreenENumberWork>(counter_ + kSpriteTaskWorkOffset)->value = 0;
    TaskRunAll();
    pad.pressed = 0;
    pad.repeat = 0;
    drawn_ = TakeDrawnBatches().size();
    recorder_.heard.clear();
  }
  // One frame with both draw passes held back: the requests and scratch bytes it queues.
  void Probe(int32_t& requests, uint32_t& scratch) {
    const uint32_t pass = rex::GuestAddressOfFunction<&ScreenEDrawPass>();
    std::vector<uint32_t> passes;
    for (const uint32_t task : qvr1::testing::LiveTaskRecords()) {
      if (rex::GuestPtr<TaskRecord>(task)->update == pass) passes.push_back(task);
    }
    for (const uint32_t task : passes)
      rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&StubNoOp>();
    Frame(0, 0);
    requests = gDrawList->count;
    scratch = gDrawScratch->cursor - gDrawScratch->start;
    DrawListClear();
    for (const uint32_t task : passes) rex::GuestPtr<TaskRecord>(task)->update = pass;
  }
  size_t drawn() const { return drawn_; }

 private:
  SkillRecord& Skill(int32_t s) { return rex::GuestPtr<SkillRecord>(table_.address())[s]; }

  RenderFrameArena arena_{};
  std::optional<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion record_{kSaveRecordSize};
  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> watch_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  uint32_t counter_ = 0;
  size_t drawn_ = 0;
};

ShopFrameStage* g_shop_stage = nullptr;

void BM_ShopFrame(benchmark::State& state) {
  for (auto _ : state) g_shop_stage->Frame(0, 0);
  state.counters["batches"] = static_cast<double>(g_shop_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  ShopFrameStage stage;
  stage.Start();
  g_shop_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_ShopFrame");
  if (share >= 0.0) {
    std::printf("a frame of the skill shop: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kShopGoalShare * 100.0);
  }
  if (gSkillCard->tasks[0] == 0) std::printf("the card window did not open: the frame holds no card\n");
  int32_t requests = 0;
  uint32_t scratch = 0;
  stage.Probe(requests, scratch);
  std::printf("queued in a frame: %d draw-list requests (of %d a pass), %u bytes of draw scratch\n", requests,
              kDrawListCapacity, scratch);
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
