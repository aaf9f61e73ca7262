// Screen file M's pages over a real renderer, sprite group and task manager:
// the flow's loads request the files as finished loads (files 665 and 667
// stored layout sheets, 666, 668 and 669 texture packages, loaded-data handles
// for the stage and table files), the scene flow's module table holds the real loads, releases and resets, and the
// image's floats the pages read are set to round values.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/frontend/scene_join.h"
#include "game/frontend/screen_m/constants.h"
#include "game/frontend/screen_m/screen_m_files.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/flow/scene_join.h"
#include "game/services/input/pads.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

class ScreenMFixture : public OptionsFixture<BatchTest> {
 protected:
  static constexpr float kFadeStep = 0.05f;

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_ = std::make_unique<LoaderPools>(48, 32);
    namespace sm = screen_m;
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{{sm::kScreenWidth, 640.0f},
                                                                                {sm::kScreenHeight, 480.0f},
                                                                                {sm::kFadeStep, kFadeStep},
                                                                                {sm::kFadeStepSlow, 0.02f},
                                                                                {sm::kRowScale, 1.0f},
                                                                                {sm::kPulseBase, 1.0f},
                                                                                {sm::kHalfSize, 0.5f}})
      rex::Store<float>(address, value);
    StageInfo& row = (*gStageInfo)[kScreenMStageRow];
    for (int32_t i = 0; i < 4; ++i) row.files[i] = 500 + i;
    for (int32_t i = 0; i < 3; ++i) row.battle_files[i] = 504 + i;
    for (int32_t i = 0; i < kScreenMTableFiles; ++i)
      rex::Store<uint32_t>(kScreenMTableIdWords[i], 600u + static_cast<uint32_t>(i));
    FrontendJoinSceneFlow();
    ScriptJoinSceneFlow();
    steps_.otherwise = kSkip;
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(0);
    ClearSceneRequests();
    steps_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments a) {
      const int32_t id = std::get<int32_t>(a[0]);
      // Files 665 to 669 are taken over as data; page C keeps the others' loaded-data handles.
      uint32_t request;
      if (id == 667 || id == 665)
        request = LoaderPools::FinishedOwning(StoredLayoutSheet());
      else if (id == 668 || id == 669 || id == 666)
        request = LoaderPools::FinishedOwning(TexturePackage());
      else
        request = LoaderPools::Finished();
      LoadRequestAt(request).file_id = id;
      return StepValue(request);
    };
  }
  void TearDown() override {
    pools_.reset();
    OptionsFixture<BatchTest>::TearDown();
  }

  // One frame of the tasks; the renderer's frame arena starts empty, as at the end of a frame.
  void Frame() { DrawnFrame(); }
  // Runs frames until the task is in `state`; false when it does not get there.
  bool RunUntil(uint32_t task, uint32_t state, int frames = 400) {
    qvr1::testing::CallsHeard calls_heard(steps_);
    for (int frame = 0; frame < frames && Update(task) != state; ++frame) Frame();
    return Update(task) == state;
  }
  static uint32_t Update(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }
  // One frame with the flow player's (player 0's) pad reporting `pressed`.
  void Press(uint16_t pressed) {
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
    pad.pressed = pressed;
    qvr1::testing::CallsHeard calls_heard(steps_);
    Frame();
    pad.pressed = 0;
  }
  // The image the element in `slot` of `group` shows, -1 for an empty slot.
  static int32_t ImageOf(uint32_t group, int32_t slot) {
    const uint32_t task = SpriteSlotAt(SpriteSlotOf(group, slot, "screen M test")).task;
    if (task == 0) return -1;
    const uint32_t entry = rex::GuestPtr<SpriteTask>(task)->entry;
    const uint32_t sheet = rex::GuestPtr<SpriteGroup>(group)->sheet;
    const uint32_t table = rex::GuestPtr<SpriteSheet>(sheet)->image_table;
    return static_cast<int32_t>((entry - table) / sizeof(ShapeEntry));
  }
  // The arguments of every heard step named `name`, as text.
  // The scene flow's request slots emptied.
  static void ClearSceneRequests() {
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
  }
  // The scenes requested since the slots were emptied: the first with the last post's argument, then the pending one.
  static std::vector<std::string> SceneRequests() {
    std::vector<std::string> requests;
    if (*gSceneRequest != kNoScene) requests.push_back(fmt::format("{},{}", *gSceneRequest, *gSceneArg));
    if (*gScenePending != kNoScene) requests.push_back(fmt::format("{}", *gScenePending));
    return requests;
  }
  std::vector<std::string> Heard(std::string_view name) const {
    return HeardLines(steps_, [name](std::string_view step) { return step == name; });
  }

  std::unique_ptr<LoaderPools> pools_;
  StepRecorder steps_;
};

}  // namespace qvr1::testing
