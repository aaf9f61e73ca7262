// The start-up chain: boot, the first screen handing over to a demo event,
// the start screen's loop of demo events and demo battles, and the demo
// battle's timer.
#include <gtest/gtest.h>

#include <limits>

#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/services/input/pads.h"
#include "tests/game/scene/flow_control/chain_fixture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::Steps;

class StartChainTest : public qvr1::testing::ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    for (int32_t player = 0; player < 4; ++player) gPadBlock->player_map[player] = player;
  }
  // The demo battle running, its counter at `frames`, the screen at `progress`.
  void InDemoBattle(int32_t frames, float progress) {
    Enter("FlowDemoBattleWait");
    gGameState->demo_battle_frames = frames;
    gTransition->progress = progress;
  }
};

TEST_F(StartChainTest, TheFirstScreenHandsOverToADemoEventThenTheStartScreen) {
  Enter("FlowScreenJWait");
  gGameState->demo_event_index = 3;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"TransitionDrawA(0)"})) << "the loading indicator while no request is posted";
  EXPECT_EQ(gGameState->boot_frames, 1);
  *gSceneRequest = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"TransitionDrawA(1)", "EventSceneStartForMode"}));
  EXPECT_EQ(gGameState->demo_event_index, 0) << "the demo event index wraps after 3";
  EXPECT_EQ(State(), "FlowScreenJSwitch");
  *gFlowTransitionDone = 1;
  gGameState->flow_flag = 9;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"EventSceneRequestNext"}));
  EXPECT_EQ(gGameState->flow_flag, 0);
  *gFlowSignal = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"ScreenJRelease"}));
  EXPECT_EQ(State(), "FlowDemoEventWait");
  // The event posts the start screen; once its cover completes, scene 3 is dispatched.
  *gSceneRequest = 3;
  *gFlowTransitionDone = 0;
  Frame();
  EXPECT_EQ(State(), "FlowDemoEventEnd");
  Frame();
  EXPECT_EQ(Heard(), (Steps{kFullScreenQuad})) << "the quad is drawn while the cover runs";
  *gFlowTransitionDone = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{kFullScreenQuad, "SceneDispatch(3)"}));
}

TEST_F(StartChainTest, TheStartScreenPlaysDemoEventsAndDemoBattles) {
  Enter("FlowSceneScreenAWait");
  *gSceneRequest = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"EventSceneStartForMode"}));
  EXPECT_EQ(gGameState->demo_event_index, 1);
  *gFlowTransitionDone = 1;
  Frame();
  *gFlowSignal = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"EventSceneRequestNext", "SceneScreenARelease"}));
  EXPECT_EQ(State(), "FlowDemoEventWait");

  Enter("FlowSceneScreenAWait2");
  *gSceneRequest = 2;
  Frame();
  EXPECT_EQ(gGameState->demo_event_index, 1) << "only request 1 advances the demo event";
  *gFlowTransitionDone = 1;
  Frame();
  *gFlowSignal = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"SceneGoBattle", "BattleStart", "SceneScreenARelease"}));
  EXPECT_EQ(State(), "FlowDemoBattleWait");
  EXPECT_EQ(gGameState->demo_battle_frames, kDemoBattleFrames);
}

TEST_F(StartChainTest, TheDemoBattleEndsOnItsLastFrameOnStartOrOnARequest) {
  // No input: frames below the cover limit count down; the 1900th ends it.
  InDemoBattle(kDemoBattleFrames, 0.0f);
  for (int32_t frame = 1; frame < kDemoBattleFrames; ++frame) Frame();
  EXPECT_EQ(State(), "FlowDemoBattleWait");
  Heard();
  Frame();
  EXPECT_EQ(State(), "FlowDemoBattleEnd");
  EXPECT_EQ(Heard(), (Steps{"TransitionStartCover"}));
  *gFlowTransitionDone = 1;
  Frame();
  EXPECT_EQ(Heard(), (Steps{"SceneDispatch(3)"}));

  // Covered (or a progress that is not a number), only a request ends it.
  for (float progress : {kDemoBattleCoverLimit, std::numeric_limits<float>::quiet_NaN()}) {
    InDemoBattle(1, progress);
    Frame();
    EXPECT_EQ(gGameState->demo_battle_frames, 1);
    EXPECT_EQ(State(), "FlowDemoBattleWait");
    gPadBlock->records[3].pressed = PadBtnStart;
    Frame();
    EXPECT_EQ(State(), "FlowDemoBattleWait");
    gPadBlock->records[3].pressed = 0;
    *gSceneRequest = 5;
    Frame();
    EXPECT_EQ(State(), "FlowDemoBattleEnd");
    *gSceneRequest = kNoScene;
  }

  // Start on the pad of any player plays the Start sound (sound 0 of bank 0) at the effect volume.
  const qvr1::testing::SoundDriverRig sound({0});
  InDemoBattle(100, 0.5f);
  gGameState->settings.volumes[1] = 0.25f;
  gPadBlock->records[2].pressed = PadBtnStart;
  Heard();
  Frame();
  EXPECT_EQ(State(), "FlowDemoBattleEnd");
  EXPECT_EQ(sound.Sounds(0), std::vector<int32_t>{0});
  EXPECT_EQ(sound.Volume(0), 0.25f);
  EXPECT_EQ(Heard(), (Steps{"TransitionStartCover"}));
  EXPECT_EQ(gGameState->demo_battle_frames, 100) << "Start ends it without counting";
}

}  // namespace
