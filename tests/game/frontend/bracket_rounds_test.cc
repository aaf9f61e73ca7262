// Later visits of the bracket screen over the real loader: a seeded
// tournament played from a drawn bracket through its matches, the battle's
// result handed over as the scene argument, with the layout, the slide and
// the pans at their frames, the announcer's lines queued for each result and
// the way on to the next match, the stage ceremony or the closing sequence,
// and the ending without award after a loss before the final.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/bracket_screen_fixture.h"

namespace {

namespace tn = tournament;
using qvr1::testing::BracketScreenTest;

class BracketRoundsTest : public BracketScreenTest {
 protected:
  // A drawn bracket of size `size` with the player (character 5) in a confirmed first-round match.
  void Draw(int32_t size, uint32_t seed) {
    for (uint8_t& flag : gSceneParams->fighters) flag = 1;
    BracketWork& w = *gBracketWork;
    w.size_index = static_cast<uint8_t>(size);
    w.player_character = 5;
    *gRandomSeed = seed;
    BracketBuild(size);
    BracketAssignEntrants();
    BracketOpenNodes(BracketNodeAddress(tn::kFinalNode));
    BracketMarkPlayerMatch(kBracketChosen);
  }
  // The visit after match `rounds` with its result, up to the later-round opening; the announcer's
  // queue holds its lines (it plays none).
  void Return(int32_t rounds, int32_t result) {
    steps_.heard.clear();
    Visit(rounds, result);
    RunLoad();
    ASSERT_TRUE(In<&BracketRoundOpenState>());
    rex::GuestPtr<TaskRecord>(gBracketWork->voice_queue)->update = kTaskIdle;
  }
  // Leaves the browse for the match as the confirm and the cover do.
  void PlayNextMatch() {
    ASSERT_TRUE(In<&BracketStateBrowse>());
    BracketMarkPlayerMatch(kBracketChosen);
    StepWatchScope watch(steps_);
    BracketExitToMatch();
  }
  static std::vector<uint32_t> Lines() {
    const StreamQueueWork& q = *rex::GuestPtr<StreamQueueWork>(gBracketWork->voice_queue + 48);
    return std::vector<uint32_t>(q.entries, q.entries + q.count);
  }
  static BracketView View() { return BracketCurrentView(); }
  static uint32_t NameVoice() { return tn::kNameVoices[5].side_b; }
};

TEST_F(BracketRoundsTest, AnEightEntrantTournamentWonToTheEndGoesFromMatchToMatchToTheCeremony) {
  Draw(0, 0x13579BDFu);
  BracketWork& w = *gBracketWork;
  for (int32_t rounds = 1; rounds <= 3; ++rounds) {
    SCOPED_TRACE(rounds);
    Return(rounds, -1);
    EXPECT_EQ(FramesUntil<&BracketRoundSlideState>(), 20);
    EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(0,1259,0)"});
    EXPECT_EQ(Heard("StreamPause"), std::vector<std::string>{"StreamPause(0,0)"});
    EXPECT_EQ(Heard("StreamSetMasterVolume").back(), "StreamSetMasterVolume(1.000000)") << "back at full";
    EXPECT_EQ(SpriteGetStateIn(w.screen_group, 30) != kSpriteNone, rounds < 3)
        << "the banner of the round to come; none once all are played";
    for (int32_t i = 0; i < 8; ++i) EXPECT_NE(SpriteGetStateIn(w.entrant_group, i), kSpriteNone) << i;
    EXPECT_FLOAT_EQ(View().y, tn::kRaisedViewY);
    // The bracket slides in over 30 frames, rests until frame 50, then jumps home.
    for (int32_t n = 1; n <= 49; ++n) {
      Frame();
      EXPECT_FLOAT_EQ(View().y, std::min(n, 30) * tn::kSlideRate - tn::kSlideOffset) << n;
    }
    steps_.heard.clear();
    Frame();
    EXPECT_FLOAT_EQ(View().x, tn::kHomeViewX);
    EXPECT_FLOAT_EQ(View().y, tn::kHomeViewY);
    ASSERT_TRUE(In<&BracketResultWaitState>()) << "no pan with 8 entrants: the lines start on frame 50";
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{1370, NameVoice()}));
    EXPECT_EQ(Heard("SoundCommandPlay"), std::vector<std::string>{"SoundCommandPlay(0,0,12,0)"});
    if (rounds < 3) {
      EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 100) << "the wait counts on from the slide's 50";
      const BracketNode* next = BracketNodeAt(BracketFindPlayerNode(BracketNodeAddress(tn::kFinalNode)));
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(FramesUntil<&BracketStateBrowse>(), 30);
      EXPECT_FLOAT_EQ(View().scale, next->focus_scale) << "the view rests on the next match";
      PlayNextMatch();
    } else {
      steps_.heard.clear();
      EXPECT_EQ(FramesUntil<&BracketStageEnterState>(), 100);
      EXPECT_EQ(Heard("EffectStageRequest"), std::vector<std::string>{"EffectStageRequest(8)"});
      EXPECT_EQ(w.nodes[tn::kRootNode].state, kBracketRootWon);
      EXPECT_EQ(w.nodes[tn::kRootNode].entrant_a, static_cast<int8_t>(w.player_slot));
      const bool side_a = w.nodes[tn::kFinalNode].entrant_a == static_cast<int8_t>(w.player_slot);
      EXPECT_EQ(w.player_settled_state, side_a ? kBracketSideAWon : kBracketSideBWon);
      Frame();
      EXPECT_TRUE(In<&BracketStageLoadState>()) << "one frame for the stage request";
    }
  }
}

TEST_F(BracketRoundsTest, ALostOrBothOutMatchQueuesItsLinesAndGoesToTheClosing) {
  struct Case {
    int32_t result;
    uint32_t seed;
  };
  std::vector<uint32_t> firsts;
  for (const Case c : {Case{0, 1u}, Case{1, 2u}, Case{1, 3u}, Case{1, 4u}, Case{1, 5u}, Case{5, 6u}}) {
    SCOPED_TRACE(c.result);
    *gBracketWork = BracketWork{};
    Draw(0, 0x2468ACE1u);
    Return(1, c.result);
    FramesUntil<&BracketRoundSlideState>();
    EXPECT_EQ(SpriteGetStateIn(gBracketWork->screen_group, 30), kSpriteNone) << "no banner after a loss";
    *gRandomSeed = c.seed;
    const uint32_t bit = RandomBits(32) & 1;
    *gRandomSeed = c.seed;
    FramesUntil<&BracketVoiceWaitState>();
    const std::vector<uint32_t> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    if (c.result == 0) {
      EXPECT_EQ(lines, (std::vector<uint32_t>{1374, 1452, 1376}));
    } else {
      EXPECT_EQ(lines[0], bit == 0 ? 1450u : 1375u);
      EXPECT_EQ(lines[1], 1451u);
      EXPECT_EQ(lines[2], 1376u);
      firsts.push_back(lines[0]);
    }
    EXPECT_EQ(Heard("SoundCommandPlay").back(), "SoundCommandPlay(0,0,13,0)");
    const BracketNode* match = BracketNodeAt(BracketFindPlayerNode(BracketNodeAddress(tn::kFinalNode)));
    ASSERT_NE(match, nullptr);
    const bool player_a = match->entrant_a == static_cast<int8_t>(gBracketWork->player_slot);
    EXPECT_EQ(match->state, c.result == 0 ? kBracketBothOut : player_a ? kBracketPlayerBWon : kBracketPlayerAWon);
    EXPECT_EQ(FramesUntil<&BracketCurtainState>(), 100);
    // Out before the final: the curtain, the closing music, the overlay's fade and the result banner.
    steps_.heard.clear();
    Frame();
    ASSERT_TRUE(In<&ResultStateOutFade>());
    EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(0,1191,0)"});
    EXPECT_EQ(FramesUntil<&ResultStateLeave>(), 24) << "to full opacity by 1/32 a frame";
    EXPECT_NE(SpriteGetStateIn(gBracketWork->screen_group, 32), kSpriteNone);
    EXPECT_EQ(Lines().back(), 1455u);
    StepWatchScope watch(steps_);
    SceneScreenBRelease();
  }
  // Lost in the final: the closing goes on towards the points with the dialog files requested.
  *gBracketWork = BracketWork{};
  Draw(0, 0x2468ACE1u);
  Return(3, 1);
  FramesUntil<&BracketCurtainState>();
  Frame();
  EXPECT_TRUE(In<&BracketCurtainFadeState>());
  EXPECT_NE(gBracketDialogFiles->dialog_request, 0u);
  EXPECT_NE(gBracketDialogFiles->text_request, 0u);
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 1450u), firsts.end());
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 1375u), firsts.end());
}

TEST_F(BracketRoundsTest, TheLargerBracketsPanOverTheBracketAndAPressSkipsEachPan) {
  struct Case {
    int32_t size;
    int32_t skip_at;  // frame of the press in the first pan (0 none), then in the second
    bool second;
  };
  for (const Case c : {Case{1, 0, false}, Case{2, 10, false}, Case{1, 30, true}}) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.skip_at << " " << c.second);
    *gBracketWork = BracketWork{};
    gGameState->screen_param = 1;
    Draw(c.size, 0x0BADF00Du);
    Return(1, -1);
    FramesUntil<&BracketRoundSlideState>();
    ASSERT_EQ(FramesUntil<&BracketPanToEdgeState>(), 50);
    BracketViewMove& move = BracketViewMoveOf(gBracketWork->main_task);
    const float edge = tn::kBracketViewLimits[c.size][0];
    EXPECT_FLOAT_EQ(move.to.x, edge - tn::kHomeViewX);
    EXPECT_FLOAT_EQ(move.to.scale, 1.0f);
    const BracketView from = move.from;
    const BracketView to = move.to;
    int32_t frames = 0;
    if (c.skip_at != 0 && !c.second) {
      for (; frames < c.skip_at - 1; ++frames) Frame();
      FrameWith(tn::kSkipButtons & tn::kButtonA);
      EXPECT_TRUE(In<&BracketPanToMatchState>()) << "a press in the first pan goes to the match at once";
    } else {
      for (int32_t n = 1; n <= 25; ++n) Frame();
      EXPECT_FLOAT_EQ(View().x, from.x + (to.x - from.x) * 0.5f);
      EXPECT_FLOAT_EQ(View().scale, from.scale + (to.scale - from.scale) * 0.5f);
      EXPECT_EQ(FramesUntil<&BracketPanAcrossState>(), 45);
      EXPECT_FLOAT_EQ(move.to.x, edge + tn::kHomeViewX);
      if (c.second) {
        for (int32_t n = 1; n < c.skip_at; ++n) Frame();
        FrameWith(0x1000);
        EXPECT_TRUE(In<&BracketPanToMatchState>()) << "a press ends the second pan on its frame";
      } else {
        for (int32_t n = 1; n <= 100; ++n) Frame();
        EXPECT_FLOAT_EQ(View().x, edge + tn::kHomeViewX);
        EXPECT_FLOAT_EQ(View().scale, 1.0f);
        EXPECT_EQ(FramesUntil<&BracketPanToMatchState>(), 20);
      }
    }
    const BracketView target = BracketViewMoveOf(gBracketWork->main_task).to;
    EXPECT_EQ(FramesUntil<&BracketResultVoices>(), 50);
    EXPECT_FLOAT_EQ(View().x, target.x);
    EXPECT_FLOAT_EQ(View().scale, target.scale);
    Frame();
    EXPECT_TRUE(In<&BracketResultWaitState>());
    EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 150) << "after a pan the wait counts from 0";
    StepWatchScope watch(steps_);
    SceneScreenBRelease();
  }
}

}  // namespace
