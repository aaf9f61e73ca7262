/*
 * Runs the effect task list through creation, the update and draw passes, and deletion, with
 * callbacks that write what they were called for into a shared log. Create makes a record whose
 * update and draw functions are such callbacks, and Run empties the log, makes one pass and
 * returns the lines it left. The order of those lines shows the order in which the pass met the
 * records. The draw callback also notes a nonzero draw-state flag, so the log tells in which state
 * each draw was made. SetUp clears the log and initializes the list before each test.
 */
#include "game/services/effects/effect_tasks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_test.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
// The name lies at the start of the record, so the task's address is also the name's. The limit of
// 16 is needed because a full name has no terminator.
std::string NameOf(uint32_t task) { return rex::ReadGuestString(task, 16); }

}  // namespace

void FwEffectUpdate(uint32_t task) { Log().push_back("update " + NameOf(task)); }
// A draw made with the draw-state flag set names the flag's value.
void FwEffectDraw(uint32_t task) {
  const uint32_t state = *gDrawStateFlag;
  Log().push_back("draw " + NameOf(task) + (state != 0 ? " in state " + std::to_string(state) : ""));
}
// Logs first, while the record is still live, since the name is read out of the record that the
// next call frees.
void FwEffectDeleteSelf(uint32_t task) {
  FwEffectUpdate(task);
  EffectTaskDelete(task);
}
REX_FUNC(FwEffectUpdate);
REX_FUNC(FwEffectDraw);
REX_FUNC(FwEffectDeleteSelf);

namespace {

using Names = std::vector<std::string>;

class EffectTasksTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Log().clear();
    EffectTaskInit();
  }

  // Returns the new record's guest address, or 0 when the list is full. Update is a template
  // argument so that a test can swap in another registered callback, such as the one that deletes
  // itself.
  template <auto Update = &FwEffectUpdate>
  static uint32_t Create(const std::string& name, uint32_t priority, uint32_t flags = 0) {
    // Larger than the record's 16 name bytes, so an overlong name reaches EffectTaskCreate uncut
    // and the cutting is left to the code under test.
    rex::GuestStackAllocation text(64);
    rex::WriteGuestString(text.address(), name, 64);
    const uint32_t task =
        EffectTaskCreate(priority, text.address(), 0x1234, rex::GuestAddressOfFunction<&FwEffectDraw>(),
                         rex::GuestAddressOfFunction<Update>());
    // EffectTaskCreate takes no flags and leaves the old ones in a reused record, so they are
    // written here even when they are 0.
    if (task != 0) rex::GuestPtr<EffectTask>(task)->flags = flags;
    return task;
  }
  template <typename Pass>
  static Names Run(Pass pass) {
    Log().clear();
    pass();
    return Log();
  }
};

// The three equal priorities come out in the order of creation. The records with 10 and 30 are
// made last, yet are drawn first and last.
TEST_F(EffectTasksTest, PassesMeetRecordsInAscendingPriorityOlderFirst) {
  Create("a", 20);
  Create("b", 20);
  Create("c", 20);
  EXPECT_EQ(Run(EffectTaskRunAll), (Names{"update a", "update b", "update c"}));
  Create("low", 10);
  Create("high", 30);
  EXPECT_EQ(Run(EffectTaskDrawDefault), (Names{"draw low", "draw a", "draw b", "draw c", "draw high"}));
}

struct PassCase {
  const char* pass_name;
  void (*pass)();
  Names expected;
  uint32_t state_after;
};

// The record with 0x3 carries two flags and shows up in both the flag 1 and the flag 2 pass. The
// one with 0x100 beside 0x8 shows that a pass tests its own bit and not the whole value. The
// default pass takes just the record without flags.
TEST_F(EffectTasksTest, EachDrawPassSelectsItsFlagAndDrawsInTheSwitchedStateWhereItShould) {
  Create("plain", 1, 0x0);
  Create("one-two", 2, 0x3);
  Create("four", 3, 0x4);
  Create("eight", 4, 0x8 | 0x100);
  // Each pass starts in a state of the caller's; a switching pass sets 1 and then 0.
  constexpr uint32_t kCallersState = 5;
  const std::vector<PassCase> cases = {
      {"default", EffectTaskDrawDefault, {"draw plain in state 5"}, kCallersState},
      {"flag 1", EffectTaskDrawFlag1, {"draw one-two in state 1"}, 0},
      {"flag 2", EffectTaskDrawFlag2, {"draw one-two in state 1"}, 0},
      {"flag 4", EffectTaskDrawFlag4, {"draw four in state 1"}, 0},
      {"flag 8", EffectTaskDrawFlag8, {"draw eight in state 5"}, kCallersState},
  };
  for (const PassCase& test : cases) {
    SCOPED_TRACE(test.pass_name);
    *gDrawStateFlag = kCallersState;
    EXPECT_EQ(Run(test.pass), test.expected);
    EXPECT_EQ(*gDrawStateFlag, test.state_after) << "the state after the pass";
  }
}

TEST_F(EffectTasksTest, FlagTwoPassDrawsAtMostNineteenOfTheCappedPriority) {
  // At a limit of 19, the first round draws every capped record. The second draws capped0 to
  // capped18 and skips the last six.
  for (uint32_t count : {19u, 25u}) {
    SCOPED_TRACE(count);
    // Empties the list again, or the records of the first round would count towards the second.
    EffectTaskInit();
    for (uint32_t i = 0; i < count; ++i) Create("capped" + std::to_string(i), kEffectCappedPriority, 0x2);
    // Comes after the capped records in the walk, so its draw proves that reaching the limit skips
    // records and does not end the pass.
    Create("other", kEffectCappedPriority + 1, 0x2);
    Names expected;
    for (uint32_t i = 0; i < std::min(count, kEffectCappedDrawLimit); ++i) {
      expected.push_back("draw capped" + std::to_string(i) + " in state 1");
    }
    expected.push_back("draw other in state 1");
    EXPECT_EQ(Run(EffectTaskDrawFlag2), expected);
    EXPECT_EQ(*gDrawStateFlag, 0u) << "the state after the pass";
  }
}

TEST_F(EffectTasksTest, DeletionUnlinksOnlyRecordsOfTheSlotTable) {
  const uint32_t a = Create("a", 5);
  Create("b", 7);
  Create("c", 5);
  Create("d", 9);
  // Valid guest memory in the form of a record, but outside the slot table. Deleting it, like
  // deleting 0, must leave the count at 4.
  rex::GuestLocal<EffectTask> stranger;
  EffectTaskDelete(stranger.address());
  EffectTaskDelete(0);
  EXPECT_EQ(gEffectTaskList->live_count, 4u);
  // Removes a and c, both of priority 5, and takes the count from 4 to 2.
  EffectTaskDeleteByPriority(5);
  EXPECT_EQ(Run(EffectTaskRunAll), (Names{"update b", "update d"}));
  EXPECT_EQ(gEffectTaskList->live_count, 2u);
  EffectTaskDelete(a);  // already free
  EXPECT_EQ(gEffectTaskList->live_count, 2u);
}

// The pass must still reach the record after the one that frees itself in its own update. The
// second run shows that the record is really gone.
TEST_F(EffectTasksTest, RecordDeletingItselfDuringAPassLetsTheWalkGoOn) {
  Create("before", 1);
  Create<&FwEffectDeleteSelf>("self", 2);
  Create("after", 3);
  EXPECT_EQ(Run(EffectTaskRunAll), (Names{"update before", "update self", "update after"}));
  EXPECT_EQ(Run(EffectTaskRunAll), (Names{"update before", "update after"}));
}

TEST_F(EffectTasksTest, ReusedRecordKeepsItsFlagsAndWorkUntilTheCreatorSetsThem) {
  const uint32_t old = Create("old", 1, 0x4);
  rex::GuestPtr<EffectTask>(old)->work[0] = 0x5A;
  EffectTaskDelete(old);
  rex::GuestStackAllocation text(16);
  rex::WriteGuestString(text.address(), "new", 16);
  // Called directly because the fixture's Create would overwrite the flags that this test wants to
  // find unchanged.
  const uint32_t reused = EffectTaskCreate(2, text.address(), 9, 0, 0);
  // The checks below mean something only if the freed record is the one handed out again.
  ASSERT_EQ(reused, old);
  EXPECT_EQ(rex::GuestPtr<EffectTask>(reused)->flags, 0x4u);
  EXPECT_EQ(rex::GuestPtr<EffectTask>(reused)->work[0], 0x5A);
  EXPECT_EQ(rex::GuestPtr<EffectTask>(reused)->parameter, 9u);
}

TEST_F(EffectTasksTest, NameFillsAtMostSixteenBytesWithoutTerminator) {
  // Of the 20 letters, A to P fill the 16 bytes. The parameter still reads 0x1234, so the
  // remaining four did not spill into it.
  const uint32_t task = Create("ABCDEFGHIJKLMNOPQRST", 1);
  EXPECT_EQ(rex::ReadGuestString(task, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(rex::GuestPtr<EffectTask>(task)->parameter, 0x1234u);
}

TEST_F(EffectTasksTest, FullListRefusesTheNextRecord) {
  for (uint32_t i = 0; i < kEffectTaskCapacity; ++i) ASSERT_NE(Create("fx", i), 0u);
  EXPECT_EQ(Create("one more", 1), 0u);
  EXPECT_EQ(gEffectTaskList->live_count, kEffectTaskCapacity);
}

TEST_F(EffectTasksTest, CurrentResourceFollowsTheWorkRecordsCurrentEntry) {
  rex::GuestLocal<std::array<uint8_t, 3 * kEffectWorkEntrySize>> entries;
  rex::GuestLocal<std::array<rex::be<uint32_t>, 2>> record;
  (*record)[1] = 0xCAFE;
  // Fills the record field of entry 2, the third of the three, to match current_index below. The
  // resource is the second word of the record that this field points to.
  rex::Store<uint32_t>(entries.address() + 2 * kEffectWorkEntrySize + kEffectWorkEntryRecord, record.address());
  gEffectWork->installed.entries = entries.address();
  gEffectWork->current_index = 2;
  EXPECT_EQ(EffectCurrentResource(), 0xCAFEu);
}

}  // namespace
