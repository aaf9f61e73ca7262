// Screen K's fixture: the large menu module's base (task manager, pool, draw
// list, draw scratch) over the render tests' recording renderer, the loader's
// pools with the screen's five files handed out as finished loads, player 0
// on pad 0, the menu sounds played on the sound rig's bank 0, and the steps
// that would reach the sound driver, the streams, the transitions and the
// scene flow heard and stood in.
//
// The files: set 0 (file 541) the sheet of the test game data
// (tests/support/screens/screen_k_files.h) with the keys of `timeline_`, or what
// `set0_sheet_` makes; set 1 (file 539) a stored sheet of two images, image 1 at
// (100, 120); the data blocks (files 542 and 540) prepared texture sets of
// 16 x 16 textures; the pictures (file 545) one of (64 + 8i) x (32 + 4i)
// texels for each item.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/memory/mem_heap.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/scenes/scene_tables.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/allocation.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/screens/screen_k_files.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class ScreenKTest : public OptionsFixture<BatchTest> {
 protected:
  static constexpr int32_t kSet0Images = kScreenKSet0Images;
  static constexpr int32_t kImageFrames = kScreenKImageFrames;
  static constexpr int32_t kClosingFrames = kScreenKClosingFrames;
  static constexpr int32_t kTimelineFrames = kScreenKTimelineFrames;
  static constexpr float kCentreX = kScreenKCentreX;
  static constexpr float kCentreY = kScreenKCentreY;
  static constexpr int16_t kModeArgBase = 100;  // the scene argument of mode word m is 100 + m

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_.emplace(16, 16);
    // The textures of the screen's texture sets join the renderer's registry.
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    *gGameState = GameState{};
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p] = PadRecord{};
    }
    for (int32_t m = 0; m < kEventSceneFollowArgCount; ++m) {
      rex::Store<int16_t>(kEventSceneFollowArgsAddress + 2u * static_cast<uint32_t>(m),
                          static_cast<int16_t>(kModeArgBase + m));
    }
    steps_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      if (id == refused_file_) return kLoaderNoRecord;
      return LoaderPools::FinishedOwning(FileFor(id));
    };
    steps_.stand_ins.IfAsked(
        {"SoundCommandStopSound", "SoundCommandStopBank", "SoundCommandKillBank", "StreamStop", "StreamSetVolume",
         "TransitionStartCoverSound", "TransitionStartUncoverFull", "TransitionStartCover"},
        kSkip);
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(0);
    calls_heard_.emplace(steps_);
    arena_ = render().frame_arena[render().frame_index & 1];
    sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    ScreenKRelease();
    sound_.reset();
    calls_heard_.reset();
    pools_.reset();
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    OptionsFixture<BatchTest>::TearDown();
  }

  // Loads and starts the screen as the flow does, with the extra-item word and the stored selection given.
  void Visit(int32_t extra, int32_t stored) {
    gGameState->ring_extra_item = extra;
    gGameState->screen_k_item = stored;
    ScreenKLoad();
    ScreenKStart();
    main_ = 0;
    for (uint32_t task = gTaskList->head.next.address(); task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
      if (State(task) == rex::GuestAddressOfFunction<&ScreenKFirstState>()) main_ = task;
    }
    ASSERT_NE(main_, 0u);
  }
  // Clears the scene flow's request slots and the screen parameter before a step that may request a scene.
  static void ClearRequests() {
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    *gSceneArg = -1;
    gGameState->screen_param = kUntouchedScreenParam;
  }
  static constexpr int32_t kUntouchedScreenParam = -5;
  // Frames until the menu waits for the pad.
  void RunToMenu() {
    for (int32_t frame = 0; frame < 2 * kTimelineFrames && !InMenu(); ++frame) Frame();
    ASSERT_TRUE(InMenu()) << "the intro never ended";
  }
  bool InMenu() const { return State(main_) == rex::GuestAddressOfFunction<&ScreenKMenuState>(); }
  // One frame of every task, the scratch area and the frame's vertices started afresh.
  void Frame() {
    render().frame_arena[render().frame_index & 1] = arena_;
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    drawn_ = TakeDrawnBatches().size();
  }
  // One frame with player 0's pad pressing `pressed` and repeating `repeat` (digital pad) or `stick` (left stick).
  void Tap(uint16_t pressed, uint16_t repeat = 0, uint16_t stick = 0) {
    PadRecord& pad = gPadBlock->records[0];
    pad.pressed = pressed;
    pad.repeat = repeat;
    pad.stick_repeat = stick;
    Frame();
    pad = PadRecord{};
  }

  static uint32_t State(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }
  static ScreenKMainWork& Main(uint32_t task) {
    return *rex::GuestPtr<ScreenKMainWork>(task + offsetof(TaskRecord, work));
  }
  static uint32_t Slot(int32_t slot) { return (*gScreenKTasks)[slot]; }
  static ScreenKItemWork& Item(int32_t i) {
    return *rex::GuestPtr<ScreenKItemWork>(Slot(screen_k::kFirstItemSlot + i) + offsetof(TaskRecord, work));
  }
  static SpriteElementWork& Element(uint32_t task) {
    return *rex::GuestPtr<SpriteElementWork>(task + offsetof(TaskRecord, work));
  }
  // The draw task an animation task drives.
  static uint32_t Target(int32_t slot) {
    return rex::GuestPtr<SpriteAnimWork>(Slot(slot) + offsetof(TaskRecord, work))->target;
  }
  static uint32_t ImageEntry(int32_t image) { return SpriteSheetImageEntryOf((*gScreenKSpriteSets)[0], image); }
  // The menu sounds (bank 0) played since the last ForgetHeard, in order.
  std::vector<int32_t> MenuSounds() const { return sound_->Sounds(0); }
  // Forgets the steps heard and the sounds played.
  void ForgetHeard() {
    steps_.heard.clear();
    sound_->Clear();
  }
  // The steps heard of one name, in order.
  std::vector<std::vector<StepValue>> Heard(std::string_view name) const {
    std::vector<std::vector<StepValue>> calls;
    for (const HeardStep& step : steps_.heard) {
      if (step.name == name) calls.push_back(step.arguments);
    }
    return calls;
  }

  using Keys = SheetKeys;

  // The specs of set 0's images as the test game data makes them, the timeline's keys from `timeline_`.
  std::vector<SheetImagePlan> Set0Images() const { return ScreenKSet0Images(timeline_); }
  // A stored sheet (PlannedSheetBytes) in a pool block.
  static uint32_t StoredSheet(const std::vector<SheetImagePlan>& images) {
    const std::vector<uint8_t> bytes = PlannedSheetBytes(images);
    const uint32_t sheet = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
    if (sheet != 0) std::memcpy(rex::GuestPtr<uint8_t>(sheet), bytes.data(), bytes.size());
    return sheet;
  }

  // The timeline's keys: (frame, event); an event of -1 is none.
  Keys timeline_ = kScreenKTimeline;
  // The file the loader refuses, -1 for none.
  int32_t refused_file_ = -1;
  // When set, makes file 541 in place of the fixture's sheet.
  std::function<uint32_t()> set0_sheet_;
  uint32_t main_ = 0;
  size_t drawn_ = 0;
  StepRecorder steps_;

 private:
  uint32_t FileFor(int32_t id) const {
    if (id == 541) return set0_sheet_ ? set0_sheet_() : StoredSheet(Set0Images());
    if (id == 539)
      return StoredSheet(
          {{kImageFrames, Vec4{0.0f, 0.0f, 1.0f, 1.0f}, {}}, {kImageFrames, Vec4{100.0f, 120.0f, 2.0f, 1.0f}, {}}});
    if (id == 545)
      return TexturedSet(screen_k::kMaxItems, [](uint32_t i) { return std::pair{64 + 8 * i, 32 + 4 * i}; });
    return TexturedSet(kSet0Images, [](uint32_t) { return std::pair{16u, 16u}; });
  }
  // A prepared texture set of `count` textures, its entries (and so their
  // sizes at +16 and +18) inside its own pool block, texture i of size(i).
  template <typename Size>
  static uint32_t TexturedSet(uint32_t count, Size size) {
    const uint32_t table = (count + 8) * 4;
    const uint32_t block = PoolAlloc(table + count * sizeof(TextureEntry), 0, 0, 0);
    const uint32_t set = TextureSetCreate(block, count);
    for (uint32_t i = 0; i < count; ++i) {
      const auto [width, height] = size(i);
      const uint32_t entry = TextureEntryCreate(set + table + i * sizeof(TextureEntry), i, 0, width, height);
      TextureSetPut(set, i, entry);
    }
    PreparedBlockRecord(set);
    return set;
  }
  std::optional<LoaderPools> pools_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
  std::optional<SoundDriverRig> sound_;
  uint32_t registry_ = 0;
  RenderFrameArena arena_{};
};

}  // namespace qvr1::testing
