// The once-a-second report of the periodic state to the user-context
// component, the service component's operations and the save operations of
// the active user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Platform;
using Strings = std::vector<std::string>;

// A clock that moves on by 1 ms at every reading.
uint32_t clock_now = 0;
// Returns the time before moving it on, so two readings within one update differ by 1 and a test
// can tell which of them was stored.
uint32_t ReadClock() { return clock_now++; }

// Drives the periodic service with the hand-set clock. The tick source is installed before
// PeriodicInit, because the init reads it to set last_tick to 1000, and it is taken out again in
// TearDown so that the clock does not outlast the test.
class PeriodicTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetPeriodicTickSource(&ReadClock);
    clock_now = 1000;
    PeriodicInit(0);
  }
  void TearDown() override {
    SetPeriodicTickSource(nullptr);
    SceneTest::TearDown();
  }
  // One update more than a second after the last run.
  static void RunOnce() {
    clock_now = gPeriodicBlock->last_tick + 1001;
    PeriodicUpdate();
  }
};

TEST_F(PeriodicTest, ReportsOnlyWhenMoreThanASecondPassedMeasuredFromAfterTheLastRun) {
  EXPECT_EQ(gPeriodicBlock->last_tick, 1000u);
  EXPECT_EQ(gPeriodicBlock->state, 2);
  EXPECT_EQ(gPeriodicBlock->value_c, -1);
  Platform().users = {0};
  // 2000 - 1000 is exactly 1000 ms, so nothing runs and last_tick stays. At 2001 the difference is
  // 1001: the handler runs and the next reading, 2002, is stored.
  clock_now = 2000;
  EXPECT_EQ(PeriodicUpdate(), 1);
  EXPECT_TRUE(Platform().contexts.empty()) << "exactly a second is not more";
  EXPECT_EQ(gPeriodicBlock->last_tick, 1000u);
  clock_now = 2001;
  PeriodicUpdate();
  EXPECT_EQ(Platform().contexts, (Strings{"0 2 0", "0 32769 2"}));
  EXPECT_EQ(gPeriodicBlock->last_tick, 2002u) << "the tick read after the handler";
  // These two values lie on either side of the states 1 to 10 that report something.
  for (int32_t state : {0, 11}) {
    Platform().contexts.clear();
    gPeriodicBlock->state = state;
    RunOnce();
    EXPECT_TRUE(Platform().contexts.empty()) << state;
  }
}

TEST_F(PeriodicTest, EachStateReportsItsValuesForPlayersAndOthers) {
  // Maps the first player to user 2, which differs from the map's index. State 3 then reports 3
  // for user 2 and 1 for user 1, who is not that player.
  gPadBlock->player_map[0] = 2;
  struct Case {
    const char* name;
    void (*set)();
    int32_t mode, platform_mode;
    std::vector<int32_t> users;
    Strings contexts;
  };
  // Each expected string is a user, an id and a value, in the order of the user list. Id 2 carries
  // the game mode. In "4 mode 0" user 1 is the one named by the setter and gets the value 5 under
  // id 1, while user 3 gets just the mode and the 1 for others. The same setter reports its 5
  // under id 5 in mode 1.
  const Case cases[] = {
      {"1", [] { gPeriodicBlock->state = 1; }, 0, 0, {0, 1}, {"0 32769 0", "1 32769 0"}},
      {"2", [] { PeriodicSetState2(); }, 3, 0, {1}, {"1 2 3", "1 32769 2"}},
      {"3", [] { PeriodicSetState3(); }, 0, 0, {2, 1}, {"2 2 0", "2 32769 3", "1 2 0", "1 32769 1"}},
      {"4 mode 0",
       [] { PeriodicSetState4(5, 1); },
       0,
       0,
       {1, 3},
       {"1 2 0", "1 1 5", "1 32769 4", "3 2 0", "3 32769 1"}},
      {"4 mode 1", [] { PeriodicSetState4(5, 1); }, 1, 0, {1}, {"1 2 1", "1 5 5", "1 32769 5"}},
      {"4 mode 2", [] { PeriodicSetState4(5, 1); }, 2, 0, {1}, {"1 2 2", "1 0 0", "1 32769 14"}},
      {"5 mode 0, platform mode 1",
       [] { PeriodicSetState5(2, 0, 3); },
       0,
       1,
       {0, 1, 3},
       {"0 2 0", "0 3 2", "0 32769 7", "1 2 0", "1 32769 1", "3 2 0", "3 3 2", "3 32769 7"}},
      {"5 mode 0, platform mode 0", [] { PeriodicSetState5(2, 0, 3); }, 0, 0, {0}, {"0 2 0", "0 3 2", "0 32769 14"}},
      {"5 mode 1", [] { PeriodicSetState5(1, 0, 3); }, 1, 0, {3}, {"3 2 1", "3 3 1", "3 32769 7"}},
      {"6 mode 0", [] { PeriodicSetState6(0, 1); }, 0, 0, {1, 2}, {"1 2 0", "1 32769 13", "2 2 0", "2 32769 1"}},
      {"6 mode 1", [] { PeriodicSetState6(0, 1); }, 1, 0, {0}, {"0 2 1", "0 32769 6"}},
      {"7", [] { PeriodicSetState7(0, 1); }, 0, 0, {1}, {"1 2 0", "1 32769 8"}},
      {"8", [] { PeriodicSetState8(0); }, 0, 0, {0, 1}, {"0 2 0", "0 32769 9", "1 2 0", "1 32769 1"}},
      {"9", [] { PeriodicSetState9(1); }, 0, 0, {1}, {"1 2 0", "1 32769 10"}},
      {"10 mode 0", [] { PeriodicSetState10(0, 2); }, 0, 0, {2}, {"2 2 0", "2 32769 11"}},
      {"10 mode 4", [] { PeriodicSetState10(0, 2); }, 4, 0, {2}, {"2 2 4", "2 32769 12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The init sets the state to 2, so it has to come before the case's setter or it would undo
    // the state under test.
    PeriodicInit(c.mode);
    c.set();
    Platform().mode = c.platform_mode;
    Platform().users = c.users;
    Platform().contexts.clear();
    RunOnce();
    EXPECT_EQ(Platform().contexts, c.contexts);
  }
}

TEST_F(PeriodicTest, TableIndexesAreKeptWithinTheirTables) {
  qvr1::testing::LogCapture log;
  // The tables take 0 to 28 for value B and 0 to 3 for value A. An index outside is moved to the
  // nearer end and logged, so 29 becomes 28, 4 becomes 3 and -1 becomes 0.
  PeriodicSetState4(29, 1);
  EXPECT_EQ(gPeriodicBlock->value_b, 28);
  PeriodicSetState5(4, 0, 1);
  EXPECT_EQ(gPeriodicBlock->value_a, 3);
  PeriodicSetState5(-1, 0, 1);
  EXPECT_EQ(gPeriodicBlock->value_a, 0);
  EXPECT_EQ(log.messages(), (Strings{"periodic service: value B 29 lies outside 0 to 28; 28 is kept",
                                     "periodic service: value A 4 lies outside 0 to 3; 3 is kept",
                                     "periodic service: value A -1 lies outside 0 to 3; 0 is kept"}));
}

TEST_F(PeriodicTest, ServiceOperations) {
  EXPECT_EQ(MainPlatformCall(), 1);
  EXPECT_EQ(*gMainPlatformFlag, 1);
  PlatformNotifyStart();
  EXPECT_EQ(Platform().calls, (Strings{"startup 0", "notify 44"}));
  // Status 4 alone counts as ready. Its neighbours 3 and 5 are tried as well, which rules out a
  // test for "at least" or "at most".
  for (const auto& [status, ready] : {std::pair{4, 1}, {0, 0}, {3, 0}, {5, 0}}) {
    Platform().status = status;
    EXPECT_EQ(PlatformQueryReady(), ready) << status;
  }
  Platform().mode = 7;
  EXPECT_EQ(PlatformQueryMode(), 7);
  EXPECT_EQ(PlatformAlwaysTrue(), 1);
}

TEST_F(PeriodicTest, SaveOperationsStartOnlyForTheActiveSignedInOwnerOfTheSave) {
  struct Case {
    const char* name;
    int32_t periodic_state, active_user;
    uint32_t creator;
    int32_t save_user;
    bool started;
  };
  // The columns are the periodic state, the active user, the creator flag, the save's user and
  // whether the operation starts. States 2 and 3 are refused and 4 and 5 can pass. The creator
  // flag matters once the save has a user: "running" starts with the flag at 0 because there is
  // none. The last row starts although the active user is 0 and the save's user 1, so the flag
  // decides and not a comparison of the two numbers.
  const Case cases[] = {
      {"running", 4, 0, 0, kNoSaveUser, true},        {"state 3", 3, 0, 0, kNoSaveUser, false},
      {"state 2", 2, 0, 1, kNoSaveUser, false},       {"no active user", 5, kNoActiveUser, 1, kNoSaveUser, false},
      {"not signed in", 5, 3, 1, kNoSaveUser, false}, {"another's save", 5, 0, 0, 1, false},
      {"the owner's save", 5, 0, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform().calls.clear();
    gPeriodicBlock->state = c.periodic_state;
    gSaveState->active_user = c.active_user;
    gSaveState->user_is_creator = c.creator;
    gGameState->save_user = c.save_user;
    EXPECT_EQ(FlowSaveOperation(9), c.started ? 1 : 0);
    EXPECT_EQ(Platform().calls, c.started ? Strings{"run 9"} : Strings{});
  }
}

TEST_F(PeriodicTest, SaveOperationTablesGiveTheKinds) {
  // These three values meet the conditions of the "running" case above, so a missing run can only
  // come from the tables or from FlowSaveIfSet.
  gPeriodicBlock->state = 4;
  gSaveState->active_user = 0;
  gGameState->save_user = kNoSaveUser;
  qvr1::testing::LogCapture log;
  for (int32_t index : {0, 3, 6, 25, 28, -1, 29}) FlowSaveOperationByIndex(index);
  for (int32_t index : {0, 1, 2, 3}) FlowSaveOperationByIndexB(index);
  FlowSaveIfSet(0);
  FlowSaveIfSet(1);
  // Ten of the calls have an argument in range, yet eight operations run and the log names only
  // the three outside, so a call in range may start nothing without a message.
  EXPECT_EQ(Platform().calls, (Strings{"run 2", "run 5", "run 12", "run 13", "run 14", "run 15", "run 16", "run 20"}));
  EXPECT_EQ(log.messages(), (Strings{"FlowSaveOperationByIndex: index -1 lies outside the table",
                                     "FlowSaveOperationByIndex: index 29 lies outside the table",
                                     "FlowSaveOperationByIndexB: index 3 lies outside the table"}));
}

}  // namespace
