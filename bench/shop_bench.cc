// One frame of the skill shop (sub-screen E) with its board of five rows, the
// two prices, the points counter rolling, the caption and the special row's
// card window open: the task pass over E's tasks, the skill card's tasks and
// both draw-list passes, drawn into the recording renderer of the render
// tests. E's files are the test game data's (its sheets, packages, skill table
// and models), handed over as the loader leaves them, the packages prepared by
// this program's own preparers and their images made textures by the
// renderer's texture workers; the record's fighters are a new record's, in
// whose categories the table's skills are drawn. Before the timing the first
// frames are checked: each draws the shop's batches and the models' parts, and
// their commands have the digest they were verified with. Printed: the frame's
// share of a 60 Hz frame (goal: under 2 %), and, from one frame with both draw
// passes held back, the draw-list requests and the draw scratch bytes the
// frame queues.
//
// Measured on a machine shared with other builds, pinned to one core, median
// of five repetitions, on the hub tests' stand-in files (no models): 80-97 us,
// 0.48-0.58 % of a frame, 87 tasks drawing 41 batches; 41 draw-list requests
// and 4,368 bytes of draw scratch a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/batch_frame_check.h"
#include "bench/loaded_files.h"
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
#include "game/scene/flow/services/random_bits.h"
#include "game/services/input/pads.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/guest_runtime.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/shared_screens/shared_screen_files.h"

namespace {

constexpr double kShopGoalShare = 0.02;
constexpr uint32_t kShopArenaBytes = 0x40000;
constexpr uint32_t kShopPoolBytes = 0x2000000;
// The frames checked before the timing, and the digest of their commands.
constexpr int32_t kShopCheckedFrames = 4;
constexpr uint64_t kShopFramesDigest = 0x342507E3D0BEC7E8ull;
// A new record's fighters (0, 1, 4, 6 and 7), in whose categories the test game data's skills are drawn.
constexpr uint32_t kShopFighters = 0xD3;

[[noreturn]] void ShopBenchDie(const char* why) {
  std::fprintf(stderr, "shop bench: %s\n", why);
  std::exit(1);
}

class ShopFrameStage : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 public:
  // The timed frames' device records go undecoded; a frame after them is counted.
  using BatchTest::DropFrameCommands;
  void Start() {
    SetUp();
    RandomSeedInit();
    const uint32_t arena = MemAlloc(kShopArenaBytes);
    arena_ = {arena, kShopArenaBytes, arena};
    pools_.emplace(64, 64);
    textures_.emplace(pool(), renderer_);
    const std::vector<uint8_t>& table = entries_[qvr1::testing::kSkillTableFile];
    std::memcpy(rex::GuestPtr<uint8_t>(table_.address()), table.data(), table.size());
    *gSkillTable = table_.address();
    std::memset(rex::GuestPtr<uint8_t>(record_.address()), 0, kSaveRecordSize);
    SaveRecord& record = *rex::GuestPtr<SaveRecord>(record_.address());
    record.points = 99999;
    record.fighter_mask = kShopFighters;
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
    recorder_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return qvr1::testing::LoaderPools::FinishedEntry(entries_, std::get<int32_t>(arguments[0]),
                                                       std::get<int32_t>(arguments[2]));
    };
    recorder_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    recorder_.otherwise = qvr1::testing::kSkip;
    watch_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
    ScreenELoad();
    ScreenEStart();
    const auto step = [this](uint16_t pressed, uint16_t repeat) {
      Frame(pressed, repeat);
      Count();
    };
    for (int f = 0; f < 60; ++f) step(0, 0);
    step(PadBtnBottom, 0);  // the greeting cut short: the board
    for (int f = 0; f < 20; ++f) step(0, 0);
    step(0, PadBtnUp);  // to the special row
    step(0, 0);
    step(PadBtnLeftFace, 0);  // X: its card window
    for (int f = 0; f < 40; ++f) step(0, 0);
    if (gSkillCard->tasks[0] == 0) ShopBenchDie("the card window did not open");
    // The points roll: the counter starts far from the points each frame.
    counter_ = ScreenEGlobals->tasks[shop::kCounterSlot];
  }
  void Stop() {
    ScreenERelease();
    sound_calls_.reset();
    screen_calls_.reset();
    watch_.reset();
    textures_.reset();
    pools_.reset();
    TearDown();
  }
  void TestBody() override {}
  // Room for the test game data's files.
  uint32_t PoolBytes() const override { return kShopPoolBytes; }

  void Frame(uint16_t pressed = 0, uint16_t repeat = 0) {
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.pressed = pressed;
    pad.repeat = repeat;
    if (counter_ != 0) rex::GuestPtr<ScreenENumberWork>(counter_ + kSpriteTaskWorkOffset)->value = 0;
    TaskRunAll();
    pad.pressed = 0;
    pad.repeat = 0;
    recorder_.heard.clear();
  }
  // The frame's batches counted.
  void Count() { drawn_ = TakeDrawnBatches().size(); }
  // The first frames: the shop's batches and the models' parts drawn, and the frames' commands as they were
  // verified.
  void Check() {
    qvr1::bench::CheckBatchFrames("shop bench", "the checked frames' commands", device_, kShopCheckedFrames,
                                  qvr1::bench::ModelParts::kDrawn, kShopFramesDigest, [this] { Frame(); });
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
    Frame();
    Count();
    requests = gDrawList->count;
    scratch = gDrawScratch->cursor - gDrawScratch->start;
    DrawListClear();
    for (const uint32_t task : passes) rex::GuestPtr<TaskRecord>(task)->update = pass;
  }
  size_t drawn() const { return drawn_; }

 private:
  RenderFrameArena arena_{};
  std::optional<qvr1::testing::LoaderPools> pools_;
  std::optional<qvr1::bench::PackageTextures> textures_;
  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  qvr1::testing::GuestRegion table_{static_cast<uint32_t>(entries_[qvr1::testing::kSkillTableFile].size())};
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
  for (auto _ : state) {
    g_shop_stage->Frame();
    g_shop_stage->DropFrameCommands();
  }
  g_shop_stage->Frame();
  g_shop_stage->Count();
  state.counters["batches"] = static_cast<double>(g_shop_stage->drawn());
  state.counters["tasks"] = static_cast<double>(gTaskList->live_count);
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  ShopFrameStage stage;
  stage.Start();
  stage.Check();
  g_shop_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double share = qvr1::bench::FrameShare(reporter, "BM_ShopFrame");
  if (share >= 0.0) {
    std::printf("a frame of the skill shop: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kShopGoalShare * 100.0);
  }
  int32_t requests = 0;
  uint32_t scratch = 0;
  stage.Probe(requests, scratch);
  std::printf("queued in a frame: %d draw-list requests (of %d a pass), %u bytes of draw scratch\n", requests,
              kDrawListCapacity, scratch);
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
