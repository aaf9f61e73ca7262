// The start screen through the scene dispatcher, frame by frame over a real
// renderer, task manager, draw list and loader, with its files small stored
// sprite sheets in an archive written at test time and the pads scripted: the
// START prompt's timeout into the attract scene (alternating over two starts)
// and the menu's path to scene 5, each at its exact frame counted from the
// set-up's; a table of menu sizes with the cursor's wrap and each item's
// follow-up; the element pairs, the fade quad and the caption; the files,
// slots and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/hub/hub_caption.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/scene_join.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen.h"
#include "game/frontend/start_screen/start_screen_quads.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "game/script/flow/scene_join.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"
#include "tests/support/start/start_screen_files.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::StepArguments;
using qvr1::testing::StepRecorder;

constexpr int32_t kIntroLength = 20;  // the intro elements' longest track
constexpr int32_t kMusicDelay = 7;    // frame word of intro image 1's second frame
constexpr int32_t kLabelLength = 50;  // the label openings' longest track
constexpr int32_t kMenuLength = 6;    // every other menu image
constexpr int32_t kIntroImages = 4;   // logo, music delay, two intro elements
constexpr int32_t kMenuImages = 24;
constexpr int32_t kPanelImages = 3;
constexpr int32_t kArchiveEntries = 2573;  // up to file 2572

class StartScreenTest : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 protected:
  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    rig_.Start(16, 16, kArchiveEntries, false);
    rex::Store<float>(0x8232079C, 640.0f);
    rex::Store<float>(0x823207A0, 480.0f);
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    gSaveState->active_user = -1;
    FrontendJoinSceneFlow();
    ScriptJoinSceneFlow();
    *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&FlowStateIdle>(), 0, 0, 0, 1, "flow");
    steps_.otherwise = qvr1::testing::kSkip;
    // The steps the screen, the flow and the loader run for real where a test's path reaches them (guards); every
    // other step is heard and skipped.
    steps_.stand_ins.IfAsked({"SceneScreenAReset", "LoaderRequest", "DecompressWorkerWait"}, qvr1::testing::kLetRun);
    steps_.stand_ins.IfAsked("StreamPlay") = Gives(0);
    steps_.stand_ins.IfAsked("DialogOpen") = Gives(1);
    sound_.emplace(std::initializer_list<int32_t>{kSoundSlot});
  }
  void TearDown() override {
    sound_.reset();
    rig_.Stop();
    OptionsFixture<BatchTest>::TearDown();
  }

  // The archive of the screen's files, written at the first load: the intro
  // sheets of the four variants, the menu and panel sheets, a few zero bytes
  // for every other file, and entry `failed_file_` (when set) a compressed file
  // whose blocks are missing, so that its load fails.
  void OpenArchive() {
    if (archive_open_) return;
    archive_open_ = true;
    std::vector<std::vector<uint8_t>> entries(kArchiveEntries);
    qvr1::testing::PutStartScreenFiles(entries, {IntroLengths(), kMusicDelay, MenuLengths(kLabelLength),
                                                 std::vector<int32_t>(kPanelImages, kMenuLength)});
    if (failed_file_ >= 0) {
      entries[failed_file_] = qvr1::testing::TruncatedCompressedFile();
    }
    rig_.OpenArchive(0, "data.afs", entries);
  }
  // The screen's load, then frames of the tasks and the loader until its last
  // request is over (the set-up waiting meanwhile): the next frame is the
  // set-up's, frame 1.
  void LoadFiles() {
    OpenArchive();
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      const qvr1::testing::ModuleCallsNoted noted;
      SceneFilesLoadA();
    }
  }
  void RunLoads() {
    const auto loading = [] {
      return std::any_of(std::begin(gSceneAWork->requests), std::end(gSceneAWork->requests),
                         [](const rex::be<uint32_t>& request) { return FileWordLoading(request); });
    };
    qvr1::testing::DriveUntil([this] { Frame(); }, [&] { return !loading(); }, "the start screen's files");
    ASSERT_TRUE(In<&SceneASetupState>()) << "the set-up waits for its files";
    frame_ = 0;
    lines_.clear();
    frames_.clear();
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
  }
  static std::vector<int32_t> IntroLengths() { return {8, 8, kIntroLength, 5}; }
  // The label openings are images 8, 11, 16 and 19; the longest is `label_length` frames.
  static std::vector<int32_t> MenuLengths(int32_t label_length) {
    std::vector<int32_t> lengths(kMenuImages, kMenuLength);
    for (const int32_t opening : {8, 11, 16}) lengths[opening] = std::min(label_length, 30);
    lengths[19] = label_length;
    return lengths;
  }
  // The label openings of the menu sheet taken over: `length` frames the longest.
  static void SetLabelOpening(int32_t length) {
    const SpriteSheet& menu = *rex::GuestPtr<SpriteSheet>(gSceneAWork->sheets[1]);
    const std::vector<int32_t> lengths = MenuLengths(length);
    for (const int32_t image : {8, 11, 16, 19}) {
      ShapeEntry& entry = rex::GuestPtr<ShapeEntry>(menu.image_table)[image];
      entry.frame_period = lengths[image];
      entry.part_period = lengths[image];
    }
  }

  // One frame of every task, with the pads' new presses and repeats for this frame only.
  void Frame(uint16_t pressed = 0, int32_t pad = 0, uint16_t repeat = 0) {
    PadRecord& record = gPadBlock->records[pad];
    record.pressed = pressed;
    record.repeat = repeat;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      const qvr1::testing::ModuleCallsNoted noted;
      auto& arena = render().frame_arena[render().frame_index & 1];
      arena.top = arena.base;
      gDrawScratch->cursor = gDrawScratch->start;
      TaskRunAll();
      TakeDrawnBatches();
    }
    qvr1::testing::LoaderRig::Frame();
    record.pressed = 0;
    record.repeat = 0;
    ++frame_;
  }
  // Dispatches scene 3 (the start screen): the dispatcher asks for the
  // screen's load and start, which run here under the watch (a step's own
  // steps are not heard while it runs).
  void DispatchStart() {
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      const qvr1::testing::ModuleCallsNoted noted;
      steps_.heard.clear();
      SceneDispatch(3);
      const std::vector<std::string> names = steps_.Names();
      const auto load = std::find(names.begin(), names.end(), "SceneFilesLoadA");
      ASSERT_NE(load, names.end());
      ASSERT_NE(std::find(load, names.end(), "SceneScreenAStart"), names.end());
    }
    LoadFiles();
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      const qvr1::testing::ModuleCallsNoted noted;
      SceneScreenAStart();
    }
    RunLoads();
  }
  static uint32_t Main() { return gSceneAWork->tasks[kSceneAMainSlot]; }
  template <auto State>
  static bool In() {
    return Main() != 0 && rex::GuestPtr<TaskRecord>(Main())->update == rex::GuestAddressOfFunction<State>();
  }
  // Runs frames until the main task is in `State`; false when it does not get there.
  template <auto State>
  bool RunUntil(int32_t limit = 2000) {
    for (int32_t i = 0; i < limit && !In<State>(); ++i) Frame();
    return In<State>();
  }
  // The frame (1 = the first after the dispatch) in which a step `line` was first heard; -1 for never.
  int32_t FrameOf(const std::string& line) const {
    const auto at = std::find(lines_.begin(), lines_.end(), line);
    return at == lines_.end() ? -1 : frames_[static_cast<size_t>(at - lines_.begin())];
  }
  // Runs frames, noting the steps heard in each, until `done` holds after one; that frame, -1 when it never did.
  template <typename Done>
  int32_t RunNoting(Done done, int32_t limit = 2000) {
    for (int32_t i = 0; i < limit; ++i) {
      const size_t before = steps_.heard.size();
      Frame();
      const std::vector<std::string> heard = qvr1::testing::HeardLines(steps_, [](std::string_view) { return true; });
      for (size_t k = before; k < heard.size(); ++k) {
        lines_.push_back(heard[k]);
        frames_.push_back(frame_);
      }
      if (done()) return frame_;
    }
    return -1;
  }
  // Runs frames until the step `line` is heard; the frame it was heard in, -1 when it never was.
  int32_t RunUntilHeard(const std::string& line, int32_t limit = 2000) {
    return RunNoting([&] { return FrameOf(line) >= 0; }, limit) < 0 ? -1 : FrameOf(line);
  }
  // Runs frames until the screen has posted the flow's interrupt for `scene`; that frame, -1 when it never did.
  int32_t RunUntilInterrupt(int32_t scene) {
    return RunNoting([scene] { return gGameState->interrupt == 1 && gGameState->interrupt_scene == scene; });
  }
  int32_t Counter() const { return SceneAMain(Main()).counter; }
  HubCaptionWork& Caption() const {
    return *rex::GuestPtr<HubCaptionWork>(gSceneAWork->tasks[kSceneACaptionSlot] + kSpriteTaskWorkOffset);
  }
  // From the START prompt to the menu state: START, the title and the menu's opening.
  void PressStartIntoMenu() {
    ASSERT_TRUE(RunUntil<&SceneAPressStartState>());
    Frame(0x0008);
    ASSERT_TRUE(RunUntil<&SceneAMenuState>());
  }

  static constexpr int32_t kSoundSlot = 0;  // the screen's sounds play in sound slot 0
  qvr1::testing::LoaderRig rig_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  StepRecorder steps_;
  bool archive_open_ = false;
  int32_t failed_file_ = -1;
  int32_t frame_ = 0;
  std::vector<std::string> lines_;
  std::vector<int32_t> frames_;
};

TEST_F(StartScreenTest, WithoutStartThePromptCoversAfter900FramesAndTheAttractSceneAlternates) {
  for (const int32_t attract : {1, 2}) {
    SCOPED_TRACE(attract);
    steps_.heard.clear();
    lines_.clear();
    frames_.clear();
    DispatchStart();
    EXPECT_EQ(RunNoting([] { return *gSceneRequest != kNoScene; }), 1) << "the set-up requests the attract scene";
    EXPECT_EQ(*gSceneRequest, attract);
    EXPECT_EQ(*gSceneArg, 0);
    EXPECT_EQ(RunUntilHeard(qvr1::testing::FlowCoverLine(-1)), kIntroLength + 902)
        << "set-up 1, intro " << kIntroLength + 1 << ", prompt 900";
    EXPECT_EQ(FrameOf("StreamPlay(0,1255,0)"), kMusicDelay + 2) << "the music starts when its delay reads 0";
    EXPECT_EQ(FrameOf("SoundCommandSetVolume(0,0.000000)"), 1);
    EXPECT_EQ(gSceneAWork->tasks[kSceneAMainSlot], 0u) << "the main task ended itself and its slot is clear";
  }
}

TEST_F(StartScreenTest, TheMenuStartsTheGameAndTheFlowDispatchesScene5) {
  gGameState->identity[3] = 1;  // a save identity in use: three items, the cursor on the start item
  DispatchStart();
  ASSERT_TRUE(RunUntil<&SceneAPressStartState>());
  EXPECT_EQ(frame_, kIntroLength + 2);
  Frame(0x0008);
  const int32_t pressed = frame_;
  ASSERT_TRUE(RunUntil<&SceneAMenuOpenState>());
  EXPECT_EQ(frame_ - pressed, 46) << "the title waits 45 + 1 frames";
  ASSERT_TRUE(RunUntil<&SceneAMenuState>());
  EXPECT_EQ(frame_ - pressed, 46 + kLabelLength + 1);
  const SceneAMainWork& main = SceneAMain(Main());
  EXPECT_EQ(main.item_count, 3);
  EXPECT_EQ(main.cursor, 2);
  Frame(0x4000, 0);
  EXPECT_TRUE(In<&SceneAExitCountdownState>());
  const int32_t confirmed = frame_;
  lines_.clear();
  frames_.clear();
  gGameState->interrupt = 0;
  EXPECT_EQ(RunUntilInterrupt(5) - confirmed, 100);
  EXPECT_EQ(RunUntilHeard("SceneDispatch(5)") - confirmed, 101) << "the flow's pending check in the next frame";
}

TEST_F(StartScreenTest, TheMenuWrapsAndEachItemLeadsToItsFollowUp) {
  struct Case {
    const char* what;
    bool identity;  // three items
    std::vector<uint16_t> moves;
    int32_t cursor;   // after the moves
    uint32_t follow;  // the state item `cursor` leads to on A
  };
  const uint32_t dialog0 = rex::GuestAddressOfFunction<&SceneADialogWaitState>();
  const uint32_t dialog1 = rex::GuestAddressOfFunction<&SceneADialogOneWaitState>();
  const uint32_t start = rex::GuestAddressOfFunction<&SceneAExitCountdownState>();
  const Case cases[] = {
      {"two items: down from 1 wraps to 0", false, {0x0040}, 0, dialog0},
      {"two items: up from 1 to 0, up wraps to 1", false, {0x0010, 0x0010}, 1, dialog1},
      {"three items: down from 2 wraps to 0", true, {0x0040}, 0, dialog0},
      {"three items: down, up wraps back to 2", true, {0x0040, 0x0010}, 2, start},
      {"three items: up and down at once do nothing", true, {0x0050}, 2, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gGameState->identity[3] = c.identity ? 1 : 0;
    DispatchStart();
    PressStartIntoMenu();
    for (const uint16_t move : c.moves) {
      Frame(0, 0, move);
      ASSERT_TRUE(RunUntil<&SceneAMenuState>());
    }
    EXPECT_EQ(SceneAMain(Main()).cursor, c.cursor);
    EXPECT_EQ(Caption().shown, c.moves == std::vector<uint16_t>{0x0050} ? -1 : c.cursor) << "the caption follows";
    steps_.heard.clear();
    Frame(0x4000, 0);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(Main())->update, c.follow);
  }
}

// The screen takes its files over from the loader: the caption still reads
// the image sizes of a package that lies in a pool block the screen owns.
TEST_F(StartScreenTest, TheCaptionReadsTheImageSizesOfAPackageTakenOverFromTheLoader) {
  constexpr qvr1::testing::TextureImageSize kSizes[] = {{64, 16}, {96, 24}};
  const std::vector<uint8_t> bytes = qvr1::testing::TexturePackageFile(kSizes);
  const uint32_t package = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
  std::memcpy(rex::GuestPtr<uint8_t>(package), bytes.data(), bytes.size());
  for (int32_t image = 0; image < 2; ++image) {
    int16_t width = 0, height = 0;
    ASSERT_TRUE(HubPackageImageSize(package, image, width, height)) << "image " << image;
    EXPECT_EQ(width, kSizes[image].width) << "image " << image;
    EXPECT_EQ(height, kSizes[image].height) << "image " << image;
  }
  PoolFree(package);
}

TEST_F(StartScreenTest, AnAcceptedDialogClosesTheMenuIntoTheStartSequenceAndADeclinedOneReturnsThePad) {
  DispatchStart();
  PressStartIntoMenu();  // two items, cursor 1
  Frame(0x4000, 2);      // pad 2 confirms item 1
  ASSERT_TRUE(In<&SceneADialogOneWaitState>());
  EXPECT_EQ(PadGetPort(0), 2) << "the confirming pad became player 0's";
  gDialog->outcome = 2;
  Frame();
  EXPECT_TRUE(In<&SceneAMenuState>());
  EXPECT_EQ(PadGetPort(0), 0) << "player 0 got its pad back";

  Frame(0, 0, 0x0010);  // up: item 0
  ASSERT_TRUE(RunUntil<&SceneAMenuState>());
  Frame(0x4000, 0);
  ASSERT_TRUE(In<&SceneADialogWaitState>());
  gDialog->outcome = 1;
  Frame();
  ASSERT_TRUE(In<&SceneAMenuExitState>());
  EXPECT_EQ(gSceneAWork->tasks[1], 0u) << "the items' slots are clear once killed";
  EXPECT_EQ(Caption().next, -1);
  ASSERT_TRUE(RunUntil<&SceneAConfirmWaitState>());
  EXPECT_EQ(Caption().shown, 3) << "the start caption";
  lines_.clear();
  frames_.clear();
  const int32_t waiting = frame_;
  EXPECT_EQ(RunUntilHeard("TransitionStartCover(-1,0,0)"), waiting + 120);
  gGameState->interrupt = 0;
  EXPECT_EQ(RunUntilInterrupt(5), waiting + 220);
}

TEST_F(StartScreenTest, YClosesTheMenuBackToThePromptAndTheFadeQuadFadesOut) {
  DispatchStart();
  PressStartIntoMenu();
  const uint32_t fade = SceneAMain(Main()).partner;
  EXPECT_EQ(rex::Load<int32_t>(fade + kSceneAQuadCounterWord), 0) << "at full strength behind the menu";
  sound_->Clear();
  Frame(0x5000, 0);  // Y and A together: Y wins
  ASSERT_TRUE(In<&SceneAMenuExitState>());
  EXPECT_EQ(sound_->Sounds(kSoundSlot),
            (std::vector<int32_t>{start_screen::kSoundBack, start_screen::kSoundBackTwo, start_screen::kSoundClose}))
      << "the back sounds, no confirmation";
  EXPECT_EQ(gSceneAWork->tasks[kSceneACaptionSlot], 0u) << "the caption task is gone";
  ASSERT_TRUE(RunUntil<&SceneAIntroReturnState>());
  EXPECT_EQ(rex::Load<int32_t>(fade + kSceneAQuadCounterWord), -2) << "set to -1, then one frame of fading out";
  ASSERT_TRUE(RunUntil<&SceneAPressStartState>());
  EXPECT_EQ(SceneAMain(Main()).counter, 900);
}

TEST_F(StartScreenTest, TheTwinStartShowsTheMenuAtOnceAndTheReleaseFreesEverything) {
  const int32_t blocks_before = gPoolState->live_blocks;
  LoadFiles();
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    const qvr1::testing::ModuleCallsNoted noted;
    SceneScreenAStartTwin();
  }
  RunLoads();
  Frame();
  ASSERT_TRUE(In<&SceneATitleBuildState>());
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "every request closed once its file is taken over";
  EXPECT_EQ(RunUntilHeard("TransitionStartUncover(-1,0,0)"), 6) << "the title acts after 4 + 1 frames";
  ASSERT_TRUE(RunUntil<&SceneAMenuState>());
  EXPECT_EQ(SceneAMain(Main()).item_count, 3) << "from another scene the menu has three items";
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    const qvr1::testing::ModuleCallsNoted noted;
    SceneScreenARelease();
  }
  for (const rex::be<uint32_t>& task : gSceneAWork->tasks) EXPECT_EQ(task, 0u);
  EXPECT_EQ(gPoolState->live_blocks, blocks_before) << "every file and block freed";
  EXPECT_EQ(FlowGetStateByte(), 1u);
}

TEST_F(StartScreenTest, TheMenuVoiceResumesFortyFramesIntoTheOpeningOrAtOnceForAShorterOne) {
  for (const auto& [length, frame] : std::vector<std::pair<int32_t, int32_t>>{{50, 41}, {40, 41}, {39, 1}, {12, 1}}) {
    SCOPED_TRACE(length);
    DispatchStart();
    ASSERT_TRUE(RunUntil<&SceneAPressStartState>());
    SetLabelOpening(length);
    Frame(0x0008);
    ASSERT_TRUE(RunUntil<&SceneAMenuOpenState>());
    const int32_t opened = frame_;
    lines_.clear();
    frames_.clear();
    EXPECT_EQ(RunUntilHeard("StreamPause(1,0)", 100) - opened, frame) << "the voice channel never stays paused";
  }
}

TEST_F(StartScreenTest, AFailedLastFileLeavesItsSlotEmptyAndTheScreenGoesOn) {
  qvr1::testing::LogCapture log;
  failed_file_ = 2572;
  DispatchStart();
  Frame();
  EXPECT_TRUE(In<&SceneAIntroState>()) << "the set-up went on";
  EXPECT_EQ(gSceneAWork->data_blocks[5], 0u);
  for (const rex::be<uint32_t>& request : gSceneAWork->requests) EXPECT_EQ(request, 0u);
  EXPECT_TRUE(log.Contains("start screen: file 2572 did not load; it stays empty"));
}

TEST_F(StartScreenTest, TheIntroSheetsPartsAllTakeTheIntroRenderStateAndADispatchForgetsTheSlots) {
  gGameState->identity[0] = 1;
  DispatchStart();
  PressStartIntoMenu();
  EXPECT_NE(gSceneAWork->tasks[kSceneAThirdItemSlot], 0u);
  const uint32_t sheet = gSceneAWork->sheets[0];
  const SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
  for (int32_t i = 0; i < header.image_count; ++i) {
    const ShapeEntry& entry = rex::GuestPtr<ShapeEntry>(header.image_table)[i];
    for (int32_t k = 0; k < entry.part_key_count; ++k)
      EXPECT_EQ(rex::GuestPtr<ShapePartKey>(entry.part_keys)[k].batch_state, 68u) << "image " << i;
  }
  gGameState->identity[0] = 0;
  DispatchStart();
  for (const rex::be<uint32_t>& task : gSceneAWork->tasks) {
    if (rex::GuestAddressOf(&task) != rex::GuestAddressOf(&gSceneAWork->tasks[kSceneAMainSlot])) {
      EXPECT_EQ(task, 0u);
    }
  }
  PressStartIntoMenu();
  EXPECT_EQ(SceneAMain(Main()).item_count, 2);
  EXPECT_EQ(gSceneAWork->tasks[kSceneAThirdItemSlot], 0u) << "no third item's pair of the earlier run";
}

TEST_F(StartScreenTest, TheCursorSlideHoldsItsAnimationUntilItArrives) {
  gGameState->identity[0] = 1;
  DispatchStart();
  PressStartIntoMenu();
  Frame(0, 0, 0x0040);  // down: item 0
  ASSERT_TRUE(RunUntil<&SceneAMenuState>());
  const uint32_t slide = gSceneAWork->tasks[kSceneACursorSlideSlot];
  const SpriteAnimWork& anim = *rex::GuestPtr<SpriteAnimWork>(slide + kSpriteTaskWorkOffset);
  const Vec4& offset = rex::GuestPtr<SpriteElementWork>(anim.target + kSpriteTaskWorkOffset)->position;
  EXPECT_EQ(anim.step_a, 0.0f);
  EXPECT_EQ(rex::Load<int32_t>(slide + 60), 0);
  // Item 2's offset (8, 4) decays by a quarter each frame towards item 0's
  // (0, 0): the eighth step (the settle's own frame the first) comes within 1.0.
  int32_t frames = 0;
  while (anim.step_a == 0.0f && frames < 50) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 7) << "the first frame within 1.0 of the target";
  EXPECT_LT(std::abs(offset.x.Get()), 1.0f);
  EXPECT_EQ(anim.step_a, 1.0f);
}

// The caption task runs after the screen's last draw-list pass: a quad it queued there would be cleared before any
// pass drew it, so it draws its own at once, centred on its point.
TEST_F(StartScreenTest, TheCaptionTaskDrawsItsImageAtOnceAndQueuesNothing) {
  constexpr qvr1::testing::TextureImageSize kCaption[] = {{64, 16}};
  const std::vector<uint8_t> bytes = qvr1::testing::TexturePackageFile(kCaption);
  const uint32_t package = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
  std::memcpy(rex::GuestPtr<uint8_t>(package), bytes.data(), bytes.size());
  // The image's texture word stays empty, as the package's preparation leaves it without a renderer texture.
  const uint32_t image = package + rex::Load<uint32_t>(package + rex::Load<uint32_t>(package + 20));
  rex::Store<uint32_t>(image + 20, 0u);
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&HubCaptionState>(), 0, 0x8800, 2, 0x20000, "c");
  HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(task + kSpriteTaskWorkOffset);
  c.data = package;
  c.shown = 0;
  c.next = 0;
  c.fade = 0;
  c.centre = Vec4{480.0f, 410.0f, 0.5f, 1.0f};
  gDrawList->count = 0;
  TakeDrawnBatches();
  HubCaptionState(task);
  const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
  EXPECT_EQ(gDrawList->count, 0) << "nothing is left for the next frame's clear to drop";
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_FALSE(drawn[0].vertices.empty());
  EXPECT_EQ(drawn[0].vertices[0].x, 480.0f - 32.0f);
  EXPECT_EQ(drawn[0].vertices[0].y, 410.0f - 8.0f);
  EXPECT_EQ(drawn[0].vertices[0].z, 0.5f);
  TaskKill(task);
  PoolFree(package);
}

TEST_F(StartScreenTest, TheCaptionFadesInHoldsAndCrossFadesToTheNextImage) {
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&HubCaptionState>(), 0, 0x8800, 2, 0x20000, "c");
  HubCaptionWork& c = *rex::GuestPtr<HubCaptionWork>(task + kSpriteTaskWorkOffset);
  c.shown = -1;
  c.next = 1;
  c.fade = kHubCaptionFade;
  std::vector<int32_t> fades;
  for (int32_t i = 0; i < 16; ++i) {
    HubCaptionState(task);
    fades.push_back(c.fade);
  }
  EXPECT_EQ(fades.front(), 14);
  EXPECT_EQ(fades.back(), 0) << "full strength from then on";
  EXPECT_EQ(c.shown, -1) << "the next image is drawn while none is shown";
  c.next = 2;
  c.fade = -1;
  for (int32_t i = 0; i < 14; ++i) HubCaptionState(task);
  EXPECT_EQ(c.shown, 2) << "at -15 the next image is shown";
  EXPECT_EQ(c.fade, kHubCaptionFade) << "and fades in";
  c.next = -1;
  c.fade = -1;
  for (int32_t i = 0; i < 20; ++i) HubCaptionState(task);
  EXPECT_EQ(c.shown, -1);
  EXPECT_EQ(c.fade, -kHubCaptionFade) << "nothing follows: the fade stays out";
  const float alphas[] = {HubCaptionAlpha(15), HubCaptionAlpha(5), HubCaptionAlpha(0), HubCaptionAlpha(-5),
                          HubCaptionAlpha(-15)};
  EXPECT_EQ(std::vector<float>(std::begin(alphas), std::end(alphas)),
            (std::vector<float>{0.0f, 10.0f / 15.0f, 1.0f, 10.0f / 15.0f, 0.0f}));
}

}  // namespace
