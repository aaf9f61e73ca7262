// Screen G over the render tests' batch fixture: the pool, the task manager,
// the draw list and the loader's pools, its four files handed out as finished
// loads (file 534 a stored sheet of 20 images whose image i starts at
// (10i + 100, 5i + 200, 30 + i, 1) and lasts 40 frames unless a test sets its
// lengths, or a test's own sheet file; files 535, 1328 and 2572 prepared
// blocks), and the steps that would
// reach the sound driver, the streams, the transitions and the dialog stood in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/constants.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class ScreenGTest : public OptionsFixture<BatchTest> {
 protected:
  static constexpr int32_t kImages = 20;
  static constexpr int32_t kUnsetLength = 40;

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_.emplace(16, 16);
    *gGameState = GameState{};
    gGameState->save_user = kNoSaveUser;
    DialogReset();
    ScreenGReset();
    lengths_.fill({kUnsetLength, kUnsetLength});
    steps_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      requested_.push_back(id);
      if (refused_.contains(id)) return StepValue(kLoaderNoRecord);
      if (id == screen_g::kFiles[screen_g::kSheetRequest]) {
        return LoaderPools::FinishedOwning(sheet_file_.empty() ? Sheet() : PoolCopy(sheet_file_));
      }
      const uint32_t block = Block();
      PreparedBlockRecord(block);
      blocks_[id] = block;
      return LoaderPools::FinishedOwning(block);
    };
    steps_.stand_ins.IfAsked({"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank",
                              "TransitionStartUncoverFull", "TransitionStartCover", "ScreenFadeSet", "DialogClose"},
                             kSkip);
    sound_.emplace(std::initializer_list<int32_t>{screen_g::kSoundBank});
    calls_heard_.emplace(steps_);
  }
  void TearDown() override {
    calls_heard_.reset();
    sound_.reset();
    ScreenGRelease();
    pools_.reset();
    OptionsFixture<BatchTest>::TearDown();
  }

  // Image i of the sheet lasts `frames` frames on its first track and `parts` on its second.
  void Lengths(int32_t image, int32_t frames, int32_t parts) { lengths_[static_cast<size_t>(image)] = {frames, parts}; }
  // The opening images 1 to 8 with these lengths (frames, parts); the others keep theirs.
  void OpeningLengths(const std::array<std::array<int32_t, 2>, 8>& lengths) {
    for (int32_t k = 0; k < 8; ++k)
      Lengths(k + 1, lengths[static_cast<size_t>(k)][0], lengths[static_cast<size_t>(k)][1]);
  }

  static Vec4 ImagePosition(int32_t image) {
    const float i = static_cast<float>(image);
    return Vec4{10.0f * i + 100.0f, 5.0f * i + 200.0f, 30.0f + i, 1.0f};
  }

  // Loads and starts the screen as the scene flow does, no scene requested yet and no sound playing.
  void LoadAndStart() {
    sound_->Clear();
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    ScreenGLoad();
    ScreenGStart();
  }
  // One frame of the tasks; the batches drawn in it.
  std::vector<DrawnBatch> Frame() {
    auto& arena = render().frame_arena[render().frame_index & 1];
    arena.top = arena.base;
    DrawListClear();
    gDrawScratch->cursor = gDrawScratch->start;
    TaskRunAll();
    return TakeDrawnBatches();
  }
  // Frames until step `name` has been heard `times` times in all (at most `frames`); the frames run, or -1.
  int32_t FramesUntil(std::string_view name, int32_t times = 1, int32_t frames = 400) {
    for (int32_t i = 1; i <= frames; ++i) {
      Frame();
      if (Count(name) >= times) return i;
    }
    return -1;
  }
  // Frames until the screen has requested a scene (at most `frames`); the frames run, or -1.
  int32_t FramesUntilRequest(int32_t frames = 400) {
    for (int32_t i = 1; i <= frames; ++i) {
      Frame();
      if (*gSceneRequest != kNoScene) return i;
    }
    return -1;
  }
  int32_t Count(std::string_view name) const {
    return static_cast<int32_t>(
        std::count_if(steps_.heard.begin(), steps_.heard.end(), [name](const HeardStep& s) { return s.name == name; }));
  }
  // The arguments of the last step of this name.
  std::vector<StepValue> LastArgumentsOf(std::string_view name) const {
    for (auto step = steps_.heard.rbegin(); step != steps_.heard.rend(); ++step) {
      if (step->name == name) return step->arguments;
    }
    ADD_FAILURE() << "no step " << name;
    return {};
  }
  // The sounds the screen's bank plays, in order.
  std::vector<int32_t> Sounds() const { return sound_->Sounds(screen_g::kSoundBank); }

  // The main task: the live task of the module at its priority.
  static uint32_t MainTask() { return LiveTask(screen_g::kMainPriority); }
  static uint32_t LiveTask(uint32_t priority) {
    const uint32_t tail = gTaskList.address() + static_cast<uint32_t>(offsetof(TaskList, tail));
    for (uint32_t task = gTaskList->head.next.address(); task != tail;
         task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update != kTaskDead && record.priority == priority && record.class_bits == screen_g::kClassBits)
        return task;
    }
    return 0;
  }
  // The live tasks of the module (group 2, class 0x200000).
  static int32_t ModuleTasks() {
    int32_t count = 0;
    const uint32_t tail = gTaskList.address() + static_cast<uint32_t>(offsetof(TaskList, tail));
    for (uint32_t task = gTaskList->head.next.address(); task != tail;
         task = rex::GuestPtr<TaskRecord>(task)->next.address()) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update != kTaskDead && record.group_bits == screen_g::kGroupBits &&
          record.class_bits == screen_g::kClassBits)
        ++count;
    }
    return count;
  }
  template <auto F>
  static bool In(uint32_t task = MainTask()) {
    return task != 0 && rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<F>();
  }
  static uint32_t Slot(int32_t slot) { return (*gScreenGTasks)[slot]; }
  // The image entry the sprite of the animation task in `slot` shows; 0 for an empty slot.
  static uint32_t SlotEntry(int32_t slot) {
    if (Slot(slot) == 0) return 0;
    const uint32_t draw = rex::GuestPtr<SpriteAnimWork>(Slot(slot) + kSpriteTaskWorkOffset)->target;
    return rex::GuestPtr<SpriteDesc>(draw + kSpriteTaskWorkOffset)->entry;
  }
  static uint32_t EntryOf(int32_t image) { return SpriteSheetImageEntryOf((*gScreenGSpriteSets)[0], image); }
  static const ScreenGCircleWork& Circle(int32_t slot) {
    return *rex::GuestPtr<ScreenGCircleWork>(Slot(slot) + kSpriteTaskWorkOffset);
  }

  StepRecorder steps_;
  std::optional<SoundDriverRig> sound_;
  std::vector<int32_t> requested_;
  std::set<int32_t> refused_;
  std::map<int32_t, uint32_t> blocks_;  // the prepared block handed out for each file
  std::vector<uint8_t> sheet_file_;     // when not empty, the sheet handed out instead of the suite's own

 private:
  static uint32_t PoolCopy(const std::vector<uint8_t>& bytes) {
    const uint32_t block = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
    std::copy(bytes.begin(), bytes.end(), rex::GuestPtr<uint8_t>(block));
    return block;
  }
  // A stored sheet of kImages images with the lengths of lengths_.
  uint32_t Sheet() const {
    const uint32_t sheet = StoredSheet(kImages, 2, 2);
    for (uint32_t n = 0; n < kImages; ++n) {
      ShapeEntry& entry = StoredEntry(sheet, static_cast<int32_t>(n));
      entry.frame_period = lengths_[n][0];
      entry.part_period = lengths_[n][1];
      // Two keys on each track, at frames 0 and 100, so every clock finds its key.
      auto* keys = rex::GuestPtr<ShapeFrameKey>(sheet + entry.frame_keys);
      auto* looks = rex::GuestPtr<ShapePartKey>(sheet + entry.part_keys);
      for (int32_t k = 0; k < 2; ++k) {
        keys[k] = ShapeFrameKey{100 * k, 1.0f, 1.0f, 0.0f, ImagePosition(static_cast<int32_t>(n))};
        looks[k] = ShapePartKey{100 * k, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
      }
    }
    return sheet;
  }

  std::array<std::array<int32_t, 2>, kImages> lengths_{};
  std::optional<LoaderPools> pools_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
};

}  // namespace qvr1::testing
