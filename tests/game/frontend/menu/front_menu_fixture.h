// The front-end menu's fixture: the large menu module's base (task manager,
// pool, draw list, stored layout sheets), the loader's pools with the menu's
// two files handed out as finished loads (file 898 a stored sheet whose image
// i sits at (4i, 2i, 5), file 899 a prepared block), screen L's two of each
// variant (923 and 549 prepared blocks, 922 and 548 sheets as 898) and the
// effect module's four (below), the flow's module table
// joined, every player on its own pad, the menu sounds played on the sound
// rig's bank 0, and steps that would reach the sound driver, the streams, the
// dialog and the resource-set screen stood in. The entries are called as the
// flow's module table names them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/math/math_types.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/menu/front_menu_parts.h"
#include "game/frontend/menu/front_menu_shared.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/records/screen_l_block.h"
#include "game/frontend/scene_join.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/view/render_settings.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

// The menu's buttons: A, B, X confirm, Y backs out.
inline constexpr uint16_t kA = PadBtnBottom;
inline constexpr uint16_t kB = PadBtnRightFace;
inline constexpr uint16_t kX = PadBtnLeftFace;
inline constexpr uint16_t kY = PadBtnTop;
inline constexpr uint16_t kRight = PadBtnRight;
inline constexpr uint16_t kLeft = PadBtnLeft;
inline constexpr uint16_t kUp = PadBtnUp;
inline constexpr uint16_t kDown = PadBtnDown;

class FrontMenuTest : public OptionsFixture<BatchTest> {
 protected:
  static constexpr int32_t kSheetImages = 180;

  // Room for the test game data's front-end pictures, which a test over those files loads at once.
  uint32_t PoolBytes() const override { return 0x2000000; }

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_.emplace(32, 16);
    // The effect module's render targets join the renderer's registry.
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    FrontendJoinSceneFlow();
    // Drawing returns to the default settings after a render-target pass: the recording renderer's frame.
    gDefaultRenderSettings->width = gDefaultRenderSettings->virtual_width = static_cast<int16_t>(kFrameWidth);
    gDefaultRenderSettings->height = gDefaultRenderSettings->virtual_height = static_cast<int16_t>(kFrameHeight);
    *gFrontMenu = FrontMenuBlock{};
    *gScreenLBlock = ScreenLBlock{};
    *gGameState = GameState{};
    gDialog->flags_a = 0u;
    gDialog->flags_b = 0u;
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p] = PadRecord{};
    }
    // Guards for the paths the screens' tests take: the loader answers every file, and what the rig has no part
    // for is skipped.
    steps_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      requested_.push_back(id);
      if (id == 898 || id == 922 || id == 548) return LoaderPools::FinishedOwning(StoredLayoutSheet(kSheetImages));
      if (id == 903) return LoaderPools::FinishedOwning(LabelSheet());
      if (id == 900 || id == 902) return LoaderPools::FinishedOwning(PictureSet(id == 900 ? 0 : 1));
      if (id == 901) return MaskFile(mask_bytes_);
      if (id != 899 && id != 923 && id != 549) return LoaderPools::Finished();
      const uint32_t block = Block();
      PreparedBlockRecord(block);
      return LoaderPools::FinishedOwning(block);
    };
    steps_.stand_ins.IfAsked(
        {"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank", "DialogClose",
         "StreamSetVolume", "StreamPause", "ResourceSetScreenStart", "FrontResourceSetRelease", "TransitionStartCover",
         "FrontResourceSetLoad", "TransitionStartUncover"},
        kSkip);
    steps_.stand_ins.IfAsked("DialogOpen") = Gives(1);
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(0);
    calls_heard_.emplace(steps_);
    arena_ = render().frame_arena[render().frame_index & 1];
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    sound_.reset();
    calls_heard_.reset();
    pools_.reset();
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    OptionsFixture<BatchTest>::TearDown();
  }

  // FrontMenuLoad's scene argument with which screen L of variant 2 shows the stored side choice
  // and hands back without a choice.
  static constexpr int32_t kShowStoredChoice = 1;

  // Loads and starts the menu as entering a scene does (a step through the flow's module table
  // would hide the steps inside from the stand-ins).
  static void LoadAndStart(int32_t variant, int32_t parameter) {
    FrontMenuLoad(variant, parameter);
    FrontMenuStart();
  }
  // Runs frames until the menu task has reached the selection (at most `frames`: screen L's
  // opening, its hand-back after 100 frames and the menu's fade take about 150). In variant 3
  // screen I hands the menu over only after a choice: its player confirms the item at the front
  // as soon as it may.
  bool RunToSelection(int32_t frames = 300) {
    for (int32_t i = 0; i < frames; ++i) {
      const uint32_t screen_i = (*gScreenITasks)[0];
      const bool choose = gFrontMenu->variant == 3 && screen_i != 0 &&
                          State(screen_i) == rex::GuestAddressOfFunction<&ScreenIStateSelect>();
      if (choose) Press(gFrontMenu->arrangement == 1 ? 0 : 1, kA);
      Frame();
      if (choose) Release();
      if (State(gFrontMenu->menu_task) == rex::GuestAddressOfFunction<&FrontMenuRun>()) return true;
    }
    return false;
  }
  // One frame on the frame arena the fixture started with (a frame's vertices go to it).
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    TaskRunAll();
  }

  static uint32_t State(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }
  static FrontMenuSideWork& Side(int32_t p) { return FrontMenuSideWorkOf(gFrontMenu->side_task[p]); }
  // The pad of player `player` (as the player map gives it): `pressed` and `repeat`, nothing else
  // but whether each controller is connected.
  static void Press(uint32_t player, uint16_t pressed, uint16_t repeat = 0) {
    Release();
    PadRecord& pad = gPadBlock->records[gPadBlock->player_map[player]];
    pad.pressed = pressed;
    pad.repeat = repeat;
  }
  // One frame with the player's buttons pressed, then the pads let go.
  void Tap(uint32_t player, uint16_t pressed, uint16_t repeat = 0) {
    Press(player, pressed, repeat);
    Frame();
    Release();
  }
  static void Release() {
    for (uint32_t p = 0; p < kPadCount; ++p) {
      const uint32_t status = gPadBlock->records[p].status;
      gPadBlock->records[p] = PadRecord{};
      gPadBlock->records[p].status = status;
    }
  }
  // The controllers of these players connected, the others not.
  static void Connect(std::initializer_list<uint32_t> players) {
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->records[p].status = 0u;
    for (uint32_t player : players) gPadBlock->records[gPadBlock->player_map[player]].status = kPadStatusAnswered;
  }
  // Runs frames until screen L's task waits for the side choice (at most `frames`).
  bool RunToSideChoice(int32_t frames = 300) {
    for (int32_t i = 0; i < frames; ++i) {
      const uint32_t task = gScreenLBlock->task;
      if (task != 0 && State(task) == rex::GuestAddressOfFunction<&ScreenLStateSelect>()) return true;
      Frame();
    }
    return false;
  }
  // The image an element of a group shows (-1 when the slot is empty).
  static int32_t ImageOf(int32_t element, uint32_t group = gFrontMenu->group) {
    const uint32_t task =
        SpriteElementTask(group, element, SpriteElementKind::kImage, SpriteEmptySlot::kIgnored, "test");
    if (task == 0) return -1;
    const uint32_t entry = rex::GuestPtr<SpriteTask>(task)->entry;
    for (int32_t image = 0; image < kSheetImages; ++image) {
      if (SpriteImageEntryOf(group, image, "test") == entry) return image;
    }
    return -2;
  }
  // The unlock bytes of items.
  static void Unlock(std::initializer_list<int32_t> items) {
    for (int32_t item : items) gGameState->params_saved.fighters[item] = 1;
  }
  static void UnlockAll() {
    for (int32_t item = 0; item < front_menu::kItems; ++item) gGameState->params_saved.fighters[item] = 1;
  }

  // Hands out the test game data's files (the archive's `entries`, which outlive the fixture's use of them) for the
  // loader's requests as the loader leaves them, to be prepared by this program's own preparers, the packages'
  // images decoded by the texture workers.
  void ServeTestGameData(const std::vector<std::vector<uint8_t>>& entries) {
    RunOnceTableFill();
    TextureWorkerPoolStart(pool(), renderer_);  // the packages' images become textures
    steps_.stand_ins["LoaderRequest"] = [&entries](StepArguments arguments) -> std::optional<StepValue> {
      return LoaderPools::FinishedEntry(entries, std::get<int32_t>(arguments[0]), std::get<int32_t>(arguments[2]));
    };
  }

  // The menu sounds (bank 0) played since the last ForgetHeard, in order; the last of them, -1 for none.
  std::vector<int32_t> MenuSounds() const { return sound_->Sounds(0); }
  int32_t LastSound() const {
    const std::vector<int32_t> played = MenuSounds();
    return played.empty() ? -1 : played.back();
  }
  // Forgets the steps heard and the sounds played.
  void ForgetHeard() {
    steps_.heard.clear();
    sound_->Clear();
  }

  // The effect module's files. Label image i is (20 + 2i) x (10 + i), prepared; a picture set holds one 8 x 8
  // texture for each id; mask byte (r, c) is (7r + 3c) & 0xFF, in `bytes` bytes (385 rows of 460 in full).
  static uint32_t LabelSheet() {
    std::vector<SheetImage> images;
    for (int32_t i = 0; i < front_fx::kIds; ++i) {
      images.push_back({i, static_cast<int16_t>(20 + 2 * i), static_cast<int16_t>(10 + i)});
    }
    const uint32_t sheet = PoolSheet(images);
    PreparedBlockRecord(sheet);
    return sheet;
  }
  static uint32_t PictureSet(uint32_t slot) {
    const uint32_t set = TextureSetCreate(0, front_fx::kIds);
    for (int32_t id = 0; id < front_fx::kIds; ++id) {
      TextureSetPut(set, static_cast<uint32_t>(id),
                    TextureEntryCreate(0, slot * 100 + static_cast<uint32_t>(id), 0, 8, 8));
    }
    PreparedBlockRecord(set);
    return set;
  }
  static uint8_t MaskByte(uint32_t row, uint32_t column) { return static_cast<uint8_t>((7 * row + 3 * column) & 0xFF); }
  static uint32_t MaskFile(uint32_t bytes) {
    const uint32_t block = PoolAlloc(bytes, 0, 0, 0);
    for (uint32_t i = 0; i < bytes; ++i) {
      rex::Store<uint8_t>(block + i, MaskByte(i / front_fx::kMaskRowBytes, i % front_fx::kMaskRowBytes));
    }
    const uint32_t request = LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(bytes);
    return request;
  }

  StepRecorder steps_;
  std::vector<int32_t> requested_;
  uint32_t mask_bytes_ = front_fx::kMaskRows * front_fx::kMaskRowBytes;

 private:
  std::optional<LoaderPools> pools_;
  uint32_t registry_ = 0;
  RenderFrameArena arena_{};
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
  std::optional<SoundDriverRig> sound_;
};

}  // namespace qvr1::testing
