// The effect script commands, each reached by its number in extension set 1
// as a script's call reaches it: the record fields each forwarding command
// writes from its words (word 0 the last pushed), the stack left as it was,
// the common row for slot -1 and a fighter's player row for its slot, a
// fighter slot other than 0 and 1 refused, FxKillAll; the motion waits that
// hold the script until the N-th end of a motion and the drawing hooks; the
// aimed sequence and the shots.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_records.h"
#include "game/battle/effect_script/fx_object_hooks.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_script_thread.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/guest/guest_region.h"

namespace {

// A stack word is 32 raw bits, so a float argument is passed by its bit pattern and not converted
// to a whole number.
uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }
// Does no range check: n must be a record in the table, which ends before 32.
FxRecord& Record(int32_t n) { return gFxRecords->record[n]; }

// Runs script commands as a script's call would and reads back what they wrote to the records, the
// script's work and the shot table.
class FxScriptCommandsTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    thread_.emplace();
    BattleScriptCommandsFill();
    // The slots are crossed on purpose for these tests: slot 0 holds fighter 1 and slot 1 holds
    // fighter 0. A command that used the slot directly as a player number would pick the wrong row
    // and fail.
    gBattleWorkBlock->sequence_fighter = FxFighterOf(1);
    gBattleWorkBlock->sequence_opponent = FxFighterOf(0);
    for (uint32_t k = 0; k < 32; ++k) {
      // The handles tell their source: 0xC0 and 0xC1 are the common models and chunks, 0xD0 and
      // 0xD1 a player's, with the player in bit 8 and the index in the low bits. 0xD1000104 is
      // thus player 1's chunk 4.
      gFxSpawnContext->common.models[k] = 0xC0000000u | k;
      gFxSpawnContext->common.chunks[k] = 0xC1000000u | k;
      for (int32_t p = 0; p < 2; ++p) {
        FxPlayerRecordOf(p).file.models[k] = 0xD0000000u | (p << 8) | k;
        FxPlayerRecordOf(p).file.chunks[k] = 0xD1000000u | (p << 8) | k;
      }
    }
  }
  // Runs the command with its words, word 0 first; the result, and whether the stack pointer stayed.
  uint32_t Run(uint32_t number, const std::vector<uint32_t>& words) {
    ScriptThread& t = ScriptThreadAt(thread_->thread());
    // Pushed in reverse, so that words[0] ends on top of the stack, where the command finds word
    // 0.
    for (auto w = words.rbegin(); w != words.rend(); ++w) ScriptPushWord(t, *w);
    const uint32_t sp = t.v[kRegStack];
    const uint32_t result = ScriptCallCommand(ScriptThreadWork(), thread_->thread(), number << 8 | kScriptCallCommand);
    EXPECT_EQ(uint32_t{t.v[kRegStack]}, sp) << "the stack pointer stays";
    // The command does not take its words off, so the caller does, and the next Run finds the
    // stack as this one did.
    for (size_t k = 0; k < words.size(); ++k) ScriptPopWord(t);
    return result;
  }
  uint32_t ScriptThreadWork() const { return thread_->work(); }

  std::optional<qvr1::testing::BattleScriptThread> thread_;  // made once the task list is up
};

TEST_F(FxScriptCommandsTest, EachCommandForwardsItsWordsToItsRecord) {
  // The rows run in order and some build on earlier ones. Instance time 5.0 is stored as 3.0
  // because the speed was set to 2.0 just before, and binding time 1.5 becomes 1.0 at speed 0.5.
  // Translate adds (1, 2, 3) to the position row's (1, 2, 3), giving x 2 and z 6. The last row
  // resets record 9 and checks that record 8 keeps its speed, so moving a row can break another.
  const struct {
    const char* name;
    uint32_t number;
    std::vector<uint32_t> words;  // word 0 first
    std::function<bool()> written;
  } rows[] = {
      {"model file, common row",
       kScriptCmdFxObjSetModelFile,
       {3, static_cast<uint32_t>(-1), 2},
       [] { return Record(2).model_handle == (0xC0000000u | 3); }},
      {"model file, slot 1's player",
       kScriptCmdFxObjSetModelFile,
       {3, 1, 2},
       [] { return Record(2).model_handle == (0xD0000000u | 3); }},  // slot 1 holds fighter 0
      {"texture, slot 0's player",
       kScriptCmdFxObjSetTexture,
       {4, 0, 6},
       [] { return Record(6).data_block == (0xD1000100u | 4); }},
      {"texture params",
       kScriptCmdFxObjSetTextureParams,
       {0x22, 0x11, 7},
       [] { return Record(7).draw_mode == 0x11u && Record(7).draw_param == 0x22u; }},
      {"scroll speeds",
       kScriptCmdFxObjSetScrollSpeed,
       {F(0.5f), F(0.25f), 7},
       [] { return Record(7).scroll_rate_a == 0.25f && Record(7).scroll_rate_b == 0.5f; }},
      {"instance speed", kScriptCmdFxObjSetInstSpeed, {F(2.0f), 8}, [] { return Record(8).model_speed == 2.0f; }},
      {"instance time lands on the word",
       kScriptCmdFxObjSetInstTime,
       {F(5.0f), 8},
       [] { return Record(8).model_time == 3.0f; }},
      {"binding speed", kScriptCmdFxObjSetBindSpeed, {F(0.5f), 8}, [] { return Record(8).bind_speed == 0.5f; }},
      {"binding time", kScriptCmdFxObjSetBindTime, {F(1.5f), 8}, [] { return Record(8).bind_time == 1.0f; }},
      {"position",
       kScriptCmdFxObjSetPosition,
       {F(3.0f), F(2.0f), F(1.0f), 4},
       [] { return Record(4).placement.m[12] == 1.0f && Record(4).placement.m[14] == 3.0f; }},
      {"colour",
       kScriptCmdFxObjSetColor,
       {F(0.75f), F(0.5f), F(0.25f), 9},
       [] { return Record(9).colour.x == 0.25f && Record(9).colour.z == 0.75f; }},
      {"alpha", kScriptCmdFxObjSetAlpha, {F(0.5f), 9}, [] { return Record(9).alpha == 0.5f; }},
      {"alpha speed", kScriptCmdFxObjSetAlphaSpeed, {F(-0.5f), 9}, [] { return Record(9).alpha_rate == -0.5f; }},
      {"scale", kScriptCmdFxObjSetScale, {F(3.0f), 9}, [] { return Record(9).size == 3.0f; }},
      {"scale speed", kScriptCmdFxObjSetScaleSpeed, {F(0.125f), 9}, [] { return Record(9).size_rate == 0.125f; }},
      {"scale axes: word 0 unread",
       kScriptCmdFxObjScaleAxes,
       {F(9.0f), F(3.0f), F(2.0f), 10},
       [] {
         // Word 2 scales x and word 1 scales y, while z keeps 1.0 although word 0 is 9.0.
         return Record(10).placement.m[0] == 2.0f && Record(10).placement.m[5] == 3.0f &&
                Record(10).placement.m[10] == 1.0f;
       }},
      {"translate",
       kScriptCmdFxObjTranslate,
       {F(3.0f), F(2.0f), F(1.0f), 4},
       [] { return Record(4).placement.m[12] == 2.0f && Record(4).placement.m[14] == 6.0f; }},
      {"select a bound motion",
       kScriptCmdFxObjSelectBindMotion,
       {5, 12},
       [] { return Record(12).bind_motion == (kFxRecordFirstMotion | 5u); }},
      {"tint: 0 sets the blend flag",
       kScriptCmdFxObjSetTint,
       {0, 11},
       [] { return (Record(11).flags & kFxRecordBlend) != 0u; }},
      {"time scaled",
       kScriptCmdFxObjSetTimeScaled,
       {1, 11},
       [] { return (Record(11).flags & kFxRecordUnscaledTime) != 0u; }},
      {"rotate a half turn about y",
       kScriptCmdFxObjRotate,
       {F(0.0f), F(3.1415927f), F(0.0f), 13},
       [] { return std::abs(Record(13).placement.m[0] + 1.0f) < 1e-6f && Record(13).placement.m[5] == 1.0f; }},
      {"reset one", kScriptCmdFxObjReset, {9}, [] { return Record(9).alpha == 1.0f && Record(8).model_speed == 2.0f; }},
  };
  // Each check runs right after its own command, before a later row can change the same record.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Run(row.number, row.words), kScriptContinue);
    EXPECT_TRUE(row.written());
  }
}

TEST_F(FxScriptCommandsTest, AFighterSlotOtherThanZeroAndOneIsRefusedAndAReferencePointPlaces) {
  // A marker that none of the handle tables contains, so any write to the record would show.
  Record(5).model_handle = 0x1234u;
  // -2 is tried as well as 2, because -1 is a valid slot: a test for merely negative slots would
  // wrongly take the common row.
  for (const uint32_t slot : {2u, static_cast<uint32_t>(-2)}) {
    // A refused slot still returns kScriptContinue, so the script goes on and the record simply
    // keeps its value.
    EXPECT_EQ(Run(kScriptCmdFxObjSetModelFile, {3, slot, 5}), kScriptContinue);
    EXPECT_EQ(Record(5).model_handle, 0x1234u);
  }
  // The same words with slot -1 do write, which shows that the slot alone caused the refusals
  // above.
  EXPECT_EQ(Run(kScriptCmdFxObjSetModelFile, {3, static_cast<uint32_t>(-1), 5}), kScriptContinue);
  EXPECT_EQ(Record(5).model_handle, 0xC0000003u);
  FxFighterAt(FxFighterOf(0)).ref_points[7] = Vec4{4.0f, 5.0f, 6.0f, 1.0f};
  EXPECT_EQ(Run(kScriptCmdFxObjSetPositionToRefPoint, {7, 1, 12}), kScriptContinue);  // slot 1: fighter 0
  EXPECT_EQ(Record(12).placement.m[13], 5.0f);
  EXPECT_EQ(Run(kScriptCmdFxObjSetPositionToRefPoint, {7, 3, 13}), kScriptContinue);
  // Slot 3 is refused, so the record's y stays at 0 and does not take a reference point's.
  EXPECT_EQ(Record(13).placement.m[13], 0.0f);
}

TEST_F(FxScriptCommandsTest, KillAllEndsEveryNodeWithAFlagBit) {
  // The two nodes differ in the second argument, 2 against 0, and the one given 0 must survive the
  // kill.
  const uint32_t flagged = FxNodeAlloc(0, 2);
  const uint32_t unflagged = FxNodeAlloc(1, 0);
  EXPECT_EQ(Run(kScriptCmdFxKillAll, {}), kScriptContinue);
  // A killed node is marked through its update word, so it can still be read here after the
  // command.
  EXPECT_EQ(FxNodeAt(flagged).update, kFxNodeDead);
  EXPECT_NE(FxNodeAt(unflagged).update, kFxNodeDead);
}

TEST_F(FxScriptCommandsTest, AWaitHoldsTheScriptUntilItsMotionPassesItsEndTheGivenTimes) {
  // A binding whose motion entry 0 has F frames, advancing one frame a frame.
  qvr1::testing::GuestRegion motion{64};
  qvr1::testing::GuestRegion target{16};
  const auto bind = [&](int32_t frames) {
    // The smallest motion the wait can read: the clip count at 16, the pointer to the clips at 20
    // and, in the clip at 32, its frame count at 8.
    rex::Store<int32_t>(motion.address() + 16, 1);                       // one clip
    rex::Store<uint32_t>(motion.address() + 20, motion.address() + 32);  // the clips
    rex::Store<int32_t>(motion.address() + 32 + 8, frames);
    FxRecord& r = Record(3);
    r.binding.target = target.address();
    r.binding.motion[0] = motion.address();
    // One frame for each call of the hook, so the number of calls in the loop below equals the
    // motion's frames.
    r.bind_speed = 1.0f;
  };
  // Thirty frames have 29 as the last, so the 30th step passes the end and wraps to 1. The second
  // end then needs only 29 more steps, which gives 59 and not 60. Four frozen frames do not
  // advance the motion and move 30 to 34. A motion with no frames has no end to wait for, so the
  // script goes on at once.
  const struct {
    int32_t frames, count;
    int32_t frozen;  // frames frozen after the command
    int32_t resume;  // the frame after the command's on which the script goes on; 0: the command's own
  } cases[] = {{30, 1, 0, 30}, {30, 2, 0, 59}, {30, 1, 4, 34}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " " << c.count << " " << c.frozen);
    // Rebinding does not touch the record's time, which the case before left at 1.0. The expected
    // counts hold because the command starts the motion over.
    bind(c.frames);
    ScriptTaskWork& w = ScriptWorkAt(ScriptThreadWork());
    // Word 0 is how many ends to wait for, word 1 the motion entry and word 2 the record.
    const uint32_t first = Run(kScriptCmdFxObjPlayBindWait, {static_cast<uint32_t>(c.count), 0, 3});
    int32_t frame = 0;
    // The limit of 200 lies well above the longest case, 59, and stops the loop if the hook never
    // lets the script go on.
    for (uint32_t result = first; result != kScriptContinue && frame < 200;) {
      ++frame;
      // The freeze is set before the hook runs, so it already holds for the first frame after the
      // command.
      gFxSpawnContext->freeze = frame <= c.frozen ? 1 : 0;
      // Checked on every pass, because the hook must stay installed until the wait ends and the
      // next line calls whatever address is stored there.
      ASSERT_EQ(w.pre_hook_b, rex::GuestAddressOfFunction<&FxCmdHookWaitBind>());
      result = rex::GuestCall<uint32_t>(w.pre_hook_b, ScriptThreadWork(), thread_->thread());
    }
    // The command itself decides whether the script stops: kScriptWaitResume when there is
    // something to wait for, kScriptContinue for the motion without frames.
    EXPECT_EQ(first, c.resume == 0 ? kScriptContinue : kScriptWaitResume);
    EXPECT_EQ(frame, c.resume);
    // Also holds for the motion without frames, where no hook call ran that could have removed it.
    EXPECT_EQ(w.pre_hook_b, 0u) << "the hook removed itself";
    if (c.frames == 30) {
      EXPECT_EQ(Record(3).bind_time, 1.0f) << "past the last frame 29, wrapped";
    }
  }
  // A record outside the table starts no wait.
  EXPECT_EQ(Run(kScriptCmdFxObjPlayInstWait, {1, 0, 32}), kScriptContinue);
  // The refused command must leave no hook behind, as it would hold the script for a record that
  // does not exist.
  EXPECT_EQ(ScriptWorkAt(ScriptThreadWork()).pre_hook_b, 0u);
}

TEST_F(FxScriptCommandsTest, TheDrawingCommandsSwitchTheirOwnHookOnlyAndTheHookDrawsItsRecord) {
  // A reference to the script's work, so the checks below see each command's changes without
  // fetching it again.
  ScriptTaskWork& w = ScriptWorkAt(ScriptThreadWork());
  const uint32_t bind = rex::GuestAddressOfFunction<&FxCmdHookDrawBind>();
  const uint32_t inst = rex::GuestAddressOfFunction<&FxCmdHookDrawInst>();
  // The steps are one continuous run. Turning the instance drawing off while the binding's hook is
  // installed changes neither hook nor slot, and the same holds the other way round. Turning on
  // replaces the other's hook and slot. Turning off its own hook clears the hook but leaves the
  // slot at 6.
  const struct {
    uint32_t number;
    uint32_t on, record;
    uint32_t hook;
    int8_t slot;
  } steps[] = {{kScriptCmdFxObjDrawBind, 1, 4, bind, 4},
               {kScriptCmdFxObjDrawInst, 0, 6, bind, 4},
               {kScriptCmdFxObjDrawInst, 1, 6, inst, 6},
               {kScriptCmdFxObjDrawBind, 0, 4, inst, 6},
               {kScriptCmdFxObjDrawInst, 0, 6, 0u, 6}};
  for (const auto& s : steps) {
    EXPECT_EQ(Run(s.number, {s.on, s.record}), kScriptContinue);
    EXPECT_EQ(w.post_hook, s.hook);
    EXPECT_EQ(w.object_slot, s.slot);
  }
  // The binding's hook steps and draws its record each call.
  constexpr uint32_t kRecordBatch = 12;
  // The model is given one batch with a known id, so the ids drawn show whether this record was
  // the one drawn.
  Record(4).model_handle = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kRecordBatch});
  Record(4).alpha_rate = -0.25f;
  const float alpha = Record(4).alpha;
  // The last step above left no hook, so the drawing is switched on again before the hook is
  // called.
  EXPECT_EQ(Run(kScriptCmdFxObjDrawBind, {1, 4}), kScriptContinue);
  EXPECT_EQ(rex::GuestCall<uint32_t>(w.post_hook, ScriptThreadWork(), thread_->thread()), 0u);
  // The context's time step is 1.0, so one call moves alpha by the whole rate of -0.25.
  EXPECT_EQ(Record(4).alpha, alpha - 0.25f);
  EXPECT_EQ(TakeDrawnIds(), std::vector<uint32_t>{kRecordBatch});
}

TEST_F(FxScriptCommandsTest, TheShotCommandsStartHomeAndEndShotsAndTheAimedSequenceIsSlotZeros) {
  // The speed is read from guest memory, so it has to be stored before the first shot starts.
  rex::Store<float>(0x82024080, 2.0f);  // the shots' speed
  FxHomingShotTableClear();
  // Read from word 7 down: slot 1, start (0, 0, 2), aim (0, 0, 10), then 4.0. Aim minus start is
  // (0, 0, 8), whose unit vector times the speed 2.0 gives a velocity of 2.0 in z.
  EXPECT_EQ(Run(kScriptCmdFxShotStart, {F(4.0f), F(10.0f), F(0.0f), F(0.0f), F(2.0f), F(0.0f), F(0.0f), 1}),
            kScriptContinue);
  EXPECT_EQ(Run(kScriptCmdFxShotStart, {F(4.0f), F(1.0f), F(1.0f), F(1.0f), F(0.0f), F(0.0f), F(0.0f), 2}),
            kScriptContinue);  // slot 2: refused
  // The task address is kept now, because the kill command below clears the table entry.
  const uint32_t task = gFxHomingShotTasks->task[0];
  ASSERT_NE(task, 0u);
  // The refused shot took no place in the table, and its command still let the script go on.
  EXPECT_EQ(gFxHomingShotTasks->task[1], 0u);
  const FighterPoint& p = FxFighterAt(FxFighterOf(0)).points[0];  // slot 1 holds fighter 0
  EXPECT_EQ(p.velocity.z, 2.0f) << "along the aim point minus the start, at the shots' speed";
  EXPECT_EQ(p.point.z, 2.0f);
  EXPECT_EQ(p.point.w, 1.0f);
  EXPECT_EQ(Run(kScriptCmdFxShotHomeAll, {}), kScriptContinue);
  // The shot's own data begins at the work field of its task record, so that offset is added to
  // the task's address.
  EXPECT_EQ(rex::GuestPtr<FxHomingShotWork>(task + static_cast<uint32_t>(offsetof(TaskRecord, work)))->released, 1u);
  EXPECT_EQ(Run(kScriptCmdFxShotKillAll, {}), kScriptContinue);
  EXPECT_EQ(gFxHomingShotTasks->task[0], 0u);
  // Killing the shot also has to switch off the fighter's point, not just clear the table entry.
  EXPECT_EQ(p.active, 0);
  // The aimed sequence is started for the fighter in slot 0 with its node's drawing values.
  rex::Store<float>(0x820007D0, 2.5f);
  rex::Store<float>(0x8201B1EC, 0.75f);
  EXPECT_EQ(Run(kScriptCmdFxAimedSequence, {}), kScriptContinue);
  const FxSequenceSlot* started = nullptr;
  // A slot in use has a state above 0. This test starts one sequence, so the scan finds that one
  // wherever it was placed.
  for (const FxSequenceSlot& s : gFxSequenceSlots->slot) {
    if (s.state > 0) started = &s;
  }
  ASSERT_NE(started, nullptr);
  // Slot 0 holds fighter 1 in this fixture, so an owner of 0 would mean that the slot number was
  // taken for the player.
  EXPECT_EQ(started->owner, 1) << "fighter 1's player";
  EXPECT_EQ(started->state, 3);
}

}  // namespace
