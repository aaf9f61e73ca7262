// One frame of the resource-set screen on its selection with variant 3's
// three animated models: the task pass (the selection reading the pads, the
// model task moving, posing and posting the models, the twenty elements'
// tasks animating and posting their draws) and the models' draw from the draw
// list into the recording renderer of the model drawing tests (a constructed
// renderer over the stand-in's graphics device whose indexed draw only
// records the batch). That renderer has no primitive batches, so the
// elements' draw requests are made but not drawn: the group's draw-list task
// is ended and the list emptied after the models' draw.
// Each model is a 32-node tree (a root and its children) drawn through its
// switch tree, one switch a node whose alternative carries a one-batch mesh, and a 60-frame
// clip that turns, moves and scales every node. The time of a frame is
// printed as its share of a 60 Hz frame (goal: under 5 %).
//
// Measured on an 8-core machine shared with other builds (load about 22),
// median of five repetitions: 76 us, 0.46 % of a frame (68 us of processor
// time), 96 parts drawn a frame; 267 us (1.60 %) in a busier moment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "bench/model_frame.h"
#include "bench/times_reporter.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_select.h"
#include "game/frontend/resource_set/front_set_states.h"
#include "game/frontend/resource_set/front_set_variants.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/resource_set/resource_set_draw_models.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/guest_region.h"
#include "tests/support/screen_calls_noted.h"
#include "tests/support/sound_calls_noted.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::GuestFile;

constexpr int kNodes = 32;
constexpr int kClipFrames = 60;
constexpr int kVariant = 3;  // the variant with three models
constexpr int32_t kImages = 64;
constexpr uint32_t kModelFileBytes = 0x20000;
constexpr uint32_t kSheetTable = 64;
constexpr double kGoalShare = 0.05;

[[noreturn]] void Die(const char* why) {
  std::fprintf(stderr, "resource set bench: %s\n", why);
  std::exit(1);
}

// The drawing tests' fixture with the screen on its selection, set up once for the whole run.
class ResourceSetFrameStage : public qvr1::testing::ModelDrawTest {
 public:
  void Start() {
    SetUp();
    HierDrawDataInit();
    TaskSystemInit(64, 64);
    DrawListClear();
    steps_.stand_ins["SoundCommandStopSound"] = qvr1::testing::Gives(StepValue{});
    watch_.emplace(steps_);
    sound_calls_.emplace(steps_);
    screen_calls_.emplace(steps_);
    WriteSheet();
    FrontResourceSet& set = *gFrontResourceSet;
    set = FrontResourceSet{};
    set.level = kFrontSetMaxLevel;
    set.variant = kVariant;
    set.buffers[2] = sheet_.address();
    const uint32_t screen =
        TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStateSprites>(), 0, 0x6000, 8, 8, "resource set");
    set.tasks[kFrontSetScreenTask] = screen;
    FrontSetStateSprites(screen);
    TaskKill(set.tasks[kFrontSetDrawListTask]);
    set.tasks[kFrontSetDrawListTask] = 0u;
    *rex::GuestPtr<rex::be<int32_t>>(screen + kSpriteTaskWorkOffset) = resource_set::kEntriesFrame - 1;
    FrontSetStateEntries(screen);
    FrontSetStateView(screen);
    for (const resource_set::ElementImage& e :
         {resource_set::kCursor, resource_set::kRightMarkerOpen, resource_set::kLeftMarkerOpen}) {
      FrontSetCreateElement(e);
    }
    rex::GuestPtr<TaskRecord>(screen)->update = rex::GuestAddressOfFunction<&FrontSetStateSelect>();
    for (FrontSetModelSlot& slot : set.slots) {
      if (!qvr1::testing::MakeFrontSetModel(files_.emplace_back(kModelFileBytes), slot, geometry(), package_.address(),
                                            kNodes, kClipFrames, 0)) {
        Die("a bench model was refused");
      }
    }
    const uint32_t models =
        TaskCreateNamed(rex::GuestAddressOfFunction<&FrontSetStateModels>(), 0, 0x6000, 8, 2, "front set models");
    set.tasks[kFrontSetModelTask] = models;
    FrontSetVariantStart3(rex::GuestAddressOf(&set.models_requested), models + kSpriteTaskWorkOffset);
    for (int frame = 0; frame < 8; ++frame) Frame();  // the elements' openings under way
  }
  void Stop() {
    sound_calls_.reset();
    screen_calls_.reset();
    watch_.reset();
    files_.clear();
    TearDown();
  }
  void TestBody() override {}

  void Frame() {
    DrawFrameReset();
    TaskRunAll();
    const DrawList& list = *gDrawList;
    const uint32_t models_draw = rex::GuestAddressOfFunction<&FrontSetModelsDraw>();
    for (int32_t i = 0; i < list.count; ++i) {
      if (list.entries[i].callback == models_draw) FrontSetModelsDraw(list.entries[i].arg_a, list.entries[i].arg_b);
    }
    DrawListClear();
    drawn_ = TakeDrawn().size();
  }
  size_t drawn() const { return drawn_; }

 private:
  // A relocated sheet of 64 images whose first channel runs x with the time.
  void WriteSheet() {
    const uint32_t base = sheet_.address();
    SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(base);
    header.marker = kSpriteSheetRelocated;
    header.image_count = kImages;
    header.image_table = base + kSheetTable;
    const uint32_t frames = base + kSheetTable + kImages * sizeof(ShapeEntry);
    const uint32_t parts = frames + kImages * 2 * sizeof(ShapeFrameKey);
    for (int32_t i = 0; i < kImages; ++i) {
      ShapeEntry& entry = rex::GuestPtr<ShapeEntry>(header.image_table)[i];
      entry.corner0 = Vec4{-8.0f, -4.0f, 0.0f, 1.0f};
      entry.corner1 = Vec4{8.0f, 4.0f, 0.0f, 1.0f};
      entry.frame_key_count = 2;
      entry.frame_keys = frames + static_cast<uint32_t>(i) * 2 * sizeof(ShapeFrameKey);
      entry.part_key_count = 1;
      entry.part_keys = parts + static_cast<uint32_t>(i) * sizeof(ShapePartKey);
      entry.frame_period = 30;
      entry.part_period = 30;
      auto* keys = rex::GuestPtr<ShapeFrameKey>(entry.frame_keys);
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, Vec4{0.0f, 10.0f, 5.0f, 1.0f}};
      keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, Vec4{100.0f, 10.0f, 5.0f, 1.0f}};
      *rex::GuestPtr<ShapePartKey>(entry.part_keys) =
          ShapePartKey{0, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
    }
  }

  qvr1::testing::GuestRegion sheet_{0x8000};
  qvr1::testing::GuestRegion package_{64};
  std::deque<GuestFile> files_;  // the files stay where they are made
  qvr1::testing::StepRecorder steps_;
  std::optional<StepWatchScope> watch_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  size_t drawn_ = 0;
};

ResourceSetFrameStage* g_stage = nullptr;

void BM_ResourceSetScreenFrame(benchmark::State& state) {
  for (auto _ : state) g_stage->Frame();
  state.counters["parts_drawn"] = static_cast<double>(g_stage->drawn());
}
BENCHMARK(BM_ResourceSetScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  benchmark::Initialize(&argc, argv);
  ResourceSetFrameStage stage;
  stage.Start();
  g_stage = &stage;
  qvr1::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (const double share = qvr1::bench::FrameShare(reporter, "BM_ResourceSetScreenFrame"); share >= 0.0) {
    std::printf("the resource-set screen with three models: %.2f %% of a 60 Hz frame (goal: under %.0f %%)\n",
                share * 100.0, kGoalShare * 100.0);
  }
  stage.Stop();
  benchmark::Shutdown();
  return 0;
}
