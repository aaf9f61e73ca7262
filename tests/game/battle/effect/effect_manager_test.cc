// The effect manager: the frame task's copy of the battle's time and view, a
// player's effects ended when its action changes, the fighter's effect
// events split into handler and phase with the action's level and hit value,
// the general hook, refusals, and the manager's tasks started and ended.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/node_pool.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// The handlers below note each call here as fighter, code and phase, in the order made, so the
// tests can check both what was called and what was skipped.
std::vector<std::tuple<uint32_t, int32_t, int32_t>> gEffectEventCalls;
int32_t gEffectExits = 0;

}  // namespace

// The handlers stand outside the unnamed namespaces and are registered with REX_FUNC, since the
// tests put their guest addresses into the handler tables.
void EffectEventHandler(uint32_t fighter, int32_t code, int32_t phase) {
  gEffectEventCalls.emplace_back(fighter, code, phase);
}
REX_FUNC(EffectEventHandler);
// A general hook is given no phase; the -1 noted in its place tells its calls from those of a
// character's handler.
void EffectHookHandler(uint32_t fighter, int32_t code) { gEffectEventCalls.emplace_back(fighter, code, -1); }
REX_FUNC(EffectHookHandler);
void EffectManagerCountExit(uint32_t /*node*/) { ++gEffectExits; }
REX_FUNC(EffectManagerCountExit);

namespace {

class EffectManagerTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The list is global and outlives a test, so calls left from an earlier one would spoil the
    // counts.
    gEffectEventCalls.clear();
  }
};

TEST_F(EffectManagerTest, AnEventCodeSelectsTheCharactersHandlerAndPhase) {
  const int32_t character = Fighter(1).character;
  // 0x1A5 is 421, which is 13 x 32 + 5: handler 13, phase 5. Adding 512 leaves both parts as they
  // are, and the handler still receives the full code.
  gFxCharEventHandlers->handlers[character][13] = rex::GuestAddressOfFunction<&EffectEventHandler>();
  FxCallHook(0x1A5, FighterAt(1), 0);
  FxCallHook(0x1A5 + 512, FighterAt(1), 0);  // the group is not used
  using Call = std::tuple<uint32_t, int32_t, int32_t>;
  EXPECT_EQ(gEffectEventCalls, (std::vector<Call>{{FighterAt(1), 0x1A5, 5}, {FighterAt(1), 0x1A5 + 512, 5}}));
  // 0x180 is 12 x 32, so it asks for handler 12 with phase 0.
  FxCallHook(0x180, FighterAt(1), 0);  // handler 12 is empty: skipped
  FxCallHook(0x1A5, FighterAt(1), 2);  // another mode does nothing
  EXPECT_EQ(gEffectEventCalls.size(), 2u);
  gFxEventHandlers->handlers[7] = rex::GuestAddressOfFunction<&EffectHookHandler>();
  // Mode 1 takes the code itself as the index into the general table, without splitting it or
  // looking at the character.
  FxCallHook(7, FighterAt(0), 1);
  EXPECT_EQ(gEffectEventCalls.back(), (Call{FighterAt(0), 7, -1}));
}

// With the effect-skill flag the level comes from the move's table entry. Without it, the level is
// how often the move stands in the skill list, so the fourth row gets 1 although its entry says 2.
// The hit value changes only in level 2 rows, and even there 9 stays 9.
TEST_F(EffectManagerTest, TheFirstEventOfAnActionRecordsItsLevelAndHitValue) {
  const struct {
    int16_t effect_skill;
    int16_t level;
    int16_t owned;  // times the move stands in the skill list
    int16_t hit_value;
    int16_t expected_level;
    int16_t expected_hit;
  } cases[] = {
      {1, 2, 0, 25, 2, 41}, {1, 2, 0, 9, 2, 9}, {1, 1, 0, 25, 1, 25}, {0, 2, 1, 25, 1, 25}, {0, 0, 2, 30, 2, 54},
  };
  constexpr int16_t kMove = 230;
  FighterWork& f = Fighter(0);
  FighterParams& params = Work().params.fighter_params[0];
  for (const auto& c : cases) {
    // Every row uses the action word 0x77, so without this the record would still hold that key
    // and the event would not count as the first of its action.
    FxContextClear();
    FxPlayerRecord& r = FxPlayerRecordOf(0);
    r.effect_skill = c.effect_skill;
    // The move is put into entry 1, so the expected move_entry of 1 shows that the table was
    // searched.
    gFxCharMoveEffects->entries[f.character][1] = FxMoveEffect{uint32_t(kMove), c.level, c.hit_value};
    params.skill_count = c.owned;
    for (int32_t k = 0; k < c.owned; ++k) params.skill_ids[k] = kMove;
    f.used_skill = kMove;
    f.action_word = 0x77u;
    // No handler is set for this code; the level and hit value are recorded all the same.
    FxCallHook(3, FighterAt(0), 0);
    EXPECT_EQ(r.action_key, 0x77u);
    EXPECT_EQ(r.move_entry, 1u);
    EXPECT_EQ(r.level, c.expected_level) << c.hit_value;
    EXPECT_EQ(r.hit_value, c.expected_hit) << c.hit_value;
    // Later events of the same action keep what the first recorded.
    gFxCharMoveEffects->entries[f.character][1].hit_value = 99;
    FxCallHook(3, FighterAt(0), 0);
    EXPECT_EQ(r.hit_value, c.expected_hit);
  }
}

// The frame task compares each player's action word with the key in its record. On a difference it
// ends that player's effects, except sequences, and clears the record so that the next event fills
// it anew.
TEST_F(EffectManagerTest, AnActionChangeEndsThePlayersEffectsButNotItsSequences) {
  FxStart();
  const uint32_t sequence = FxNodeAlloc(0, kFxKindSequence);
  ASSERT_NE(FxNodeAlloc(0, 0x2), 0u);  // an owned sub-effect
  ASSERT_NE(FxNodeAlloc(0, 0x4), 0u);  // a timeline effect
  // A node of owner -1 belongs to no player, so an action change must leave it alone even though
  // its kind covers everything.
  const uint32_t unowned = FxNodeAlloc(-1, kFxKindAll);
  const uint32_t other = FxNodeAlloc(1, 0x4);
  FxPlayerRecord& r = FxPlayerRecordOf(0);
  Fighter(0).action_word = 5u;
  Fighter(1).action_word = 8u;
  FxPlayerRecordOf(1).action_key = 8u;
  // Both keys match their action words, so the first run has nothing to end.
  r.action_key = 5u;
  r.aim_valid = 1;
  r.level = 2;
  r.hit_value = 41;
  TaskRunAll();
  EXPECT_EQ(gFxNodeList->count, 5u) << "no action changed";
  Fighter(0).action_word = 6u;
  Work().time_step = 0.5f;
  TaskRunAll();
  EXPECT_EQ(gFxSpawnContext->time_step, 0.5f);
  // Of the five nodes only player 0's two effects go. The links checked next show that the
  // sequence, the unowned node and player 1's effect remain in their old order.
  EXPECT_EQ(gFxNodeList->count, 3u);
  EXPECT_EQ(gFxNodeList->head.next, sequence);
  EXPECT_EQ(FxNodeAt(sequence).next, unowned);
  EXPECT_EQ(FxNodeAt(unowned).next, other);
  EXPECT_EQ(r.action_key, 0u);
  EXPECT_EQ(r.aim_valid, 0);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.hit_value, 0);
  // A record whose key is 0 sees no change at all.
  Fighter(0).action_word = 7u;
  TaskRunAll();
  EXPECT_EQ(gFxNodeList->count, 3u);
  FxTerm();
}

TEST_F(EffectManagerTest, NegativeCodesAndUnknownCharactersAreRefused) {
  qvr1::testing::LogCapture log;
  // A handler is present for this character, so the empty call list comes from the refusals and
  // not from an empty table.
  gFxCharEventHandlers->handlers[Fighter(0).character][0] = rex::GuestAddressOfFunction<&EffectEventHandler>();
  FxCallHook(-5, FighterAt(0), 0);
  // In mode 1 this code lies outside the general table and is refused like the negative one.
  FxCallHook(16, FighterAt(0), 1);
  // Valid characters run from 0 to one below the count, so this is the first that has no row in
  // the tables.
  Fighter(0).character = kCharacterCount;
  FxCallHook(1, FighterAt(0), 0);
  EXPECT_TRUE(gEffectEventCalls.empty());
  // A refused event must not record the action either, or a later valid one would no longer count
  // as the first.
  EXPECT_EQ(FxPlayerRecordOf(0).action_key, 0u);
  const std::vector<std::string> messages = log.messages();
  ASSERT_EQ(messages.size(), 3u);
  for (const std::string& m : messages) EXPECT_NE(m.find("refused"), std::string::npos) << m;
}

TEST_F(EffectManagerTest, TheManagersTasksStartAndEndTogether) {
  FxStart();
  std::vector<uint32_t> priorities;
  // The walk ends at the list's tail, which is a link inside the list itself and no task. The
  // priorities come out in rising order.
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    priorities.push_back(rex::GuestPtr<TaskRecord>(task)->priority);
  }
  EXPECT_EQ(priorities, (std::vector<uint32_t>{0x3000, 0x3001, 0x3002, 0x3004}));
  FxRestart();
  // A restart leaves the old tasks to be ended by the next run; were they to stay, eight would be
  // alive here.
  TaskRunAll();
  EXPECT_EQ(gTaskList->live_count, 4u) << "the restart ended the first four";
  FxTerm();
  TaskRunAll();
  EXPECT_EQ(gTaskList->live_count, 0u);
}

// Nodes belong to a pool that is reset on its own, so the release has to kill and unlink them
// first. A node still linked would leave the list pointing into memory the pool hands out again.
TEST_F(EffectManagerTest, TheReleaseLeavesNoNodeLinkedAcrossThePoolsReset) {
  gEffectExits = 0;
  // The owners alternate, three nodes for player 0 and two for player 1, so the release has to
  // reach both.
  for (int32_t k = 0; k < 5; ++k) {
    const uint32_t node = FxNodeAlloc(k % 2, 0x2);
    FxNodeAt(node).exit = rex::GuestAddressOfFunction<&EffectManagerCountExit>();
  }
  FxReleaseResources();
  EXPECT_EQ(gEffectExits, 5) << "each exit once";
  EXPECT_EQ(gFxNodeList->count, 0u);
  // An empty list is one whose head links straight to its tail.
  EXPECT_EQ(gFxNodeList->head.next, rex::GuestAddressOf(&gFxNodeList->tail));
  FxNodeKill(-1, kFxKindAll);
  EXPECT_EQ(gEffectExits, 5) << "nothing left to kill again";
  NodePoolInit();
  EXPECT_EQ(gNodePool->count, 0);
  // After the reset a node can be taken again, so the list and the pool still work together.
  EXPECT_NE(FxNodeAlloc(0, 0x2), 0u);
}

}  // namespace
