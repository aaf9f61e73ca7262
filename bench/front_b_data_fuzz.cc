// libFuzzer target for the front-end screens B over hostile data. The first
// input byte picks the screen, the rest is that screen's data:
//   2 screen I: +0 bits 0 and 1 the selection (mod 3), bits 2 and 3 the
//     highest item that may be chosen plus one, +1 to +8 one pad input for
//     each 15 frames (none, a turn either way or both, confirm, cancel, both),
//     then the bytes of its sprite sheet (file 924), whose image 9 is the
//     carousel's place table. The screen is loaded, started and run through
//     its set-up and 120 frames, then released; the selection must stay
//     within 0 to 2, and afterwards no request, task word or pool block may
//     be left behind.
//   4 screen G: +0 the game-state word (signed) that chooses the extra image,
//     +1 the game mode, +2 to +7 the reveal's three phase frame counts
//     (signed 16-bit), +8 the dialog's open result (signed), +9 the frame on
//     which the dialog finishes, then the bytes of its sprite sheet (file
//     534). The screen is loaded, started and run for 240 frames, then
//     released; the circles' share of their radius must stay within 0 to 1,
//     and afterwards no request, task word or pool block may be left behind.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/constants.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/step_recorder.h"

namespace {

constexpr size_t kFrontBFuzzFileMax = 8192;
constexpr size_t kScreenIFuzzControl = 9;
constexpr int kScreenIFuzzSetUpFrames = 27;  // the take-over, the 25 frames to the uncover and the set-up
constexpr int kScreenIFuzzFrames = 120;
constexpr int kScreenIFuzzFramesPerInput = 15;
// The pad inputs a byte selects: {newly pressed, direction repeat}.
constexpr size_t kScreenGFuzzControl = 10;
constexpr int kScreenGFuzzFrames = 240;
constexpr uint16_t kScreenIFuzzInputs[][2] = {{0, 0},
                                              {0, PadBtnRight},
                                              {0, PadBtnLeft},
                                              {0, PadBtnRight | PadBtnLeft},
                                              {PadBtnBottom, 0},
                                              {PadBtnTop, 0},
                                              {PadBtnBottom | PadBtnTop, PadBtnLeft}};

class FrontBFuzzStage : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 public:
  FrontBFuzzStage() {
    SetUp();
    pools_ = std::make_unique<qvr1::testing::LoaderPools>(16, 16);
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
      return StepValue{FileRequest(std::get<int32_t>(a[0]))};
    };
    steps_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    scope_.emplace(steps_);
  }
  void TestBody() override {}

  void FuzzScreenI(const uint8_t* data, size_t size) {
    if (size < kScreenIFuzzControl) return;
    file_id_ = screen_i::kSheetFile;
    file_ = data + kScreenIFuzzControl;
    file_size_ = std::min(size - kScreenIFuzzControl, kFrontBFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    *gScreenISelection = (data[0] & 3) % 3;
    gGameState->progress_244 = (data[0] >> 2 & 3) - 1;
    ScreenILoad();
    ScreenIStart();
    for (int frame = 0; frame < kScreenIFuzzSetUpFrames; ++frame) DrawnFrame();
    PadRecord& pad = gPadBlock->records[0];
    for (int frame = 0; frame < kScreenIFuzzFrames; ++frame) {
      const uint16_t* input =
          frame % kScreenIFuzzFramesPerInput == 0
              ? kScreenIFuzzInputs[data[1 + frame / kScreenIFuzzFramesPerInput] % std::size(kScreenIFuzzInputs)]
              : kScreenIFuzzInputs[0];
      pad.pressed = input[0];
      pad.repeat = input[1];
      DrawnFrame();
      if (*gScreenISelection < 0 || *gScreenISelection > 2) __builtin_trap();
    }
    pad.pressed = 0;
    pad.repeat = 0;
    ScreenIRelease();
    TrapOnLeftovers(*gScreenITasks, blocks_before);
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
    for (int frame = 0; frame < kScreenGFuzzFrames; ++frame) {
      if (frame == data[9]) gDialog->outcome = 1;
      DrawnFrame();
      for (int32_t slot : {screen_g::kSecondCircleSlot, screen_g::kExtraCircleSlot}) {
        const uint32_t circle = (*gScreenGTasks)[slot];
        if (circle == 0) continue;
        const float progress = rex::GuestPtr<ScreenGCircleWork>(circle + kSpriteTaskWorkOffset)->progress;
        if (!(progress >= 0.0f && progress <= 1.0f)) __builtin_trap();
      }
    }
    ScreenGRelease();
    TrapOnLeftovers(*gScreenGTasks, blocks_before);
  }

 private:
  // After a screen's release and one more frame: no task word, request or pool block may be left.
  template <size_t N>
  static void TrapOnLeftovers(const rex::be<uint32_t> (&tasks)[N], int32_t blocks_before) {
    TaskRunAll();
    for (const rex::be<uint32_t>& task : tasks) {
      if (task != 0) __builtin_trap();
    }
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

  // The file a screen asks for, finished at once: the sheet `file_id_` from the input, every other file a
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
  int32_t file_id_ = 0;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<FrontBFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0]) {
    case 2:
      GuestFuzzHarness<FrontBFuzzStage>()->FuzzScreenI(data + 1, size - 1);
      break;
    case 4:
      GuestFuzzHarness<FrontBFuzzStage>()->FuzzScreenG(data + 1, size - 1);
      break;
    default:
      break;
  }
  return 0;
}
