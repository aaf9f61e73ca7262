// The timeline effects: the spawners' forms, classes and life, the frame and
// triggers every timeline shares, the blocks timelines A and B hand their
// spawners (against their tables on an image whose constants are all
// distinct), when they fire, and whose their sub-effects are.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/control/battle_work.h"
#include "game/battle/control/node_pool.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_types/timeline_blocks.h"
#include "game/battle/effect_types/timeline_frame.h"
#include "game/battle/effect_types/timeline_spawners.h"
#include "game/battle/effect_types/timelines_ab.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/guest_region.h"
#include "tests/support/step_recorder.h"

namespace {

// Every image constant holds its own offset in the image as a float (the fixture's -1.0 stays), so each
// field tells where it came from.
float ImageValue(uint32_t address) { return static_cast<float>(address - 0x82000000u); }
// The resource words the rows hold: the common row's index k and the player row's.
constexpr uint32_t common(uint32_t k) { return 0xC0000000u | k; }
// The top digit tells where a word came from: common(11) is 0xC000000B and player(11) is
// 0xD000000B, so a row that reads the wrong file fails.
constexpr uint32_t player(uint32_t k) { return 0xD0000000u | k; }

// How to read a field's value. For kImg it is an image address whose content is expected; for the
// others it is the expected value itself, two bytes wide for kHalf and four for kWord and kRes.
enum ExpectedKind { kImg, kWord, kHalf, kRes };
// One field of a spawner's block, at its byte offset. Bytes that no field names are expected to be
// zero.
struct ExpectedField {
  uint16_t offset;
  ExpectedKind kind;
  uint32_t value;
};
// One expected spawner call. The order of the bursts in a table is the order the calls must come
// in.
struct ExpectedBurst {
  std::string spawner;
  int32_t count;
  std::vector<ExpectedField> fields;
};

// Timeline A.
const std::vector<ExpectedBurst> kExpectedA = {
    {"FxSpawnD", 1, {{32, kImg, 0x8201CF98},  {36, kImg, 0x820007CC},  {48, kImg, 0x8201CCE4},  {52, kImg, 0x82000A04},
                     {56, kImg, 0x82000A04},  {60, kImg, 0x820007A4},  {64, kImg, 0x820007CC},  {68, kImg, 0x820007CC},
                     {72, kImg, 0x820007CC},  {76, kImg, 0x820007A4},  {80, kImg, 0x8201B1EC},  {84, kImg, 0x820007D4},
                     {88, kImg, 0x82000A00},  {96, kImg, 0x820007D4},  {100, kImg, 0x820009FC}, {104, kImg, 0x8201CB88},
                     {112, kImg, 0x820007A4}, {116, kImg, 0x82024140}, {120, kWord, 2},         {132, kHalf, 1},
                     {134, kHalf, 4}}},
    {"FxSpawnB", 4, {{16, kImg, 0x8201CF98},   {20, kImg, 0x8201B19C}, {24, kImg, 0x8201D2C0},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007C8},   {36, kImg, 0x82000A04}, {40, kImg, 0x8201CBA4},  {44, kImg, 0x820007CC},
                     {48, kImg, 0x82000A00},   {64, kImg, 0x820007CC}, {68, kImg, 0x820007CC},  {72, kImg, 0x820007CC},
                     {76, kImg, 0x820007A4},   {80, kImg, 0x820007A4}, {84, kImg, 0x82000978},  {88, kImg, 0x820009FC},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x820240F0}, {104, kRes, common(11)},
                     {108, kWord, 0x00011120}, {112, kWord, 1},        {116, kHalf, 1}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x82023F48},
      {40, kImg, 0x8201D018},
      {48, kImg, 0x8201B774},
      {52, kImg, 0x820009F8},
      {56, kImg, 0x82000A00},
      {64, kImg, 0x8201B774},
      {68, kImg, 0x8201B774},
      {72, kImg, 0x8201B1EC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201D01C},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201CF98},
      {32, kImg, 0x8202413C},
      {36, kImg, 0x820007D4},
      {48, kImg, 0x8201CB90},
      {52, kImg, 0x8201CBA4},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x8201CBA4},
      {68, kImg, 0x8201CBA4},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8201CC54},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     2,
     {{16, kImg, 0x8201CF98},
      {20, kImg, 0x82024138},
      {24, kImg, 0x82024134},
      {32, kImg, 0x8201B1EC},
      {48, kImg, 0x820007CC},
      {52, kImg, 0x820007CC},
      {56, kImg, 0x820007CC},
      {64, kImg, 0x820007A4},
      {68, kImg, 0x82000978},
      {72, kImg, 0x82000A00},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
};
// Timeline B.
const std::vector<ExpectedBurst> kExpectedB = {
    {"FxSpawnA",
     1,
     {{16, kImg, 0x8201D710},
      {32, kImg, 0x820007D0},
      {36, kImg, 0x820009E4},
      {40, kImg, 0x820240F0},
      {48, kImg, 0x820009FC},
      {52, kImg, 0x82000A04},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x820007CC},
      {68, kImg, 0x820007CC},
      {72, kImg, 0x820007CC},
      {80, kImg, 0x82000978},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x8201CB40},
      {20, kImg, 0x820009FC},
      {24, kImg, 0x82023EFC},
      {32, kImg, 0x820009E4},
      {36, kImg, 0x820007CC},
      {40, kImg, 0x8201CC54},
      {48, kImg, 0x82000978},
      {52, kImg, 0x8201CB88},
      {56, kImg, 0x8201CB88},
      {64, kImg, 0x82000978},
      {68, kImg, 0x8201CB88},
      {72, kImg, 0x8201CB88},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x82024150},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnA",
     3,
     {{16, kImg, 0x82000984},
      {20, kImg, 0x8201B1EC},
      {24, kImg, 0x820240F0},
      {32, kImg, 0x820007A4},
      {36, kImg, 0x8201D01C},
      {48, kImg, 0x82000978},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x82000978},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820009FC},
      {80, kImg, 0x820007A4},
      {84, kImg, 0x8202414C},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(14)},
      {96, kWord, 0x00011150}}},
    {"FxSpawnA",
     1,
     {{16, kImg, 0x82000984},
      {32, kImg, 0x820009E0},
      {36, kImg, 0x82023F88},
      {40, kImg, 0x82024148},
      {48, kImg, 0x820007A4},
      {52, kImg, 0x820009FC},
      {56, kImg, 0x820009FC},
      {64, kImg, 0x82000978},
      {68, kImg, 0x820009FC},
      {72, kImg, 0x820009FC},
      {80, kImg, 0x820009F4},
      {84, kImg, 0x820240F0},
      {88, kHalf, 1},
      {90, kHalf, 4},
      {92, kRes, common(11)},
      {96, kWord, 0x00011120}}},
    {"FxSpawnB", 4, {{16, kImg, 0x82000984},   {20, kImg, 0x820007CC}, {24, kImg, 0x8201B220},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007CC},   {36, kImg, 0x820007CC}, {40, kImg, 0x820007CC},  {44, kImg, 0x82000D74},
                     {48, kImg, 0x82000D74},   {64, kImg, 0x82000978}, {68, kImg, 0x820009FC},  {72, kImg, 0x820009FC},
                     {76, kImg, 0x820007D4},   {80, kImg, 0x8201B1EC}, {84, kImg, 0x8201CB88},  {88, kImg, 0x8201CB88},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x82024144}, {104, kRes, player(16)},
                     {108, kWord, 0x00012340}, {112, kWord, 1}}},
    {"FxSpawnB", 2, {{16, kImg, 0x82000984},   {20, kImg, 0x820007CC}, {24, kImg, 0x82000984},  {28, kImg, 0x820007CC},
                     {32, kImg, 0x820007CC},   {36, kImg, 0x820007CC}, {40, kImg, 0x820007CC},  {44, kImg, 0x820007D0},
                     {48, kImg, 0x820007D0},   {64, kImg, 0x820007A4}, {68, kImg, 0x8201B1EC},  {72, kImg, 0x8201B1EC},
                     {76, kImg, 0x820009F8},   {80, kImg, 0x82000978}, {84, kImg, 0x8201CB88},  {88, kImg, 0x8201CB88},
                     {92, kImg, 0x820007CC},   {96, kImg, 0x820007A4}, {100, kImg, 0x82024144}, {104, kRes, player(15)},
                     {108, kWord, 0x00012330}, {112, kWord, 1}}},
};

// A spawner call as it was heard: its name, count and block.
struct HeardBurst {
  std::string spawner;
  int32_t count;
  // Large enough for the longest block, FxSpawnD's 144 bytes. For the shorter blocks the bytes at
  // the end are not part of the block.
  std::array<uint8_t, 144> block;
};

class TimelineTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    for (const auto* bursts : {&kExpectedA, &kExpectedB}) {
      for (const ExpectedBurst& b : *bursts) {
        for (const ExpectedField& f : b.fields) {
          // An address used in several rows gets the same value each time. For example 0x820007CC
          // holds 1996.0, which is 0x7CC, and such small whole numbers are exact in a float.
          if (f.kind == kImg) rex::Store<float>(f.value, ImageValue(f.value));
        }
      }
    }
    // Stored after the loop, so that it wins should a table also name this address. The timelines'
    // lifetime of -1 depends on it.
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    for (uint32_t k = 0; k < 32; ++k) {
      gFxSpawnContext->common.chunks[k] = common(k);
      // Only player 1, whose fighter the tables run for, holds the player words.
      for (int32_t p = 0; p < 2; ++p) FxPlayerRecordOf(p).file.chunks[k] = p == 1 ? player(k) : 0xE0000000u | k;
    }
  }
  // Some tests leave a fighter held; the flag is cleared before the base fixture tears down so
  // that it does not reach the next test.
  void TearDown() override {
    gBattleWorkBlock->focus_flag = 0;
    EffectTest::TearDown();
  }
  // The spawners' calls are heard and taken over, so only the timeline node runs.
  void HearSpawners() {
    // Both timelines are covered by these three names. Without a call to this method the real
    // spawners run and make their nodes.
    for (const char* name : {"FxSpawnA", "FxSpawnB", "FxSpawnD"}) {
      recorder_.stand_ins[name] = [this, name](qvr1::testing::StepArguments a) -> std::optional<StepValue> {
        HeardBurst b{name, std::get<int32_t>(a[0]), {}};
        // The block is copied during the call, because it is the caller's memory and may be reused
        // for the next burst.
        std::memcpy(b.block.data(), rex::GuestPtr<uint8_t>(std::get<uint32_t>(a[1])), b.block.size());
        bursts_.push_back(b);
        // Answering the call here keeps the real spawner from running, so no sub-effect nodes are
        // made.
        return StepValue{std::monostate{}};
      };
    }
  }
  // Leaves out nodes that have been killed but are still linked in the list.
  static std::vector<uint32_t> LiveNodes() {
    std::vector<uint32_t> nodes;
    const uint32_t tail = rex::GuestAddressOf(&gFxNodeList->tail);
    for (uint32_t n = gFxNodeList->head.next; n != tail; n = FxNodeAt(n).next) {
      if (FxNodeAt(n).update != kFxNodeDead) nodes.push_back(n);
    }
    return nodes;
  }
  // The spawners return the address of the node's work; this steps back to the node.
  static uint32_t NodeOf(uint32_t work) { return work - static_cast<uint32_t>(offsetof(FxNode, work)); }

  std::vector<HeardBurst> bursts_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
};

// Spawns one timeline of each form and checks the node's class and the arguments kept in its work.
// A spawner that takes no colour, word or float leaves that field at 0.
TEST_F(TimelineTest, SpawnersTakeANodeOfTheirClassForTheFightersPlayerWithTheirForm) {
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  const uint32_t f = FxFighterOf(1);
  // The spawners run while the array is initialised, so all seven timelines are alive when the
  // checks begin.
  const struct {
    const char* name;
    uint32_t work;
    uint16_t kind;
    int32_t word;
  } cases[] = {
      {"A", FxSpawnTimelineA(f), kFxKindOwnTimeline, 0},
      {"I", FxSpawnTimelineI(f), kFxKindOwnTimeline, 15},
      {"P", FxSpawnTimelineP(f), kFxKindOwnTimeline, 15},
      {"U", FxSpawnTimelineU(f), kFxKindOwnTimeline, 0},
      {"L", FxSpawnTimelineL(f, 19, colour.address()), kFxKindTimelineL, 19},
      {"M", FxSpawnTimelineM(f, 20, colour.address()), kFxKindTimelineM, 20},
      {"N", FxSpawnTimelineN(f, colour.address(), 2.5f), kFxKindTimelineN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.work, 0u);
    const FxNode& n = FxNodeAt(NodeOf(c.work));
    EXPECT_EQ(n.id, 1);
    EXPECT_EQ(n.kind, c.kind);
    EXPECT_EQ(n.lifetime, -1.0f);  // the image's value: no end by age
    EXPECT_EQ(n.exit, 0u);
    const TimelineWork& w = *rex::GuestPtr<TimelineWork>(c.work);
    EXPECT_EQ(w.fighter, f);
    EXPECT_EQ(w.spawn_word, c.word);
    // L, M and N are the forms that take a colour, and they are also the ones with a class of
    // their own.
    const bool coloured = c.kind != kFxKindOwnTimeline;
    EXPECT_EQ(w.spawn_vec.y, coloured ? 0.5f : 0.0f);
    EXPECT_EQ(w.spawn_float, c.kind == kFxKindTimelineN ? 2.5f : 0.0f);
  }
  // Kills A, I, P and U, which share the class of own timelines; L, M and N are left, hence 3.
  FxNodeKill(1, kFxKindOwnTimeline);
  EXPECT_EQ(LiveNodes().size(), 3u);
  // Asks for as many nodes as the whole pool has. Some are taken already, so the pool runs dry
  // before the loop ends, and the spawner must then return 0.
  for (int32_t i = 0; i < kNodePoolBlocks; ++i) NodePoolAlloc();
  EXPECT_EQ(FxSpawnTimelineB(f), 0u);
}

// Sets the ages by hand and asks for the frame, without running the node.
TEST_F(TimelineTest, TheFrameIsTheWholeAgeAndNothingHappensWhileFrozenOrHeld) {
  const uint32_t node = NodeOf(FxSpawnTimelineC(FxFighterOf(0)));
  FxNode& n = FxNodeAt(node);
  const struct {
    // A frame is new when the whole part has changed since the age before: 3.9 to 4.75 goes from 3
    // to 4, while 0.0 to 0.5 stays at 0. An age of 3e9 does not fit in an int32_t and is held at
    // the largest value, for both ages alike, so it is not new.
    float age, age_before;
    uint16_t freeze;
    bool held;
    std::optional<int32_t> frame;
    bool new_frame;
  } cases[] = {
      {0.0f, 0.0f, 0, false, 0, false},
      {0.5f, 0.0f, 0, false, 0, false},
      {1.0f, 0.5f, 0, false, 1, true},
      {4.75f, 3.9f, 0, false, 4, true},
      {3e9f, 3e9f, 0, false, 0x7FFFFFFF, false},
      {2.0f, 1.0f, 1, false, std::nullopt, false},
      {2.0f, 1.0f, 0, true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.age << " " << c.freeze << " " << c.held);
    n.age = c.age;
    n.age_before = c.age_before;
    gFxSpawnContext->freeze = c.freeze;
    // The fighter is held when the focus flag is set and the focus is on its player, here player
    // 0.
    gBattleWorkBlock->focus_flag = c.held ? 1 : 0;
    gBattleWorkBlock->focus_player = 0;
    const std::optional<int32_t> frame = TimelineFrame(node);
    EXPECT_EQ(frame, c.frame);
    // A stopped timeline has no frame, so there is nothing to ask about.
    if (frame) {
      EXPECT_EQ(TimelineNewFrame(node, *frame), c.new_frame);
    }
  }
}

// Runs each timeline once at age 0, when both fire, and compares each block byte for byte with one
// built from the table.
TEST_F(TimelineTest, TimelinesAAndBHandTheirSpawnersTheBlocksOfTheirTables) {
  HearSpawners();
  const uint32_t fighter = FxFighterOf(1);
  rex::GuestLocal<Vec4> point;
  // Each burst sits at reference point 20 of the fighter, so the expected position is computed
  // once for all.
  FighterGetRefPoint(point.address(), fighter, 20);
  for (const auto& [spawn, expected] : {std::pair{&FxSpawnTimelineA, &kExpectedA}, {&FxSpawnTimelineB, &kExpectedB}}) {
    SCOPED_TRACE(expected == &kExpectedA ? "A" : "B");
    FxListsReset();
    // Drops the calls of the timeline before, so that index i matches row i of the current table.
    bursts_.clear();
    spawn(fighter);
    FxNodeRunAll();
    // Stops on a wrong count, since the loop below indexes the table by the number of calls heard.
    ASSERT_EQ(bursts_.size(), expected->size());
    for (size_t i = 0; i < bursts_.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const HeardBurst& heard = bursts_[i];
      const ExpectedBurst& e = (*expected)[i];
      EXPECT_EQ(heard.spawner, e.spawner);
      EXPECT_EQ(heard.count, e.count);
      // The cleared block with the table's fields, the position at reference point 20.
      std::array<uint8_t, 144> want{};
      // The position takes the first 16 bytes of the block, which is why the tables' offsets begin
      // at 16.
      std::memcpy(want.data(), &*point, sizeof(Vec4));
      for (const ExpectedField& f : e.fields) {
        if (f.kind == kHalf) {
          // The block is in guest byte order, so the value is turned to big-endian before its
          // bytes are copied.
          const rex::be<uint16_t> half = static_cast<uint16_t>(f.value);
          std::memcpy(want.data() + f.offset, &half, 2);
          continue;
        }
        // The constant is moved as raw bits, so no float conversion can change it.
        const rex::be<uint32_t> word = f.kind == kImg ? rex::Load<uint32_t>(f.value) : f.value;
        std::memcpy(want.data() + f.offset, &word, 4);
      }
      // The length that counts depends on the spawner. Bytes past it were copied from whatever
      // follows the block and must not be compared.
      const size_t bytes = e.spawner == "FxSpawnA" ? 112 : e.spawner == "FxSpawnB" ? 128 : 144;
      for (size_t at = 0; at < bytes; ++at) EXPECT_EQ(heard.block[at], want[at]) << "block +" << at;
    }
  }
}

// A fires on the frames divisible by 4 and B on those divisible by 5. The test counts calls and
// not frames, to show what happens when the two do not run in step.
TEST_F(TimelineTest, TimelinesAAndBFireOnEveryWholeAgeTheirPeriodDivides) {
  HearSpawners();
  const struct {
    const char* name;
    uint32_t (*spawn)(uint32_t);
    size_t bursts;
    float step;
    int32_t calls;
    // With a step of 0.5, A has ages 0 and 0.5 in calls 0 and 1, both frame 0, and ages 4 and 4.5
    // in calls 8 and 9, so it fires twice for each such frame. With a step of 2, B reaches age 10
    // in call 5.
    std::vector<int32_t> firing;  // the calls that spawned
  } cases[] = {
      {"A at 1", &FxSpawnTimelineA, kExpectedA.size(), 1.0f, 9, {0, 4, 8}},
      {"B at 1", &FxSpawnTimelineB, kExpectedB.size(), 1.0f, 11, {0, 5, 10}},
      {"A at 0.5", &FxSpawnTimelineA, kExpectedA.size(), 0.5f, 10, {0, 1, 8, 9}},
      {"B at 2", &FxSpawnTimelineB, kExpectedB.size(), 2.0f, 6, {0, 5}},
      {"A at 1.5", &FxSpawnTimelineA, kExpectedA.size(), 1.5f, 7, {0, 3}},  // age 4.5 is frame 4; 8 is stepped over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    // Set anew for each case, as the steps differ and the context is shared.
    gFxSpawnContext->time_step = c.step;
    c.spawn(FxFighterOf(0));
    std::vector<int32_t> firing;
    for (int32_t call = 0; call < c.calls; ++call) {
      // Cleared before each run, so that anything in the list afterwards came from this call.
      bursts_.clear();
      FxNodeRunAll();
      if (!bursts_.empty()) {
        EXPECT_EQ(bursts_.size(), c.bursts);
        firing.push_back(call);
      }
    }
    EXPECT_EQ(firing, c.firing);
  }
  // Frozen or held, a timeline spawns nothing, keeps its age and leaves the spawn window alone.
  FxListsReset();
  // The last case left the step at 1.5. With a step of 1, an age that stays 0 below shows that the
  // stop held it, not a missing step.
  gFxSpawnContext->time_step = 1.0f;
  const uint32_t node = NodeOf(FxSpawnTimelineA(FxFighterOf(0)));
  // A mark that no spawn here would leave behind: a timeline that opened and closed its spawn
  // window would set it back to 0.
  gFxSpawnContext->spawn_owner = 7u;
  for (const bool frozen : {true, false}) {
    // The first pass has the freeze on and the focus off, the second the other way round, so each
    // stop is tested by itself.
    gFxSpawnContext->freeze = frozen ? 1 : 0;
    gBattleWorkBlock->focus_flag = frozen ? 0 : 1;
    gBattleWorkBlock->focus_player = 0;
    bursts_.clear();
    FxNodeRunAll();
    EXPECT_TRUE(bursts_.empty());
    EXPECT_EQ(FxNodeAt(node).age, 0.0f);
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 7u);
  }
}

// Runs the timelines with the real spawners and checks the owner and class of the nodes they make.
TEST_F(TimelineTest, TheSubEffectsAreTheTimelinesPlayersAndOutliveItsClassKill) {
  // Fighter 1's timelines; B's node says player 0, whose the sub-effects of B then are.
  const uint32_t a = NodeOf(FxSpawnTimelineA(FxFighterOf(1)));
  const uint32_t b = NodeOf(FxSpawnTimelineB(FxFighterOf(1)));
  // The node's id and its fighter's player now differ, which shows that the owner is taken from
  // the node.
  FxNodeAt(b).id = 0;
  const struct {
    uint32_t node;
    void (*timeline)(uint32_t);
    int16_t owner;
    // A pair is one node, so a burst of 4 streaks takes two. A makes 1 + 2 + 3 = 6 nodes; B makes
    // 4 + 2 + 1 = 7.
    size_t nodes;  // the model, two streak pairs and three sprite nodes; four sprite nodes and three pairs
  } cases[] = {{a, &FxTimelineA, 1, 6}, {b, &FxTimelineB, 0, 7}};
  for (const auto& c : cases) {
    // New nodes join the end of the list, so those from this index on are the ones the timeline
    // has just made.
    const size_t before = LiveNodes().size();
    c.timeline(c.node);
    const std::vector<uint32_t> nodes = LiveNodes();
    ASSERT_EQ(nodes.size(), before + c.nodes);
    for (size_t i = before; i < nodes.size(); ++i) {
      EXPECT_EQ(FxNodeAt(nodes[i]).id, c.owner);
      EXPECT_EQ(FxNodeAt(nodes[i]).kind, kFxKindPlayerSubEffect);
    }
    EXPECT_EQ(gFxSpawnContext->spawn_owner, 0u);
  }
  // The sub-effects have a class of their own, so this kill passes them by, even those with id 1.
  // B escapes because its id is 0.
  FxNodeKill(1, kFxKindOwnTimeline);
  EXPECT_EQ(FxNodeAt(a).update, kFxNodeDead);
  EXPECT_EQ(LiveNodes().size(), 1u + 6u + 7u);  // B (id 0) and every sub-effect
}

// Runs one made-up burst that has a row of each kind, out of offset order, and reads the fields
// back from the block.
TEST_F(TimelineTest, ABurstsRowsWriteTheirKindsInOrderIntoAClearedBlock) {
  HearSpawners();
  rex::Store<float>(0x82001000, 3.0f);
  *rex::GuestPtr<Vec4>(qvr1::fx::kColourTable + 2 * 16) = Vec4{0.1f, 0.2f, 0.3f, 0.4f};
  // Offset 24 has two rows, an image constant and then the word 5, to show that rows are written
  // in the order they stand and not sorted or merged.
  const std::array rows = {
      TlWord(96, 0x11120), TlHalf(88, 0x10001), TlImage(16, 0x82001000), TlScaled(20, 0x82001000), TlColour(48, 2),
      TlCommon(92, 7),     TlPlayer(100, 9),    TlPoint(0, 3),           TlImage(24, 0x82001000),  TlWord(24, 5)};
  // The last argument, 0.5, is the scale. It applies to the scaled row alone: offset 20 holds 3.0
  // * 0.5 = 1.5, while offset 16 keeps 3.0.
  TimelineBurstSpawn({TimelineSpawner::kSprites, 3, rows}, FxFighterOf(1), 0.5f);
  ASSERT_EQ(bursts_.size(), 1u);
  const HeardBurst& h = bursts_[0];
  EXPECT_EQ(h.count, 3);
  // Reads a big-endian word from the copied block; memcpy avoids any demand on alignment.
  const auto word = [&h](size_t at) {
    rex::be<uint32_t> w;
    std::memcpy(&w, h.block.data() + at, 4);
    return uint32_t{w};
  };
  const auto real = [&](size_t at) { return std::bit_cast<float>(word(at)); };
  rex::GuestLocal<Vec4> p3;
  FighterGetRefPoint(p3.address(), FxFighterOf(1), 3);
  EXPECT_EQ(real(0), p3->x);
  EXPECT_EQ(real(16), 3.0f);
  EXPECT_EQ(real(20), 1.5f);
  EXPECT_EQ(word(24), 5u);  // the later row wins
  // The colour row writes entry 2 of the table, 16 bytes per entry, at offset 48, so its second
  // component is at 52.
  EXPECT_EQ(real(52), 0.2f);
  // The halfword at 88 is the upper half of the big-endian word there, so the shift brings it
  // down: 0x10001 is cut to 0x0001.
  EXPECT_EQ(word(88) >> 16, 1u);  // the low half of the value
  EXPECT_EQ(word(92), common(7));
  EXPECT_EQ(word(96), 0x11120u);
  EXPECT_EQ(word(100), player(9));
  EXPECT_EQ(word(32), 0u);  // no row: cleared
}

}  // namespace
