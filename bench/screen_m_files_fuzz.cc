// libFuzzer target for screen file M over hostile files: the input is 24
// control bytes, then the bytes given as every file the control bytes make
// hostile (zero past the input's end). Control bytes: +0 the pages to run (bit
// 0 page A, 1 page B, 2 page C, 3 page D), +1 which of files 665 to 669 carry
// the input's bytes (bit i: file 665 + i; the others are well-formed), +2..+7
// how each file ends, two bits each (done, failed, refused; 3 counts as
// done): the five files 665 to 669, then the seven stage files and the ten
// table files in the order page C's load asks for them, +9 the series
// position (signed), +10 the pending points, +14 the total (big-endian),
// +18 the frames between two presses of A and Start, +19 page A's selection.
// Each page is loaded by the flow's load, started, run with the presses for
// 160 frames or until 16 frames after it asks the flow to cover it (the flow
// would release it then; a replay of the corpus reaches the same edges of the
// program's code as with the full 160), released and reset; afterwards no
// request and no pool block may be left behind, and a total of at most
// 999,999 stays so.
// A cover a page starts itself (page D's, at the end of its opening) calls its
// done callback once the transition's 16 frames have passed, as the
// transition would, so that page D goes on to its steps.
// Only one frame in 64 is drawn (bench/sparse_draws.h).
// Speed: inputs a second per processor second, 60 s pinned to one core from the script's seeds with
// -seed=1, the build before the sixth round of fuzz speed-ups (coverage only for the fuzzed code, page D's own
// cover completed) and the one after it side by side at a load of 61 to 102 on 15 cores, three runs: 130, 145
// and 144 before, 254 and 318 after (the first run after stopped at a fault of the pair's draw, since mended,
// which the build before has too), and 200 beside the third with coverage only for the fuzzed code.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bench/guest_fuzz.h"
#include "bench/sparse_draws.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/flow/event_resources.h"
#include "game/services/loader/loader.h"
#include "game/ui/transition/constants.h"
#include "rex/cpu/guest_call.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/frontend/screen_m/screen_m_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

constexpr size_t kScreenMFuzzControl = 24;
constexpr size_t kScreenMFuzzFileMax = 8192;
constexpr int kScreenMFuzzFrames = 160;
// The frames a page still runs once it has asked the flow to cover it.
constexpr int kScreenMFuzzFramesAfterCover = 16;
// The frames the transition takes to cover the screen, after which it calls the cover's done callback.
constexpr int kScreenMFuzzCoverFrames = static_cast<int>(1.0f / kTransitionStep);
constexpr int32_t kScreenMFuzzFirstFile = 665;
constexpr int32_t kScreenMFuzzHeadFiles = 5;

enum class ScreenMFuzzEnd { kDone, kFailed, kRefused };

uint32_t ScreenMFuzzWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
         at[3];
}

class ScreenMFuzzStage : public qvr1::testing::ScreenMFixture {
 public:
  ScreenMFuzzStage() {
    SetUp();
    steps_.keeps_heard = false;
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      return Request(std::get<int32_t>(a[0]));
    };
    steps_.stand_ins["TransitionStartCover"] = [this](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      const uint32_t done = std::get<uint32_t>(a[1]);
      if (done == qvr1::testing::FlowCoverDone()) {
        covered_ = true;
      } else {
        cover_done_ = done;
        cover_frames_left_ = kScreenMFuzzCoverFrames;
      }
      return std::monostate{};
    };
    scope_.emplace(steps_);
    sound_calls_.emplace(steps_);
    screen_calls_.emplace(steps_);
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    const qvr1::testing::ForgetHeardOnExit forget(steps_);
    control_ = data;
    file_ = data + kScreenMFuzzControl;
    file_size_ = std::min(size - kScreenMFuzzControl, kScreenMFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    gGameState->win_counter = static_cast<int8_t>(data[9]);
    *gScreenMPageASel = data[19];
    if ((data[0] & 1) != 0) RunPage(&EventResourcesRequest, &ScreenMPageAStart, &EventResourcesRelease);
    // Pages B, C and D read the points page A or D gave them; the battle's points come in between.
    if ((data[0] & 8) != 0) RunPage(&EventResourcesRequestB, &ScreenMPageDStart, &ScreenM3Release);
    gScreenMScore->pending = static_cast<int32_t>(ScreenMFuzzWord(data + 10));
    const auto total = static_cast<int32_t>(ScreenMFuzzWord(data + 14));
    gScreenMScore->total = total;
    if ((data[0] & 2) != 0) RunPage(&ScreenM2Load, &ScreenMPageBStart, &ScreenM2Release);
    if ((data[0] & 4) != 0) RunPage(&ScreenMLoad, &ScreenMPageCStart, &ScreenMRelease);
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    if (total <= 999999 && gScreenMScore->total > 999999) __builtin_trap();
    FuzzFrameRecordRelease([this] { TakeDrawnBatches(); });
  }

 private:
  void RunPage(void (*load)(), void (*start)(), void (*release)()) {
    requests_made_ = 0;
    load();
    start();
    const int presses = std::max<int>(control_[18], 1);
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    covered_ = false;
    cover_done_ = 0;
    int frames_after_cover = 0;
    for (int frame = 0; frame < kScreenMFuzzFrames; ++frame) {
      if (covered_ && frames_after_cover++ == kScreenMFuzzFramesAfterCover) break;
      pad.pressed = frame % presses == presses - 1 ? static_cast<uint16_t>(PadBtnBottom | PadBtnStart) : 0;
      FuzzSparseFrame(frame, [this] {
        FrameTasks();
        sdk::gpu::GpuClearFrameCommands(device_);  // nothing here reads the batches drawn
      });
      if (cover_done_ != 0 && --cover_frames_left_ == 0) rex::GuestCall(std::exchange(cover_done_, 0));
    }
    pad.pressed = 0;
    release();
    EventResourcesClear();
    EventResourcesClearB();
    ScreenMReset();
    TaskRunAll();
  }

  // The file the page's load asks for, ending as the control bytes say.
  StepValue Request(int32_t id) {
    const int index = requests_made_++;
    const bool head = id >= kScreenMFuzzFirstFile && id < kScreenMFuzzFirstFile + kScreenMFuzzHeadFiles;
    const int end_bit = 2 * (head ? id - kScreenMFuzzFirstFile : kScreenMFuzzHeadFiles + index % 17);
    const auto end = static_cast<ScreenMFuzzEnd>(((control_[2 + end_bit / 8] >> (end_bit % 8)) & 3) % 3);
    if (end == ScreenMFuzzEnd::kRefused) return StepValue{kLoaderNoRecord};
    uint32_t request;
    if (!head) {
      request = qvr1::testing::LoaderPools::Finished();
    } else if ((control_[1] >> (id - kScreenMFuzzFirstFile) & 1) != 0) {
      request = qvr1::testing::LoaderPools::FinishedOwning(File());
    } else {
      request =
          qvr1::testing::LoaderPools::FinishedOwning(id == 665 || id == 667 ? StoredLayoutSheet() : TexturePackage());
    }
    if (end == ScreenMFuzzEnd::kFailed) LoadRequestAt(request).state = kLoadFailed;
    LoadRequestAt(request).file_id = id;
    return StepValue{request};
  }

  // A pool block holding the input's file bytes, as a load into a buffer of the loader's leaves it.
  uint32_t File() const {
    const uint32_t size = static_cast<uint32_t>(std::max<size_t>(file_size_, 16));
    const uint32_t block = PoolAllocTagged(size, 0, "screen_m_files_fuzz", __LINE__);
    if (block == 0) return 0;
    uint8_t* to = rex::GuestPtr<uint8_t>(block);
    std::memset(to, 0, size);
    if (file_size_ != 0) std::memcpy(to, file_, file_size_);
    return block;
  }

  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  const uint8_t* control_ = nullptr;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
  int requests_made_ = 0;
  bool covered_ = false;     // the page has asked the flow to cover it
  uint32_t cover_done_ = 0;  // the done callback of the cover the page started itself, until it is called
  int cover_frames_left_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<ScreenMFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kScreenMFuzzControl) return 0;
  GuestFuzzHarness<ScreenMFuzzStage>()->Run(data, size);
  return 0;
}
