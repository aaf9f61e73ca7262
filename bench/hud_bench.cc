// One frame of every HUD task of battle mode 4 (begin, the standard drawing,
// the option overlays with the statistics panels and command displays, end,
// the watch task with both status steps, the statistics) drawing both sides
// into the recording renderer of the render tests (a constructed renderer over
// the stand-in's graphics device whose draws only record their vertices),
// with every element visible, a falling life trail, four skill icons a side
// and a round timer and clock. The HUD's files are the test game data's demo
// battle's (its sprite sheet, shape file and common data, the common status
// images and each side's character's), handed over as the loader leaves them
// and prepared as the battle prepares them, the sheet's images made textures
// by the renderer's texture workers; the skill table is the test game data's.
// The time of a frame is printed as its share of a 60 Hz frame (goal: under
// 2 %). Before the timing the first frames are checked: their commands have
// the digest they were verified with.
//
// Measured on an 8-core machine shared with other builds, pinned to one core,
// median of five repetitions, before the HUD had its files: 166 us, 1.00 % of
// a frame, 76 batches a frame.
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
#include "game/battle/hud/constants.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/hud/hud_tasks.h"
#include "game/battle/hud/status_elements.h"
#include "game/battle/hud/status_files.h"
#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/image_tables/battle_image_tables.h"
#include "tests/support/shared_screens/shared_screen_files.h"

namespace {

constexpr double kGoalShare = 0.02;
constexpr int32_t kSkills = 4;
constexpr uint32_t kHudArenaBytes = 0x40000;
constexpr uint32_t kHudPoolBytes = 0x1000000;
// The frames checked before the timing, and the digest of their commands.
constexpr int32_t kHudCheckedFrames = 4;
constexpr uint64_t kHudFramesDigest = 0x180A4F63E98AB0D5ull;

// The render tests' fixture with the HUD of a battle of mode 4, set up once for the whole run.
class HudFrameStage : public qvr1::testing::BatchTest {
 public:
  // The timed frames' device records go undecoded; a frame after them is counted.
  using BatchTest::DropFrameCommands;
  void Start() {
    SetUp();
    files_set_up_.emplace(
        qvr1::bench::LoadedFiles::Sizes{
            .pool_bytes = kHudPoolBytes, .loader_requests = 16, .loader_handles = 16, .task_records = 64},
        pool(), renderer_);
    for (const qvr1::testing::ImageWord& word : qvr1::testing::BattleImageWords()) {
      rex::Store<uint32_t>(word.address, word.value);
    }
    const std::vector<uint8_t>& table = entries_[qvr1::testing::kSkillTableFile];
    skills_ = PoolAlloc(static_cast<uint32_t>(table.size()), 0, 0, 0);
    std::memcpy(rex::GuestPtr<uint8_t>(skills_), table.data(), table.size());
    *gSkillTable = skills_;
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    BattleWork& work = *gBattleWorkBlock;
    BattleInterface& face = BattleIf();
    face.setup = rex::GuestAddressOf(&work.player_records[0]);
    face.mode = kBattleModeOptions;
    face.option[5] = 3;
    face.hud_enabled = 1;
    gHudResources->player_block0 = rex::GuestAddressOf(&face.player_block[0]);
    gHudResources->setup = face.setup;
    work.time_left_shown = 3000;
    work.time_elapsed_shown = 7000;
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      PlayerSkillRecord& block = work.player_records[p];
      block.health_shown = 250;
      block.energy_shown = 430;
      block.count_shown = 3;
      block.wins_shown = 1;
      block.skill_count = kSkills;
      for (int32_t k = 0; k < kSkills; ++k) block.skills[k].skill_id = static_cast<int16_t>(10 + k);
      PlayerStatus& s = gBattleInterfaceBlock->status[p];
      s.player = static_cast<int16_t>(p);
      s.side = static_cast<int16_t>(p);
      s.setup_record = rex::GuestAddressOf(&block);
      s.hud_record = rex::GuestAddressOf(&face.player_block[p]);
      face.status_records_a[p] = rex::GuestAddressOf(&s);
      face.status_records_b[p] = rex::GuestAddressOf(&s);
    }
    HudLayoutFill();
    // The HUD's files and the status images as the battle's load hands them over.
    HudResources& r = *gHudResources;
    r.req_common = Finished(hud_constants::kHudCommonDataFile);
    r.req_sprites = Finished(hud_constants::kHudFileIds[0]);
    r.req_shapes = Finished(hud_constants::kHudFileIds[1]);
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      gHudResourceHandles->slot[p].handle = Finished(StatusTablesGet().file_ids[p]);
    }
    gHudResourceHandles->slot[kHudCommonSlot].handle = Finished(hud_constants::kCommonStatusFile);
    HudResourcesLoad();
    HudResourcesSetup();
    StatusSlotsInit(0);
    StatusSlotsInit(1);
    HudCreateTasks();
    HudResetElements();
    StatusHudStartStep();
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      PlayerStatus& s = gBattleInterfaceBlock->status[p];
      s.life_rises = 1;
      s.life_trail = 320;
      s.has_count_shown = 1;
      s.has_wins_shown = 1;
      s.label_shown = 1;
      for (int32_t slot = 0; slot < kHudSideSlots; ++slot)
        HudSlot(p, slot).flags = HudSlot(p, slot).flags | kHudVisible;
    }
    for (int32_t slot = kHudSideSlots; slot < kHudSharedSlots; ++slot) {
      HudSlot(0, slot).flags = HudSlot(0, slot).flags | kHudVisible;
    }
    // A frame's vertex arena as large as a whole HUD frame needs.
    const uint32_t arena = MemAlloc(kHudArenaBytes);
    arena_.base = arena;
    arena_.capacity = kHudArenaBytes;
    arena_.top = arena;
  }
  void Stop() {
    HudResourcesRelease();
    HudTerm();
    *gSkillTable = 0u;
    files_set_up_.reset();
    TearDown();
  }
  void TestBody() override {}

  // The first frames: both sides' batches drawn, and the frames' commands as they were verified.
  void Check() {
    qvr1::bench::CheckBatchFrames("hud bench", "the checked frames' commands", device_, kHudCheckedFrames,
                                  qvr1::bench::ModelParts::kNone, kHudFramesDigest, [this] { Frame(); });
  }
  // One frame of the HUD's tasks on a new frame's vertex arena; the trail is kept falling.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    for (PlayerStatus& s : gBattleInterfaceBlock->status) s.life_trail = 320;
    TaskRunAll();
  }
  // The frame's batches counted.
  void Count() { drawn_ = TakeDrawnBatches().size(); }
  size_t drawn() const { return drawn_; }

 private:
  // File `id` of the test game data as the loader leaves it in a handle.
  uint32_t Finished(int32_t id) const { return qvr1::testing::LoaderPools::FinishedEntry(entries_, id, 1); }

  const std::vector<std::vector<uint8_t>> entries_ = qvr1::testing::TestArchiveEntries("us");
  std::optional<qvr1::bench::LoadedFiles> files_set_up_;
  uint32_t skills_ = 0;
  size_t drawn_ = 0;
  RenderFrameArena arena_{};
};

HudFrameStage* g_hud_stage = nullptr;

void BM_HudFrameOfBattleMode4(benchmark::State& state) {
  for (auto _ : state) {
    g_hud_stage->Frame();
    g_hud_stage->DropFrameCommands();
  }
  g_hud_stage->Frame();
  g_hud_stage->Count();
  state.counters["batches_drawn"] = static_cast<double>(g_hud_stage->drawn());
}
BENCHMARK(BM_HudFrameOfBattleMode4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  HudFrameStage stage;
  stage.Start();
  stage.Check();
  g_hud_stage = &stage;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_HudFrameOfBattleMode4"); share >= 0.0) {
    std::printf("a frame of the battle-mode-4 HUD: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n", share * 100.0,
                kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
