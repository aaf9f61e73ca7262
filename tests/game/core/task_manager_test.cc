/*
 * Checks the task manager by creating guest tasks whose functions write to a shared log, running
 * passes over them, and comparing the log and the linked list with what is expected. The fixture
 * builds a new task system for each test, and its helpers create a task, run one pass and list the
 * linked names. A kill calls the exit function at once, but the record goes back only at the end
 * of a pass, so the group and range tests run a frame before they look at the list.
 */
#include "game/core/tasks/task_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_priorities.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// Shared with the task functions, which get only a task address and cannot reach the fixture. It
// outlives each test, so SetUp has to empty it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
std::string NameOf(uint32_t task) { return rex::ReadGuestString(task, 16); }

}  // namespace

// Task functions of the tests. work[0] of a task carries the priority of the
// child that FwTaskSpawn creates, or the task that FwTaskKillOther kills.
void FwTaskRecord(uint32_t task) { Log().push_back(NameOf(task)); }
void FwTaskExit(uint32_t task) { Log().push_back("exit " + NameOf(task)); }
// Logs before the kill because TaskKill calls the exit function at once: the log then reads
// "self", "exit self".
void FwTaskKillSelf(uint32_t task) {
  FwTaskRecord(task);
  TaskKill(task);
}
void FwTaskKillOther(uint32_t task) {
  FwTaskRecord(task);
  TaskKill(rex::GuestPtr<TaskRecord>(task)->work[0]);
}
// Spawns one child only: the task replaces its own update function, so from its next pass on it
// just logs its name. The child gets no exit function.
void FwTaskSpawn(uint32_t task) {
  FwTaskRecord(task);
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&FwTaskRecord>();
  rex::GuestStackAllocation name(16);
  rex::WriteGuestString(name.address(), "child", 16);
  TaskCreate(rex::GuestAddressOfFunction<&FwTaskRecord>(), 0, rex::GuestPtr<TaskRecord>(task)->work[0], 1, 1,
             name.address());
}
REX_FUNC(FwTaskRecord);
REX_FUNC(FwTaskExit);
REX_FUNC(FwTaskKillSelf);
REX_FUNC(FwTaskKillOther);
REX_FUNC(FwTaskSpawn);

namespace {

constexpr uint32_t kCount = 256;

class TaskManagerTest : public qvr1::testing::GuestTest {
 protected:
  // The base fixture has to be up before the task system allocates guest memory; TearDown goes in
  // the reverse order.
  void SetUp() override {
    GuestTest::SetUp();
    Log().clear();
    TaskSystemInit(kCount, 64);
  }
  void TearDown() override {
    FreePool();
    GuestTest::TearDown();
  }
  static void FreePool() {
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
  }
  // Frees the old records and ring first, since initialising again overwrites the list's pointers
  // to them. Task addresses taken before the call are no longer valid.
  static void Reinit(int32_t count, int32_t user_size) {
    FreePool();
    TaskSystemInit(count, user_size);
  }

  // An Update of nullptr gives update address 0, an idle task. The text buffer holds 64 bytes,
  // more than the 16 of a record's name, so that a long name reaches TaskCreate whole and is cut
  // there.
  template <auto Update = &FwTaskRecord>
  uint32_t Create(const std::string& name, uint32_t priority, uint32_t group = 1, uint32_t class_bits = 1) {
    rex::GuestStackAllocation text(64);
    rex::WriteGuestString(text.address(), name, 64);
    uint32_t update = 0;
    if constexpr (Update != nullptr) update = rex::GuestAddressOfFunction<Update>();
    return TaskCreate(update, rex::GuestAddressOfFunction<&FwTaskExit>(), priority, group, class_bits, text.address());
  }
  // Exits logged by kills before the pass are not in the result; a test that wants them reads
  // Log() before calling this.
  std::vector<std::string> RunFrame() {
    Log().clear();
    TaskRunAll();
    return Log();
  }
  // Walks from head.next to the address of the tail node, which is part of the list itself and is
  // no task, so an empty list gives no names.
  static std::vector<std::string> Linked() {
    std::vector<std::string> names;
    const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      names.push_back(NameOf(task));
    }
    return names;
  }
  using Names = std::vector<std::string>;
};

// Priorities compare unsigned: 0xFFFFFFFF runs last, where a signed compare would read it as -1
// and run it first.
TEST_F(TaskManagerTest, RunsInAscendingPriorityAndCreationOrderAmongEquals) {
  Create("a", 10);
  Create("b", 10);
  Create("top", 0xFFFFFFFF);
  Create("c", 10);
  EXPECT_EQ(RunFrame(), (Names{"a", "b", "c", "top"}));
  Create("first", 5);
  EXPECT_EQ(RunFrame(), (Names{"first", "a", "b", "c", "top"}));
}

// One of two tasks dies, so one stays live, and the one record returned to the ring leaves put at
// 1.
TEST_F(TaskManagerTest, SelfKillRunsOnceAndReturnsTheRecordAtTheEndOfThePass) {
  Create<&FwTaskKillSelf>("self", 1);
  Create("after", 2);
  EXPECT_EQ(RunFrame(), (Names{"self", "exit self", "after"}));
  EXPECT_EQ(gTaskList->live_count, 1u);
  EXPECT_EQ(gTaskList->put, 1u);
  EXPECT_EQ(Linked(), (Names{"after"}));
  EXPECT_EQ(RunFrame(), (Names{"after"}));
}

TEST_F(TaskManagerTest, KilledLaterTaskIsSkippedAndADeadTaskIsNotKilledAgain) {
  const uint32_t killer = Create<&FwTaskKillOther>("killer", 1);
  const uint32_t victim = Create("victim", 2);
  // Filled in after both tasks exist, because the killer needs the victim's address.
  rex::GuestPtr<TaskRecord>(killer)->work[0] = victim;
  EXPECT_EQ(RunFrame(), (Names{"killer", "exit victim"}));
  Log().clear();
  TaskKill(victim);  // already returned to the ring, still marked dead
  EXPECT_TRUE(Log().empty());
}

TEST_F(TaskManagerTest, IdleTaskIsKeptTimedAndKillable) {
  const uint32_t idle = Create<nullptr>("idle", 3);
  // Starts at -1 so that a run of 0 ms beats it; an unsigned compare would see 0xFFFFFFFF and keep
  // that.
  TaskTrailerOf(idle)->longest_run_ms = -1;
  EXPECT_TRUE(RunFrame().empty());
  EXPECT_EQ(TaskTrailerOf(idle)->last_run_ms, 0);
  EXPECT_EQ(TaskTrailerOf(idle)->longest_run_ms, 0);  // compared signed
  EXPECT_EQ(Linked(), (Names{"idle"}));
  // The first kill logs the exit although the task has no update function; the second finds it
  // dead and logs nothing.
  TaskKill(idle);
  TaskKill(idle);
  EXPECT_EQ(Log(), (Names{"exit idle"}));
  RunFrame();
  EXPECT_TRUE(Linked().empty());
}

// A child at the spawner's own priority 10 is linked behind it, so the running pass still reaches
// it. A child at 5 lands in front of the running task at 20 and waits for the next pass, where it
// comes first.
TEST_F(TaskManagerTest, TaskCreatedDuringAPassRunsThenOnlyWhenNotEarlierThanTheRunningOne) {
  const uint32_t late = Create<&FwTaskSpawn>("spawn-late", 10);
  rex::GuestPtr<TaskRecord>(late)->work[0] = 10;
  EXPECT_EQ(RunFrame(), (Names{"spawn-late", "child"}));

  const uint32_t early = Create<&FwTaskSpawn>("spawn-early", 20);
  rex::GuestPtr<TaskRecord>(early)->work[0] = 5;
  EXPECT_EQ(RunFrame(), (Names{"spawn-late", "child", "spawn-early"}));
  EXPECT_EQ(RunFrame(), (Names{"child", "spawn-late", "child", "spawn-early"}));
}

struct GroupKillCase {
  uint32_t group_mask;
  uint32_t mode;
  std::vector<std::string> survivors;
};

// A group mask of 0 matches every group. In the last case "both" and "none" are in group 0x10:
// "both" has class bits 0x3 and dies, while "none" has no class bit for mode 0 to match and lives.
TEST_F(TaskManagerTest, KillGroupMatchesGroupBitsAndTheModesClassTest) {
  const std::vector<GroupKillCase> cases = {
      {0, 0, {"none"}},                        // any class bit of 0x3
      {0, 1, {"one", "two", "none"}},          // all of 0x3
      {0, 2, {"one", "both", "two"}},          // no bit of 0x3
      {0, 3, {"both"}},                        // not all of 0x3
      {0, 5, {"one", "both", "two", "none"}},  // no such mode
      {0x10, 0, {"one", "two", "none"}},       // only the tasks of group 0x10
  };
  for (const GroupKillCase& test : cases) {
    SCOPED_TRACE(testing::Message() << "group mask " << test.group_mask << ", mode " << test.mode);
    // A new system for each case, so that survivors of the one before are not listed again.
    Reinit(kCount, 64);
    Create("one", 1, 0x01, 0x1);
    Create("both", 2, 0x10, 0x3);
    Create("two", 3, 0x01, 0x2);
    Create("none", 4, 0x10, 0x0);
    TaskKillGroup(test.group_mask, 0x3, test.mode);
    RunFrame();
    EXPECT_EQ(Linked(), test.survivors);
  }
}

// In the first call "eleven" is inside the range but in group 0x1, so only "ten-b" dies. The
// second call has equal ends and a group mask of 0, and takes "ten-a".
TEST_F(TaskManagerTest, KillPriorityRangeKillsInclusiveRangeOfMatchingGroups) {
  Create("nine", 9, 0x1);
  Create("ten-a", 10, 0x1);
  Create("ten-b", 10, 0x2);
  Create("eleven", 11, 0x1);
  TaskKillPriorityRange(10, 11, 0x2);
  RunFrame();
  EXPECT_EQ(Linked(), (Names{"nine", "ten-a", "eleven"}));
  TaskKillPriorityRange(10, 10, 0);
  RunFrame();
  EXPECT_EQ(Linked(), (Names{"nine", "eleven"}));
}

// The name sits at the start of the record: 15 of the 20 letters fill bytes 0 to 14, and byte 15
// is the terminator.
TEST_F(TaskManagerTest, NameIsCutToFifteenCharactersAndTerminated) {
  const uint32_t task = Create("abcdefghijklmnopqrst", 1);
  EXPECT_EQ(NameOf(task), "abcdefghijklmno");
  EXPECT_EQ(rex::Load<uint8_t>(task + 15), 0);
}

// A host-text name reaches the record as TaskCreate keeps any name: at most
// fifteen characters, always terminated; the other words pass through.
TEST_F(TaskManagerTest, NamedCreationWritesTheNameAndPassesTheWords) {
  struct Case {
    std::string_view name;
    std::string kept;
  };
  // The slice has no terminator behind its five characters, the next one being '-', so the copy
  // has to go by the view's length.
  const Case cases[] = {
      {"flow", "flow"},
      {"", ""},
      {"exactly15chars!", "exactly15chars!"},
      {"sixteen-chars-xy", "sixteen-chars-x"},
      {"a name far longer than the room", "a name far long"},
      {std::string_view("slice-and-rest").substr(0, 5), "slice"},
  };
  for (const Case& c : cases) {
    const uint32_t exit = rex::GuestAddressOfFunction<&FwTaskExit>();
    const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&FwTaskRecord>(), exit, 7, 4, 9, c.name);
    ASSERT_NE(task, 0u) << c.name;
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    EXPECT_EQ(NameOf(task), c.kept);
    EXPECT_EQ(rex::Load<uint8_t>(task + kTaskNameLength), 0) << c.name;
    EXPECT_EQ(record.update, rex::GuestAddressOfFunction<&FwTaskRecord>());
    EXPECT_EQ(record.exit, exit);
    EXPECT_EQ(record.priority, 7u);
    EXPECT_EQ(record.group_bits, 4u);
    EXPECT_EQ(record.class_bits, 9u);
  }
}

TEST_F(TaskManagerTest, NamedCreationIsRefusedAndLoggedAsTaskCreateIs) {
  // With a single record the second creation must fail. The message quotes the name as cut: "a
  // refused long " is 15 characters with its last space.
  Reinit(1, 64);
  ASSERT_NE(TaskCreateNamed(0, 0, 1, 1, 1, "first"), 0u);
  qvr1::testing::LogCapture log;
  EXPECT_EQ(TaskCreateNamed(0, 0, 1, 1, 1, "a refused long name"), 0u);
  EXPECT_TRUE(log.ContainsPrefix("TaskCreate: all 1 task records are in use; \"a refused long \" is not created"));
}

// The first record handed out is at the start of the block. After the pass the ring holds only
// that record, so the next creation gets the same address.
TEST_F(TaskManagerTest, AllRecordsCanBeLiveAndCreationBeyondIsRefused) {
  const uint32_t first = Create("0", 1);
  EXPECT_EQ(first, gTaskList->records);
  for (uint32_t i = 1; i < kCount; ++i) ASSERT_NE(Create(std::to_string(i), 1), 0u);
  EXPECT_EQ(gTaskList->live_count, kCount);
  EXPECT_EQ(Create("refused", 1), 0u);
  TaskKill(first);
  EXPECT_EQ(Create("still refused", 1), 0u);  // a killed record returns only at the end of a pass
  RunFrame();
  EXPECT_EQ(Create("reused", 1), first);
  EXPECT_EQ(Linked().size(), kCount);
}

TEST_F(TaskManagerTest, UserAreaRoundsUpToSixtyFourBytes) {
  const std::vector<std::pair<int32_t, uint32_t>> sizes = {{0, 0}, {1, 64}, {64, 64}, {65, 128}};
  for (const auto& [requested, rounded] : sizes) {
    Reinit(4, requested);
    EXPECT_EQ(gTaskList->user_size, rounded);
    const uint32_t a = Create("a", 1);
    const uint32_t b = Create("b", 1);
    // Neighbouring records lie 80 bytes plus the rounded user area apart: a request of 65 gives 80
    // + 128 = 208.
    EXPECT_EQ(b - a, 80 + rounded);
    EXPECT_EQ(TaskTrailerOf(a)->guard, kTaskGuard);
  }
}

// Word 5 of the data block holds the section's offset from the block's start. Here 0x40 points
// past the 32-byte block, as only the address is compared.
TEST_F(TaskManagerTest, CurrentDataSelectsTheSectionAndNullSelectsNone) {
  rex::GuestLocal<std::array<rex::be<uint32_t>, 8>> block;
  (*block)[5] = 0x40;
  TaskSetCurrentData(block.address(), 7);
  EXPECT_EQ(*gTaskCurData, block.address());
  EXPECT_EQ(*gTaskCurSection, block.address() + 0x40);
  EXPECT_EQ(*gTaskCurParam, 7u);
  TaskSetCurrentData(0, 0);
  EXPECT_EQ(*gTaskCurData, 0u);
  EXPECT_EQ(*gTaskCurSection, 0u);
}

// The priority map: a task of a mapped area (by the address of its update
// function) is created only at a priority of its area's ranges.
TEST_F(TaskManagerTest, TasksOfMappedAreasTakeOnlyTheirPriorities) {
  struct Case {
    uint32_t update;
    uint32_t priority;
    bool created;
  };
  // These addresses only select the area; no pass runs in this test, so they are not called.
  constexpr uint32_t kScene = 0x90900040, kUi = 0x90A00040, kFrontend = 0x90D00040, kFixed = 0x82100000;
  const Case cases[] = {
      {kScene, 0, true},         {kScene, 0x1000, true},  {kScene, 0x6000, true},     {kScene, 0xC280, true},
      {kScene, 0x100, false},    {kScene, 0x6001, false}, {kScene, 0xFF00, false},    {kUi, 0xFF00, true},
      {kUi, 0xDFFF, true},       {kUi, 0x9100, true},     {kUi, 0xF000, false},       {kFrontend, 0x1000, true},
      {kFrontend, 0xEFFF, true}, {kFrontend, 0, false},   {kFrontend, 0xF000, false}, {kFixed, 0x7, true},
  };
  rex::GuestStackAllocation name(16);
  rex::WriteGuestString(name.address(), "mapped", 16);
  for (const Case& c : cases) {
    // One capture per case, so that a refusal logged for an earlier priority cannot match here.
    qvr1::testing::LogCapture log;
    const uint32_t task = TaskCreate(c.update, 0, c.priority, 1, 1, name.address());
    EXPECT_EQ(task != 0, c.created) << std::hex << c.update << " at " << c.priority;
    EXPECT_EQ(log.ContainsPrefix("TaskCreate: \"mapped\" of "), !c.created) << std::hex << c.priority;
    if (task != 0) TaskKill(task);
  }
}

// The map names each area at the base tools/areas.txt gives it.
TEST(TaskPriorityMapTest, AreaBasesAreThoseOfTheAreaList) {
  std::ifstream areas(QVR1_AREAS_FILE);
  ASSERT_TRUE(areas) << QVR1_AREAS_FILE;
  std::map<std::string, uint32_t, std::less<>> bases;
  for (std::string line; std::getline(areas, line);) {
    std::istringstream fields(line);
    std::string area, folder, base;
    // Skips comment lines and lines with fewer than three fields.
    if (line.starts_with('#') || !(fields >> area >> folder >> base)) continue;
    bases[area] = static_cast<uint32_t>(std::stoul(base, nullptr, 16));
  }
  // Checked from the map to the list only: an area in the file but not in the map passes.
  for (const AreaTaskPriorities& entry : TaskPriorityMap()) {
    const auto listed = bases.find(entry.area);
    ASSERT_NE(listed, bases.end()) << entry.area;
    EXPECT_EQ(listed->second, entry.base) << entry.area;
  }
}

}  // namespace
