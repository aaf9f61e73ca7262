// libFuzzer target for the front-end screens B that run over the large menu's
// options fixture, over hostile data. The first input byte picks the screen
// (taken modulo their count), the rest is that screen's data:
//   0 screen I: +0 bits 0 and 1 the selection (mod 3), bits 2 and 3 the
//     highest item that may be chosen plus one, +1 to +8 one pad input for
//     each 5 frames (none, a turn either way or both, confirm, cancel, both),
//     then the bytes of its sprite sheet (file 924), whose image 9 is the
//     carousel's place table. The screen is loaded, started and run through
//     its set-up and 40 frames, then released; the selection must stay
//     within 0 to 2, and afterwards no request, task word or pool block may
//     be left behind.
//   1 screen H: +0 to +23 the six page words of the progress data (big-endian:
//     the available rows of pages 0 to 2, then the rows looked at), +24 the
//     selected entry (a signed byte), +25 the changed flag (bit 0), then one
//     pad input for each 4 frames (none, up, down, left, right, up and down,
//     left and right, choose, back). The screen is loaded, started, run through
//     its intro and the frames of its pad inputs and 16 more (96 at most),
//     then closed; while the list waits for input,
//     cursor, row count and window must stay inside the page, and afterwards no request, task or pool block of
//     the screen may be left behind.
//   2 screen G: +0 the game-state word (signed) that chooses the extra image,
//     +1 the game mode, +2 to +7 the reveal's three phase frame counts
//     (signed 16-bit), +8 the dialog's open result (signed), +9 the frame on
//     which the dialog finishes, then the bytes of its sprite sheet (file
//     534). The screen is loaded, started and run for 160 frames (a replay
//     of the corpus reaches no more edges with 240), or until 16 frames after
//     its main task is done, then released; the
//     circles' share of their radius must stay within 0 to 1, and afterwards
//     no request, task word or pool block may be left behind.
// Only one frame in 64 is drawn (bench/sparse_draws.h).
// Speed: inputs a second per processor second, 60 s pinned to one core from the script's seeds with
// -seed=1, the build before the seventh round of fuzz speed-ups (the task system and the heap untraced, the
// clock stopped) and the one after it side by side at a load of 47 to 107 on 15 cores, three runs: 247, 235 and 223
// before, 292, 258 and 251 after. The tenth round (screen G's circles parked in undrawn frames, screens G and H
// ended once done with their input, the frame helper untraced), both builds side by side at a load of 136 to 158
// on 15 cores: every seed 15 times, 147 before and 610 after; 25 s from the seeds, 139 before and 203 after.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/guest_fuzz.h"
#include "bench/sparse_draws.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/constants.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "media/player/player_handle.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

constexpr size_t kFrontBFuzzFileMax = 8192;
constexpr size_t kScreenIFuzzControl = 9;
constexpr size_t kScreenGFuzzControl = 10;
constexpr int kScreenGFuzzFrames = 160;
// The frames a screen still runs once it is done with its input: its main task over (screen G) or its last pad
// input given (screen H).
constexpr int kFrontBFuzzSettleFrames = 16;
constexpr int kScreenIFuzzSetUpFrames = 27;  // the take-over, the 25 frames to the uncover and the set-up
constexpr int kScreenIFuzzFrames = 40;
constexpr int kScreenIFuzzFramesPerInput = 5;
// The pad inputs a byte selects: {newly pressed, direction repeat}.
constexpr uint16_t kScreenIFuzzInputs[][2] = {{0, 0},
                                              {0, PadBtnRight},
                                              {0, PadBtnLeft},
                                              {0, PadBtnRight | PadBtnLeft},
                                              {PadBtnBottom, 0},
                                              {PadBtnTop, 0},
                                              {PadBtnBottom | PadBtnTop, PadBtnLeft}};

constexpr size_t kScreenHFuzzControl = 26;
constexpr int kScreenHFuzzIntroFrames = 130;  // the take-over, the intro's 104 frames and the marker's opening
constexpr int kScreenHFuzzFrames = 96;
constexpr int kScreenHFuzzFramesPerInput = 4;
// The pad inputs a byte selects: {newly pressed, repeat}.
constexpr uint16_t kScreenHFuzzInputs[][2] = {{0, 0},
                                              {0, screen_h::kPadUp},
                                              {0, screen_h::kPadDown},
                                              {screen_h::kPadLeft, 0},
                                              {screen_h::kPadRight, 0},
                                              {screen_h::kPadUp, screen_h::kPadUp | screen_h::kPadDown},
                                              {screen_h::kPadLeft | screen_h::kPadRight, 0},
                                              {screen_h::kPadChoose, 0},
                                              {screen_h::kPadBack, 0}};

class FrontBOptionsFuzzStage : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 public:
  FrontBOptionsFuzzStage() {
    SetUp();
    pools_ = std::make_unique<qvr1::testing::LoaderPools>(16, 16);
    // The registry that keeps the screens' textures, emptied after each input (TrapOnLeftovers).
    gSystem->resource_holder.object = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.keeps_heard = false;
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(a[0]);
      return StepValue{screen_h_run_ ? ScreenHRequest(id) : FileRequest(id)};
    };
    // The stage has no stream channels: a channel's status is the stream layer's for a channel without a player.
    steps_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    steps_.stand_ins["StreamRefreshStatus"] = qvr1::testing::Gives(int32_t{kMediaPlayerNoHandle});
    steps_.stand_ins["StreamFailed"] = qvr1::testing::Gives(int32_t{0});
    // The dialog opens for real but where screen G's stage answers it.
    steps_.LetRun({"DialogOpen"});
    scope_.emplace(steps_);
    sound_calls_.emplace(steps_);
    screen_calls_.emplace(steps_);
  }
  void TestBody() override {}
  qvr1::testing::StepRecorder& steps() { return steps_; }
  // Frame `index` of a run, drawn when the sparse draws say so; the device's record of the frame is forgotten
  // (nothing here reads the batches drawn).
  void Frame(int index) {
    FuzzSparseFrame(index, [this] {
      FrameTasks();
      sdk::gpu::GpuClearFrameCommands(device_);
    });
  }
  void EndInput() {
    FuzzFrameRecordRelease([this] { TakeDrawnBatches(); });
  }

  void FuzzScreenI(const uint8_t* data, size_t size) {
    if (size < kScreenIFuzzControl) return;
    file_id_ = screen_i::kSheetFile;
    file_ = data + kScreenIFuzzControl;
    file_size_ = std::min(size - kScreenIFuzzControl, kFrontBFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    *gScreenISelection = (data[0] & 3) % 3;
    gGameState->short_list_highest = (data[0] >> 2 & 3) - 1;
    ScreenILoad();
    ScreenIStart();
    for (int frame = 0; frame < kScreenIFuzzSetUpFrames; ++frame) Frame(frame);
    PadRecord& pad = gPadBlock->records[0];
    for (int frame = 0; frame < kScreenIFuzzFrames; ++frame) {
      const uint16_t* input =
          frame % kScreenIFuzzFramesPerInput == 0
              ? kScreenIFuzzInputs[data[1 + frame / kScreenIFuzzFramesPerInput] % std::size(kScreenIFuzzInputs)]
              : kScreenIFuzzInputs[0];
      pad.pressed = input[0];
      pad.repeat = input[1];
      Frame(frame);
      if (*gScreenISelection < 0 || *gScreenISelection > 2) __builtin_trap();
    }
    pad.pressed = 0;
    pad.repeat = 0;
    ScreenIRelease();
    TrapOnLeftovers(*gScreenITasks, blocks_before);
  }

  void FuzzScreenH(const uint8_t* data, size_t size) {
    if (size < kScreenHFuzzControl) return;
    const int32_t blocks_before = gPoolState->live_blocks;
    for (size_t w = 0; w < 6; ++w) {
      uint32_t word = 0;
      for (size_t b = 0; b < 4; ++b) word = word << 8 | data[4 * w + b];
      gSceneParams->words[w] = static_cast<int32_t>(word);
    }
    gGameState->save_index = static_cast<int8_t>(data[24]);
    *gScreenHChanged = data[25] & 1u;
    const uint8_t* inputs = data + kScreenHFuzzControl;
    const size_t input_count = size - kScreenHFuzzControl;
    screen_h_run_ = true;
    ScreenHRelease();
    const uint32_t main = ScreenHStart();
    for (int frame = 0; frame < kScreenHFuzzIntroFrames; ++frame) Frame(frame);
    PadRecord& pad = gPadBlock->records[0];
    bool running = true;  // the main task's record may serve another task once it has ended
    const int frames = static_cast<int>(
        std::min<size_t>(kScreenHFuzzFrames, input_count * kScreenHFuzzFramesPerInput + kFrontBFuzzSettleFrames));
    for (int frame = 0; frame < frames; ++frame) {
      const size_t slot = static_cast<size_t>(frame / kScreenHFuzzFramesPerInput);
      const uint16_t* input = frame % kScreenHFuzzFramesPerInput == 0 && slot < input_count
                                  ? kScreenHFuzzInputs[inputs[slot] % std::size(kScreenHFuzzInputs)]
                                  : kScreenHFuzzInputs[0];
      pad.pressed = input[0];
      pad.repeat = input[1];
      Frame(frame);
      running = running && main != 0 && rex::GuestPtr<TaskRecord>(main)->update != kTaskDead;
      // The page's words hold while the list waits for input (a page change renews them over ten frames).
      if (!running || rex::GuestPtr<TaskRecord>(main)->update != rex::GuestAddressOfFunction<&ScreenHListState>()) {
        continue;
      }
      const ScreenHWork& work = ScreenHWorkOf(main);
      if (work.page < 0 || work.page >= screen_h::kPages) __builtin_trap();
      if (work.rows < 0 || work.rows > screen_h::kPageRows[static_cast<size_t>(work.page.Get())]) __builtin_trap();
      if (work.rows > 0 && (work.cursor < 0 || work.cursor >= screen_h::kRows)) __builtin_trap();
      if (*gScreenHTop < 0) __builtin_trap();
    }
    pad.pressed = 0;
    pad.repeat = 0;
    ScreenHClose();
    DialogClose();
    TaskRunAll();
    screen_h_run_ = false;
    RetireReleased();
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

  void FuzzScreenG(const uint8_t* data, size_t size) {
    if (size < kScreenGFuzzControl) return;
    file_id_ = screen_g::kFiles[screen_g::kSheetRequest];
    file_ = data + kScreenGFuzzControl;
    file_size_ = std::min(size - kScreenGFuzzControl, kFrontBFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    gGameState->fighters[0] = static_cast<int8_t>(data[0]);
    gGameState->game_mode = data[1] % 8;
    steps_.stand_ins["DialogOpen"] = qvr1::testing::Gives(int32_t{static_cast<int8_t>(data[8])});
    gDialog->outcome = 0;
    ScreenGLoad();
    for (size_t phase = 0; phase < 3; ++phase) {
      (*gScreenGPhaseFrames)[phase] = static_cast<int16_t>(data[2 + 2 * phase] << 8 | data[3 + 2 * phase]);
    }
    ScreenGStart();
    const uint32_t main = ScreenGMainTask();
    int frames_after_done = 0;
    for (int frame = 0; frame < kScreenGFuzzFrames; ++frame) {
      if (!ScreenGRunning(main) && frames_after_done++ == kFrontBFuzzSettleFrames) break;
      if (frame == data[9]) gDialog->outcome = 1;
      Frame(frame);
      for (int32_t slot : {screen_g::kSecondCircleSlot, screen_g::kExtraCircleSlot}) {
        const uint32_t circle = (*gScreenGTasks)[slot];
        if (circle == 0) continue;
        const float progress = rex::GuestPtr<ScreenGCircleWork>(circle + kSpriteTaskWorkOffset)->progress;
        if (!(progress >= 0.0f && progress <= 1.0f)) __builtin_trap();
      }
    }
    ScreenGRelease();
    steps_.LetRun({"DialogOpen"});
    TrapOnLeftovers(*gScreenGTasks, blocks_before);
  }

 private:
  // After a screen's release and one more frame: no task word, request or pool block may be left.
  template <size_t N>
  static void TrapOnLeftovers(const rex::be<uint32_t> (&tasks)[N], int32_t blocks_before) {
    TaskRunAll();
    RetireReleased();
    for (const rex::be<uint32_t>& task : tasks) {
      if (task != 0) __builtin_trap();
    }
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

  // Screen G's main task, just started: the live task waiting for the screen's files.
  static uint32_t ScreenGMainTask() {
    const uint32_t tail = rex::GuestAddressOf(&gTaskList->tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      if (rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&ScreenGStateWaitFiles>()) return task;
    }
    return 0;
  }
  // Whether screen G's main task is still in one of its states: it idles once the screen's part is over.
  static bool ScreenGRunning(uint32_t main) {
    if (main == 0) return false;
    const uint32_t update = rex::GuestPtr<TaskRecord>(main)->update;
    for (const uint32_t state :
         {rex::GuestAddressOfFunction<&ScreenGStateWaitFiles>(), rex::GuestAddressOfFunction<&ScreenGStatePlay>(),
          rex::GuestAddressOfFunction<&ScreenGStateReveal>(), rex::GuestAddressOfFunction<&ScreenGStateDialogWait>()}) {
      if (update == state) return true;
    }
    return false;
  }

  // The next frame's start retires what a release gave back: the textures' device memory goes.
  static void RetireReleased() { SharedRegistryRetire(PlatformRegistry(), PlatformRenderer()); }

  // The files screen H asks for, finished at once: its sheet well-formed, its data blocks prepared.
  uint32_t ScreenHRequest(int32_t id) {
    uint32_t block = 0;
    if (id == screen_h::kFiles[0]) {
      block = StoredLayoutSheet(screen_h::kSheetImages, 2);
    } else {
      block = PoolAllocTagged(64, 0, "front_b_data_fuzz", __LINE__);
      if (block == 0) return kLoaderNoRecord;
      std::memset(rex::GuestPtr<uint8_t>(block), 0, 64);
      PreparedBlockRecord(block);
    }
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).file_id = id;
    return request;
  }

  // The file screen I or G asks for, finished at once: the sheet `file_id_` from the input, every other file a
  // prepared texture set of five 16 x 16 images.
  uint32_t FileRequest(int32_t id) {
    uint32_t block = 0;
    if (id == file_id_) {
      const uint32_t size = static_cast<uint32_t>(std::max<size_t>(file_size_, 16));
      block = PoolAllocTagged(size, 0, "front_b_data_fuzz", __LINE__);
      if (block == 0) return kLoaderNoRecord;
      std::memset(rex::GuestPtr<uint8_t>(block), 0, size);
      if (file_size_ != 0) std::memcpy(rex::GuestPtr<uint8_t>(block), file_, file_size_);
    } else {
      std::vector<qvr1::testing::SheetImage> images;
      for (int32_t i = 0; i < 5; ++i) images.push_back({i, 16, 16});
      block = qvr1::testing::PoolSheet(images);
      PreparedBlockRecord(block);
    }
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).file_id = id;
    return request;
  }

  std::unique_ptr<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::StepRecorder steps_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
  int32_t file_id_ = 0;
  bool screen_h_run_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<FrontBOptionsFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FrontBOptionsFuzzStage& stage = *GuestFuzzHarness<FrontBOptionsFuzzStage>();
  const qvr1::testing::ForgetHeardOnExit forget(stage.steps());
  switch (data[0] % 3) {
    case 0:
      stage.FuzzScreenI(data + 1, size - 1);
      break;
    case 1:
      stage.FuzzScreenH(data + 1, size - 1);
      break;
    case 2:
      stage.FuzzScreenG(data + 1, size - 1);
      break;
  }
  stage.EndInput();
  return 0;
}
