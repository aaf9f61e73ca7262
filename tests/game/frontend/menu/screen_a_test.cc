// Screen A over the recording renderer with its show files handed out as
// finished loads (small pool sheets) and cue scripts laid out in the image:
// the state chain from the files to the dialog and the cover, music that
// cannot play, the skip and the speed-up, the objects' fades and cross-fades,
// the lines' whole-pixel centres, the show's damaged inputs, and the show of
// the test game data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/screen_a.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/flow/event_resources.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/menu/screen_a_script.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/front_menu/screen_a_show.h"

namespace qvr1::testing {
namespace {

namespace sa = screen_a;

constexpr int32_t kPictureSlot = 0;  // images 0: 100 x 40, 1: 51 x 21
constexpr int32_t kClosingFiles = 4;

class ScreenATest : public OptionsFixture<BatchTest> {
 protected:
  // Room for the test game data's show files.
  uint32_t PoolBytes() const override { return 0x1000000; }

  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    pools_.emplace(32, 16);
    *gScreenAResources = ScreenAResources{};
    *gGameState = GameState{};
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p] = PadRecord{};
    }
    ShowLayerScript({{200, 1}});
    ShowPictureScript({{300, 0, 0, 0, 0, 0, 0}});
    ShowLineScript({{300, 0, 0, 0, 0}});
    steps_.stand_ins["LoaderRequest"] = [this](StepArguments) -> std::optional<StepValue> {
      const int32_t n = requests_++;
      if (n == refused_) return kLoaderNoRecord;
      if (n >= sa::kShowFiles) return LoaderPools::FinishedOwning(PoolSheet({{0, 8, 8}}));
      if (n == sa::kLayerSheetSlot)
        return LoaderPools::FinishedOwning(PoolSheet({{0, 200, 100}, {1, 150, 80}, {2, 100, 60}}));
      if (n == sa::kPatchedSheetSlot) return LoaderPools::FinishedOwning(PatchSheet());
      return LoaderPools::FinishedOwning(PoolSheet({{0, 100, 40}, {1, 51, 21}}));
    };
    steps_.stand_ins.IfAsked({"StreamStop", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank",
                              "StreamPause", "StreamSetVolume", "TransitionStartUncoverFull", "TransitionStartCover",
                              "SoundCommandSetVolume", "DialogClose"},
                             kSkip);
    steps_.stand_ins["StreamPlay"] = Gives(0);
    steps_.stand_ins["StreamIsPlaying"] = [this](StepArguments) -> std::optional<StepValue> { return playing_; };
    steps_.stand_ins.IfAsked("StreamFailed") = [this](StepArguments) -> std::optional<StepValue> { return failed_; };
    steps_.stand_ins.IfAsked("DialogOpen") = [this](StepArguments) -> std::optional<StepValue> { return dialog_; };
    calls_heard_.emplace(steps_);
    arena_ = render().frame_arena[render().frame_index & 1];
    DrawSetGlobalColor(1.0f, 1.0f, 1.0f, 1.0f);  // as every frame starts
  }
  void TearDown() override {
    ScreenAResourcesRelease();
    calls_heard_.reset();
    pools_.reset();
    OptionsFixture<BatchTest>::TearDown();
  }

  // The sheet of slot 13: four images behind an offset table whose first index is 2.
  static uint32_t PatchSheet() {
    const uint32_t sheet = PoolSheet({{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {3, 4, 4}});
    rex::GuestPtr<SpriteSheet>(sheet)->first_image = 2;
    return sheet;
  }

  // Loads and starts the screen and runs it until its objects play (the music plays at once).
  void StartShow() {
    ScreenAResourcesRequest();
    ScreenAStart();
    Run();  // the files are taken over, the music starts
    Run();  // the music plays: the objects start
    ASSERT_EQ(State(), rex::GuestAddressOfFunction<&ScreenARun>());
  }
  static uint32_t Main() { return gScreenAResources->tasks[0]; }
  static uint32_t State() { return rex::GuestPtr<TaskRecord>(Main())->update; }
  static int32_t Leave() { return static_cast<int32_t>(rex::GuestPtr<TaskRecord>(Main())->work[1].Get()); }
  // One frame on a fresh frame arena; Frame also takes what it drew.
  void Run() {
    render().frame_arena[render().frame_index & 1] = arena_;
    TaskRunAll();
  }
  std::vector<DrawnBatch> Frame() {
    Run();
    return TakeDrawnBatches();
  }
  // The heard values of one float argument of a step.
  std::vector<float> FloatsOf(std::string_view name, size_t argument) const {
    std::vector<float> values;
    for (const HeardStep& step : steps_.heard) {
      if (step.name == name) values.push_back(std::get<float>(step.arguments[argument]));
    }
    return values;
  }

  StepRecorder steps_;
  int32_t requests_ = 0;
  int32_t refused_ = -1;
  int32_t playing_ = 1;
  int32_t failed_ = 0;
  int32_t dialog_ = 1;

 private:
  std::optional<LoaderPools> pools_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
  RenderFrameArena arena_{};
};

uint32_t Alpha(const DrawnBatch& b) { return b.vertices[0].colour >> 24; }
uint32_t Byte(float value) { return static_cast<uint32_t>(value * 255.0f); }

TEST_F(ScreenATest, TheShowRunsFromItsFilesToTheDialogAndTheCover) {
  gGameState->game_mode = 1;
  gSceneParams->stage_count = 0;
  gGameState->params_saved.stage_count = 7;
  ScreenAResourcesRequest();
  ScreenAStart();
  playing_ = 0;
  Run();
  for (int i = 0; i < sa::kShowFiles; ++i) {
    EXPECT_EQ(gScreenAResources->table_requests[i], 0u);
    EXPECT_NE(gScreenAResources->table_buffers[i], 0u);
  }
  EXPECT_EQ(steps_.ArgumentsOf("StreamPlay"), (std::vector<StepValue>{0, sa::kMusicEntry, 0}));
  Run();
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&ScreenAWaitMusic>()) << "it waits for the music";
  playing_ = 1;
  Run();
  for (int i = 1; i < kScreenATasks; ++i) EXPECT_NE(gScreenAResources->tasks[i], 0u);
  // The layer script of 200 ticks ends the show: its dispatcher sets the leave flag, which the main task sees next.
  int32_t frames = 0;
  while (Leave() == 0 && frames < 300) {
    Run();
    ++frames;
  }
  EXPECT_EQ(frames, 200) << "the objects' dispatchers ran in the frame that made them";
  EXPECT_EQ(Leave(), sa::kLeaveScriptEnded);
  steps_.heard.clear();
  for (int i = 0; i < 102; ++i) Run();  // the flag seen, 100 frames of fade, the objects' end
  const std::vector<float> volumes = FloatsOf("SoundCommandSetVolume", 1);
  ASSERT_EQ(volumes.size(), 100u);
  EXPECT_EQ(volumes.front(), 99.0f * sa::kRamp100);
  EXPECT_EQ(volumes.back(), 0.0f);
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&ScreenAOpenDialog>());
  for (int i = 1; i < kScreenATasks; ++i) EXPECT_EQ(gScreenAResources->tasks[i], 0u) << "the objects have ended";
  for (int i = 0; i < sa::kDialogWaitFrames; ++i) Run();
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&ScreenAWaitDialog>());
  const std::vector<StepValue> dialog = steps_.ArgumentsOf("DialogOpen");
  EXPECT_EQ(dialog[0], StepValue{sa::kDialogKind});
  EXPECT_EQ(dialog[1], StepValue{gScreenAResources->fixed_buffers[0].Get()});
  EXPECT_EQ(dialog[2], StepValue{gScreenAResources->fixed_buffers[1].Get()});
  EXPECT_EQ(dialog[8], StepValue{gGameState.address() + 0xD0u});
  EXPECT_EQ(gGameState->variants_enabled, 1) << "game mode 1 counts the show as seen";
  EXPECT_EQ(gGameState->stage_count, 7) << "the committed progress is restored";
  EXPECT_EQ(gGameState->flow_flag, 0);
  gDialog->outcome = 1;
  Run();
  Run();
  EXPECT_EQ(gGameState->flow_flag, 1);
  EXPECT_EQ(qvr1::testing::FlowCoversHeard(steps_), (std::vector<std::pair<int32_t, uint32_t>>{{-1, 0u}}));
  EXPECT_EQ(State(), kTaskIdle);
}

TEST_F(ScreenATest, MusicWhoseStreamFailsDoesNotHoldTheShow) {
  ScreenAResourcesRequest();
  ScreenAStart();
  playing_ = 0;
  Run();
  Run();
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&ScreenAWaitMusic>()) << "it waits while the music starts";
  failed_ = 1;
  Run();
  EXPECT_EQ(State(), rex::GuestAddressOfFunction<&ScreenARun>());
  for (int i = 1; i < kScreenATasks; ++i) EXPECT_NE(gScreenAResources->tasks[i], 0u) << "the objects start";
}

TEST_F(ScreenATest, APressSkipsTheShowOnceSeenAndSpeedsItUpBefore) {
  const struct {
    int32_t seen;
    uint32_t player;
    int32_t speed, leave;
  } cases[] = {{0, 0, sa::kFastSpeed, 0}, {1, 0, 1, sa::kLeaveSkipped}, {1, 2, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seen " << c.seen << " pad of player " << c.player);
    gGameState->variants_enabled = c.seen;
    gGameState->screen_param = 0;
    StartShow();
    gPadBlock->records[gPadBlock->player_map[c.player]].pressed = PadBtnStart;
    Run();
    gPadBlock->records[gPadBlock->player_map[c.player]].pressed = 0;
    EXPECT_EQ(static_cast<int16_t>(gScreenAResources->flag.Get()), c.speed);
    EXPECT_EQ(Leave(), c.leave);
    ScreenAResourcesRelease();
    requests_ = 0;
  }
}

TEST_F(ScreenATest, ARefusedDialogLeavesAtOnceWithTheFlowFlagSet) {
  dialog_ = 0;
  ShowLayerScript({});
  StartShow();
  for (int i = 0; i < 120 && State() != kTaskIdle; ++i) Run();
  EXPECT_EQ(State(), kTaskIdle);
  EXPECT_EQ(gGameState->flow_flag, 1);
  EXPECT_EQ(gGameState->variants_enabled, 0) << "only game mode 1 marks the show seen";
}

TEST_F(ScreenATest, PicturesFadeWithTheEnvelopesAndDriveTheLayersBrightness) {
  // A 120-tick fade (E50), then a 20-tick quick fade (E5) into a held handler-3 picture.
  ShowPictureScript(
      {{120, 0, 2, 1, kPictureSlot, 0, 0}, {20, 0, 5, 1, kPictureSlot, 0, 0}, {40, 0, 3, 1, kPictureSlot, 1, 0}});
  ShowLayerScript({{400, 2}});
  StartShow();  // the objects' dispatchers ran in the frame that made them
  const struct {
    int32_t tick;  // of the whole script
    float alpha;   // of the current picture
    float behind;  // of the dissolving look-ahead picture, -1 for none
  } cases[] = {{1, sa::kRamp50, -1},
               {49, 49.0f * sa::kRamp50, -1},
               {50, 1.0f, -1},
               {70, 1.0f, -1},
               {71, 49.0f * sa::kRamp50, -1},
               {119, sa::kRamp50, -1},
               {121, sa::kRamp5, -1},
               {125, 1.0f, 0.0f},
               {135, 1.0f, 0.0f},
               {136, 4.0f * sa::kRamp5, 1.0f - 4.0f * sa::kRamp5},
               {139, sa::kRamp5, 1.0f - sa::kRamp5}};
  int32_t tick = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tick);
    std::vector<DrawnBatch> drawn;
    while (tick < c.tick) {
      drawn = Frame();
      ++tick;
    }
    std::vector<DrawnBatch> pictures;
    for (const DrawnBatch& b : drawn) {
      if (b.vertices[0].z == sa::kPictureDepth || b.vertices[0].z == sa::kPictureDepth + 1.0f) pictures.push_back(b);
    }
    ASSERT_EQ(pictures.size(), c.behind < 0.0f ? 1u : 2u);
    EXPECT_EQ(Alpha(pictures.back()), Byte(c.alpha));
    EXPECT_EQ(pictures.back().vertices[0].x, sa::kAnchors[1] - 50.0f);
    if (c.behind >= 0.0f) {
      EXPECT_EQ(pictures[0].vertices[0].z, sa::kPictureDepth + 1.0f);
      EXPECT_EQ(Alpha(pictures[0]), Byte(c.behind));
    }
    EXPECT_EQ(gScreenAResources->second_level, c.behind < 0.0f ? c.alpha : 1.0f);
    // The upper layers: mode 2 draws layers 1 and 2, layer 2 at the brightness.
    std::vector<float> layers;
    for (const DrawnBatch& b : drawn) {
      if (b.vertices[0].z > sa::kPictureDepth + 1.0f) layers.push_back(b.vertices[0].z);
    }
    EXPECT_EQ(layers, (std::vector<float>{sa::kLayerDepth - sa::kBlinkAmp, sa::kLayerDepth - 2.0f * sa::kBlinkAmp}));
  }
}

TEST_F(ScreenATest, LinesCrossFadeOverAHundredTicksAndScrollOnWholePixels) {
  // A 300-tick handler-3 line that dissolves into a handler-3 line, then a 200-tick scroll of image 1 (51 x 21).
  ShowLineScript({{300, 3, 1, kPictureSlot, 0}, {100, 3, 1, kPictureSlot, 0}, {200, 4, 1, kPictureSlot, 1}});
  ShowLayerScript({{1000, 0}});
  StartShow();
  const struct {
    int32_t tick;
    float current, behind;  // vertex alphas of the middle rectangle (times C), -1 for no look-ahead
  } fades[] = {{199, 1.0f, -1.0f}, {200, 1.0f, 0.0f}, {250, 0.5f, 0.5f}, {299, 0.01f, 0.99f}};
  int32_t tick = 0;
  auto run_to = [&](int32_t t) {
    std::vector<DrawnBatch> drawn;
    while (tick < t) {
      drawn = Frame();
      ++tick;
    }
    return drawn;
  };
  for (const auto& c : fades) {
    SCOPED_TRACE(c.tick);
    const std::vector<DrawnBatch> drawn = run_to(c.tick);
    ASSERT_EQ(drawn.size(), c.behind < 0.0f ? 1u : 2u);
    const DrawnBatch& current = drawn.back();
    ASSERT_EQ(current.vertices.size(), 18u) << "three rectangles: the line and its copies half a pixel up and down";
    EXPECT_EQ(current.vertices[0].z, 1.0f);
    EXPECT_EQ(Alpha(current), Byte(c.current * sa::kCentreFactor));
    EXPECT_EQ(current.vertices[6].colour >> 24, Byte(c.current * sa::kCentreFactor * sa::kCentreFactor));
    if (c.behind >= 0.0f) {
      EXPECT_EQ(drawn[0].vertices[0].z, 2.0f);
      EXPECT_EQ(Alpha(drawn[0]), Byte(c.behind * sa::kCentreFactor));
    }
  }
  run_to(400);
  // The scroll from below (H = 480): centre (490.5 - 250.5 a) cut to a whole pixel, top = centre - 10.5;
  // after its hold it leaves towards -21 (kLineExit x h); a centre of -15.78 is cut towards zero, to -15.
  const struct {
    int32_t tick;  // into the scroll
    float top;
  } scrolls[] = {{1, 474.5f}, {25, 354.5f}, {50, 229.5f}, {150, 229.5f}, {175, 98.5f}, {199, -25.5f}};
  for (const auto& c : scrolls) {
    SCOPED_TRACE(c.tick);
    const std::vector<DrawnBatch> drawn = run_to(400 + c.tick);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].vertices[0].y, c.top);
    EXPECT_EQ(drawn[0].vertices[6].y, c.top - 0.5f);
    EXPECT_EQ(drawn[0].vertices[12].y, c.top + 0.5f);
    EXPECT_EQ(drawn[0].vertices[0].x, sa::kAnchors[1] - 25.5f) << "the horizontal place keeps its fraction";
    EXPECT_EQ(Alpha(drawn[0]), Byte(sa::kCentreFactor)) << "a scroll is always at full strength";
  }
}

TEST_F(ScreenATest, TheFastShowCarriesTheOvershootAndTheLastSheetIsPatchedInsideItsTable) {
  gGameState->variants_enabled = 0;
  ShowLayerScript({{7, 0}, {100, 0}});
  StartShow();
  gPadBlock->records[0].pressed = PadBtnBottom;
  Frame();  // the main task takes the press before the objects run: 10 ticks end the 7-tick cue, 3 carry on
  gPadBlock->records[0].pressed = 0;
  const ScreenAObjectWork& layers = ScreenAObjectWorkOf(gScreenAResources->tasks[1]);
  EXPECT_EQ(layers.counter, 3);
  EXPECT_EQ(layers.layer_cue, sa::kLayerCuesAddress + sizeof(ScreenALayerCue));
  // Entries 0 and 1 of the table (images 2 and 3 with the first index 2) are patched; none before it is read.
  const uint32_t sheet = gScreenAResources->table_buffers[sa::kPatchedSheetSlot];
  const SpriteSheet& header = *rex::GuestPtr<SpriteSheet>(sheet);
  for (int32_t entry = 0; entry < 4; ++entry) {
    SCOPED_TRACE(entry);
    const uint32_t offset = rex::Load<uint32_t>(sheet + header.image_offsets + 4 * static_cast<uint32_t>(entry));
    const SpriteImageRecord& image = *rex::GuestPtr<SpriteImageRecord>(sheet + offset);
    EXPECT_EQ(image.width == sa::kPatchWidth, entry < 2);
  }
}

TEST_F(ScreenATest, DamagedShowInputsStopTheirObjectOrDrawNothing) {
  refused_ = 3;  // a show file the loader refuses is stored as 0
  // A picture of the refused slot, a line handler that does not exist, a layer script without its end.
  ShowPictureScript({{50, 0, 1, 1, 3, 0, 0}});
  ShowLineScript({{50, 9, 1, kPictureSlot, 0}});
  for (int32_t i = 0; i < 400; ++i)
    rex::Store<uint32_t>(sa::kLayerCuesAddress + 4 * static_cast<uint32_t>(i), 0x00010000u);
  StartShow();
  EXPECT_EQ(gScreenAResources->table_buffers[3], 0u);
  for (int i = 0; i < 300; ++i) {
    for (const DrawnBatch& b : Frame()) EXPECT_NE(b.vertices[0].z, sa::kPictureDepth) << "no picture from slot 3";
  }
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(gScreenAResources->tasks[3])->update, kTaskIdle) << "the line object stops";
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(gScreenAResources->tasks[1])->update, kTaskIdle)
      << "the layer object stops after its longest script";
  EXPECT_EQ(ScreenAObjectWorkOf(gScreenAResources->tasks[1]).cues_run, sa::kMaxCues);
}

// The test game data's show, its files as the archives hold them and its scripts as the image does: every cue that
// names an image draws it, inside what a 16:9 output shows of the front end's layout (82 to 878; a scroll passes the
// top and bottom edges), and the layer script ends the show after its wait and six stretches.
TEST_F(ScreenATest, TheTestGameDataShowDrawsEveryPictureAndLineItNamesInsideTheOutput) {
  constexpr float kOutputLeft = 82.0f, kOutputRight = 878.0f;
  for (const ImageWord& word : ScreenAShowImageWords()) rex::Store<uint32_t>(word.address, word.value);
  std::vector<std::vector<uint8_t>> region, common;
  PutScreenAShowFiles(region);
  PutScreenAShowCommonFiles(common);
  steps_.stand_ins["LoaderRequest"] = [&](StepArguments arguments) -> std::optional<StepValue> {
    const auto id = static_cast<uint32_t>(std::get<int32_t>(arguments[0]));
    const std::vector<std::vector<uint8_t>>& archive = (id & 0x20000u) != 0 ? common : region;
    const size_t entry = id & 0xFFFFu;
    if (entry >= archive.size() || archive[entry].empty()) return LoaderPools::FinishedOwning(PoolSheet({{0, 8, 8}}));
    const uint32_t block = PoolAlloc(static_cast<uint32_t>(archive[entry].size()), 0, 0, 0);
    if (block == 0) return StepValue(kLoaderNoRecord);
    std::copy(archive[entry].begin(), archive[entry].end(), rex::GuestPtr<uint8_t>(block));
    return LoaderPools::FinishedOwning(block);
  };
  StartShow();
  for (int i = 0; i < sa::kShowFiles; ++i) ASSERT_NE(gScreenAResources->table_buffers[i], 0u) << "slot " << i;
  int32_t frames = 0, picture_frames = 0, line_frames = 0, layer_frames = 0;
  float left = kOutputRight, right = kOutputLeft;
  while (Leave() == 0 && frames <= kScreenAShowTicks) {
    bool picture = false, line = false;
    int32_t layers = 0;
    for (const DrawnBatch& b : Frame()) {
      const float z = b.vertices[0].z;
      picture = picture || z == sa::kPictureDepth || z == sa::kPictureDepth + 1.0f;
      line = line || z == 1.0f || z == 2.0f;
      layers += z > sa::kPictureDepth + 1.0f ? 1 : 0;
      for (const DrawnVertex& v : b.vertices) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
      }
    }
    picture_frames += picture ? 1 : 0;
    line_frames += line ? 1 : 0;
    layer_frames += layers == 3 ? 1 : 0;
    ++frames;
  }
  EXPECT_EQ(frames, kScreenAShowTicks);
  EXPECT_GE(left, kOutputLeft);
  EXPECT_LE(right, kOutputRight);
  EXPECT_EQ(picture_frames, kScreenAShowTicks - kScreenAShowWaitTicks) << "a picture in every frame after the wait";
  EXPECT_EQ(line_frames, kScreenAShowTicks - kScreenAShowWaitTicks) << "a line in every frame after the wait";
  EXPECT_EQ(layer_frames, kScreenAShowTicks - kScreenAShowLayerWaitTicks) << "the three layers after theirs";
}

}  // namespace
}  // namespace qvr1::testing
