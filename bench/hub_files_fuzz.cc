// libFuzzer target for the menu hub's and the loadout editor's outside data.
// The first byte chooses what the rest is and how it is used; the rest is the
// file, copied to the start of a loaded block zero-filled behind.
//   bit 0 clear: a texture package, looked up as the hub's panel looks its
//     images up and drawn by the loadout editor's image task in every mode,
//     centred or not, with the stock overlay of a record whose stock bytes are
//     the choice byte; the image records go to the draw list, which is emptied.
//   bit 0 set: a motion file (and the model's texture package) that the
//     loadout editor's viewer builds a known model with, animates for a few
//     frames with the sticks pushed and draws (the model's nodes have no
//     meshes, and the view pass finds no room for its block), then releases.
// Every reference the editor took is given back and its pool blocks freed.
//
// Run with `--write-seeds=DIR` (and -runs=0) to write seed files made by the
// model tests' builder: a motion the known model binds and a small package.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/save_record.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/game/platform/renderer_rig.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

using qvr1::testing::ClipPlan;
using qvr1::testing::GuestFile;
using qvr1::testing::LoaderPools;
using qvr1::testing::MotionPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::TrackPlan;

constexpr uint32_t kFileBytes = 0x8000;  // run with -max_len no larger than this plus one
constexpr uint8_t kMotionInput = 0x1;
constexpr uint32_t kScratchRecords = 64;
constexpr int32_t kViewerFrames = 4;
constexpr uint32_t kHeapBytes = 0x100000;
constexpr uint32_t kDisplayWidth = 640;
constexpr int32_t kImages[] = {0, 1, 2, 5, 63, 317, 1 << 20, -1};

// Takes the steps over (the part queue's flush, the screen fade).
class HubFilesStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& /*step*/) override { return std::monostate{}; }
};

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "hub files fuzzer: %s\n", why);
  std::abort();
}

std::vector<NodePlan> KnownNodes() { return {{.name = "Hips"}, {.name = "Head", .parent = 0}}; }

uint32_t WriteKnownModel(GuestFile& file) {
  const NodePlan hand{.name = "Hand"};
  return qvr1::testing::WriteModelFile(
      file, KnownNodes(), {{.alternatives = {hand, std::nullopt}}, {.parent = 0, .alternatives = {hand}}}, 2);
}

MotionPlan KnownMotion() {
  TrackPlan keyed{.translation = {{0, 0, 0, 0}, {10, 1, 2, 3}, {29, 4, 5, 6}}};
  ClipPlan clip;
  clip.flags = 0;
  clip.frames = 30;
  clip.tracks = {keyed, keyed};
  return {.track_names = {"Hips", "Head"}, .clips = {clip}};
}

// A texture package of `count` images of 8 x 4 (the count at +16, the table at +20).
void WritePackage(GuestFile& file, int32_t count) {
  const uint32_t base = file.Take(24);
  const uint32_t table = file.Take(4 * static_cast<uint32_t>(count));
  rex::Store<int32_t>(base + 16, count);
  rex::Store<uint32_t>(base + 20, table - base);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t image = file.Take(32);
    rex::Store<uint32_t>(table + 4 * static_cast<uint32_t>(i), image - base);
    rex::Store<int16_t>(image + 16, 8);
    rex::Store<int16_t>(image + 18, 4);
  }
}

// The model tests' fixture, set up once, with the task manager, a draw scratch
// area, a system work block and the hub's record 0.
class HubFilesFuzzStage : public qvr1::testing::ModelTest {
 public:
  HubFilesFuzzStage() : watch_(sink_), sound_calls_(sink_), screen_calls_(sink_) {
    SetUp();
    // The renderer's record comes from the global heap, which the model tests' fixture leaves unmade.
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0), kHeapBytes, 0);
    renderer_.emplace(kDisplayWidth, loadout::kDisplayTall);
    gSystem->renderer.object = renderer_->renderer();
    TaskSystemInit(64, 64);
    if (*gSystemWork == 0) *gSystemWork = PoolAlloc(sizeof(SystemWork), 0, 0, 0);
    scratch_ = PoolAlloc(kScratchRecords * sizeof(PositionedDrawRecord), 0, 0, 0);
    record_ = PoolAlloc(kSaveRecordSize, 0, 0, 0);
    if (*gSystemWork == 0 || scratch_ == 0 || record_ == 0) Fail("no room for the stage");
    std::memset(rex::GuestPtr<uint8_t>(*gSystemWork), 0, sizeof(SystemWork));
    std::memset(rex::GuestPtr<uint8_t>(record_), 0, kSaveRecordSize);
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_;
    gDialog->kind = kDialogNone;
    input_.emplace(kFileBytes);
    known_.emplace(kFileBytes);
    known_model_ = WriteKnownModel(*known_);
  }
  void TestBody() override {}

  void Run(uint8_t choice, const uint8_t* file, size_t size) {
    uint8_t* block = rex::GuestPtr<uint8_t>(input_->address());
    std::memcpy(block, file, size);
    std::fill(block + size, block + kFileBytes, uint8_t{0});
    const uint32_t handle = LoaderPools::Handle(1, input_->address(), kFileBytes);
    if ((choice & kMotionInput) != 0) {
      RunViewer(choice);
    } else {
      RunPackage(choice);
    }
    if (LoadedDataAt(handle).count != 2) __builtin_trap();  // the file's own and the fuzzer's: nothing kept
    LoaderReleaseData(handle);
  }

  void WriteSeeds(const std::string& folder) {
    const auto seed = [&](const std::string& name, uint8_t choice, auto write) {
      const uint32_t block = input_->address();
      input_.emplace(kFileBytes);
      if (input_->address() != block) Fail("the seed block moved");
      write(*input_);
      std::ofstream out(folder + "/" + name, std::ios::binary);
      out.put(static_cast<char>(choice));
      out.write(rex::GuestPtr<char>(input_->address()), input_->used());
    };
    seed("motion", 0x1, [](GuestFile& f) { qvr1::testing::WriteMotionSet(f, KnownMotion()); });
    seed("package", 0x2, [](GuestFile& f) { WritePackage(f, 6); });
    seed("package_centred", 0x0A, [](GuestFile& f) { WritePackage(f, 70); });
  }

 private:
  void FrameStart() {
    *gDrawScratch = {scratch_, scratch_ + kScratchRecords * static_cast<uint32_t>(sizeof(PositionedDrawRecord)),
                     scratch_, scratch_ + kScratchRecords * static_cast<uint32_t>(sizeof(PositionedDrawRecord))};
    DrawListClear();
  }

  void RunPackage(uint8_t choice) {
    const uint32_t package = input_->address();
    std::fill_n(rex::GuestPtr<SaveRecord>(record_)->params_progress, kOwnedSkillIds, choice);
    *ScreenBShownSkill = choice;
    (*ScreenBDataPtr)[0] = package;
    const uint32_t task =
        ScreenBTaskCreate(rex::GuestAddressOfFunction<&ScreenBBankDraw>(), loadout::kElementPriorityBase, "fuzz");
    if (task == 0) Fail("no task");
    ScreenBImageWork& w = ScreenBImageOf(task);
    w.package = package;
    w.tint = static_cast<int16_t>(choice >> 5) - 1;
    w.flags = (choice >> 3) & 1;
    for (const int32_t image : kImages) {
      int16_t width = 0, height = 0;
      HubPackageImageSize(package, image, width, height);
      for (const uint16_t mode : {kScreenBImageWithStock, kScreenBImagePlain}) {
        FrameStart();
        w.mode = mode;
        w.image = static_cast<uint32_t>(image);
        ScreenBBankDraw(task);
      }
    }
    DrawListClear();
    TaskKill(task);
    TaskRunAll();
    (*ScreenBDataPtr)[0] = 0u;
  }

  void RunViewer(uint8_t choice) {
    rex::GuestPtr<Renderer>(renderer_->renderer())->display_height =
        static_cast<uint32_t>((choice & 2) != 0 ? loadout::kDisplayShort : loadout::kDisplayTall);
    const uint32_t idle = rex::GuestAddressOfFunction<&StubNoOp>();
    const uint32_t model = ScreenBTaskCreate(idle, loadout::kModelDrawPriority, "fuzz model");
    const uint32_t holder = ScreenBTaskCreate(idle, loadout::kModelHolderPriority, "fuzz holder");
    const uint32_t loader = ScreenBTaskCreate(idle, loadout::kLoaderPriority, "fuzz loader");
    if (model == 0 || holder == 0 || loader == 0) Fail("no task");
    ScreenBHolderWorkOf(holder).model_task = model;
    (*ScreenBTasks)[loadout::kTaskModelHolder] = holder;
    (*ScreenBTasks)[loadout::kTaskLoader] = loader;
    (*ScreenBFiles)[loadout::kModelSlot] = LoaderPools::Finished(known_model_);
    (*ScreenBFiles)[loadout::kPackageSlot] = LoaderPools::Finished(input_->address());
    (*ScreenBFiles)[loadout::kMotionSlot] = LoaderPools::Finished(input_->address());
    ScreenBStateModelFiles(loader);
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.raw_left_x = static_cast<int8_t>(choice);
    pad.raw_right_y = static_cast<int8_t>(~choice);
    pad.held = PadBtnLeftShoulder;
    for (int32_t frame = 0; frame < kViewerFrames; ++frame) {
      DrawListClear();
      // No room in the draw scratch: the view pass gets no block and is not run, as the stage draws nothing.
      *gDrawScratch = {};
      ScreenBModelControl(holder);
      ScreenBModelDraw(model);
    }
    pad = PadRecord{};
    ScreenBRelease();
    TaskRunAll();
    if (*ScreenBModelHandle != 0 || *ScreenBModelInstance != 0) __builtin_trap();
  }

  HubFilesStepSink sink_;
  std::optional<qvr1::testing::RendererRig> renderer_;  // its display height is the viewer's display mode
  StepWatchScope watch_;
  qvr1::testing::SoundCallsNoted sound_calls_;
  qvr1::testing::ScreenCallsNoted screen_calls_;
  std::optional<GuestFile> input_;
  std::optional<GuestFile> known_;
  uint32_t known_model_ = 0;
  uint32_t scratch_ = 0;
  uint32_t record_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<HubFilesFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size - 1 > kFileBytes) return 0;
  GuestFuzzHarness<HubFilesFuzzStage>()->Run(data[0], data + 1, size - 1);
  return 0;
}
