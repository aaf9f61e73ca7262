// libFuzzer target for the hub's page viewer over hostile files: the input is
// a control byte (the open mode), 24 turn bytes (one pad input each: none,
// d-pad, shoulder or stick, either way, or two at once), three big-endian
// 16-bit lengths, then the bytes of the viewer's sprite sheets (files 910 and
// 908), of its texture packages (911 and 909) and of every page (1279 to
// 1286), each zero past the input's end. The viewer loads, opens and turns a
// page per turn byte, drawing its sprites, page number and pages every frame.
// The page must stay within 0 to 7, the ring of pages must match the slots
// it was loaded into whenever the viewer browses, and the release must leave
// no request, handle or pool block behind.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>

#include "bench/guest_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/pages/screen_c_browse.h"
#include "game/frontend/hub/pages/screen_c_files.h"
#include "game/frontend/hub/pages/screen_c_frame.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/frontend/hub_screens.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr size_t kPagesFuzzTurns = 24;
constexpr size_t kPagesFuzzHeader = 1 + kPagesFuzzTurns + 6;
constexpr uint32_t kPagesFuzzFileMax = 0x4000;
constexpr int kPagesFuzzOpeningFrames = 105;  // the set-up frame and the first-visit opening
constexpr int kPagesFuzzFramesPerTurn = 17;   // a turn's cross-fade and its ring rotation
// The pad inputs a turn byte selects: {newly pressed, stick newly pressed}.
constexpr uint16_t kPagesFuzzInputs[][2] = {{0, 0},
                                            {PadBtnRight, 0},
                                            {PadBtnLeft, 0},
                                            {PadBtnRightShoulder, 0},
                                            {PadBtnLeftShoulder, 0},
                                            {0, PadBtnRight},
                                            {0, PadBtnLeft},
                                            {PadBtnRight | PadBtnLeft, 0},
                                            {PadBtnRight, PadBtnLeft}};

class PagesFuzzStage : public qvr1::testing::GuestTest {
 public:
  PagesFuzzStage() {
    SetUp();
    if (gPoolState->buffer == 0) PoolCreate(0x100000);
    *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    pools_.emplace(16, 16);
    *gDrawScratch = {0, 0, 0, 0};  // nothing is queued, so the list draws nothing and no renderer is needed
    recorder_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return Request(std::get<int32_t>(arguments[0]));
    };
    recorder_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    recorder_.otherwise = qvr1::testing::kSkip;
    scope_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    const qvr1::testing::ForgetHeardOnExit forget(recorder_);
    const uint8_t* lengths = data + 1 + kPagesFuzzTurns;
    size_t at = kPagesFuzzHeader;
    for (int kind = 0; kind < 3; ++kind) {
      const size_t wanted = static_cast<size_t>(lengths[2 * kind] << 8 | lengths[2 * kind + 1]);
      files_[kind] = {data + std::min(at, size), std::min(wanted, size - std::min(at, size))};
      at += wanted;
    }
    const int32_t blocks_before = gPoolState->live_blocks;
    ScreenCLoad(data[0] & 1);
    ScreenCStart();
    for (int f = 0; f < kPagesFuzzOpeningFrames; ++f) TaskRunAll();
    for (size_t turn = 0; turn < kPagesFuzzTurns; ++turn) {
      const uint16_t* input = kPagesFuzzInputs[data[1 + turn] % std::size(kPagesFuzzInputs)];
      PadRecord& pad = gPadBlock->records[PadGetPort(0)];
      pad.pressed = input[0];
      pad.stick_pressed = input[1];
      TaskRunAll();
      pad.pressed = 0;
      pad.stick_pressed = 0;
      for (int f = 0; f < kPagesFuzzFramesPerTurn; ++f) {
        TaskRunAll();
        Check();
      }
    }
    ScreenCRelease();
    TaskRunAll();
    if (gLoader->requests.taken != 0 || gLoader->handles.taken != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

 private:
  struct FileBytes {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
  };

  // The viewer's page and its ring: pages 0 to 7, and while it browses the
  // current page and the page ahead are the data of their slots.
  static void Check() {
    if (*ScreenCPage < 0 || *ScreenCPage > 7) __builtin_trap();
    const uint32_t main = MainTask();
    if (main == 0 || rex::GuestPtr<TaskRecord>(main)->update != rex::GuestAddressOfFunction<&ScreenCStateBrowse>()) {
      return;
    }
    for (int32_t offset : {0, 1}) {
      if ((*ScreenCContent)[pages::kCurrentPageRole + offset] != ScreenCSlotData(pages::kRingCurrentSlot + offset)) {
        __builtin_trap();
      }
    }
  }
  static uint32_t MainTask() {
    const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.priority == pages::kMainPriority && record.update != kTaskDead &&
          record.update != rex::GuestAddressOfFunction<&ScreenCSpriteAnimTask>()) {
        return task;
      }
    }
    return 0;
  }

  // A finished request holding a pool block with the bytes the input gives for file `id`.
  uint32_t Request(int32_t id) const {
    const FileBytes& file = files_[id == 910 || id == 908 ? 0 : (id == 911 || id == 909 ? 1 : 2)];
    const uint32_t size = static_cast<uint32_t>(std::clamp<size_t>(file.size, 16, kPagesFuzzFileMax));
    const uint32_t block = PoolAllocTagged(size, 0, "hub_pages_fuzz", __LINE__);
    if (block == 0) return kLoaderNoRecord;
    uint8_t* to = rex::GuestPtr<uint8_t>(block);
    std::memset(to, 0, size);
    if (file.size != 0) std::memcpy(to, file.bytes, std::min<size_t>(file.size, size));
    return qvr1::testing::LoaderPools::Finished(block, size, true);
  }

  qvr1::testing::GuestRegion system_work_{sizeof(SystemWork)};
  std::optional<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  FileBytes files_[3];
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<PagesFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPagesFuzzHeader) return 0;
  GuestFuzzHarness<PagesFuzzStage>()->Run(data, size);
  return 0;
}
