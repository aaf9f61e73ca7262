// The fighter's motion event record and its tracks: the record's start and
// reset, keys firing once each as the motion's frames pass (also across rate
// changes and restarts), what each track type does, the seven-entry event
// lists, the attach point list whose counters always equal its nodes, and
// tracks outside their file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "tests/game/battle/attach_list_check.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::KeyFloat;
using qvr1::testing::TestAction;
using qvr1::testing::TestKey;
using qvr1::testing::TestMotionModel;
using qvr1::testing::TestMotionTable;
using qvr1::testing::TestTrack;

// Tracks of this type fill the event lists of the record, and a key's argument picks the list its
// value goes into.
constexpr uint16_t kEventsTrackType = 7;
constexpr uint16_t kAttachTrackType = 1;

TestKey TrackCommandKey(uint16_t frame, uint32_t value) {
  return {.frame = frame, .argument = kMotionEventCommand, .value = value};
}
// The kind travels in the upper 16 bits of the value, so kind 8 is written as 0x00080000.
TestKey TrackOpenKey(uint16_t frame, int8_t id, uint16_t kind) {
  return {.frame = frame, .id = id, .on = 1, .value = uint32_t{kind} << 16};
}
// A close key names only the id, because removal looks an open point up by id and needs no kind.
TestKey TrackCloseKey(uint16_t frame, int8_t id) { return {.frame = frame, .id = id, .on = 0}; }

// Clamping the count at 0 turns a negative count into an empty result instead of a range that ends
// before it begins.
std::vector<int16_t> RunCommands(const MotionEventState& s) {
  return {s.commands, s.commands + std::max<int16_t>(s.command_count, 0)};
}

::testing::AssertionResult AttachListSound(const MotionEventState& s) {
  // The fault text is empty when the list is sound. Otherwise it becomes the failure message, so a
  // failing step says what is wrong with the list.
  const std::string fault = qvr1::testing::AttachListFault(s);
  if (fault.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fault;
}

// State() and MotionOf(0) name the same record inside fighter 0, one as a reference and the other
// as a guest address. A reference taken once therefore shows what later runs write.
class MotionTracksTest : public qvr1::testing::FighterMotionTest {
 protected:
  MotionEventState& State() { return Fighter(0).motion; }
  void Run(uint32_t entry, float frame) { MotionTracksRun(MotionOf(0), entry, frame); }
  // Puts the record at `frame` of the entry without firing anything.
  void Place(uint32_t entry, float frame) {
    // Setting the entry keeps the next run from treating it as a new one and restarting the
    // record. The time becomes the open lower end of the window whose keys that run fires.
    State().entry = entry;
    State().time = frame;
  }
};

TEST_F(MotionTracksTest, RecordInitClearsAndStartResetsOnlyThePlayback) {
  const uint32_t record = MotionOf(0);
  // The fill pattern makes any byte that the init leaves unwritten show up in the checks below.
  std::memset(rex::GuestPtr<uint8_t>(record), 0xAB, sizeof(MotionEventState));
  MotionRecordInit(record, 0x12345678);
  const MotionEventState& s = State();
  EXPECT_EQ(s.motion_table, 0x12345678u);
  EXPECT_EQ(s.rate, 1.0f);
  EXPECT_EQ(s.time, qvr1::testing::kTestMotionStartFrame);
  // The nodes lie at the very start of the record, 48 bytes apart. Node 7 begins at 336 and ends
  // at 384, where the other fields begin.
  for (int32_t k = 0; k < kAttachPointNodes; ++k) EXPECT_EQ(s.free_nodes[k], record + 48u * k);
  // Every other byte is 0.
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
  for (uint32_t at = 0; at < sizeof(MotionEventState); ++at) {
    // These ranges are left out of the zero check because they contain the fields that start with
    // values other than 0, such as the table, the rate, the time and the free nodes.
    const bool field = (at >= 384 && at < 424) || (at >= 432 && at < 436) || (at >= 440 && at < 444);
    if (!field) {
      EXPECT_EQ(bytes[at], 0) << "byte +" << at;
    }
  }
  // A start resets the playback and leaves the nodes, the entry and the event lists.
  std::memset(rex::GuestPtr<uint8_t>(record), 0xCD, sizeof(MotionEventState));
  // The list head and the counters hold garbage here, so the start has to rebuild the free nodes
  // from the record's address and can't walk the old list.
  MotionStart(record);
  EXPECT_EQ(s.free_nodes[7], record + 336);
  EXPECT_EQ(s.attach_head, 0u);
  EXPECT_EQ(s.attach_count, 0);
  EXPECT_EQ(s.kind1_count + s.kind2_count + s.kind4_count, 0);
  // The OR is 0 only when all three patterns are 0.
  EXPECT_EQ(s.pattern_a | s.pattern_b | s.pattern_c, 0);
  EXPECT_EQ(s.rate, 1.0f);
  EXPECT_EQ(s.facing_rate_min, 0.0f);
  EXPECT_EQ(s.flags, 0);
  EXPECT_EQ(s.time, qvr1::testing::kTestMotionStartFrame);
  EXPECT_EQ(s.entry, 0xCDCDCDCDu);
  // The cast matters because the field is signed: 0xCDCD reads back as -12851, which would not
  // equal the plain literal 52685.
  EXPECT_EQ(s.command_count, static_cast<int16_t>(0xCDCD));
  // Bytes 0 and 383 are the two ends of the node storage. Both keep the fill, so the start relists
  // the nodes without wiping them.
  EXPECT_EQ(bytes[0], 0xCD);
  EXPECT_EQ(bytes[383], 0xCD);
}

TEST_F(MotionTracksTest, EveryKeyFiresOnceAsFramesPass) {
  // A 10-frame clip; command keys (value = key number) up to frame 7, which
  // every step below reaches before the end; rate keys change the rate mid-motion.
  const TestMotionModel model(std::map<int32_t, std::vector<int32_t>>{{0, {10}}});
  // Two keys share frame 3, so the expected order also covers keys that fire at the same frame.
  const std::vector<TestKey> commands = {TrackCommandKey(0, 0), TrackCommandKey(1, 1), TrackCommandKey(3, 2),
                                         TrackCommandKey(3, 3), TrackCommandKey(5, 4), TrackCommandKey(6, 5),
                                         TrackCommandKey(7, 6)};
  struct Case {
    const char* what;
    float time_step;
    std::vector<TestKey> rates;
  };
  const Case cases[] = {
      {"step 1", 1.0f, {}},
      {"step 0.5", 0.5f, {}},
      {"step 0.3", 0.3f, {}},
      {"step 2.5", 2.5f, {}},
      {"faster from frame 2", 1.0f, {{.frame = 2, .argument = KeyFloat(2.5f)}}},
      {"slower from frame 1, faster from 4",
       1.0f,
       {{.frame = 1, .argument = KeyFloat(0.25f)}, {.frame = 4, .argument = KeyFloat(3.0f)}}},
  };
  for (const Case& c : cases) {
    // The fighter stores only the table's guest address, so the table has to live until the case
    // is finished.
    const TestMotionTable table({TestAction{.clip = 0, .tracks = {{kEventsTrackType, commands}, {4, c.rates}}}});
    Fighter(0).motion_table = table.address();
    Fighter(0).model_instance = model.address();
    Fighter(0).action_word = 0;
    Work().time_step = c.time_step;
    FighterPlayActionMotion(FighterAddress(0));
    std::vector<int16_t> fired;
    int32_t loops = 0;
    // The limit of 200 ends the loop if the motion never finishes. The step of 0.3 needs about 34
    // updates for each pass of 10 frames, so three passes fit well within it.
    for (int32_t frame = 0; frame < 200 && loops < 3; ++frame) {
      // The tracks run before the motion advances. In the other order the key at frame 0 would not
      // be reached at the motion's first time.
      Run(Fighter(0).action_data, Fighter(0).action_time);
      // Each run empties the list first, so the commands have to be collected after every single
      // run.
      const std::vector<int16_t> now = RunCommands(State());
      fired.insert(fired.end(), now.begin(), now.end());
      FighterUpdateMotion(FighterAddress(0), 0);
      loops += Fighter(0).motion_ended;
    }
    ASSERT_EQ(loops, 3) << c.what;
    // Three whole passes: each key once per pass, in key order.
    std::vector<int16_t> expected;
    for (int32_t pass = 0; pass < 3; ++pass) {
      for (int16_t k = 0; k < 7; ++k) expected.push_back(k);
    }
    EXPECT_EQ(fired, expected) << c.what;
  }
}

// The window is open at the previous time and closed at the new one. Going from 1 to 4 fires the
// keys at 2 and 4, and going on from 4 to 6 fires only the key at 6, so no key fires twice.
TEST_F(MotionTracksTest, KeysFireInTheirWindowOnly) {
  const TestMotionTable table(
      {TestAction{
           .tracks = {{kEventsTrackType, {TrackCommandKey(2, 20), TrackCommandKey(4, 40), TrackCommandKey(6, 60)}}}},
       TestAction{.tracks = {{kEventsTrackType, {TrackCommandKey(0, 1)}}}}});
  struct Case {
    const char* what;
    float from, to;
    std::vector<int16_t> fired;
  };
  const Case cases[] = {
      {"a key at the new frame fires", 1.0f, 4.0f, {20, 40}},
      {"a key at the previous frame does not", 4.0f, 6.0f, {60}},
      {"the same frame twice fires nothing", 4.0f, 4.0f, {}},
      {"backwards fires nothing", 6.0f, 1.0f, {}},
      {"past the last key", 6.0f, 30.0f, {}},
      {"all at once", -1.0f, 6.0f, {20, 40, 60}},
  };
  for (const Case& c : cases) {
    Place(table.entry(0), c.from);
    // In the cases that fire nothing, five stale commands would be read back if the run didn't
    // reset the count.
    State().command_count = 5;  // left over from the previous run
    Run(table.entry(0), c.to);
    EXPECT_EQ(RunCommands(State()), c.fired) << c.what;
    // The time is taken over even when no key fires or when the motion steps backwards.
    EXPECT_EQ(State().time, c.to) << c.what;
  }
  // A new entry restarts the record: frame 0's key fires from the start frame.
  Place(table.entry(0), 5.0f);
  // The odd rate is a marker: finding 1.0 again after the run shows that the change of entry went
  // through a full start.
  State().rate = 0.5f;
  // Without the restart the window would run backwards from 5 to 0, and the key at frame 0 would
  // be lost.
  Run(table.entry(1), 0.0f);
  EXPECT_EQ(RunCommands(State()), std::vector<int16_t>{1});
  EXPECT_EQ(State().rate, 1.0f);
  EXPECT_EQ(State().entry, table.entry(1));
}

// Each case runs a single track over the window from 0 to 3, so all its keys fire in one run and
// the last one decides: rate keys of 1.5 and then 2.5 leave 2.5.
TEST_F(MotionTracksTest, EachTrackTypeDoesItsPart) {
  struct Case {
    const char* what;
    TestTrack track;
    uint16_t flags_before;
    uint16_t flags;
    int8_t patterns[3];
    float facing_min, rate;
  };
  // In the mask case the value clears and the argument sets. Of 0x7F only 0x1F may clear, so 0x63
  // becomes 0x60. Then 0x80 is set, giving 0xE0, while bit 0x10000 doesn't fit the 16-bit flags.
  // Patterns keep the low byte as a signed number: 0x1FF gives -1 and 0x80 gives -128, and
  // selector 3 writes none of the three.
  const Case cases[] = {
      {"flag 0x20 on", {0, {{.frame = 1, .on = 1}}}, 0x01, 0x21, {0, 0, 0}, 0.0f, 1.0f},
      {"flag 0x20 on then off", {0, {{.frame = 1, .on = 1}, {.frame = 2, .on = 0}}}, 0x61, 0x41, {0, 0, 0}, 0.0f, 1.0f},
      {"flag 0x40", {2, {{.frame = 1, .on = 1}}}, 0x00, 0x40, {0, 0, 0}, 0.0f, 1.0f},
      {"masks set any bit, clear only 0x1F",
       {5, {{.frame = 1, .argument = 0x10080, .value = 0x7F}}},
       0x0063,
       0x00E0,
       {0, 0, 0},
       0.0f,
       1.0f},
      {"turn floor", {3, {{.frame = 1, .argument = KeyFloat(0.75f)}}}, 0, 0, {0, 0, 0}, 0.75f, 1.0f},
      {"rate",
       {4, {{.frame = 1, .argument = KeyFloat(1.5f)}, {.frame = 2, .argument = KeyFloat(2.5f)}}},
       0,
       0,
       {0, 0, 0},
       0.0f,
       2.5f},
      {"patterns by selector",
       {6,
        {{.frame = 1, .argument = 0, .value = 0x1FF},
         {.frame = 1, .argument = 1, .value = 5},
         {.frame = 1, .argument = 2, .value = 0x80},
         {.frame = 1, .argument = 3, .value = 9}}},
       0,
       0,
       {-1, 5, -128},
       0.0f,
       1.0f},
      {"type 8 is skipped", {8, {{.frame = 1, .on = 1, .argument = KeyFloat(9.0f)}}}, 0, 0, {0, 0, 0}, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const TestMotionTable table({TestAction{.tracks = {c.track}}});
    // The start clears the rate, the patterns and the turn floor of the previous case. It also
    // zeroes the flags, so the case's own flags can only be written after it.
    MotionStart(MotionOf(0));
    Place(table.entry(0), 0.0f);
    State().flags = c.flags_before;
    Run(table.entry(0), 3.0f);
    EXPECT_EQ(State().flags, c.flags) << c.what;
    EXPECT_EQ(State().pattern_a, c.patterns[0]) << c.what;
    EXPECT_EQ(State().pattern_b, c.patterns[1]) << c.what;
    EXPECT_EQ(State().pattern_c, c.patterns[2]) << c.what;
    EXPECT_EQ(State().facing_rate_min, c.facing_min) << c.what;
    EXPECT_EQ(State().rate, c.rate) << c.what;
  }
}

TEST_F(MotionTracksTest, EventListsHoldSevenAndOneVoiceAndStream) {
  std::vector<TestKey> keys;
  // Eight events go to each list that holds seven. Every kind has its own hundred, so a value that
  // lands in the wrong list is visible.
  for (uint32_t i = 0; i < 8; ++i) {
    keys.push_back(TrackCommandKey(1, 100 + i));
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventCommonSound, 200 + i));
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventOwnSound, 300 + i));
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventHook, 400 + i));
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventEffect, 0x10000 + 500 + i));  // only the low 16 bits count
  }
  for (uint32_t i = 0; i < 2; ++i) {
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventVoice, 600 + i));
    keys.push_back(qvr1::testing::EventKeyOf(1, kMotionEventStream, 700 + i));
    // Kind 5 goes into none of the lists checked below and adds no line to the log.
    keys.push_back(qvr1::testing::EventKeyOf(1, static_cast<MotionEventKind>(5), 800 + i));
  }
  const TestMotionTable table({TestAction{.tracks = {{kEventsTrackType, keys}}}});
  Place(table.entry(0), 0.0f);
  qvr1::testing::LogCapture log;
  Run(table.entry(0), 1.0f);
  const MotionEventState& s = State();
  const auto list = [](const rex::be<int16_t>* values, int16_t count) {
    return std::vector<int16_t>(values, values + count);
  };
  const std::vector<int16_t> first7 = {0, 1, 2, 3, 4, 5, 6};
  const auto plus = [&](int16_t base) {
    std::vector<int16_t> v;
    for (int16_t i : first7) v.push_back(static_cast<int16_t>(base + i));
    return v;
  };
  EXPECT_EQ(list(s.commands, s.command_count), plus(100));
  EXPECT_EQ(list(s.common_sounds, s.common_sound_count), plus(200));
  EXPECT_EQ(list(s.own_sounds, s.own_sound_count), plus(300));
  EXPECT_EQ(list(s.hooks, s.hook_count), plus(400));
  EXPECT_EQ(list(s.effects, s.effect_count), plus(500));
  // The first voice and the first stream stay, and the second of each is ignored.
  EXPECT_EQ(s.voice_count, 1);
  EXPECT_EQ(s.voice, 600);
  EXPECT_EQ(s.stream_count, 1);
  EXPECT_EQ(s.stream_code, 700);
  EXPECT_EQ(log.Count("motion events: an eighth motion command (107) in one frame is dropped"), 1u);
  // The five lines belong to the eighth events of the five lists. The second voice and the second
  // stream are passed over without a line.
  EXPECT_EQ(log.messages().size(), 5u) << "one line for each dropped event";
  // The next run empties every list.
  Run(table.entry(0), 2.0f);
  EXPECT_EQ(s.command_count + s.common_sound_count + s.own_sound_count + s.hook_count + s.effect_count + s.voice_count +
                s.stream_count,
            0);
}

TEST_F(MotionTracksTest, AttachPointsOpenAndCloseByKey) {
  // Id 1 is opened twice with different kinds and closed twice, which shows which of two points
  // with one id goes first.
  const TestMotionTable table({TestAction{
      .tracks = {{kAttachTrackType,
                  {TrackOpenKey(1, 1, kAttachKind1), TrackOpenKey(1, 2, kAttachKind2), TrackOpenKey(2, 1, kAttachKind4),
                   TrackOpenKey(2, 3, 8), TrackCloseKey(3, 1), TrackCloseKey(3, 9), TrackCloseKey(4, 1)}}}}});
  struct Step {
    float to;
    uint16_t started;
    int32_t count;
    std::vector<int8_t> ids;  // newest first
  };
  const Step steps[] = {
      {1.0f, kStartedKind1 | kStartedKind2, 2, {2, 1}},
      {2.0f, kStartedKind4, 4, {3, 1, 2, 1}},  // kind 8 opens, uncounted, with no started bit
      {3.0f, 0, 3, {3, 2, 1}},                 // the newest of the two with id 1 closes; id 9 is not open
      {4.0f, 0, 2, {3, 2}},
  };
  // This run makes the entry current and opens nothing, since the first keys are at frame 1. The
  // steps then continue from time 0.
  Run(table.entry(0), 0.0f);
  for (const Step& step : steps) {
    Run(table.entry(0), step.to);
    // The started bits describe the latest run alone, so they are 0 again in the steps that only
    // close points.
    EXPECT_EQ(State().started_kinds, step.started) << step.to;
    std::vector<int8_t> ids;
    // New points go in at the head, so the walk meets the newest first. A guest address of 0 ends
    // the list.
    for (uint32_t node = State().attach_head; node != 0; node = rex::GuestPtr<AttachPoint>(node)->next) {
      ids.push_back(rex::GuestPtr<AttachPointDesc>(rex::GuestPtr<AttachPoint>(node)->desc)->id);
      // Points opened in earlier runs still read 1, so running the tracks doesn't clear this mark.
      EXPECT_EQ(rex::GuestPtr<AttachPoint>(node)->fresh, 1u);
    }
    EXPECT_EQ(ids, step.ids) << step.to;
    EXPECT_TRUE(AttachListSound(State())) << step.to;
  }
  // Ids 3 and 2 remain. Id 3 has kind 8, which no kind counter covers, so only id 2 is counted
  // here.
  EXPECT_EQ(State().kind2_count, 1);
  // A restart of the motion closes them all.
  MotionStart(MotionOf(0));
  EXPECT_EQ(State().attach_head, 0u);
  EXPECT_TRUE(AttachListSound(State()));
}

TEST_F(MotionTracksTest, AttachCountersAlwaysEqualTheList) {
  // Keys of every kind and a few ids, opened and closed at random, nine and more at once.
  std::vector<TestKey> keys;
  const uint16_t kinds[] = {kAttachKind1, kAttachKind2, kAttachKind4, 8};
  // Ids 4 and 5 wrap round to the first two kinds, so some kinds are shared by two ids.
  for (int8_t id = 0; id < 6; ++id) keys.push_back(TrackOpenKey(0, id, kinds[id % 4]));
  const TestMotionTable table({TestAction{.tracks = {{kAttachTrackType, keys}}}});
  const uint32_t state = MotionOf(0);
  // The fixed seed repeats the same sequence on each run, so a reported operation number can be
  // reached again.
  std::mt19937 random(2026);
  for (int32_t op = 0; op < 2000; ++op) {
    // Id 6 has no key. When it is drawn for a removal, nothing with that id is open and the list
    // has to stay as it is.
    const auto id = static_cast<int8_t>(random() % 7);
    // About two operations in three open a point, which drives the list to its limit and keeps it
    // near there.
    if (random() % 3 != 0) {
      AttachPointAdd(state, table.key(0, 0, id % 6));
    } else {
      AttachPointRemove(state, id);
    }
    ASSERT_TRUE(AttachListSound(State())) << "after operation " << op;
    ASSERT_LE(State().attach_count, kAttachPointNodes);
  }
}

TEST_F(MotionTracksTest, TracksOutsideTheirFileRunNothing) {
  const TestMotionTable table(
      {TestAction{.tracks = {{kEventsTrackType, {TrackCommandKey(1, 5)}}, {0, {{.frame = 1, .on = 1}}}}}});
  // The second track's keys run past the end of the file.
  rex::GuestPtr<EventTrack>(table.track(0, 1))->key_count = 2;
  qvr1::testing::LogCapture log;
  // The entry becomes current here, and this is when its tracks are checked and the one line is
  // logged.
  Run(table.entry(0), 0.0f);
  Run(table.entry(0), 2.0f);
  // The first track is well formed and has a key at frame 1, yet it doesn't fire: one bad track
  // stops the whole entry. The time still moves on.
  EXPECT_EQ(State().command_count, 0);
  EXPECT_EQ(State().flags, 0);
  EXPECT_EQ(State().time, 2.0f);
  EXPECT_EQ(log.messages().size(), 1u) << "logged once, when the entry is first run";
  // An entry of 0 (no action yet) runs nothing and logs nothing.
  Run(0, 3.0f);
  EXPECT_EQ(log.messages().size(), 1u);
}

}  // namespace
