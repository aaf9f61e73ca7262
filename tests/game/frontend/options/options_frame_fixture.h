// The large menu module's frame over a real renderer, sprite group and task
// manager, its files handed over as finished loads (a stored layout sheet, a
// texture package, blocks for the rest): it loads, starts and runs the module
// to its top menu, and presses player 0's buttons for a frame. Its menu sounds
// play on the sound rig's bank 0 and are noted at each frame's end.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/frontend/options/frame/big_menu_frame.h"
#include "game/frontend/options/frame/big_menu_top.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/render/resources/loader_records.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/services/save/save_services.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/played_sounds.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

inline const std::vector<int32_t> kOptionsFrameFiles = {1695, 1697, 1696, 1700, 1699, 2573, 1328,   1277,
                                                        1278, 2572, 1698, 1750, 1751, 1749, 0x20005};

class OptionsFrameFixture : public OptionsFixture<BatchTest> {
 protected:
  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_ = std::make_unique<LoaderPools>(32, 16);
    steps_.otherwise = kSkip;
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(0);
    steps_.stand_ins.IfAsked("StreamPlayMemory") = Gives(0);
    gSaveState->active_user = 0;
    steps_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments a) {
      const int32_t id = std::get<int32_t>(a[0]);
      requested_.push_back(id);
      uint32_t data;
      if (id == 1697)
        data = TexturePackage();
      else if (id == 1696)
        data = StoredLayoutSheet();
      else
        data = Block();
      const uint32_t request = LoaderPools::FinishedOwning(data);
      LoadRequestAt(request).total_bytes = 64;
      LoadRequestAt(request).file_id = id;
      return StepValue(request);
    };
    blocks_before_ = gPoolState->live_blocks;
    sound_.emplace(std::initializer_list<int32_t>{0});
    played_.emplace(*sound_);
  }
  void TearDown() override {
    BigMenuRelease();
    played_.reset();
    sound_.reset();
    pools_.reset();
    OptionsFixture<BatchTest>::TearDown();
  }

  // Loads and starts the module and runs it to its top menu.
  void RunToTopMenu() {
    qvr1::testing::CallsHeard calls_heard(steps_);
    BigMenuLoad();
    BigMenuStart();
    for (int frame = 0; frame < 200 && Main().update != rex::GuestAddressOfFunction<&BigMenuTopMenu>(); ++frame)
      Frame();
    ASSERT_EQ(Main().update, rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  }
  // One frame; the sound driver then runs past its repeat filter, so that every press's sound is read.
  void Frame() {
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    TakeDrawnBatches();
    played_->EndFrame(4);
  }
  // One frame with player 0's pad reporting `pressed` and `repeat`.
  void Press(uint16_t pressed, uint16_t repeat = 0) {
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    pad.pressed = pressed;
    pad.repeat = repeat;
    qvr1::testing::CallsHeard calls_heard(steps_);
    Frame();
    pad.pressed = 0;
    pad.repeat = 0;
  }
  // From the top menu: moves to `item`, confirms it and runs frames until the main task is in `state`.
  void EnterPage(int32_t item, uint32_t state) {
    while (gBigMenuWork->cursor != item) Press(0, PadBtnDown);
    Press(PadBtnBottom);
    RunUntil(state);
  }
  void RunUntil(uint32_t state, int frames = 100) {
    qvr1::testing::CallsHeard calls_heard(steps_);
    for (int frame = 0; frame < frames && Main().update != state; ++frame) Frame();
    ASSERT_EQ(Main().update, state);
  }
  static TaskRecord& Main() { return *rex::GuestPtr<TaskRecord>(gBigMenuWork->main_task); }
  // The image a top-menu plate shows.
  static int32_t ImageOf(int32_t element) {
    const uint32_t slot = SpriteSlotOf(gBigMenuWork->group, element, "options test");
    const uint32_t task = SpriteSlotAt(slot).task;
    if (task == 0) return -1;
    const uint32_t entry = rex::GuestPtr<SpriteTask>(task)->entry;
    const uint32_t table = rex::GuestPtr<SpriteSheet>(gBigMenuWork->layout_sheet)->image_table;
    return static_cast<int32_t>((entry - table) / sizeof(ShapeEntry));
  }
  // The menu sounds (bank 0) the frames played since the last ForgetHeard, in order.
  std::vector<int32_t> Sounds() const { return played_->On(0); }
  // Forgets the steps heard and the sounds played.
  void ForgetHeard() {
    steps_.heard.clear();
    played_->Forget();
  }

  std::unique_ptr<LoaderPools> pools_;
  StepRecorder steps_;
  std::optional<SoundDriverRig> sound_;
  std::optional<PlayedSounds> played_;
  std::vector<int32_t> requested_;
  int32_t blocks_before_ = 0;
};

}  // namespace qvr1::testing
