// libFuzzer target for screen P over hostile data: the input is 37 control
// bytes (the screen's argument, the game mode, the fill of the skill counts,
// the unlock flags, the pad and dialog choices, and one 28-byte skill record
// that every entry of the skill table repeats), then the data every file the
// screen asks for is given (the same bytes for each, zero past the input's
// end). The load, the screen's states one by one (their waits cut short) with
// the sprites' animation, draw-list posts and the model's fade in every frame,
// the card, the pad, the dialog and the release must keep the shown skill's
// count within its cap and leave no request, task or pool block behind.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/screen_p/screen_p_display.h"
#include "game/frontend/screen_p/screen_p_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr size_t kScreenPFuzzControl = 37;
constexpr size_t kScreenPFuzzRecord = 9;  // where the skill record starts
constexpr size_t kScreenPFuzzFileMax = 4096;
constexpr int kScreenPFuzzFrames = 48;
constexpr uint32_t kScreenPFuzzCounterWord = 56;

class ScreenPFuzzStage : public qvr1::testing::GuestTest {
 public:
  ScreenPFuzzStage() {
    SetUp();
    if (gPoolState->buffer == 0) PoolCreate(0x100000);
    *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    pools_.emplace(16, 16);
    *gSkillTable = table_.address();
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return qvr1::testing::LoaderPools::FinishedOwning(File());
    };
    recorder_.stand_ins["StreamPlay"] = qvr1::testing::Gives(0);
    recorder_.stand_ins["DialogOpen"] = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return dialog_result_;
    };
    scope_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    const qvr1::testing::ForgetHeardOnExit forget(recorder_);
    file_ = data + kScreenPFuzzControl;
    file_size_ = std::min(size - kScreenPFuzzControl, kScreenPFuzzFileMax);
    const int32_t blocks_before = gPoolState->live_blocks;
    const auto argument =
        static_cast<int32_t>(static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]);
    gGameState->game_mode = data[4];
    std::memset(gSceneParams->progress, data[5], sizeof(gSceneParams->progress));
    std::memset(gGameState->params_saved.progress, data[5], sizeof(gGameState->params_saved.progress));
    for (uint32_t i = 0; i < kFighterCount; ++i) gSceneParams->fighters[i] = (data[6] >> (i % 8)) & 1;
    for (int32_t i = 0; i < kSkillTableEntries; ++i) {
      std::memcpy(&rex::GuestPtr<SkillRecord>(table_.address())[i], data + kScreenPFuzzRecord, sizeof(SkillRecord));
    }
    dialog_result_ = data[7] & 1;
    gDialog->outcome = 0;

    ScreenPLoad(argument);
    const int32_t skill = *gScreenPSkill;
    const uint32_t task =
        ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateLoad>(), kScreenPTaskPriority, "screen P");
    for (int frame = 0; frame < kScreenPFuzzFrames; ++frame) {
      Frame(task, data[7 + frame % 2] >> (frame % 8));
      if (frame == kScreenPFuzzFrames / 2) gDialog->outcome = 1;
    }
    if (skill >= 0 && skill < kScreenPSkills) {
      const uint8_t cap = rex::GuestPtr<SkillRecord>(table_.address())[skill].count_cap;
      const SceneParams& progress = data[4] == 1 ? *gSceneParams : gGameState->params_saved;
      if (progress.progress[skill] > std::max(cap, data[5])) __builtin_trap();
    }
    ScreenPRelease();
    TaskRunAll();
    DrawListClear();
    if (gLoader->requests.taken != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
  }

 private:
  // A pool block holding the input's file bytes, as a load into a buffer of the loader's leaves it.
  uint32_t File() const {
    const uint32_t size = static_cast<uint32_t>(std::max<size_t>(file_size_, 16));
    const uint32_t block = PoolAllocTagged(size, 0, "screen_p_fuzz", __LINE__);
    if (block == 0) return 0;
    uint8_t* to = rex::GuestPtr<uint8_t>(block);
    std::memset(to, 0, size);
    if (file_size_ != 0) std::memcpy(to, file_, file_size_);
    return block;
  }

  // One frame: the screen's state with its wait cut short, then the sprites' and the model's tasks, nothing drawn.
  void Frame(uint32_t task, uint8_t pad_bits) {
    TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    rex::be<int32_t>& counter = *rex::GuestPtr<rex::be<int32_t>>(task + kScreenPFuzzCounterWord);
    if (counter > 2) counter = 2;
    PadRecord& pad = gPadBlock->records[PadGetPort(static_cast<uint32_t>(gGameState->screen_param.Get()))];
    pad.pressed = static_cast<uint16_t>((pad_bits & 1 ? kScreenPButtonA : 0) | (pad_bits & 2 ? kScreenPButtonX : 0));
    if (record.update != kTaskDead && record.update != kTaskIdle) rex::GuestCall(record.update, task);
    pad.pressed = 0;
    DrawListClear();
    for (int32_t i : {1, 3}) {
      const uint32_t anim = (*gScreenPTasks)[i];
      if (anim == 0) continue;
      ScreenPSpriteAnimTask(anim);
      ScreenPStateSprite(rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target);
    }
    const uint32_t fade = (*gScreenPTasks)[2];
    if (fade != 0 && rex::GuestPtr<TaskRecord>(fade)->update == rex::GuestAddressOfFunction<&ScreenPStateFade>()) {
      ScreenPStateFade(fade);
    }
  }

  qvr1::testing::GuestRegion system_work_{sizeof(SystemWork)};
  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  std::optional<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
  const uint8_t* file_ = nullptr;
  size_t file_size_ = 0;
  int32_t dialog_result_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<ScreenPFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kScreenPFuzzControl) return 0;
  GuestFuzzHarness<ScreenPFuzzStage>()->Run(data, size);
  return 0;
}
