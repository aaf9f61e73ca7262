// The match announcement over the real loader: the first round's run from
// its load to the models' slide and the fighters' names, with the round's
// voices, the scene requested and the rounds-played word; voices that cannot
// play; the round voices
// and the next scene for each size and result (tables); the sparks' cap; a
// spark drawn at its world point whatever the 2D layout's screen offset; and
// the release that leaves nothing of the screen behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/core/tasks/task_create_named.h"
#include "game/frontend/tournament/announce.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/sound/sound_commands.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace tn = tournament;
using qvr1::testing::BracketScreenTest;

// Every test starts from cleared announcement and scene-screen work and a second-size tournament
// of four rounds between fighters 3 and 7. The round, scene and name expectations below rest on
// these values, so a change in SetUp moves them all.
class AnnounceTest : public BracketScreenTest {
 protected:
  void SetUp() override {
    BracketScreenTest::SetUp();
    OpenArchive();
    *gAnnounceWork = AnnounceWork{};
    *gSceneScreenCWork = SceneScreenCWork{};
    BracketWork& w = *gBracketWork;
    w.size_index = 1;
    w.round_count = 4;
    w.match_character_a = 3;
    w.match_character_b = 7;
    gGameState->settings.rules_switch = 0;
  }
  void TearDown() override {
    // Runs before the base teardown. The first test has already released by then, so the release
    // must also cope with work whose group and data are zero.
    AnnounceRelease();
    BracketScreenTest::TearDown();
  }
  template <auto State>
  static bool At() {
    // The task is read from the announcement's own work at each call, because the bracket's main
    // task is a different one.
    return In<State>(gAnnounceWork->main_task);
  }
  template <auto State>
  int32_t FramesTo() {
    return FramesUntil<State>(gAnnounceWork->main_task);
  }
  // A queue of channel 1 that keeps what is pushed (it plays nothing).
  static uint32_t KeptQueue() {
    // The queue's task is made idle before a frame can step it, so pushed entries stay in place
    // and can be read back in order. A queue treated this way never runs empty, which also holds
    // back a state that waits for its voices.
    const uint32_t queue = StreamQueueStart(1, 0x6400);
    rex::GuestPtr<TaskRecord>(queue)->update = kTaskIdle;
    return queue;
  }
  static std::vector<uint32_t> Lines(uint32_t queue) {
    // The queue's work lies 48 bytes into its task record. The first `count` entries are
    // everything pushed since the queue was last emptied, not just the latest call's lines.
    const StreamQueueWork& q = *rex::GuestPtr<StreamQueueWork>(queue + 48);
    return std::vector<uint32_t>(q.entries, q.entries + q.count);
  }
};

TEST_F(AnnounceTest, TheFirstRoundCallsItsVoicesRequestsTheMatchAndSlidesTheModelsIn) {
  gGameState->short_list_word = 0;
  // Something has to be sounding beforehand, or the later check that channel 0 is silent would
  // pass without any stop.
  SoundCommandPlay(0, 0, 3, 0);
  AnnounceLoad();
  AnnounceStart();
  ASSERT_TRUE(At<&AnnounceLoadState>());
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return !At<&AnnounceLoadState>(); }, "the announcement's files");
  ASSERT_TRUE(At<&AnnounceOpenState>());
  EXPECT_NE(gAnnounceWork->data, 0u);
  EXPECT_NE(gAnnounceWork->sheet, 0u);
  EXPECT_EQ(Heard("StreamStop"), std::vector<std::string>{"StreamStop(-1)"});
  EXPECT_TRUE(sound_->Sounding(0).empty()) << "the sounds are stopped with the streams";
  EXPECT_EQ(FramesTo<&AnnounceVoiceState>(), 30);
  ASSERT_NE(gAnnounceWork->voice_queue, 0u);
  // The queue exists by now but its lines are pushed on the next frame. Idling it in between keeps
  // both lines readable, and lets the names be appended behind them later.
  rex::GuestPtr<TaskRecord>(gAnnounceWork->voice_queue)->update = kTaskIdle;
  Frame();
  EXPECT_EQ(Lines(gAnnounceWork->voice_queue), (std::vector<uint32_t>{1383, 1386}));
  EXPECT_NE(gAnnounceWork->spark_emitter, 0u);
  ForgetHeard();
  EXPECT_EQ(FramesTo<&AnnounceHoldState>(), 2) << "no side package to wait for";
  // With no round played out of four, the request is scene 17 with argument 0, and the
  // rounds-played word moves from 0 to 1.
  EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{17, 0}}));
  EXPECT_EQ(gGameState->short_list_word, 1);
  EXPECT_EQ(FramesTo<&AnnounceModelsInState>(), 60);
  ForgetHeard();
  EXPECT_EQ(FramesTo<&AnnounceNamesState>(), 64) << "the level falls by 1/64 a frame";
  EXPECT_EQ(LastPlayed(), 25);
  EXPECT_EQ(gAnnounceWork->spark_emitter, 0u) << "no new sparks once the models are in";
  Frame();
  EXPECT_TRUE(At<&AnnounceWaitVoicesState>());
  const std::vector<uint32_t> lines = Lines(gAnnounceWork->voice_queue);
  // The two round lines are still at indices 0 and 1. The names follow, fighter 3 in the side A
  // reading and fighter 7 in the side B reading, and then the closing line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], tn::kNameVoices[3].side_a);
  EXPECT_EQ(lines[3], tn::kNameVoices[7].side_b);
  EXPECT_EQ(lines[4], 1394u);
  EXPECT_NE(SpriteGetState(0), kSpriteNone) << "element 0 while the names are called";
  // The idled queue still holds five entries, so the state must not move on however many frames
  // pass.
  Frame();
  EXPECT_TRUE(At<&AnnounceWaitVoicesState>()) << "waits while voices are queued";

  AnnounceRelease();
  Frame();
  // Only tasks with group bit 8 and class bit 2 are looked at, the values the other tests here
  // pass for the announcement's tasks. Sparks are the one exception: they outlive the release and
  // are driven to their own end below.
  for (const uint32_t task : qvr1::testing::LiveTaskRecords()) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    EXPECT_FALSE((record.group_bits & 8u) != 0 && (record.class_bits & 2u) != 0 &&
                 record.update != rex::GuestAddressOfFunction<&AnnounceSparkState>())
        << record.name;
  }
  EXPECT_EQ(gAnnounceWork->group, 0u);
  EXPECT_EQ(gAnnounceWork->data, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return gAnnounceWork->live_sparks == 0; }, "the sparks to end");
}

// Voices whose streams fail count as said: the announcement closes, and the closing line's failure is logged.
TEST_F(AnnounceTest, VoicesWhoseStreamsFailCountAsSaid) {
  // Here the queue is left running, unlike in the first test, since each failed stream has to be
  // dropped from it before the announcement can close.
  OpenFailingStreams();
  qvr1::testing::LogCapture log;
  AnnounceLoad();
  AnnounceStart();
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return At<&AnnounceCloseState>(); }, "the announcement's close");
  EXPECT_TRUE(log.Contains(
      "StreamFailed: entry 1394 of the stream archive, on channel 1, failed; what waits on it goes on without it"));
}

TEST_F(AnnounceTest, TheRoundVoicesNameTheRoundAndTheFinalOfEverySize) {
  struct Case {
    uint8_t size, round;
    uint32_t first, second;
  };
  // The final is round `size + 2`, counted from 0, so its index moves with the size. The first
  // voice is 1383 for the opening round, 1384 for a later one and 1385 for the final; the second
  // is 1392 in the final of all three sizes.
  const Case cases[] = {{0, 0, 1383, 1386}, {0, 1, 1384, 1387}, {0, 2, 1385, 1392}, {1, 2, 1384, 1388},
                        {1, 3, 1385, 1392}, {2, 3, 1384, 1389}, {2, 4, 1385, 1392}};
  gAnnounceWork->voice_queue = KeptQueue();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.size} << " " << int{c.round});
    gBracketWork->size_index = c.size;
    gBracketWork->round_count = static_cast<uint8_t>(c.size + 3);
    gBracketWork->rounds_played = c.round;
    // One queue serves all the cases. Without this stop the lines of the case before would stand
    // in front of the two expected here.
    StreamQueueStop(gAnnounceWork->voice_queue);
    AnnounceRoundVoices();
    EXPECT_EQ(Lines(gAnnounceWork->voice_queue), (std::vector<uint32_t>{c.first, c.second}));
  }
}

TEST_F(AnnounceTest, TheNextSceneIsTheMatchWhileTheTournamentGoesOnElseTheFlow) {
  struct Case {
    int32_t played;
    int8_t result;
    std::pair<int32_t, int32_t> request;  // the scene and its argument
    int32_t word;
  };
  // Four rounds come from SetUp, and -1 is a win. After two wins the request is scene 17 with
  // argument 2 and the word becomes 3. A result of 0 or 1 leads to scene 5 with the word
  // unchanged, as does a win once all four are played. With nothing played, the result 5 is
  // ignored.
  const Case cases[] = {
      {0, 5, {17, 0}, 1}, {2, -1, {17, 2}, 3}, {2, 0, {5, 0}, 2}, {2, 1, {5, 0}, 2}, {4, -1, {5, 0}, 4}};
  // The state is called directly and needs a task to work on. An idle one adds no steps of its
  // own.
  const uint32_t task = TaskCreateNamed(kTaskIdle, 0, 0x6300, 8, 2, "announcement");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.played);
    gGameState->short_list_word = c.played;
    gBracketWork->match_result = c.result;
    ForgetSceneRequests();
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      AnnounceNextSceneState(task);
    }
    EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{c.request}));
    EXPECT_EQ(gGameState->short_list_word, c.word);
  }
  TaskKill(task);
}

TEST_F(AnnounceTest, TheEmitterStopsAtSixtyFourSparksAndASparkEndsBelowHeightZero) {
  gAnnounceWork->main_task = TaskCreateNamed(kTaskIdle, 0, 0x6300, 8, 2, "announcement");
  gAnnounceWork->spark_emitter =
      TaskCreateNamed(rex::GuestAddressOfFunction<&AnnounceSparkEmitterState>(), 0, 0x6100, 8, 2, "sparks");
  *gRandomSeed = 0x1234567u;
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return gAnnounceWork->live_sparks >= 1; }, "a spark");
  // With the emitter gone no spark can be added, so the count can only fall to zero as the
  // existing ones end.
  TaskKillWord(gAnnounceWork->spark_emitter);
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return gAnnounceWork->live_sparks == 0; },
                            "the first spark to land");
  // The count alone is raised, with no spark tasks behind it. It has to be put back by hand at the
  // end, as nothing would ever bring it down.
  gAnnounceWork->live_sparks = tn::kSparkCap;
  const size_t before = qvr1::testing::LiveTaskRecords().size();
  for (int32_t f = 0; f < 20; ++f) {
    qvr1::testing::CallsHeard calls_heard(steps_);
    AnnounceSparkEmitterState(0);
  }
  EXPECT_EQ(qvr1::testing::LiveTaskRecords().size(), before) << "no spark over the cap";
  EXPECT_TRUE(Played().empty());
  gAnnounceWork->live_sparks = 0;
}

TEST_F(AnnounceTest, ASparkIsDrawnAtItsWorldPointWhateverTheLayoutsScreenOffset) {
  // The centring offset of a frame narrower than the 960-wide layout, as the screens before leave it.
  constexpr float kCentringOffset = -82.0f;
  RenderSetScreenOffset(SystemWorkBlock(), kCentringOffset, 0.0f);
  gAnnounceWork->main_task = TaskCreateNamed(kTaskIdle, 0, 0x6300, 8, 2, "announcement");
  const uint32_t spark = TaskCreateNamed(rex::GuestAddressOfFunction<&AnnounceSparkState>(), 0, 0x6200, 8, 2, "spark");
  // The spark is created without the emitter, so its place in the count is entered by hand.
  gAnnounceWork->live_sparks = 1;
  // The spark's work from +48: age, longest age, size, alpha, position, velocity.
  auto* words = rex::GuestPtr<rex::be<float>>(spark + 48);
  // The two ages are integers, while the words after them are floats, so they cannot go through
  // `words`.
  rex::Store<int32_t>(spark + 48, 1);
  rex::Store<int32_t>(spark + 52, 7);
  // Size 8 and alpha 1, then the position (10, 20, 50, 1) and the velocity (1, 2, -1, 1). One step
  // gives x = 10 + 1 = 11 and y = 20 + 2 = 22; a layout offset of 82 let into the draw would be
  // plain to see in x.
  const float rest[] = {8.0f, 1.0f, 10.0f, 20.0f, 50.0f, 1.0f, 1.0f, 2.0f, -1.0f, 1.0f};
  std::copy(std::begin(rest), std::end(rest), words + 2);
  Frame();
  ASSERT_FALSE(drawn_.empty());
  const std::vector<qvr1::testing::DrawnVertex>& head = drawn_.front().vertices;
  ASSERT_GE(head.size(), 6u);
  // The head's six corners (two triangles) average to its centre, the point one step on.
  float x = 0.0f, y = 0.0f;
  for (size_t v = 0; v < 6; ++v) x += head[v].x, y += head[v].y;
  EXPECT_FLOAT_EQ(x / 6.0f, 11.0f);
  EXPECT_FLOAT_EQ(y / 6.0f, 22.0f);
  rex::GuestLocal<rex::be<float>> offset_x, offset_y;
  RenderGetScreenOffset(SystemWorkBlock(), offset_x.address(), offset_y.address());
  EXPECT_EQ(*offset_x, kCentringOffset) << "the layout's offset is back after the draw";
  TaskKill(spark);
  gAnnounceWork->live_sparks = 0;
}

}  // namespace
