// Screen H over the real system dialog and the recording renderer: its four
// files handed out as finished loads (file 919 a stored sheet of 102 images,
// image i placed at (4i, 2i, 5), four frames long, with two part records so
// that both tracks run; 920, 1328 and 2572 prepared blocks), the outside sound, stream, transition and flow steps heard
// and taken over, the menu sounds played on the sound rig's bank 0, and the pad of player 0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_h/constants.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "tests/game/core/live_tasks.h"
#include "tests/game/frontend/save_dialog_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class ScreenHTest : public SaveDialogFixture {
 protected:
  static constexpr float kAlphaOne = 255.0f;

  void SetUp() override {
    SaveDialogFixture::SetUp();
    pools_.emplace(16, 16);
    ScreenHReset();
    steps_.stand_ins.IfAsked(
        {"EffectSystemShutdown", "StreamStop", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank",
         "TransitionStartCoverSound", "TransitionStartUncover", "StreamSetVolume", "TransitionStartCover"},
        kSkip);
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(int32_t{0});
    steps_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      requested_.push_back(id);
      if (refused_.contains(id)) return StepValue(kLoaderNoRecord);
      if (id == screen_h::kFiles[0])
        return StepValue(LoaderPools::FinishedOwning(StoredLayoutSheet(screen_h::kSheetImages, 2)));
      return StepValue(LoaderPools::FinishedOwning(Prepared()));
    };
    gGameState->screen_param = 0;
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    ScreenHClose();
    TaskRunAll();
    sound_.reset();
    pools_.reset();
    SaveDialogFixture::TearDown();
  }
  static uint32_t Prepared() {
    const uint32_t block = Block();
    PreparedBlockRecord(block);
    return block;
  }

  // Ends what a run before left, asks for the files and starts the screen with the page words and the selected
  // entry.
  void Start(std::array<uint32_t, 6> words, int32_t entry) {
    ScreenHClose();
    TaskRunAll();
    for (int32_t i = 0; i < 6; ++i) gSceneParams->words[i] = static_cast<int32_t>(words[static_cast<size_t>(i)]);
    gGameState->save_index = entry;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      ScreenHRelease();
    }
    main_ = ScreenHStart();
  }
  // One frame with the pad of player 0 showing `pressed` and `repeat`; the batches drawn.
  std::vector<DrawnBatch> Frame(uint16_t pressed = 0, uint16_t repeat = 0) {
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.pressed = pressed;
    pad.repeat = repeat;
    auto& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      TaskRunAll();
    }
    std::vector<DrawnBatch> drawn = TakeDrawnBatches();
    SaveLayer::Frame();
    Now() += kSaveFrameMs;
    pad.pressed = 0;
    pad.repeat = 0;
    return drawn;
  }
  uint32_t State() const { return Alive() ? rex::GuestPtr<TaskRecord>(main_)->update.Get() : 0u; }
  bool Alive() const {
    const uint32_t update = rex::GuestPtr<TaskRecord>(main_)->update;
    return main_ != 0 && update != kTaskDead;
  }
  template <auto F>
  bool In() const {
    return State() == rex::GuestAddressOfFunction<F>();
  }
  // Frames until the main task is in `F` (at most 400); false when it does not get there.
  template <auto F>
  bool RunTo() {
    for (int32_t i = 0; i < 400 && !In<F>(); ++i) Frame();
    return In<F>();
  }
  ScreenHWork& Work() const { return ScreenHWorkOf(main_); }
  // The heard steps named `name`, each as name(arguments).
  std::vector<std::string> Heard(std::string_view name) const {
    return HeardLines(steps_, [name](std::string_view n) { return n == name; });
  }
  // The alphas (0 to 255) of the quads drawn with their left edge at `left`.
  static std::vector<float> AlphasAt(const std::vector<DrawnBatch>& drawn, float left) {
    std::vector<float> alphas;
    for (const DrawnBatch& b : drawn) {
      float x = b.vertices[0].x;
      for (const DrawnVertex& v : b.vertices) x = std::min(x, v.x);
      if (x == left) alphas.push_back(static_cast<float>(b.vertices[0].colour >> 24));
    }
    return alphas;
  }
  // The image element `element`'s draw task shows.
  static int32_t ScreenHImageOf(int32_t element) {
    const uint32_t draw = ScreenHDrawOf((*gScreenHElements)[element]);
    const uint32_t entry = rex::GuestPtr<SpriteDesc>(draw + kSpriteTaskWorkOffset)->entry;
    const uint32_t table = rex::GuestPtr<SpriteSheet>(*gScreenHSheet)->image_table;
    return static_cast<int32_t>((entry - table) / sizeof(ShapeEntry));
  }
  static float LeftOf(int32_t image) { return 4.0f * static_cast<float>(image) - 8.0f; }

  StepRecorder steps_;
  std::optional<LoaderPools> pools_;
  std::optional<SoundDriverRig> sound_;
  std::vector<int32_t> requested_;
  std::set<int32_t> refused_;
  uint32_t main_ = 0;
};

}  // namespace qvr1::testing
