// The front end over the real system dialog and save layer: the options
// fixture's recording renderer and pads, a save layer whose device is chosen
// for user 0, and the front end's scene-flow words. A frame runs the task
// list, takes the drawn batches and steps the save layer by 100 ms.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/scene_join.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/draw_list/draw_list.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/save_fixture.h"

namespace qvr1::testing {

class SaveDialogFixture : public OptionsFixture<BatchTest>, protected SaveLayer {
 protected:
  static constexpr uint32_t kSaveFrameMs = 100;

  void SetUp() override {
    OptionsFixture::SetUp();
    DialogReset();
    gPadBlock->player_map[0] = 0;
    StartSaveLayer();
    gSaveState->active_user = 0;
    ASSERT_EQ(SaveBeginDeviceSelect(kSaveDataSize), 1u);
    ASSERT_EQ(RunFrames(), 1);
    FrontendJoinSceneFlow();
  }
  void TearDown() override {
    DialogClose();
    TaskRunAll();
    StopSaveLayer();
    OptionsFixture::TearDown();
  }
  // One frame of the task list, its drawn batches and the save layer.
  void SaveDialogFrame() {
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    TakeDrawnBatches();
    SaveLayer::Frame();
    Now() += kSaveFrameMs;
  }
};

}  // namespace qvr1::testing
