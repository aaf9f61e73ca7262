// The flow's own screen: its wait for its files, its save step (the queue
// check and when the save dialog opens), the ending after the dialog, the picture strips and their
// reveal, the two-choice prompt's input, its drawing and the way to scene 5.
// Every step is taken over and heard; the screen's tasks run on a real task
// manager over small sheets made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>

#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/input/pads.h"
#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/allocation.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

constexpr int32_t kPromptSoundBank = 0;

using qvr1::testing::Gives;
using qvr1::testing::HeardStep;
using qvr1::testing::kSkip;
using qvr1::testing::LoaderPools;
using qvr1::testing::RequestsTaken;
using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

struct ImageSize {
  int32_t width;
  int32_t height;
};

class FlowScreenStepsTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    noted_.emplace();
    recorder_.otherwise = kSkip;
    recorder_.stand_ins.IfAsked("DialogOpenForScreen") = Gives(int32_t{1});
    recorder_.stand_ins.IfAsked("DialogOutcome") = [this](StepArguments) { return StepValue{outcome_}; };
    recorder_.stand_ins.IfAsked("SoundCommandSetVolume") = qvr1::testing::kLetRun;
    *gSceneRequest = kNoScene;
    FlowScreenReset();
    for (int32_t player = 0; player < 4; ++player) gPadBlock->player_map[player] = player;
    PoolCreate(16 * 1024);
    sound_.emplace(std::initializer_list<int32_t>{kPromptSoundBank});
  }
  void TearDown() override {
    sound_.reset();
    FlowScreenReset();
    sdk::crt::free(gPoolState->buffer);
    SceneTest::TearDown();
  }

  // A pool block of `size` zeroed bytes, as the loader gives the screen its files.
  static uint32_t FileBlock(uint32_t size) {
    const uint32_t block = PoolAlloc(size, 0, 0, 0);
    std::fill_n(rex::GuestPtr<uint8_t>(block), size, uint8_t{0});
    return block;
  }
  // A relocated sheet of images of these sizes, known as relocated, with room
  // for one frame key after its images.
  static uint32_t Sheet(std::initializer_list<ImageSize> sizes) {
    const uint32_t sheet = FileBlock(32 + 64 * static_cast<uint32_t>(sizes.size()) + 32);
    const uint32_t entries = sheet + 32;
    rex::Store<uint8_t>(sheet, kSpriteSheetRelocated);
    rex::Store<int32_t>(sheet + 8, static_cast<int32_t>(sizes.size()));
    rex::Store<uint32_t>(sheet + 12, entries);
    uint32_t entry = entries;
    for (const ImageSize& size : sizes) {
      rex::Store<int32_t>(entry + 32, size.width);
      rex::Store<int32_t>(entry + 36, size.height);
      entry += 64;
    }
    PreparedBlockRecord(sheet);
    return sheet;
  }
  // Two sheets whose largest strip image is `width` by `height`, and the prompt's texture block.
  static void Files(int32_t width = 20, int32_t height = 10) {
    gFlowScreen->sheets[0] = Sheet({{8, 8}, {4, 4}, {width, height}, {30, 6}});
    gFlowScreen->sheets[1] = Sheet({{12, 5}, {1, 1}, {40, 16}, {44, 18}});
    // Image 1 of sheet 0 places the prompt by its one frame key; its own corner lies elsewhere.
    const uint32_t placed = rex::Load<uint32_t>(gFlowScreen->sheets[0] + 12) + 64;
    const uint32_t key = placed + 3 * 64;
    rex::Store<float>(placed + 16, 2.0f);
    rex::Store<int32_t>(placed + 48, 1);
    rex::Store<uint32_t>(placed + 52, key);
    rex::Store<float>(key + 16, 100.0f);   // placement x
    rex::Store<float>(key + 24, 3.0f);     // placement z
    const uint32_t block = FileBlock(64);  // one texture of 64 by 32
    rex::Store<uint32_t>(block + 16, 1);
    rex::Store<uint32_t>(block + 20, 32);
    rex::Store<uint32_t>(block + 32, 40);
    rex::Store<int16_t>(block + 40 + 16, 64);
    rex::Store<int16_t>(block + 40 + 18, 32);
    gFlowScreen->data[1] = block;
  }
  uint32_t Screen(std::string_view state) {
    const uint32_t update = rex::FunctionTable::Instance().AddressOfName(state);
    return FlowScreenTaskCreate(update, kFlowScreenPriority, kFlowScreenTaskName);
  }
  static FlowScreenTask& Work(uint32_t task) { return *rex::GuestPtr<FlowScreenTask>(task); }
  static std::string State(uint32_t task) {
    const uint32_t update = rex::GuestPtr<TaskRecord>(task)->update;
    if (update == rex::GuestAddressOfFunction<&StubNoOp>()) return "idle";  // the empty function
    const char* name = rex::FunctionTable::Instance().NameOf(update);
    return name != nullptr ? name : "";
  }
  // One frame of the screen task alone.
  static void Run(uint32_t task) { rex::GuestCall(rex::GuestPtr<TaskRecord>(task)->update, task); }
  // The steps heard since the last call; signed-integer arguments are shown.
  Steps Heard() {
    Steps out;
    for (const HeardStep& step : recorder_.heard) {
      std::string text = step.name;
      bool first = true;
      for (const StepValue& value : step.arguments) {
        if (!std::holds_alternative<int32_t>(value)) continue;
        text += (first ? "(" : ", ") + std::to_string(std::get<int32_t>(value));
        first = false;
      }
      if (!first) text += ")";
      out.push_back(text);
    }
    recorder_.heard.clear();
    return out;
  }
  static void Press(uint32_t task, uint16_t pressed, uint16_t repeat = 0) {
    PadRecord& pad = gPadBlock->records[0];
    pad.pressed = pressed;
    pad.repeat = repeat;
    Run(task);
    pad.pressed = 0;
    pad.repeat = 0;
  }
  static FlowScreenStrip& ChoiceStrip() { return FlowScreenWork<FlowScreenStrip>(gFlowScreen->tasks[3]); }
  // Fills the work areas of the next free task records with 0xFF, as earlier tasks may leave them: task creation
  // clears only their first words.
  static void DirtyFreeRecords() {
    const TaskList& list = *gTaskList;
    for (uint32_t next = 0; next < 16; ++next) {
      const uint32_t record = rex::Load<uint32_t>(list.free_ring + 4 * ((list.take + next) & (list.record_count - 1)));
      std::fill_n(rex::GuestPtr<uint8_t>(record + sizeof(TaskRecord)), list.user_size, uint8_t{0xFF});
    }
  }

  // The sound library's master level that a master volume gives.
  static float MasterLevelOf(float volume) { return SoundVolumeToLevel(SoundDriverLibVolume(volume)); }

  StepRecorder recorder_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  int32_t outcome_ = 0;

 private:
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(FlowScreenStepsTest, TheQueueCheckDecidesWhenTheDialogOpensAndWhetherThePromptFollows) {
  struct Case {
    const char* what;
    int32_t language_flag;
    int32_t next_scene;  // the queue's next entry, which the pop posts
    int32_t frames_to_dialog;
    int32_t prompt_wanted;
    int32_t next_scene_after;
    int32_t save_index;
    int32_t argument_after;
  };
  const Case cases[] = {
      {"language flag 1, the pop posts 7", 1, 7, 2, 1, 7, 3, 99},
      {"language flag 1, the pop posts 5", 1, 5, 40, 0, 5, 3, 99},
      {"a queued 7 becomes 8, the event of the story entry the save index names", 0, 7, 2, 1, 8, 3, 103},
      {"the last save index", 0, 7, 2, 1, 8, 28, 128},
      {"a queued 5 stays", 0, 5, 40, 0, 5, 3, 99},
      {"a queued 7 for a save index past the table gets 0", 0, 7, 2, 1, 8, 29, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState& state = *gGameState;
    state.language_flag = c.language_flag;
    state.queue_head = 7;  // the next entry wraps to slot 0
    state.queue_count = 2;
    state.queue[0] = SceneQueueEntry{c.next_scene, 99};
    *gSceneRequest = kNoScene;
    gSceneParams->save_index = c.save_index;
    const uint32_t task = Screen("FlowScreenSaveStep");
    Work(task).countdown = 40;
    int32_t frames = 0;
    while (State(task) == "FlowScreenSaveStep" && frames < 50) {
      Run(task);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames_to_dialog);
    EXPECT_EQ(Work(task).prompt_wanted, c.prompt_wanted);
    EXPECT_EQ(state.queue[0].scene, c.next_scene_after);
    EXPECT_EQ(state.queue[0].argument, c.argument_after);
    EXPECT_EQ(state.queue_count, 1) << "one pop";
    EXPECT_EQ(*gSceneRequest, c.next_scene_after) << "the pop posts the next entry";
    EXPECT_EQ(*gSceneArg, c.argument_after);
    EXPECT_EQ(State(task), "FlowScreenDialogWait");
    EXPECT_EQ(sound_->MasterLevel(), MasterLevelOf(0.0f)) << "the sound is silent while the dialog is open";
    const std::vector<StepValue> open = recorder_.ArgumentsOf("DialogOpenForScreen");
    EXPECT_EQ(std::get<int32_t>(open[0]), 4);
    EXPECT_EQ(std::get<uint32_t>(open[3]), gGameState.address() + 208);
    EXPECT_EQ(std::get<int32_t>(open[4]), 34);
    TaskKill(task);
    recorder_.heard.clear();
  }
}

TEST_F(FlowScreenStepsTest, WithoutThePromptTheScreenCoversAndHandsBackToTheFlow) {
  // After the dialog: it waits for an outcome, closes the dialog and covers with type 10.
  uint32_t task = Screen("FlowScreenDialogWait");
  SoundCommandSetVolume(0, 0.0f);  // silent, as the dialog's opening left it
  Run(task);
  EXPECT_EQ(State(task), "FlowScreenDialogWait");
  outcome_ = 2;
  Heard();
  Run(task);
  EXPECT_EQ(Heard(),
            (Steps{"DialogOutcome", "DialogClose", "SoundCommandSetVolume(0)", "TransitionStartCoverSound(10)"}));
  EXPECT_EQ(sound_->MasterLevel(), MasterLevelOf(1.0f)) << "the sound is back at full once the dialog closes";
  EXPECT_EQ(gGameState->flow_flag, 1);
  EXPECT_EQ(*gFlowTransitionDone, 1) << "the cover is done at once";
  EXPECT_EQ(State(task), "idle");

  // A dialog that does not open: the cover keeps the transition type.
  int32_t flag_at_open = -1;
  recorder_.stand_ins["DialogOpenForScreen"] = [&](StepArguments) -> std::optional<StepValue> {
    flag_at_open = gGameState->flow_flag;
    return int32_t{-1};
  };
  *gFlowTransitionDone = 0;
  task = Screen("FlowScreenSaveStep");
  Work(task).countdown = 1;
  Run(task);
  EXPECT_EQ(Heard(), (Steps{"DialogOpenForScreen(4, 34)", "TransitionStartCoverSound(-1)"}));
  EXPECT_EQ(flag_at_open, 0) << "the flag is cleared before the dialog is asked for";
  EXPECT_EQ(gGameState->flow_flag, 1) << "and set again when it does not open";
  EXPECT_EQ(*gFlowTransitionDone, 1);
  EXPECT_EQ(State(task), "idle");
}

TEST_F(FlowScreenStepsTest, TheStripsRevealForTheirLargestSideThenThePromptShows) {
  Files(200, 50);
  const uint32_t task = Screen("FlowScreenDialogWait");
  Work(task).prompt_wanted = 1;
  outcome_ = 1;
  Run(task);
  EXPECT_EQ(State(task), "FlowScreenPromptDelay");
  EXPECT_EQ(Work(task).countdown, 200);
  EXPECT_EQ(Work(task).choice, 1);
  EXPECT_EQ(LivePriorities(),
            (std::vector<uint32_t>{0xC000, 0xC080, 0xC100, 0xC101, 0xC102, 0xC200, 0xC201, 0xC202, 0xC280}));
  // The choice strip scrolls endlessly; its element is hidden until the prompt shows.
  EXPECT_EQ(ChoiceStrip().mode, 1);
  EXPECT_EQ(State(ChoiceStrip().element), "idle");
  int32_t frames = 0;
  while (State(task) == "FlowScreenPromptDelay") {
    Run(task);
    ++frames;
  }
  EXPECT_EQ(frames, 201);
  EXPECT_EQ(State(task), "FlowScreenPrompt");
  const uint32_t prompt = gFlowScreen->tasks[4];
  ASSERT_NE(prompt, 0u);
  const FlowScreenPromptWords& words = FlowScreenWork<FlowScreenPromptWords>(prompt);
  EXPECT_EQ(words.visible, 1);
  EXPECT_EQ(words.placement.x, 100.0f);
  EXPECT_EQ(words.placement.z, 3.0f);
}

TEST_F(FlowScreenStepsTest, AStripScrollerRevealsOnceSwitchesToItsSecondImageOrScrolls) {
  Files(3, 2);  // strip 0: sheet 0 image 2 (3 by 2), then image 3 (30 by 6)
  FlowScreenBuildStrips(Screen("FlowScreenPromptDelay"));
  const uint32_t first = gFlowScreen->tasks[0];
  const uint32_t once = gFlowScreen->tasks[1];  // sheet 1 image 0, 12 by 5, no second image
  FlowScreenStrip& a = FlowScreenWork<FlowScreenStrip>(first);
  FlowScreenStrip& b = FlowScreenWork<FlowScreenStrip>(once);
  for (int frame = 0; frame < 2; ++frame) {
    FlowScreenStripTask(first);
    FlowScreenStripTask(once);
  }
  EXPECT_EQ(a.mode, -1);
  EXPECT_EQ(a.x, 2.0f);
  FlowScreenStripTask(first);  // x would pass the last column: the second image takes over
  EXPECT_EQ(a.mode, 1);
  EXPECT_EQ(a.x, 0.0f);
  EXPECT_EQ(a.width, 30.0f);
  EXPECT_EQ(FlowScreenWork<FlowScreenElement>(a.element).width, 30.0f);
  for (int frame = 0; frame < 20; ++frame) FlowScreenStripTask(once);
  EXPECT_EQ(b.x, 11.0f);  // stops at its last column and row
  EXPECT_EQ(b.y, 4.0f);
  EXPECT_EQ(FlowScreenWork<FlowScreenElement>(b.element).x, 11.0f);
  for (int frame = 0; frame < 40; ++frame) FlowScreenStripTask(gFlowScreen->tasks[3]);
  EXPECT_LT(ChoiceStrip().x, ChoiceStrip().width);  // wraps within the image
  EXPECT_GE(ChoiceStrip().x, 1.0f);
}

// Task creation clears only the first words of a record's work area, so the records the strips' tasks take may
// hold the words of the tasks that had them before: each element draws with no flags and no override part record.
TEST_F(FlowScreenStepsTest, AStripsElementDrawsWithoutFlagsOrOverrideWhateverItsTaskRecordHeldBefore) {
  Files();
  const uint32_t screen = Screen("FlowScreenPromptDelay");
  DirtyFreeRecords();
  FlowScreenBuildStrips(screen);
  for (const uint32_t slot : {0u, 1u, 3u}) {
    SCOPED_TRACE(slot);
    const FlowScreenElement& e =
        FlowScreenWork<FlowScreenElement>(FlowScreenWork<FlowScreenStrip>(gFlowScreen->tasks[slot]).element);
    EXPECT_EQ(e.flags, 0u);
    EXPECT_EQ(e.override_part, 0u);
  }
}

TEST_F(FlowScreenStepsTest, AnImageTheSheetDoesNotHoldIsEmpty) {
  Files();
  const uint32_t element = Block(112);
  for (const auto& [sheet, image] : {std::pair{0, 4}, std::pair{1, -1}, std::pair{2, 0}}) {
    FlowScreenFillImage(element + 48, sheet, image);
    const FlowScreenElement& e = FlowScreenWork<FlowScreenElement>(element);
    EXPECT_EQ(e.image, 0u);
    EXPECT_EQ(e.width, 0.0f);
    EXPECT_EQ(e.frames, 0u);
  }
  FlowScreenFillImage(element + 48, 1, 3);
  EXPECT_EQ(FlowScreenWork<FlowScreenElement>(element).width, 44.0f);
}

TEST_F(FlowScreenStepsTest, ThePromptAnswersCancelConfirmAndTheCursor) {
  struct Case {
    const char* what;
    int32_t choice;
    uint16_t pressed;
    uint16_t repeat;
    const char* state;
    int32_t choice_after;
    std::vector<int32_t> sounds;  // played on bank 0 at the effect volume
    Steps heard;
  };
  const Case cases[] = {
      {"cancel", 0, 0x1000 | 0x4000, 0, "idle", 1, {5}, {"TransitionStartCover(-1)"}},
      {"confirm on the second choice", 1, 0x4000, 0, "idle", 1, {5}, {"TransitionStartCover(-1)"}},
      {"confirm on the first choice, up in the same frame",
       0,
       0x4000,
       0x10,
       "FlowScreenLeaveDelay",
       1,
       {3, 2},
       {"TransitionStartCover(-1)"}},
      {"up and down together", 1, 0, 0x50, "FlowScreenPrompt", 1, {}, {}},
      {"down", 1, 0, 0x40, "FlowScreenPrompt", 0, {2}, {}},
  };
  const qvr1::testing::SoundDriverRig& sound = *sound_;
  gGameState->settings.volumes[1] = 0.625f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files();
    const uint32_t task = Screen("FlowScreenPrompt");
    FlowScreenBuildStrips(task);
    Work(task).choice = c.choice;
    Heard();
    sound.Clear();
    Press(task, c.pressed, c.repeat);
    EXPECT_EQ(State(task), c.state);
    EXPECT_EQ(Work(task).choice, c.choice_after);
    EXPECT_EQ(sound.Sounds(kPromptSoundBank), c.sounds);
    if (!c.sounds.empty()) {
      EXPECT_EQ(sound.Volume(kPromptSoundBank), 0.625f) << "the effect volume";
    }
    EXPECT_EQ(Heard(), c.heard);
    if (c.choice != c.choice_after && std::string(c.state) == "FlowScreenPrompt") {
      // The choice strip shows image 2 + choice of sheet 1, from its start.
      EXPECT_EQ(ChoiceStrip().width, 40.0f);
      EXPECT_EQ(ChoiceStrip().x, 0.0f);
    }
    FlowScreenRelease();
  }
}

TEST_F(FlowScreenStepsTest, TheFirstChoiceLeavesToScene5AfterAHundredFramesWithTheStartChoice) {
  const std::pair<int32_t, int32_t> saved_to_choice[] = {{6, 0}, {7, 1}, {16, 1}, {17, 2}};
  for (const auto& [saved, choice] : saved_to_choice) {
    SCOPED_TRACE(saved);
    GameState& state = *gGameState;
    state.params_saved.save_index = saved;
    state.interrupt = 0;
    const uint32_t task = Screen("FlowScreenLeaveDelay");
    Work(task).countdown = 100;
    for (int frame = 0; frame < 100; ++frame) Run(task);
    EXPECT_EQ(state.interrupt, 0);
    Run(task);
    EXPECT_EQ(state.interrupt, 1);
    EXPECT_EQ(state.interrupt_scene, 5);
    EXPECT_EQ(state.start_choice, choice);
    EXPECT_EQ(State(task), "idle");
  }
}

TEST_F(FlowScreenStepsTest, ThePromptQueuesItsTextureCentredOnItsPlacement) {
  Files();
  const uint32_t scratch = Block(256);
  gDrawScratch->cursor = scratch;
  gDrawScratch->limit = scratch + 256;
  const uint32_t task = Screen("FlowScreenPromptDelay");
  FlowScreenBuildStrips(task);
  Work(task).countdown = 0;
  Run(task);
  Heard();
  FlowScreenPromptTask(gFlowScreen->tasks[4]);
  const std::vector<StepValue> added = recorder_.ArgumentsOf("DrawListAdd");
  ASSERT_EQ(added.size(), 4u);
  EXPECT_EQ(std::get<uint32_t>(added[1]), scratch);
  EXPECT_EQ(std::get<float>(added[3]), 2.0f);  // the depth: z - 1.0
  EXPECT_EQ(Heard(), (Steps{"DrawListAdd"}));
  EXPECT_EQ(gDrawScratch->cursor, scratch + 112) << "the record takes its 112 bytes of the scratch area";
  EXPECT_EQ(rex::Load<uint32_t>(scratch + 12), 2u);     // flags
  EXPECT_EQ(rex::Load<uint64_t>(scratch + 24), 0x44u);  // render state
  EXPECT_EQ(rex::Load<float>(scratch + 64), 100.0f);    // position x
  EXPECT_EQ(rex::Load<float>(scratch + 72), 2.0f);      // z - 1.0
  EXPECT_EQ(rex::Load<float>(scratch + 80), -32.0f);    // x0 = -c x 64
  EXPECT_EQ(rex::Load<float>(scratch + 92), 16.0f);     // y1 = c x 32
  EXPECT_EQ(rex::Load<float>(scratch + 100), 64.0f);    // uB
}

// The prompt's place is the first frame key of image 1 of sheet 0; without it the prompt element's placement words
// hold what the record's earlier task left there, and the prompt stays hidden while the keys still answer.
TEST_F(FlowScreenStepsTest, APromptWhoseSheetHoldsNoFrameKeyToPlaceItIsNotDrawnAndSaysSo) {
  struct Case {
    const char* what;
    void (*damage)();
  };
  const Case cases[] = {
      {"sheet 0 holds image 0 alone", [] { rex::Store<int32_t>(gFlowScreen->sheets[0] + 8, 1); }},
      {"image 1's frame table lies past the sheet",
       [] {
         const uint32_t placed = rex::Load<uint32_t>(gFlowScreen->sheets[0] + 12) + 64;
         rex::Store<uint32_t>(placed + 52, gFlowScreen->sheets[0] + 0x10000);
       }},
      {"sheet 0 did not load", [] { gFlowScreen->sheets[0] = 0u; }},
  };
  const uint32_t scratch = Block(256);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files();
    c.damage();
    gDrawScratch->cursor = scratch;
    gDrawScratch->limit = scratch + 256;
    const uint32_t task = Screen("FlowScreenPromptDelay");
    FlowScreenBuildStrips(task);
    DirtyFreeRecords();
    Work(task).countdown = 0;
    qvr1::testing::LogCapture log;
    Run(task);
    EXPECT_TRUE(
        log.Contains("the flow screen's sheet 0 holds no frame key of image 1 to place its prompt; the prompt "
                     "is not drawn"));
    EXPECT_EQ(State(task), "FlowScreenPrompt") << "the keys still answer";
    const uint32_t prompt = gFlowScreen->tasks[4];
    ASSERT_NE(prompt, 0u);
    Heard();
    FlowScreenPromptTask(prompt);
    EXPECT_EQ(Heard(), Steps{}) << "nothing queued";
    EXPECT_EQ(gDrawScratch->cursor, scratch);
    FlowScreenRelease();
  }
}

TEST_F(FlowScreenStepsTest, LoadAndReleaseSkipEmptyWordsAndARefusedRequestIsKeptAsNone) {
  LoaderPools loader;
  const int32_t blocks = gPoolState->live_blocks;
  recorder_.stand_ins["LoaderRequest"] = [&](StepArguments arguments) {
    // The fourth file cannot be requested.
    if (std::get<int32_t>(arguments[0]) == 2371) return StepValue{kLoaderNoRecord};
    return StepValue{LoaderPools::FinishedOwning(FileBlock(64))};
  };
  FlowScreenLoad(9);
  EXPECT_EQ(gFlowScreen->argument, 9);
  EXPECT_EQ(Heard(), (Steps{"LoaderRequest(1328, 0)", "LoaderRequest(540, 0)", "LoaderRequest(539, 0)",
                            "LoaderRequest(2371, 0)", "LoaderRequest(2370, 0)", "LoaderRequest(2572, 0)"}));
  EXPECT_EQ(gFlowScreen->loads[3], 0u);
  EXPECT_EQ(RequestsTaken(), 5);
  const uint32_t screen = Screen("FlowScreenPrompt"), other = CreateTask(kFlowScreenPriority);
  FlowScreenRelease();
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(gPoolState->live_blocks, blocks) << "each request's buffer goes with it";
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(screen)->update, kTaskDead) << "the screen's tasks end";
  EXPECT_NE(rex::GuestPtr<TaskRecord>(other)->update, kTaskDead) << "the others run on";
  FlowScreenRelease();
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(gPoolState->live_blocks, blocks);

  // The files the screen takes are kept when its loads close, and freed by its release.
  FlowScreenLoad(9);
  FlowScreenTakeFiles();
  FlowScreenKeepFiles();
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(gPoolState->live_blocks, blocks + 5);
  EXPECT_EQ(gFlowScreen->loads[0], 0u);
  FlowScreenRelease();
  EXPECT_EQ(gPoolState->live_blocks, blocks);
  EXPECT_EQ(gFlowScreen->sheets[0], 0u);
}

TEST_F(FlowScreenStepsTest, TheScreenBindsOnceNoFileIsLoadingAndGoesOnWithoutTheFilesThatDidNotLoad) {
  LoaderPools loader;
  uint32_t loading = 0;
  recorder_.stand_ins["LoaderRequest"] = [&](StepArguments arguments) {
    const int32_t file = std::get<int32_t>(arguments[0]);
    if (file == 2572) return StepValue{kLoaderNoRecord};  // the last file cannot be requested
    const uint32_t request = LoaderPools::FinishedOwning(FileBlock(64));
    LoadRequestAt(request).file_id = file;
    if (file == 540) {
      loading = request;
      LoadRequestAt(request).state = kLoadIssued;
    }
    return StepValue{request};
  };
  qvr1::testing::LogCapture log;
  FlowScreenLoad(9);
  *gFlowSignal = 0;
  const uint32_t task = Screen("FlowScreenWaitFiles");
  Run(task);
  EXPECT_EQ(State(task), "FlowScreenWaitFiles") << "file 540 is still loading";
  // As the loader leaves a failed request: its buffer freed, no data.
  PoolFree(LoadRequestAt(loading).data);
  LoadRequestAt(loading).data = 0u;
  LoadRequestAt(loading).state = kLoadFailed;
  Run(task);
  EXPECT_EQ(State(task), "FlowScreenSaveStep");
  EXPECT_EQ(*gFlowSignal, 1) << "the screen tells the flow it is up";
  EXPECT_EQ(gFlowScreen->data[0], 0u) << "file 540 failed";
  EXPECT_EQ(gFlowScreen->data[3], 0u) << "file 2572 was refused";
  EXPECT_NE(gFlowScreen->data[2], 0u) << "file 1328 came in";
  EXPECT_TRUE(log.Contains("flow screen: file 540 failed to load; the screen goes on without it"));
  EXPECT_EQ(RequestsTaken(), 0) << "every load is closed";
  FlowScreenRelease();
}

}  // namespace
