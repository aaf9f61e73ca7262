// Later visits of the bracket screen over the real loader: a seeded
// tournament played from a drawn bracket through its matches, the battle's
// result handed over as the scene argument, with the layout, the slide and
// the pans at their frames, the announcer's lines queued for each result and
// the way on to the next match, the stage ceremony or the closing sequence,
// and the ending without award after a loss before the final.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/platform/renderer/texture_pool.h"
#include "game/render/resources/relocators.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/services/effects/effect_tasks.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace tn = tournament;
using qvr1::testing::BracketScreenTest;
using qvr1::testing::DrawnBatch;
using qvr1::testing::DrawnVertex;
using qvr1::testing::Gives;
using qvr1::testing::StepArguments;

// Stands in for the battles between visits: Draw makes a repeatable bracket, Return opens the
// screen again with a result, and PlayNextMatch leaves it for the next battle. The announcer's
// queue is kept idle during a visit, so tests read the pushed lines from it, and states that wait
// for speech move on by their own count or by a press.
class BracketRoundsTest : public BracketScreenTest {
 protected:
  // A drawn bracket of size `size` with the player (character 5) in a confirmed first-round match.
  void Draw(int32_t size, uint32_t seed) {
    for (uint8_t& flag : gSceneParams->fighters) flag = 1;
    BracketWork& w = *gBracketWork;
    w.size_index = static_cast<uint8_t>(size);
    w.player_character = 5;
    *gRandomSeed = seed;
    // The order matters: the nodes are built for the size, the entrants are placed in them, the
    // nodes are opened starting at the final, and only then is there a player's match to mark. The
    // seed is set before all this, so the same size and seed give the same bracket.
    BracketBuild(size);
    BracketAssignEntrants();
    BracketOpenNodes(BracketNodeAddress(tn::kFinalNode));
    BracketMarkPlayerMatch(kBracketChosen);
  }
  // The visit after match `rounds` with its result, up to the later-round opening; the announcer's
  // queue holds its lines (it plays none).
  void Return(int32_t rounds, int32_t result) {
    // Clearing before the visit keeps the calls of the load and the opening in the record, where a
    // test can still check them after this returns.
    ForgetHeard();
    Visit(rounds, result);
    RunLoad();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(In<&BracketRoundOpenState>());
    rex::GuestPtr<TaskRecord>(gBracketWork->voice_queue)->update = kTaskIdle;
  }
  // Leaves the browse for the match as the confirm and the cover do.
  void PlayNextMatch() {
    ASSERT_TRUE(In<&BracketStateBrowse>());
    // The mark must be made before leaving, as the next visit applies its result to the match the
    // player was confirmed in.
    BracketMarkPlayerMatch(kBracketChosen);
    qvr1::testing::CallsHeard calls_heard(steps_);
    BracketExitToMatch();
  }
  static std::vector<uint32_t> Lines() {
    // The lines pile up over a visit. Tests therefore compare the whole list early on, and only
    // its end once later states have added theirs.
    const StreamQueueWork& q = *rex::GuestPtr<StreamQueueWork>(gBracketWork->voice_queue + 48);
    return std::vector<uint32_t>(q.entries, q.entries + q.count);
  }
  static BracketView View() { return BracketCurrentView(); }
  // Fighter 5 is the player's character set in Draw, and the bracket calls the name in its side B
  // reading.
  static uint32_t NameVoice() { return tn::kNameVoices[5].side_b; }
  // The save dialog answers `opens` to its opening; its outcome is 0 until a test gives one.
  void DialogAnswers(int32_t opens) {
    steps_.stand_ins.IfAsked("DialogOpen") = Gives(opens);
    // A leftover outcome from an earlier case would answer the dialog before the test does.
    gDialog->outcome = 0;
  }
  // The frames of the next `frames` on which sound `sound` plays, counted from 1.
  std::vector<int32_t> SoundFrames(int32_t sound, int32_t frames) {
    // The record is cleared on every frame, so calls heard earlier are lost to the caller. A sound
    // played twice in one frame counts once, and all `frames` frames are run even after a hit.
    std::vector<int32_t> heard;
    for (int32_t f = 1; f <= frames; ++f) {
      ForgetHeard();
      Frame();
      if (std::ranges::count(Played(), sound) != 0) heard.push_back(f);
    }
    return heard;
  }
  int32_t FramesUntilIdle() {
    int32_t frames = 0;
    // The limit turns a task that never goes idle into a failed expectation instead of a hang.
    while (MainUpdate() != kTaskIdle && frames < 1000) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(MainUpdate(), kTaskIdle);
    return frames;
  }
  static int32_t Points() { return gGameState->params_saved.points; }
  // The address handed to DialogOpen as the block to save, 208 bytes into the game state.
  static uint32_t SaveBlock() { return gGameState.address() + 208; }
};

// Eight entrants mean three rounds. The first two wins lead back to the browse and the next match,
// while the third turns to the stage: its request, the camera, the swap of the bracket for the
// ceremony's files, the reveal, the award and the dialog. Each part relies on the state the one
// before has left.
TEST_F(BracketRoundsTest, AnEightEntrantTournamentWonToTheEndGoesFromMatchToMatchToTheCeremonyAndTheAward) {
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
      // The view climbs by the slide rate up to n = 30 and then holds: at n = 49 the expected y is
      // still 30 times the rate less the offset.
      EXPECT_FLOAT_EQ(View().y, std::min(n, 30) * tn::kSlideRate - tn::kSlideOffset) << n;
    }
    ForgetHeard();
    // Frame 50 does two things at once: it puts the view home, and it queues the result's lines
    // with sound 12.
    Frame();
    EXPECT_FLOAT_EQ(View().x, tn::kHomeViewX);
    EXPECT_FLOAT_EQ(View().y, tn::kHomeViewY);
    ASSERT_TRUE(In<&BracketResultWaitState>()) << "no pan with 8 entrants: the lines start on frame 50";
    EXPECT_EQ(Lines(), (std::vector<uint32_t>{1370, NameVoice()}));
    EXPECT_EQ(Played(), std::vector<int32_t>{12});
    if (rounds < 3) {
      // The count already stands at 50 when the wait begins, so 100 more frames bring it to 150,
      // the same total as the wait after a pan.
      EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 100) << "the wait counts on from the slide's 50";
      // The search starts at the final and gives the player's node, which after this win is the
      // match of the next round. It is looked up before the view moves, so its focus scale can be
      // compared with where the view comes to rest.
      const BracketNode* next = BracketNodeAt(BracketFindPlayerNode(BracketNodeAddress(tn::kFinalNode)));
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(FramesUntil<&BracketStateBrowse>(), 30);
      EXPECT_FLOAT_EQ(View().scale, next->focus_scale) << "the view rests on the next match";
      PlayNextMatch();
    } else {
      ForgetHeard();
      EXPECT_EQ(FramesUntil<&BracketStageEnterState>(), 100);
      EXPECT_EQ(Heard("EffectStageRequest"), std::vector<std::string>{"EffectStageRequest(8)"});
      EXPECT_EQ(w.nodes[tn::kRootNode].state, kBracketRootWon);
      // The root node stands for the tournament as a whole, and its side A holds the winner's slot
      // once the final is won.
      EXPECT_EQ(w.nodes[tn::kRootNode].entrant_a, static_cast<int8_t>(w.player_slot));
      // The settled state depends on which side of the final the draw put the player, so the test
      // reads the side instead of fixing it.
      const bool side_a = w.nodes[tn::kFinalNode].entrant_a == static_cast<int8_t>(w.player_slot);
      EXPECT_EQ(w.player_settled_state, side_a ? kBracketSideAWon : kBracketSideBWon);
      Frame();
      EXPECT_TRUE(In<&BracketStageLoadState>()) << "one frame for the stage request";
    }
  }
  // The ceremony: stage 8 installed without manager tasks, run by the screen's pass task.
  // The stage's last request still loading, then done (the request itself is heard and skipped).
  qvr1::testing::GuestRegion stage_request{sizeof(LoadRequest)};
  // A request owned by the test decides when the stage counts as loaded: the load state must stay
  // put while this one is issued and move on in the first frame after it is done.
  LoadRequestAt(stage_request.address()).state = kLoadIssued;
  // The effect system's own pending block is set aside here and put back once the stage is in, so
  // it does not keep pointing at the test's region, which ends with the test.
  const StageDataBlock pending = gEffectWork->pending;
  gEffectWork->pending = StageDataBlock{};
  gEffectWork->pending.last_request = stage_request.address();
  for (int32_t f = 0; f < 3; ++f) Frame();
  EXPECT_TRUE(In<&BracketStageLoadState>()) << "until the stage is in";
  LoadRequestAt(stage_request.address()).state = kLoadDone;
  ForgetHeard();
  Frame();
  ASSERT_TRUE(In<&BracketStageCameraState>());
  gEffectWork->pending = pending;
  EXPECT_EQ(Heard("EffectStageInstall").size(), 1u);
  EXPECT_EQ(Heard("EffectSystemStart"), std::vector<std::string>{"EffectSystemStart(1)"});
  EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(0,1270,0)"});
  EXPECT_NE(w.stage_pass_task, 0u);
  EXPECT_TRUE(In<&BracketFadeTask>(w.screen_draw_task));
  // The dolly: one unit a frame, the bracket fading out over 50 frames.
  for (int32_t n = 1; n <= 100; ++n) {
    Frame();
    if (n == 1 || n == 49 || n == 50) {
      // The alpha lags one frame behind the count: 1.0 at n = 1 and 1 - 48/50 = 0.04 at n = 49. At
      // n = 50 it is set to 0 instead of the 0.02 the formula would give.
      EXPECT_FLOAT_EQ(w.line_alpha, n < 50 ? 1.0f - static_cast<float>(n - 1) / 50.0f : 0.0f) << n;
    }
    EXPECT_FLOAT_EQ(w.stage_matrix.m[14], tn::kDollyStartZ - static_cast<float>(n)) << n;
    // The swap state has to come exactly on the hundredth frame, neither earlier nor later.
    EXPECT_EQ(In<&BracketStageSwapState>(), n == 100) << n;
  }
  // The swap releases the bracket's groups, draw task and data, and the stage group takes their
  // place. Later checks must therefore use `stage_group`.
  DriveTo<&BracketRevealSetupState>("the ceremony's files");
  EXPECT_EQ(w.screen_group, 0u);
  EXPECT_EQ(w.entrant_group, 0u);
  EXPECT_EQ(w.bracket_draw_task, 0u);
  EXPECT_EQ(w.screen_data, 0u);
  ASSERT_NE(w.stage_group, 0u);
  // The reveal: each tile once in a random order, one every second frame.
  ForgetHeard();
  Frame();
  ASSERT_TRUE(In<&BracketRevealState>());
  EXPECT_EQ(Heard("FlowSaveOperationByIndexB").size(), 1u);
  std::vector<int32_t> order;
  // Words 1 to 6 of the main task hold the order in which the tiles appear. Sorting a copy shows
  // that each of 0 to 5 occurs once, while the original order is kept for the frame checks.
  for (int32_t k = 0; k < 6; ++k) order.push_back(BracketWord(w.main_task, 1 + k));
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  const std::vector<uint32_t> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  // Only the last two lines are compared, because this visit's result lines are still in the idle
  // queue before them.
  EXPECT_EQ(std::vector<uint32_t>(lines.end() - 2, lines.end()), (std::vector<uint32_t>{NameVoice(), 1447}));
  for (int32_t f = 1; f <= 12; ++f) {
    Frame();
    if (f % 2 == 0) {
      // Frame 2 shows tile order[0] and frame 12 shows order[5]. Tiles count from 0 but their
      // elements from 1, hence the + 1.
      EXPECT_NE(SpriteGetStateIn(w.stage_group, order[f / 2 - 1] + 1), kSpriteNone) << f;
    }
  }
  // Elements 7 to 10 are tiles that a tournament of this size does not use; the faces below
  // likewise fill six of ten places.
  for (int32_t e = 7; e <= 10; ++e) EXPECT_EQ(SpriteGetStateIn(w.stage_group, e), kSpriteNone) << e;
  ASSERT_TRUE(In<&BracketRevealCountState>());
  // The reveal has used 12 of its 100 frames, which leaves 88. After 73 more the countdown stands
  // at 15, the first value under 16.
  EXPECT_EQ(SoundFrames(1, 88), std::vector<int32_t>{73}) << "sound 1 as the countdown passes 16";
  EXPECT_TRUE(In<&BracketRevealEndState>()) << "the faces 100 frames after the reveal began";
  for (int32_t t = 0; t < 10; ++t) EXPECT_EQ(SpriteGetStateIn(w.stage_group, 18 + t) != kSpriteNone, t < 6) << t;
  // The larger award, the unlock check passed (size 0 has none) and the dialog, then scene 5.
  DialogAnswers(1);
  FramesUntil<&AwardStateOpenPopupA>();
  EXPECT_EQ(Lines().back(), 1449u);
  DriveTo<&AwardStateUnlockCheck>("the pop-up's files");
  EXPECT_EQ(Points(), 10000);
  FrameWith(tn::kButtonA);
  DriveTo<&AwardStateDialogFade>("the dialog's files");
  gDialog->outcome = 1;
  ForgetSceneRequests();
  FramesUntil<&BracketStateLeaving>();
  EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
  ForgetHeard();
  {
    // The release is called directly and not from a frame, so its calls are listened for in a
    // scope of their own.
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneScreenBRelease();
  }
  EXPECT_EQ(Heard("EffectSystemRelease").size(), 1u) << "no stage is left installed";
  EXPECT_EQ(w.stage_pass_task, 0u);
  for (const uint32_t task : qvr1::testing::LiveTaskRecords()) {
    const uint32_t update = UpdateOf(rex::be<uint32_t>(task));
    EXPECT_NE(update, rex::GuestAddressOfFunction<&BracketStagePassState>()) << "no effect pass task is left";
    EXPECT_NE(update, rex::GuestAddressOfFunction<&BracketFadeTask>());
  }
  EXPECT_EQ(w.stage_group, 0u);
  EXPECT_EQ(w.stage_data, 0u);
}

// The test game data's files, prepared by this program's own preparers, carry a later round from the load to
// the browse that leads to the next match.
TEST_F(BracketRoundsTest, ALaterRoundOverTheTestGameDataFilesReachesTheNextMatchWithoutAnError) {
  rig_.OpenArchive(0, "data.afs", qvr1::testing::TestArchiveEntries("us"));
  archive_open_ = true;
  RunOnceTableFill();
  TextureWorkerPoolStart(pool(), renderer_);  // the packages' images become textures
  Draw(0, 0x2468ACE1u);
  // The log is captured from here on, so the error check covers the visit and its load but not the
  // setting up of the archive and the draw.
  const qvr1::testing::LogCapture log;
  Return(1, -1);
  FramesUntil<&BracketRoundSlideState>();
  const BracketWork& w = *gBracketWork;
  for (int32_t i = 0; i < 8; ++i) EXPECT_NE(SpriteGetStateIn(w.entrant_group, i), kSpriteNone) << i;
  EXPECT_NE(SpriteGetStateIn(w.screen_group, 30), kSpriteNone) << "the banner of the round to come";
  FramesUntil<&BracketStateBrowse>(gBracketWork->main_task, 400);
  EXPECT_EQ(log.errors(), std::vector<std::string>{});

  // Each entrant shows its fighter's face (the front menu's package holds fighter c's face as its texture c), and
  // the bracket stands in the middle of the front end's 960-wide layout, inside what a 16:9 output shows of it (x 82
  // to 878): its lines (six vertices a segment, the root's and four of each of the seven matches) lie either side of
  // x 480 alike.
  Frame();
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(SpriteSlotAt(SpriteSlotOf(w.entrant_group, i, "bracket test")).object.texture_index,
              w.entrants[i].character)
        << "entrant " << i;
  }
  // The root gives one segment and the seven matches four each: 1 + 7 * 4 = 29 segments, or 174
  // vertices. The batch is recognised by that size alone, so a change in the number of segments
  // makes this search fail.
  const auto lines = std::ranges::find_if(drawn_, [](const DrawnBatch& b) { return b.vertices.size() == 6u * 29u; });
  ASSERT_NE(lines, drawn_.end()) << "the bracket's lines";
  const auto [left, right] = std::ranges::minmax(lines->vertices | std::views::transform(&DrawnVertex::x));
  EXPECT_GE(left, 82.0f);
  EXPECT_LE(right, 878.0f);
  EXPECT_NEAR((left + right) / 2.0f, 480.0f, 2.0f);
  EXPECT_FLOAT_EQ(gSpriteViewRect->values[2], 960.0f) << "the viewport spans the layout's width";
}

// A result of 0 puts both players out, and the other values tried here are losses. After the first
// round the closing is short and ends at the result banner; after the final it goes on to the
// points, so the dialog's files are already requested.
TEST_F(BracketRoundsTest, ALostOrBothOutMatchQueuesItsLinesAndGoesToTheClosing) {
  struct Case {
    int32_t result;
    uint32_t seed;
  };
  std::vector<uint32_t> firsts;
  // A plain loss picks its first line at random. It is run with four seeds so that both choices
  // turn up, which the end of the test checks.
  for (const Case c : {Case{0, 1u}, Case{1, 2u}, Case{1, 3u}, Case{1, 4u}, Case{1, 5u}, Case{5, 6u}}) {
    SCOPED_TRACE(c.result);
    *gBracketWork = BracketWork{};
    Draw(0, 0x2468ACE1u);
    Return(1, c.result);
    FramesUntil<&BracketRoundSlideState>();
    EXPECT_EQ(SpriteGetStateIn(gBracketWork->screen_group, 30), kSpriteNone) << "no banner after a loss";
    *gRandomSeed = c.seed;
    // The bit is drawn ahead from the same seed, and the seed is then set again. The expectation
    // holds as long as the choice of the line is the first draw the screen makes after that.
    const uint32_t bit = RandomBits(32) & 1;
    *gRandomSeed = c.seed;
    FramesUntil<&BracketVoiceWaitState>();
    const std::vector<uint32_t> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    if (c.result == 0) {
      // With both out the three lines are fixed and the random bit plays no part.
      EXPECT_EQ(lines, (std::vector<uint32_t>{1374, 1452, 1376}));
    } else {
      EXPECT_EQ(lines[0], bit == 0 ? 1450u : 1375u);
      EXPECT_EQ(lines[1], 1451u);
      EXPECT_EQ(lines[2], 1376u);
      firsts.push_back(lines[0]);
    }
    EXPECT_EQ(LastPlayed(), 13);
    const BracketNode* match = BracketNodeAt(BracketFindPlayerNode(BracketNodeAddress(tn::kFinalNode)));
    ASSERT_NE(match, nullptr);
    const bool player_a = match->entrant_a == static_cast<int8_t>(gBracketWork->player_slot);
    // On a loss the opponent's side wins: a player on side A gives the state for B having won, and
    // the other way round.
    EXPECT_EQ(match->state, c.result == 0 ? kBracketBothOut : player_a ? kBracketPlayerBWon : kBracketPlayerAWon);
    EXPECT_EQ(FramesUntil<&BracketCurtainState>(), 100);
    // Out before the final: the curtain, the closing music, the overlay's fade and the result banner.
    ForgetHeard();
    Frame();
    ASSERT_TRUE(In<&ResultStateOutFade>());
    EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(0,1191,0)"});
    EXPECT_EQ(FramesUntil<&ResultStateLeave>(), 24) << "to full opacity by 1/32 a frame";
    EXPECT_NE(SpriteGetStateIn(gBracketWork->screen_group, 32), kSpriteNone);
    EXPECT_EQ(Lines().back(), 1455u);
    qvr1::testing::CallsHeard calls_heard(steps_);
    // Each case ends with a release, so the next one can clear the work and draw again without
    // tasks and files of this visit left over.
    SceneScreenBRelease();
  }
  // Lost in the final: the closing goes on towards the points with the dialog files requested.
  *gBracketWork = BracketWork{};
  Draw(0, 0x2468ACE1u);
  // Three rounds played is the whole of an eight-entrant tournament, so this loss is in the final
  // and takes the longer way.
  Return(3, 1);
  FramesUntil<&BracketCurtainState>();
  Frame();
  EXPECT_TRUE(In<&BracketCurtainFadeState>());
  EXPECT_NE(gBracketDialogFiles->dialog_request, 0u);
  EXPECT_NE(gBracketDialogFiles->text_request, 0u);
  // Guards the seeds above: if all of them led to the same bit, one of the two lines would never
  // have been tested.
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 1450u), firsts.end());
  EXPECT_NE(std::find(firsts.begin(), firsts.end(), 1375u), firsts.end());
}

// Brackets of the second and third size pan to one edge, across to the other and then to the
// player's next match before the lines start. The three cases let both pans run out, press in the
// first, and press in the second.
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
    // A reference into the task's own work, so it follows the move as later states rewrite it. The
    // first pan's ends are copied out below because the second pan overwrites them.
    BracketViewMove& move = BracketViewMoveOf(gBracketWork->main_task);
    const float edge = tn::kBracketViewLimits[c.size][0];
    EXPECT_FLOAT_EQ(move.to.x, edge - tn::kHomeViewX);
    EXPECT_FLOAT_EQ(move.to.scale, 1.0f);
    const BracketView from = move.from;
    const BracketView to = move.to;
    int32_t frames = 0;
    if (c.skip_at != 0 && !c.second) {
      // Nine frames run freely for a press on frame 10, so the press falls on the frame the case
      // names.
      for (; frames < c.skip_at - 1; ++frames) Frame();
      FrameWith(tn::kSkipButtons & tn::kButtonA);
      EXPECT_TRUE(In<&BracketPanToMatchState>()) << "a press in the first pan goes to the match at once";
    } else {
      for (int32_t n = 1; n <= 25; ++n) Frame();
      // Halfway at frame 25 puts the end of the movement at frame 50. The pan lasts 25 + 45 = 70
      // frames in all, so the view rests for the last 20.
      EXPECT_FLOAT_EQ(View().x, from.x + (to.x - from.x) * 0.5f);
      EXPECT_FLOAT_EQ(View().scale, from.scale + (to.scale - from.scale) * 0.5f);
      EXPECT_EQ(FramesUntil<&BracketPanAcrossState>(), 45);
      // The second pan's target is the same edge value with the home x added instead of taken
      // away, which is the other end of the bracket.
      EXPECT_FLOAT_EQ(move.to.x, edge + tn::kHomeViewX);
      if (c.second) {
        for (int32_t n = 1; n < c.skip_at; ++n) Frame();
        FrameWith(0x1000);
        EXPECT_TRUE(In<&BracketPanToMatchState>()) << "a press ends the second pan on its frame";
      } else {
        for (int32_t n = 1; n <= 100; ++n) Frame();
        EXPECT_FLOAT_EQ(View().x, edge + tn::kHomeViewX);
        EXPECT_FLOAT_EQ(View().scale, 1.0f);
        // The view has arrived by frame 100 and rests for another 20 before it turns to the match.
        EXPECT_EQ(FramesUntil<&BracketPanToMatchState>(), 20);
      }
    }
    // Copied before the frames run, since the expectation is about where this move ends and the
    // task's words may change after it.
    const BracketView target = BracketViewMoveOf(gBracketWork->main_task).to;
    EXPECT_EQ(FramesUntil<&BracketResultVoices>(), 50);
    EXPECT_FLOAT_EQ(View().x, target.x);
    EXPECT_FLOAT_EQ(View().scale, target.scale);
    // The lines get a state of their own that lasts one frame, and the wait starts after it.
    Frame();
    EXPECT_TRUE(In<&BracketResultWaitState>());
    EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 150) << "after a pan the wait counts from 0";
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneScreenBRelease();
  }
}

// The award is 5000 points, added to the saved points before the pop-up shows them. The test
// follows the closing from the curtain through the marks, the count and the dialog to the cover
// that ends the screen.
TEST_F(BracketRoundsTest, ALostFinalCountsTheSmallerAwardHeldAt999999OffersTheSaveDialogAndLeavesForScene5) {
  struct Case {
    int32_t start, total;
    int32_t skip_at;  // frame of the count with a press (0 none)
  };
  // From 998000 the sum would be 1003000, so it is held at 999999. A start at 999999 stays there
  // and must still pass through the whole sequence. The second case presses on frame 5, before the
  // first tick is due.
  for (const Case c : {Case{0, 5000, 0}, Case{0, 5000, 5}, Case{998000, 999999, 0}, Case{999999, 999999, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.skip_at);
    *gBracketWork = BracketWork{};
    *gBracketDialogFiles = BracketDialogFiles{};
    gDialog->outcome = 0;
    DialogAnswers(1);
    gGameState->params_saved.points = c.start;
    Draw(0, 0x2468ACE1u);
    Return(3, 1);
    FramesUntil<&BracketCurtainFadeState>();
    EXPECT_EQ(FramesUntil<&BracketMarkerState>(), 24) << "the curtain darkens by 1/32 a frame to 0.75";
    const uint32_t group = gBracketWork->screen_group;
    EXPECT_NE(SpriteGetStateIn(group, tn::kClosingPanel), kSpriteNone);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(SpriteGetStateIn(group, 45 + i) != kSpriteNone, i < 3) << "one per round";
    // The cues 25 frames apart; the second layer 12 frames after the second.
    EXPECT_EQ(SoundFrames(23, 47), std::vector<int32_t>{23});
    EXPECT_EQ(SoundFrames(1, 1), std::vector<int32_t>{1});
    for (int32_t f = 1; f < 12; ++f) Frame();
    EXPECT_EQ(SpriteGetStateIn(group, 40), kSpriteNone);
    Frame();
    EXPECT_NE(SpriteGetStateIn(group, 40), kSpriteNone);
    EXPECT_TRUE(In<&BracketPopupWaitState>());
    DriveTo<&AwardStateCountB>("the pop-up's files");
    // The saved points hold the full total as soon as the count starts; only the number on display
    // still has to catch up.
    EXPECT_EQ(Points(), c.total);
    EXPECT_EQ(gPointsPopupWork->phase, 1) << "the pop-up counts towards the new total";
    // Noted so that the end of the count can be shown to add exactly one line, whatever was queued
    // before.
    const size_t lines = Lines().size();
    std::vector<int32_t> ticks, skips;
    int32_t counted = 0;
    while (In<&AwardStateCountB>() && counted < 1000) {
      ++counted;
      ForgetHeard();
      FrameWith(counted == c.skip_at ? tn::kButtonA : 0);
      const std::vector<int32_t> played = Played();
      if (std::ranges::count(played, tn::kSoundCountTick) != 0) ticks.push_back(counted);
      if (std::ranges::count(played, tn::kSoundCountSkip) != 0 && counted == c.skip_at) skips.push_back(counted);
    }
    ASSERT_TRUE(In<&AwardStateWaitVoice>());
    EXPECT_EQ(PointsPopupShownValue(), c.total);
    std::vector<int32_t> expected_ticks;
    // Ticks are due at 10, 20 and so on, but not on the frame that ends the count. With the press
    // on frame 5 the list is empty, and the skip sound is heard once instead.
    for (int32_t k = 10; k < counted && (c.skip_at == 0 || k < c.skip_at); k += 10) expected_ticks.push_back(k);
    EXPECT_EQ(ticks, expected_ticks) << "a tick on every tenth frame counted, none on the skip";
    EXPECT_EQ(skips.size(), c.skip_at == 0 ? 0u : 1u);
    if (c.skip_at != 0) {
      EXPECT_EQ(counted, c.skip_at) << "the skip shows the total at once";
    }
    EXPECT_EQ(Lines().size(), lines + 1);
    EXPECT_EQ(Lines().back(), 1455u);
    ForgetHeard();
    // Raised beforehand, so that the clearing while the dialog is open and the return to 1 on
    // closing can both be seen.
    gGameState->flow_flag = 1;
    // The idle queue never empties, so it takes a press to get past the wait for the voice.
    FrameWith(tn::kButtonA);
    DriveTo<&AwardStateDialogWait>("the dialog's files");
    const BracketDialogFiles& files = *gBracketDialogFiles;
    EXPECT_EQ(files.dialog_request, 0u);
    EXPECT_EQ(files.text_request, 0u);
    ASSERT_NE(files.dialog_data, 0u) << "the data stay the screen's";
    // The arguments carry the addresses of the two loaded files and of the save block, so they are
    // put together at run time.
    EXPECT_EQ(Heard("DialogOpen"), std::vector<std::string>{"DialogOpen(4," + std::to_string(files.dialog_data) + "," +
                                                            std::to_string(files.text_data) + ",0,0,0,0,0," +
                                                            std::to_string(SaveBlock()) + ",34)"});
    EXPECT_EQ(gGameState->flow_flag, 0) << "cleared while the dialog is up";
    for (int32_t f = 0; f < 5; ++f) Frame();
    EXPECT_TRUE(In<&AwardStateDialogWait>()) << "until the dialog answers";
    gDialog->outcome = 1;
    ForgetHeard();
    ForgetSceneRequests();
    transition_->Reset();
    // The way out takes two frames: the first closes the dialog and restores the flow flag, and
    // the second requests the scene and starts the cover.
    Frame();
    EXPECT_EQ(Heard("DialogClose").size(), 1u);
    EXPECT_EQ(gGameState->flow_flag, 1) << "set again as the dialog closes";
    EXPECT_TRUE(SceneRequests().empty());
    Frame();
    EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    ExpectFlowCover(3);
    ForgetHeard();
    EXPECT_EQ(FramesUntilIdle(), 95);
    EXPECT_EQ(Heard("PointsPopupRelease").size(), 1u) << "the pop-up goes when the cover is over";
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneScreenBRelease();
    // The dialog's data outlast the dialog itself and are given back only by the screen's release.
    EXPECT_EQ(gBracketDialogFiles->dialog_data, 0u);
  }
}

// The award grows with the size: 10000, 30000 and 50000 points. The two larger sizes each have a
// fighter flag that decides whether the unlock scene or the dialog follows.
TEST_F(BracketRoundsTest, TheCeremonysAwardChecksTheSizesUnlockBeforeTheDialog) {
  struct Case {
    int32_t size;
    bool unlocked;
    int32_t opens;  // the dialog's answer to its opening
    int32_t total;
    std::pair<int32_t, int32_t> scene;  // the scene requested and its argument
    std::string unlock_check;
  };
  // With flag 21 or 24 still 0, the request is scene 18, with argument 256 or 257, and no dialog
  // opens. With it set, the unlock check is called and the dialog leads on to scene 5. Size 0 has
  // no flag to look at and makes no such call.
  const Case cases[] = {
      {0, false, 1, 10000, {5, 0}, ""},
      {1, false, 1, 30000, {18, 256}, ""},
      {1, true, 0, 30000, {5, 0}, "FlowCheckUnlockSet(21,"},
      {2, true, 1, 50000, {5, 0}, "FlowCheckUnlockSet(24,"},
      {2, false, 1, 50000, {18, 257}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.unlocked << " " << c.opens);
    *gBracketWork = BracketWork{};
    *gBracketDialogFiles = BracketDialogFiles{};
    ForgetSceneRequests();
    // Starts at 0, so that a 1 at the end of the case without a dialog can only have come from the
    // screen.
    gGameState->flow_flag = 0;
    gDialog->outcome = 0;
    DialogAnswers(c.opens);
    gGameState->params_saved.points = 0;
    for (uint8_t& flag : gGameState->params_saved.fighters) flag = 0;
    if (c.unlocked) gGameState->params_saved.fighters[c.size == 1 ? 21 : 24] = 1;
    Draw(c.size, 0x0BADF00Du);
    // A visit after any won match will do here: it supplies a main task and an idle voice queue,
    // and the switch below jumps straight to the award without the ceremony.
    Return(1, -1);
    // The ceremony's end: the pop-up's and the dialog's files requested, the award's first state.
    PointsPopupLoad();
    BracketDialogFiles& files = *gBracketDialogFiles;
    // The award states expect these requests to be under way already, so they are made by hand
    // before the switch.
    files.dialog_request = FileWordRequest(tn::kDialogFile, 0, "test");
    files.text_request = FileWordRequest(tn::kDialogTextFile, 0, "test");
    BracketSwitch(gBracketWork->main_task, rex::GuestAddressOfFunction<&AwardStateOpenPopupA>());
    DriveTo<&AwardStateCountA>("the pop-up's files");
    EXPECT_EQ(Points(), c.total);
    FramesUntil<&AwardStateUnlockCheck>();
    EXPECT_EQ(Lines().back(), 1455u);
    for (int32_t f = 0; f < 3; ++f) Frame();
    EXPECT_TRUE(In<&AwardStateUnlockCheck>()) << "until the lines are said";
    ForgetHeard();
    // One press does the whole step: it ends the wait for the lines, and the flag is looked at in
    // that same frame.
    FrameWith(tn::kButtonA);
    const std::vector<std::string> checks = Heard("FlowCheckUnlockSet");
    if (c.unlock_check.empty()) {
      EXPECT_TRUE(checks.empty());
    } else {
      ASSERT_EQ(checks.size(), 1u);
      EXPECT_EQ(checks[0], c.unlock_check + std::to_string(gSceneParams.address() + 48) + ")");
    }
    const bool scene18 = c.scene.first == 18;
    if (scene18) {
      EXPECT_EQ(files.dialog_request, 0u) << "the dialog's requests are closed";
      EXPECT_EQ(files.text_request, 0u);
    } else if (c.opens > 0) {
      DriveTo<&AwardStateDialogFade>("the dialog's files");
      // Each frame takes 1/64 of the set music volume away, so these two give 63/64 and 62/64 of
      // it. The last two calls are compared because others may have been heard before.
      Frame();
      Frame();
      const float music = gGameState->settings.volumes[0];
      const std::vector<std::string> volumes = Heard("StreamSetVolume");
      ASSERT_GE(volumes.size(), 2u);
      EXPECT_EQ(std::vector<std::string>(volumes.end() - 2, volumes.end()),
                (std::vector<std::string>{"StreamSetVolume(0," + std::to_string(music * (1.0f - 1.0f / 64.0f)) + ")",
                                          "StreamSetVolume(0," + std::to_string(music * (1.0f - 2.0f / 64.0f)) + ")"}))
          << "the music fades while the dialog is up";
      gDialog->outcome = 1;
    }
    // All three ways meet here: the unlock scene, the dialog that was answered, and the dialog
    // that did not open, where the screen leaves without waiting for an outcome.
    DriveTo<&BracketStateLeaving>("the dialog's files");
    EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{c.scene}));
    if (c.opens == 0) {
      EXPECT_EQ(gGameState->flow_flag, 1) << "no dialog: the flow flag is set again";
    }
    qvr1::testing::CallsHeard calls_heard(steps_);
    SceneScreenBRelease();
  }
}

}  // namespace
