// The test game data's event scenes over the event-scene loaders and the real
// loader. The start screen posts its attract request as soon as it is up, so
// the flow prepares the demo event (its bank loads and its script starts) long
// before the start screen's cover lets the flow start it: until then the event
// must neither tell the flow that it is up nor cover the screen, or the flow
// takes them for the start screen's and later waits for a cover that never comes.
// Game mode 1 opens with an event scene whose follow-up queues the mode's next
// scenes once the flow has started it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/relocators.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/scenes/event_scenes.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/mode1/mode1_chain_files.h"
#include "tests/support/start/event_scene_files.h"

namespace {

using qvr1::testing::kDemoEventFrames;

constexpr int32_t kDemoEventRequest = 1;
// Frames the start screen runs at least between its attract request and its cover.
constexpr int kStartScreenFrames = 900;

// Over the render core's recording device, so that the events' title cards draw.
class DemoEventTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    game_pool_.emplace(kGamePoolBytes);
    qvr1::testing::ScriptEngineSetUp();
    RunOnceTableFill();
    TextureWorkerPoolStart(pool(), renderer_);                         // the cards' images become textures
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));  // which join the renderer's registry
    gSystem->resource_holder.object = registry_;
    noted_.emplace();
    std::vector<std::vector<uint8_t>> entries;
    qvr1::testing::PutDemoEventFiles(entries);
    qvr1::testing::PutEventCardFiles(entries);
    qvr1::testing::PutMode1ChainFiles(entries);
    rig_.Start(8, 8, static_cast<int32_t>(entries.size()), false);  // in the render fixture's heap
    rig_.OpenArchive(0, "data_us.afs", entries);
    std::vector<qvr1::testing::ImageWord> words = qvr1::testing::DemoEventImageWords();
    const std::vector<qvr1::testing::ImageWord> mode1_words = qvr1::testing::Mode1ChainImageWords();
    words.insert(words.end(), mode1_words.begin(), mode1_words.end());
    for (const qvr1::testing::ImageWord& word : words) rex::Store<uint32_t>(word.address, word.value);
    EventSceneReset();
    gGameState->game_mode = 0;
    gGameState->demo_event_index = 0;
    *gSceneRequest = kDemoEventRequest;
    *gFlowSignal = 0;
    recorder_.otherwise = qvr1::testing::kSkip;
    // The title card's thread loads the cards' package through the real loader.
    recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments) { return std::nullopt; };
  }
  void TearDown() override {
    // The cards the events loaded and the registry their textures joined go before the loader's memory.
    for (auto& context : *gPictureRecords) {
      for (PictureRecord& picture : context) PictureRecordRelease(rex::GuestAddressOf(&picture));
    }
    gSystem->resource_holder.object = 0u;
    SharedRegistryDestroy(registry_, 1);
    rig_.Stop();
    game_pool_.reset();
    BatchTest::TearDown();
  }
  // One frame of the loader and the tasks, drawing into a fresh vertex arena.
  void Frame() {
    for (RenderFrameArena& arena : render().frame_arena) arena.top = arena.base;
    qvr1::testing::LoaderRig::Frame();
    qvr1::testing::RunFrames();
  }
  void LoadUntilIn(int32_t slot, const char* what) {
    qvr1::testing::DriveUntil([this] { Frame(); }, [] { return *gEventSceneTask == 0; }, what);
    ASSERT_NE((*gEventSceneBanks)[slot], 0u) << what << ": the bank is in and its script runs";
  }
  bool CoverStarted() const {
    const qvr1::testing::Steps names = recorder_.Names();
    return std::ranges::find(names, "TransitionStartCover") != names.end();
  }

  static constexpr uint32_t kGamePoolBytes = 0x400000;
  std::optional<qvr1::testing::GamePool> game_pool_;
  uint32_t registry_ = 0;
  qvr1::testing::LoaderRig rig_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(DemoEventTest, APreparedDemoEventWaitsUntilTheFlowStartsItThenSignalsAndCovers) {
  EventSceneStartForMode();
  LoadUntilIn(0, "the demo event's load");
  for (int frame = 0; frame < kStartScreenFrames; ++frame) Frame();
  EXPECT_EQ(*gFlowSignal, 0) << "the event signalled while the start screen still ran";
  EXPECT_FALSE(CoverStarted()) << "the event covered the screen while the start screen still ran";

  EventSceneRequestNext();  // the flow starts the event
  Frame();
  EXPECT_EQ(*gFlowSignal, 1) << "the event is up";
  int frames = 0;
  while (!CoverStarted() && frames <= kDemoEventFrames + 1) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(CoverStarted());
  EXPECT_EQ(frames, kDemoEventFrames + 1) << "the cover follows the signal's frame and the event's frames";
}

// The top menu's first item posts scene 7 for mode words 0 and 7: the opening
// event, then scene 8 with the follow-up of the mode word, which gives its
// award (the first follow-up's points and fighter) and queues the scenes
// posted one after another as each ends.
TEST_F(DemoEventTest, TheTopMenusFirstItemOpensGameMode1WithAnEventWhoseFollowUpQueuesTheChainsScenes) {
  constexpr int32_t kModeEventRequest = 7;
  constexpr int32_t kEventRequest = 8;
  using Posted = std::pair<int32_t, int32_t>;
  struct Case {
    int32_t mode_word;
    int32_t follow_up;
    std::vector<Posted> chain;
    int32_t points;  // the counter after the follow-up, from 0
    uint8_t unlocked;
  };
  const Case cases[] = {
      {0,
       qvr1::testing::kMode1FollowBankFile,
       {{33, qvr1::testing::kMode1FlowScreenArgument},
        {10, qvr1::testing::kMode1Skill},
        {9, qvr1::testing::kMode1Battle}},
       qvr1::testing::kMode1AwardPoints,
       1},
      {qvr1::testing::kMode1FlowScreenArgument, qvr1::testing::kMode1SecondFollowBankFile, {{11, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode_word);
    EventSceneReset();
    gGameState->game_mode = 0;
    gGameState->save_index = c.mode_word;
    *gSceneRequest = kModeEventRequest;
    *gScenePending = kNoScene;
    *gFlowSignal = 0;
    gSceneParams->points = 0;
    gSceneParams->fighters[qvr1::testing::kMode1AwardFighter] = 0;
    EventSceneStartForMode();
    LoadUntilIn(0, "the opening event's load");
    EventSceneRequestNext();  // the flow starts the opening event
    EXPECT_EQ(*gScenePending, kEventRequest);
    ASSERT_EQ(*gSceneArg, c.follow_up) << "the follow-up's argument names its bank";
    Frame();
    EXPECT_EQ(*gFlowSignal, 1) << "the opening event is up";

    // The flow takes the request over in game mode 1 and prepares the follow-up while the opening event runs on.
    *gFlowSignal = 0;
    *gSceneRequest = *gScenePending;
    *gScenePending = kNoScene;
    gGameState->game_mode = 1;
    EventSceneStart(*gSceneArg);
    LoadUntilIn(1, "the follow-up's load");
    for (int frame = 0; frame < 2 * kDemoEventFrames; ++frame) Frame();
    EXPECT_EQ(*gFlowSignal, 0) << "the follow-up signalled before the flow started it";
    EXPECT_EQ(*gScenePending, kNoScene) << "the follow-up queued a scene before the flow started it";

    SceneQueueEmpty();  // the flow starts the follow-up
    EventSceneSwapSlot();
    Frame();
    EXPECT_EQ(*gFlowSignal, 1) << "the follow-up is up";
    Frame();  // the script goes on the frame after its signal
    // The first scene is posted behind the follow-up's own request; each scene that ends pops the next.
    std::vector<Posted> posted = {{*gScenePending, *gSceneArg}};
    while (posted.size() < c.chain.size()) {
      *gSceneRequest = kNoScene;
      *gScenePending = kNoScene;
      SceneQueuePop();
      posted.emplace_back(*gSceneRequest, *gSceneArg);
    }
    EXPECT_EQ(posted, c.chain);
    EXPECT_EQ(gSceneParams->points, c.points);
    EXPECT_EQ(gSceneParams->fighters[qvr1::testing::kMode1AwardFighter], c.unlocked);
    EventSceneRelease();
    EventSceneRelease();
  }
}

// The started event shows its title card: the forked thread loads the cards'
// package as picture 0 of its context, picks the event's card and draws it
// every frame, textured and centred on the screen, while the event's own
// script goes on as before.
TEST_F(DemoEventTest, TheStartedEventShowsItsTitleCard) {
  EventSceneStartForMode();
  LoadUntilIn(0, "the demo event's load");
  EventSceneRequestNext();
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return (*gPictureRecords)[0][0].handle != 0; },
                            "the card's load");
  const PictureRecord& card = (*gPictureRecords)[0][0];
  EXPECT_EQ(card.image_index, static_cast<int32_t>(qvr1::testing::EventCard::kDemo));
  TakeDrawnBatches();
  Frame();
  const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
  ASSERT_EQ(drawn.size(), 1u) << "the card";
  EXPECT_NE(drawn[0].textures[0], 0u) << "textured";
}

}  // namespace
