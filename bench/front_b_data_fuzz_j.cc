// libFuzzer target for screen J of the front-end screens B over hostile data:
//   +0 which of its six image data blocks (files 540, 1102, 942, 1327, 54,
//   1328) carry the rest of the input (bit i: block i; the others are the
//   well-formed synthetic blocks), +1 bit 0 the identity record in use (the
//   pages are shown), bits 1 to 7 the frames between two presses of START
//   (0: none), then the block bytes. The screen is loaded, started and run
//   through its set-up and 120 frames, its covers completing at once, then
//   released and reset; afterwards no request and no pool block may be left
//   behind.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_j/screen_j.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/screens/screen_j_files.h"

namespace {

constexpr size_t kScreenJFuzzControl = 2;
constexpr size_t kScreenJFuzzFileMax = 8192;
constexpr int kScreenJFuzzFrames = 120;
constexpr int32_t kScreenJFuzzBlocks[] = {540, 1102, 942, 1327, 54, 1328};

class ScreenJFuzzStage : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 public:
  ScreenJFuzzStage() {
    SetUp();
    pools_ = std::make_unique<qvr1::testing::LoaderPools>(16, 16);
    *gFrameWidth = 640.0f;
    *gFrameHeight = 480.0f;
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    RunOnceTableFill();
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      return StepValue{ScreenJRequest(std::get<int32_t>(a[0]))};
    };
    steps_.stand_ins["SoundDriverInit"] = qvr1::testing::Gives(0);
    // The packages' render resources go to a registry of their own; no texture load finishes here.
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    *gTextureLoadWaitMs = 0;
    scope_.emplace(steps_);
    sound_calls_.emplace(steps_);
    screen_calls_.emplace(steps_);
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    if (size < kScreenJFuzzControl) return;
    const qvr1::testing::ForgetHeardOnExit forget(steps_);
    control_ = data;
    file_ = data + kScreenJFuzzControl;
    file_size_ = std::min(size - kScreenJFuzzControl, kScreenJFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    gGameState->identity[0] = data[1] & 1;
    const int presses = data[1] >> 1;
    ScreenJReset();
    ScreenJLoad();
    ScreenJStart();
    PadRecord& pad = gPadBlock->records[0];
    for (int frame = 0; frame < kScreenJFuzzFrames; ++frame) {
      pad.pressed = presses != 0 && frame % presses == presses - 1 ? uint16_t{0x0008} : uint16_t{0};
      Frame();
      // A cover completes at once here: its done callback starts the next page.
      if (const uint32_t done = TakeCoverDone(); done != 0) rex::GuestCall(done);
    }
    pad.pressed = 0;
    ScreenJRelease();
    ScreenJReset();
    TaskRunAll();
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    // What the released packages left in the registry goes, so the heap never fills.
    SharedRegistryRetire(registry_, renderer_);
    SharedRegistryDestroy(registry_, 0);
    SharedRegistryInit(registry_);
  }

 private:
  void Frame() {
    auto& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    TakeDrawnBatches();
  }
  uint32_t TakeCoverDone() {
    uint32_t done = 0;
    for (const qvr1::testing::HeardStep& step : steps_.heard) {
      if (step.name == "TransitionStartCover") done = std::get<uint32_t>(step.arguments[1]);
    }
    steps_.heard.clear();
    return done;
  }

  // The file the screen asks for: finished at once, an image block from the
  // input when the control byte says so, else the synthetic file.
  uint32_t ScreenJRequest(int32_t id) {
    std::vector<uint8_t> bytes = qvr1::testing::ScreenJFile(id);
    for (size_t i = 0; i < std::size(kScreenJFuzzBlocks); ++i) {
      if (kScreenJFuzzBlocks[i] == id && (control_[0] >> i & 1) != 0) bytes.assign(file_, file_ + file_size_);
    }
    const uint32_t size = static_cast<uint32_t>(std::max<size_t>(bytes.size(), 16));
    const uint32_t block = PoolAllocTagged(size, 0, "front_b_data_fuzz_j", __LINE__);
    if (block == 0) return kLoaderNoRecord;
    std::memset(rex::GuestPtr<uint8_t>(block), 0, size);
    if (!bytes.empty()) std::memcpy(rex::GuestPtr<uint8_t>(block), bytes.data(), bytes.size());
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).file_id = id;
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(bytes.size());
    return request;
  }

  std::unique_ptr<qvr1::testing::LoaderPools> pools_;
  uint32_t registry_ = 0;
  qvr1::testing::StepRecorder steps_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  const uint8_t* control_ = nullptr;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<ScreenJFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<ScreenJFuzzStage>()->Run(data, size);
  return 0;
}
