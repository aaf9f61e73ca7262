// One frame of the panel widget as the skill chooser shows it: a full grid of
// 45 skills (five rows of nine) dimmed through the placement check, the
// cursor, the captions and sprites of the grid group, and the skill card open
// over it with its elements and overlays; the main task reads the pad in its
// card state. A frame is the task pass over every task of the panel and the
// card, which queue their draw requests (the draw list and the scratch area
// are emptied before it, as the frame's draw state does). The time of a frame
// is printed as its share of a 60 Hz frame (goal: under 1 %). Before the
// timing the first frames are checked: each queues requests, and the requests
// (their sprites, flags, render states, colours, places and corners) have the
// digest they were verified with.
//
// Measured on an 8-core machine shared with other builds, pinned to one core,
// median of five repetitions: 51 tasks posting 61 draw requests take about
// 10 us, 0.06 % of a frame.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/frame_digest.h"
#include "bench/times_reporter.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/registration.h"
#include "rex/guest_runtime.h"
#include "tests/game/frontend/widgets/panel_fixture.h"

// The loadout rules' placement check as the bench has it: every third skill refused.
int32_t PanelBenchPlacementCheck(int32_t /*slot*/, int32_t skill) { return skill % 3 == 0 ? 1 : 0; }
REX_FUNC(PanelBenchPlacementCheck);

namespace {

constexpr double kFrameNanoseconds = 1e9 / 60.0;
constexpr double kGoalShare = 0.01;
constexpr int32_t kCategory = 12;  // page 2, line 0
// The frames checked before the timing, and the digest of their requests.
constexpr int32_t kPanelCheckedFrames = 4;
constexpr uint64_t kPanelRequestsDigest = 0x87DD1F8910DD75DAull;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "panel bench: %s\n", why);
  std::exit(1);
}

// The panel tests' fixture, set up once for the whole run.
class PanelFrameStage : public qvr1::testing::PanelTest {
 public:
  void Start() {
    SetUp();
    for (int32_t id = 0; id < 45; ++id) {
      Skill(id, 1u << kCategory, static_cast<uint8_t>(id / 9), 1);
      if (id % 4 != 0) Own(0, id);
    }
    *gPanelPlacementCheck = rex::GuestAddressOfFunction<&PanelBenchPlacementCheck>();
    Create();
    PanelWidgetDraw(3, 0, 2, 0, 10);
    for (int f = 0; f < 16; ++f) Frame();
    if (Update(Slot(0)) != rex::GuestAddressOfFunction<&PanelWidgetStateGrid>()) Die("the chooser did not open");
    // The card of the skill under the cursor, as the card's load state opens it.
    overlays_ = qvr1::testing::PoolSheet({{0, 40, 20}, {1, 8, 6}, {2, 8, 6}, {3, 8, 6}, {4, 10, 4}});
    SkillCardCreate(*gSkillTable + 10 * static_cast<uint32_t>(sizeof(SkillRecord)), sheet(), data(), overlays_,
                    kPanelBase + 17, 0);
    SkillCardShow();
    rex::GuestPtr<TaskRecord>(Slot(0))->update = rex::GuestAddressOfFunction<&PanelWidgetStateCardInput>();
    for (int f = 0; f < 16; ++f) Frame();
    tasks_ = gTaskList->live_count;
  }
  void Stop() {
    SkillCardEnd();
    TearDown();
  }
  void TestBody() override {}

  // The first frames: each queues requests, and their requests are as they were verified.
  void Check() {
    qvr1::bench::Digest digest;
    for (int32_t frame = 0; frame < kPanelCheckedFrames; ++frame) {
      RunFrame();
      if (drawn_ == 0) Die("a checked frame queued no draw request");
      digest.Add(static_cast<uint32_t>(drawn_));
      // The positioned requests in the scratch area, without their data and parameter words (addresses).
      for (uint32_t at = gDrawScratch->start; at < gDrawScratch->cursor; at += sizeof(PositionedDrawRecord)) {
        const auto* record = rex::GuestPtr<uint8_t>(at);
        digest.Bytes(record + offsetof(PositionedDrawRecord, texture_index),
                     sizeof(PositionedDrawRecord) - offsetof(PositionedDrawRecord, texture_index));
      }
    }
    qvr1::bench::CheckDigest("panel widget bench", "the checked frames' requests", digest.value(),
                             kPanelRequestsDigest);
  }
  void RunFrame() {
    Frame();
    drawn_ = gDrawList->count;
  }
  int32_t drawn() const { return drawn_; }
  uint32_t tasks() const { return tasks_; }

 private:
  uint32_t overlays_ = 0;
  uint32_t tasks_ = 0;
  int32_t drawn_ = 0;
};

PanelFrameStage* g_stage = nullptr;

void BM_PanelFullGridWithTheCardOpen(benchmark::State& state) {
  for (auto _ : state) g_stage->RunFrame();
  state.counters["tasks"] = static_cast<double>(g_stage->tasks());
  state.counters["draws"] = static_cast<double>(g_stage->drawn());
}
BENCHMARK(BM_PanelFullGridWithTheCardOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  PanelFrameStage stage;
  stage.Start();
  stage.Check();
  g_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The median of repetitions when there are any.
  std::string name = "BM_PanelFullGridWithTheCardOpen";
  if (reporter.Has(name + "_median")) name += "_median";
  if (reporter.Has(name)) {
    const double share = reporter.Time(name) * 1e3 / kFrameNanoseconds;
    std::printf(
        "the panel with a full grid and the card open (%u tasks): %.3f %% of a 60 Hz frame (goal: under %.0f %%)\n",
        stage.tasks(), share * 100.0, kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
