// libFuzzer target for the front resource set over hostile data: the input is
// 24 control bytes (the last confirmed variant, the stored level, the game
// state's stage count and rules switch, player 0's record state word and level
// byte, and eight variant changes, one every eight frames, which are also the
// pad bytes of the screen's selection), then the data every file the set, its
// screen and its model chain ask for is given (the same bytes for each, zero
// past the input's end). A frame-by-frame load, model chain with reloads and
// release must leave the level within 1..9, the selection as the load made it,
// and no request, task or pool block behind; so must a second load whose
// screen takes its files over (the bank, the secondary bank, the sheets),
// builds its elements and then moves the selection by the pad bytes, its
// states run one by one so that nothing is drawn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_leave.h"
#include "game/frontend/resource_set/front_set_model_chain.h"
#include "game/frontend/resource_set/front_set_screen.h"
#include "game/frontend/resource_set/front_set_select.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/platform/renderer_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr size_t kResourceSetFuzzControl = 24;
constexpr size_t kResourceSetFuzzFileMax = 4096;
constexpr int kResourceSetFuzzChanges = 8;
constexpr int kResourceSetFuzzFramesPerChange = 8;
constexpr int kResourceSetFuzzScreenSteps = 64;  // the load states and the entries' 50 frames

uint32_t ResourceSetFuzzWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
         at[3];
}

class ResourceSetFuzzStage : public qvr1::testing::RendererTest {
 public:
  ResourceSetFuzzStage() {
    SetUp();
    UseAsSystemRenderer();  // the screen's view sets the renderer's projection up
    if (gPoolState->buffer == 0) PoolCreate(0x100000);
    *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    pools_.emplace(16, 16);
    recorder_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return qvr1::testing::LoaderPools::FinishedOwning(File());
    };
    for (const char* step : {"SoundCommandLoadBank", "SoundCommandStopSound"}) {
      recorder_.stand_ins[step] = qvr1::testing::Gives(StepValue{});
    }
    scope_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    const qvr1::testing::ForgetHeardOnExit forget(recorder_);
    file_ = data + kResourceSetFuzzControl;
    file_size_ = std::min(size - kResourceSetFuzzControl, kResourceSetFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    *gFrontSetLastVariant = static_cast<int32_t>(ResourceSetFuzzWord(data));
    gFrontResourceSet->level = static_cast<int32_t>(ResourceSetFuzzWord(data + 4));
    gGameState->stage_count = static_cast<int32_t>(ResourceSetFuzzWord(data + 8));
    gGameState->settings.rules_switch = data[12] & 1;
    gDialog->flags_a = data[13];
    gDialog->record_area[180] = data[14];
    const int32_t level_before = gFrontResourceSet->level;
    FrontResourceSetLoad();
    const int32_t level = gFrontResourceSet->level;
    if (level < kFrontSetMinLevel || level > kFrontSetMaxLevel) __builtin_trap();
    if (level_before >= kFrontSetMinLevel && level_before <= kFrontSetMaxLevel && level < level_before) {
      __builtin_trap();
    }
    for (int c = 0; c < kResourceSetFuzzChanges; ++c) {
      gFrontResourceSet->variant = static_cast<int8_t>(data[16 + c]);
      FrontSetModelReload();
      for (int f = 0; f < kResourceSetFuzzFramesPerChange; ++f) TaskRunAll();
    }
    FrontResourceSetRelease();
    TaskRunAll();
    if (gLoader->requests.taken != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    RunScreen(data);
    if (gLoader->requests.taken != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

 private:
  // A pool block holding the input's file bytes, as a load into a buffer of the loader's leaves it.
  uint32_t File() const {
    const uint32_t size = static_cast<uint32_t>(std::max<size_t>(file_size_, 16));
    const uint32_t block = PoolAllocTagged(size, 0, "resource_set_fuzz", __LINE__);
    if (block == 0) return 0;
    uint8_t* to = rex::GuestPtr<uint8_t>(block);
    std::memset(to, 0, size);
    if (file_size_ != 0) std::memcpy(to, file_, file_size_);
    return block;
  }

  // The screen over the set's files: its states up to the selection, then a selection step per pad byte pair.
  void RunScreen(const uint8_t* data) {
    gGameState->settings.rules_switch = 0;
    FrontResourceSetLoad();
    ResourceSetScreenStart();
    const uint32_t task = gFrontResourceSet->tasks[kFrontSetScreenTask];
    for (int step = 0; step < kResourceSetFuzzScreenSteps; ++step) {
      const uint32_t state = rex::GuestPtr<TaskRecord>(task)->update;
      if (state == rex::GuestAddressOfFunction<&FrontSetStateOpen>()) break;
      rex::GuestCall(state, task);
    }
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&FrontSetStateSelect>();
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    for (int c = 0; c + 1 < kResourceSetFuzzChanges; c += 2) {
      pad.pressed = static_cast<uint16_t>(data[16 + c] << 8);  // a confirm ends the selection
      pad.repeat = data[16 + c + 1];
      const uint32_t state = rex::GuestPtr<TaskRecord>(task)->update;
      if (state == rex::GuestAddressOfFunction<&FrontSetStateConfirm>()) break;
      rex::GuestCall(state, task);
    }
    pad.pressed = 0;
    pad.repeat = 0;
    FrontResourceSetRelease();
    TaskRunAll();
  }

  qvr1::testing::GuestRegion system_work_{sizeof(SystemWork)};
  std::optional<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<ResourceSetFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kResourceSetFuzzControl) return 0;
  GuestFuzzHarness<ResourceSetFuzzStage>()->Run(data, size);
  return 0;
}
