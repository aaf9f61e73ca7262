/*
 * Runs the effect system over an installed stage 0 and checks its manager tasks, the order of one
 * frame, the time step, the fighters' effect lists and which tasks the kills end. The frame test
 * works through a shared text log: guest functions given to effect records write the record's name
 * into it, and a hook set by the fixture adds "clear" for drawing seen in between. Log and hook
 * outlive the fixture object, so SetUp empties the one and TearDown removes the other.
 */
#include "game/stage/control/effect_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/task_priorities.h"
#include "game/render/work/system_work.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/records/stage_tasks.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

std::vector<std::string>& StageFrameLog() {
  static std::vector<std::string> log;
  return log;
}
// Notes "clear" in the log when the device drew since the last entry: the
// frame begin's screen fill is the only drawing of these frames.
std::function<void()>& NoteDraws() {
  static std::function<void()> note;
  return note;
}
// Looks for drawing before it adds the event, so a clear stands in the log ahead of whatever ran
// after it. The hook must be set, since calling an empty std::function throws.
void Note(std::string event) {
  NoteDraws()();
  StageFrameLog().push_back(std::move(event));
}

}  // namespace

// An effect record's name is read from its first 16 bytes, so the log entry is the name that was
// passed to Record.
void StgTestDraw(uint32_t record) { Note(rex::ReadGuestString(record, 16)); }
void StgTestUpdate(uint32_t record) { Note("update " + rex::ReadGuestString(record, 16)); }
REX_FUNC(StgTestDraw);
REX_FUNC(StgTestUpdate);

namespace qvr1::testing {
namespace {

class EffectSystemTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    InstallStage(0);
    // Throws away what the set-up may have drawn, which would otherwise be logged as a clear of
    // the first frame.
    TakeDrawnBatches();
    StageFrameLog().clear();
    NoteDraws() = [this] {
      if (!TakeDrawnBatches().empty()) StageFrameLog().push_back("clear");
    };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it must not stay behind when the fixture goes.
    NoteDraws() = nullptr;
    StageTest::TearDown();
  }
  // What the frames did since the log was last cleared.
  static std::vector<std::string> FrameLog() {
    // Drawing after the last event has no later Note to log it, so it is looked for once more
    // here.
    NoteDraws()();
    return StageFrameLog();
  }

  // Makes an effect record that has either the drawing function or the updating one, never both.
  // The passes go straight into the record's flags after its creation.
  static uint32_t Record(const std::string& name, uint32_t priority, uint32_t passes, bool draws = true) {
    rex::GuestStackAllocation text(16);
    rex::WriteGuestString(text.address(), name, 16);
    const uint32_t record =
        EffectTaskCreate(priority, text.address(), 0, draws ? rex::GuestAddressOfFunction<&StgTestDraw>() : 0u,
                         draws ? 0u : rex::GuestAddressOfFunction<&StgTestUpdate>());
    rex::GuestPtr<EffectTask>(record)->flags = passes;
    return record;
  }
};

TEST_F(EffectSystemTest, TheManagerTasksAreMadeOnceAndEndedByTheStop) {
  EffectSystemStart(0);
  EffectSystemStart(0);
  const std::vector<uint32_t> seven = {0x2100, 0x2110, 0x2EFF, 0x2FFF, 0x3F00, 0x3F10, 0x7000};
  EXPECT_EQ(LivePriorities(), seven);
  EffectSystemStart(1);  // no tasks made, the running ones stay
  EXPECT_EQ(LivePriorities(), seven);
  EXPECT_EQ(gEffectWork->no_manager_tasks, 1);
  EffectSystemStop();
  TaskRunAll();
  EXPECT_TRUE(LivePriorities().empty());
  EffectSystemStart(1);
  EXPECT_TRUE(LivePriorities().empty());
}

TEST_F(EffectSystemTest, OneFrameBeginsThenDrawsThePassesAroundTheUpdates) {
  EffectSystemStart(0);
  // Flags of 0 put a record into the main pass, and the bits 1, 2, 4 and 8 into the later ones.
  // Pass 8 is made first here but expected last, after the updates.
  for (const auto& [name, passes] : std::vector<std::pair<std::string, uint32_t>>{
           {"pass 8", 8}, {"pass 4", 4}, {"pass 2", 2}, {"pass 1", 1}, {"main", 0}}) {
    Record(name, 0x90000000, passes);
  }
  Record("effect", 0x90000000, 0, false);
  // Cleared beforehand, so the 1 found after the run can only have been set by the frame.
  SystemWorkAt(SystemWorkBlock()).switches.region_enable_draw = 0;
  TaskRunAll();
  EXPECT_EQ(FrameLog(),
            (std::vector<std::string>{"clear", "main", "pass 1", "pass 2", "pass 4", "update effect", "pass 8"}));
  EXPECT_EQ(SystemWorkAt(SystemWorkBlock()).switches.region_enable_draw, 1);
  EXPECT_EQ(gEffectWork->spawn_marker, 0);  // consumed by the main pass

  StageFrameLog().clear();
  // With bit 0 off none of the five drawing records appears in the log, yet the screen is still
  // cleared and the spawn marker is still consumed.
  gEffectWork->flags = gEffectWork->flags & ~1u;  // draw passes off: the updates go on
  gEffectWork->spawn_marker = 1;
  TaskRunAll();
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"clear", "update effect"}));
  EXPECT_EQ(gEffectWork->spawn_marker, 0);

  StageFrameLog().clear();
  gEffectWork->flags = gEffectWork->flags | 1u;  // the direct entries draw passes 1 and 2 only
  // The entries are called by hand in another order than the manager tasks run them, so here the
  // update is logged ahead of the clear.
  EffectTasksUpdate();
  EffectFrameBegin();
  EffectTasksDrawMain();
  EffectTasksDrawLayers();
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"update effect", "clear", "main", "pass 1", "pass 2"}));
}

TEST_F(EffectSystemTest, TheTimeStepComesFromTheBattleOrIsOne) {
  struct Case {
    int32_t no_manager_tasks;
    bool battle;
    int32_t pause_owner;
    float expected;
  };
  // The battle's step of 0.5 counts only in the third row. Without manager tasks, or without a
  // battle, the step is 1, and a pause owner of 2 turns it into -1.
  const Case cases[] = {
      {1, true, 0, 1.0f},
      {0, false, 0, 1.0f},
      {0, true, 0, 0.5f},
      {0, true, 2, -1.0f},
  };
  for (const Case& c : cases) {
    gEffectWork->no_manager_tasks = c.no_manager_tasks;
    *gBattleWork = c.battle ? gBattleWorkBlock.address() : 0u;
    gBattleWorkBlock->pause_owner = c.pause_owner;
    gBattleWorkBlock->time_step = 0.5f;
    EffectManagerUpdateTask(0);
    EXPECT_EQ(static_cast<float>(gEffectWork->time_step), c.expected) << c.no_manager_tasks << c.battle;
  }
  *gBattleWork = 0;
}

TEST_F(EffectSystemTest, AFighterEffectListHoldsSevenIdsOfPlayerZeroOrOne) {
  struct Case {
    int16_t count;
    int32_t player;
    int16_t stored;  // -2: nothing stored
    bool logged;
  };
  // A count of 9 is cut to 7 and a count of -1 becomes 0, both with a message. Player 2 has no
  // list, so that call is logged and stores nothing.
  const Case cases[] = {{3, 1, 3, false}, {7, 0, 7, false}, {9, 0, 7, true}, {2, 2, -2, true}, {-1, 0, 0, true}};
  rex::GuestLocal<std::array<rex::be<int16_t>, 9>> ids;
  for (int16_t i = 0; i < 9; ++i) (*ids)[static_cast<size_t>(i)] = static_cast<int16_t>(100 + i);
  for (const Case& c : cases) {
    // The start has to empty both lists in each round: the case of player 2 expects counts of 0
    // directly after a case that stored seven ids.
    EffectSystemStart(1);
    LogCapture log;
    EffectFighterSlotSet(c.count, ids.address(), c.player);
    EXPECT_EQ(!log.messages().empty(), c.logged) << c.count << " " << c.player;
    if (c.stored == -2) {
      EXPECT_EQ(gEffectWork->fighter_effect_count[0], 0);
      EXPECT_EQ(gEffectWork->fighter_effect_count[1], 0);
      continue;
    }
    const auto p = static_cast<size_t>(c.player);
    EXPECT_EQ(gEffectWork->fighter_effect_count[p], c.stored);
    for (int16_t i = 0; i < 7; ++i) {
      // The places behind the stored ids read -1: a count of 3 gives 100, 101 and 102, then -1
      // four times.
      EXPECT_EQ(gEffectWork->fighter_effect_ids[p][static_cast<size_t>(i)], i < c.stored ? 100 + i : -1) << i;
    }
    EXPECT_EQ(gEffectWork->last_hit_event[0], 0) << "the list stays inside its 14 bytes";
  }
}

TEST_F(EffectSystemTest, TheBattleKindsEndAndTheStageSixWordIsRaisedOnStageSix) {
  EffectSystemStart(1);
  // Eight records, one for each kind from 0x91 to 0x98 in the top byte; the kill is expected to
  // take 0x92, 0x93, 0x94 and 0x97.
  for (uint32_t kind = 0x91000000; kind <= 0x98000000; kind += 0x01000000) Record("k", kind, 0);
  EffectKillBattleKinds();
  std::vector<uint32_t> left;
  // Goes backwards from the tail until it comes round to the address of the list itself, which
  // meets the priorities in rising order.
  for (uint32_t task = gEffectTaskList->tail.prev; task != gEffectTaskList.address();
       task = rex::GuestPtr<EffectTask>(task)->prev) {
    const uint32_t priority = rex::GuestPtr<EffectTask>(task)->priority;
    if (priority >= 0x90000000) left.push_back(priority);  // the scenery stays too
  }
  EXPECT_EQ(left, (std::vector<uint32_t>{0x91000000, 0x95000000, 0x96000000, 0x98000000}));

  const uint32_t word = 0x8233B878;
  EffectStageSixFlagSet();
  EXPECT_EQ(rex::Load<uint32_t>(word), 0u);
  // Only the number is changed, no stage 6 is loaded; it goes back to 0 below so that the teardown
  // finds the stage that SetUp installed.
  gEffectWork->installed.stage = 6;
  EffectStageSixFlagSet();
  EXPECT_EQ(rex::Load<uint32_t>(word), 1u);
  gEffectWork->installed.stage = 0;
}

// Beside one task of every battle kind, each battle kill ends some of the
// battle's tasks and none of the stage's; a hard switch ends them all.
TEST_F(EffectSystemTest, BattleKillsEndOnlyBattleTasksBesideTheStagesAndAHardSwitchEndsThemAll) {
  EffectSystemStart(0);
  EffectStageLoadAsync(kStageWithoutFileD);
  const std::vector<uint32_t> stage_tasks = LiveTaskRecords();
  // The seven manager tasks and the poll task of the background load. No loader frame is run in
  // this test, so the poll task goes on waiting through the rounds.
  ASSERT_EQ(stage_tasks.size(), 8u);
  const auto create_battle_tasks = [] {
    std::vector<uint32_t> tasks;
    for (const NamedBattleTaskKind& kind : kEveryBattleTaskKind) {
      tasks.push_back(BattleTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), kind.kind, kind.name));
      EXPECT_NE(tasks.back(), 0u) << kind.name;
    }
    return tasks;
  };
  const BattleTaskKill kills[] = {
      kTeardownFormKill, kTeardownActionSoundKill, kTeardownFighterKill, kTeardownVibrationKill, kTeardownControlKill,
      kFighterPointKill, kSmallEffectKill,         kBattleFxShakeKill,   kFxManagerKill,         kCameraStopKill,
      kHudKill};
  for (const BattleTaskKill& kill : kills) {
    const std::vector<uint32_t> battle_tasks = create_battle_tasks();
    BattleTaskKillRun(kill);
    TaskRunAll();
    const std::vector<uint32_t> live = LiveTaskRecords();
    const auto alive = [&](uint32_t task) { return std::find(live.begin(), live.end(), task) != live.end(); };
    EXPECT_TRUE(std::all_of(stage_tasks.begin(), stage_tasks.end(), alive))
        << kill.group_mask << " " << kill.class_mask;
    EXPECT_FALSE(std::all_of(battle_tasks.begin(), battle_tasks.end(), alive))
        << kill.group_mask << " " << kill.class_mask << " ended no battle task";
    // What this kill spared is ended by hand, so the next round again has exactly one task of each
    // kind beside the stage's.
    for (const uint32_t task : battle_tasks) {
      if (alive(task)) TaskKill(task);
    }
    TaskRunAll();
  }
  create_battle_tasks();
  TaskKillPriorityRange(kTaskPriorityDispatchLow, kTaskPriorityDispatchHigh, 0);
  TaskRunAll();
  EXPECT_TRUE(LiveTaskRecords().empty());
  // The hard switch also ended the poll task that was looking after the background load, so its
  // open requests are released here.
  EffectStageRelease();
}

}  // namespace
}  // namespace qvr1::testing
