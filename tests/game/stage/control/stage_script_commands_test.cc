// The stage's script commands reached through extension set 1 by their
// numbers, over the synthetic stage installed through the real loader: the
// random values (seeded, the zero divisor), the distance and root; the variant
// switch that ends every effect and respawns the scenery, and its refusal on a
// stage of one variant; the next stage by the table and the battle kind, its
// poll and switch; the kills by kind; the fog kept in the variant's entry
// until restored; the last hit's point, burst and spray; the damage to
// players 0 and 1 in and out of the fight phase; the screen overlay. The
// series of effects: the templates in
// turn, the words in their block fields, the scatter and spin draws in their
// fixed order, counts of 0 or less and a list that fills up.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_script_commands.h"
#include "game/stage/hits/stage_hit_queries.h"
#include "game/stage/objects/effect_burst.h"
#include "game/stage/objects/effect_param_blocks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_layer.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/objects/stage_rotator.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/runtime.h"
#include "tests/game/script/script_assembler.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

// Both draw scales are powers of two, so the products the tests compare with EXPECT_EQ carry no
// rounding of their own.
constexpr float kUnitScale = 1.0f / 16384.0f;  // a signed unit draw is rand() / 16384 - 1
constexpr float kScatterScale = 2.0f;
constexpr float kFallB = -0.5f;
constexpr float kRandomFloatScale = 1.0f / 32768.0f;

// Script words are raw 32-bit values, so a float argument travels as its bit pattern: F(1.0f) is
// 0x3F800000, not 1.
uint32_t F(float value) { return std::bit_cast<uint32_t>(value); }
// Keeps the two's complement bits of a negative argument: I(-5) is 0xFFFFFFFB.
uint32_t I(int32_t value) { return static_cast<uint32_t>(value); }

// Takes exactly one value from the shared generator and maps it to [-1, 1): 0 gives -1, 16384
// gives 0. The tests replay a command's draws with it after reseeding, so each call must stand
// where the command makes the matching draw.
float UnitDraw() { return gf::Fms(static_cast<float>(sdk::crt::rand()), kUnitScale, 1.0f); }

// Fixture that calls a command as a script thread would, without running any bytecode. SetUp
// builds one context with one thread and keeps the guest addresses of its work area and thread;
// Run pushes the argument words and enters the dispatcher; V0 and F0 then read the result
// registers. Expected random values come from reseeding the same generator and repeating the
// draws, so the number and order of draws are part of what is tested.
class StageCommandsTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The constants the commands load from guest memory are written here with round values, so
    // expected results can be worked out by hand. A spray bound of 0 leaves the direction
    // unturned, which lets the spray test compare velocities exactly.
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kCmdUnitDrawScale, kUnitScale},
             {st::kCmdScatterScale, kScatterScale},
             {st::kCmdFallB, kFallB},
             {st::kCmdRandomFloatScale, kRandomFloatScale},
             {st::kCmdSprayBound, 0.0f},
             {st::kCmdSpraySpeed, 2.0f},
             {st::kMinusOne, -1.0f},
         }) {
      rex::Store<float>(address, value);
    }
    // The command tables have to be filled before anything is dispatched, and the contexts reset
    // before one is allocated.
    StageScriptCommandsFill();
    ScriptContextsInit();
    const uint32_t context = ScriptContextAddress(ScriptContextAlloc(-1));
    // The command numbers are looked up in the extension set the context names; without this
    // assignment they would not reach the stage's tables.
    ScriptContextAt(context).extension_set = kBattleScriptCommandSet;
    // The dispatcher takes the address of the task's work area rather than of the task itself,
    // hence the offset; the thread's address is then read from that work area.
    work_ = ScriptTaskSpawn(context, 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
  }
  void TearDown() override {
    // Effects go before the base fixture takes down what lies beneath them. The battle pointer is
    // cleared as well, since it is global and a test that called BattleRuns would otherwise leave
    // the next one inside a battle.
    EffectSystemShutdown();
    *gBattleWork = 0;
    StageTest::TearDown();
  }
  ScriptThread& Thread() const { return ScriptThreadAt(thread_); }
  // Runs command `number` with the words (word 0 first); the stack is as it was after it.
  void Run(uint32_t number, const std::vector<uint32_t>& words = {}) const {
    ScriptThread& t = Thread();
    // Pushed from last to first, so that word 0 ends on top of the stack, where a command finds
    // its first argument.
    for (auto w = words.rbegin(); w != words.rend(); ++w) ScriptPushWord(t, *w);
    // Sampled after the pushes and compared before the pops: a command must leave its argument
    // words in place, and the caller removes them. A command that popped its own words would fail
    // here and also upset the pops below.
    const uint32_t stack = t.v[kRegStack];
    // The instruction word carries the command number above its low byte. A return of 1 is
    // required here, so a case where the dispatcher ends the thread has to call ScriptCallCommand
    // directly.
    EXPECT_EQ(ScriptCallCommand(work_, thread_, number << 8 | 7), 1u) << std::hex << number;
    EXPECT_EQ(t.v[kRegStack], stack) << std::hex << number;
    for (size_t k = 0; k < words.size(); ++k) ScriptPopWord(t);
  }
  int32_t V0() const { return static_cast<int32_t>(Thread().v[0]); }
  float F0() const { return Thread().f[0]; }
  // The live effect records of a priority, oldest first (the list puts a new record before those of its priority).
  static std::vector<uint32_t> RecordsOf(uint32_t priority) {
    // Walks backwards from the tail sentinel to the head sentinel. Within one priority that is
    // creation order, which the tests need to pair the n-th record with the n-th group of random
    // draws.
    std::vector<uint32_t> found;
    const uint32_t head = rex::GuestAddressOf(&gEffectTaskList->head);
    for (uint32_t task = gEffectTaskList->tail.prev.address(); task != head;
         task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
      if (rex::GuestPtr<EffectTask>(task)->priority == priority) found.push_back(task);
    }
    return found;
  }
  template <typename Block>
  static const Block& BlockOf(uint32_t task) {
    // Nothing checks that the record really holds a Block; the caller chooses the type to suit the
    // priority it searched for.
    return *rex::GuestPtr<Block>(EffectWorkArea(task));
  }
  // Makes a battle current by pointing the global at the fixture's block. The block is zeroed
  // first, so no field carries over from an earlier test, and battle kind 1 is one for which the
  // next stage may load.
  void BattleRuns() {
    *gBattleWork = gBattleWorkBlock.address();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    BattleWork& battle = *gBattleWorkBlock;
    battle.params.battle_kind = 1;
    battle.sequence_fighter = rex::GuestAddressOf(&battle.fighters[0]);
    battle.sequence_opponent = rex::GuestAddressOf(&battle.fighters[1]);
  }
  // The nearest hit of a segment through the synthetic stage's cylinder, entered at x = -33.
  static void HitTheCylinder() {
    // The query takes guest addresses, so both the segment and the result live on the guest stack.
    // The result is dropped: the hit commands work from the last hit the stage keeps.
    rex::GuestLocal<std::array<Vec4, 2>> segment;
    rex::GuestLocal<StageHitResult> result;
    *segment = {Vec4{-40.0f, 10.0f, 0.0f, 1.0f}, Vec4{40.0f, 10.0f, 0.0f, 1.0f}};
    // The end point is the second Vec4, 16 bytes on. A failed ASSERT returns from this helper
    // only, so the calling test still runs on.
    ASSERT_GT(StageHitSegmentNearest(result.address(), segment.address(), segment.address() + 16), 0);
  }

  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

// Pins the number of each command to the guest address stored in its table slot, so a command that
// moves to another slot or is bound to another address shows up by its number.
TEST_F(StageCommandsTest, EveryNumberReachesItsCommandAtItsAddress) {
  const std::pair<uint32_t, uint32_t> commands[] = {
      {st::kStageCmdSeedRandom, 0x820C06C8},
      {st::kStageCmdRandomInt, 0x820C06F8},
      {st::kStageCmdRandomFloat, 0x820C0760},
      {st::kStageCmdDistance, 0x820C07B8},
      {st::kStageCmdToggleVariant, 0x820C0828},
      {st::kStageCmdFillNodeSlots, 0x820C0888},
      {st::kStageCmdSetNodeSlot, 0x820C08B8},
      {st::kStageCmdGetNodeSlot, 0x820C0910},
      {st::kStageCmdLoadNextStage, 0x820C0968},
      {st::kStageCmdNextStageLoaded, 0x820C09F8},
      {st::kStageCmdSwitchToNextStage, 0x820C0A38},
      {st::kStageCmdShowEffects, 0x820C0A60},
      {st::kStageCmdHideEffects, 0x820C0A80},
      {st::kStageCmdPlaySound, 0x820C0AA0},
      {st::kStageCmdHitPointX, 0x820C0AD0},
      {st::kStageCmdHitPointY, 0x820C0AE8},
      {st::kStageCmdHitPointZ, 0x820C0B00},
      {st::kStageCmdDamageFighter, 0x820C0B18},
      {st::kStageCmdSetFog, 0x820C0B70},
      {st::kStageCmdRestoreStageFog, 0x820C0BC8},
      {st::kStageCmdSpawnTwoPartAtHit, 0x820C0BF0},
      {st::kStageCmdKillTwoPart, 0x820C0C28},
      {st::kStageCmdBurstTemplatesA, 0x820C0C50},
      {st::kStageCmdBurstTemplatesB, 0x820C0D80},
      {st::kStageCmdSpawnA, 0x820C0EB0},
      {st::kStageCmdSpawnAAltMesh, 0x820C1040},
      {st::kStageCmdSpawnAFromPoint, 0x820C11D8},
      {st::kStageCmdKillA, 0x820C1270},
      {st::kStageCmdSpawnB, 0x820C1298},
      {st::kStageCmdSpawnBSpread, 0x820C1470},
      {st::kStageCmdKillB, 0x820C16C8},
      {st::kStageCmdSprayCAtHit, 0x820C16F0},
      {st::kStageCmdKillC, 0x820C19E0},
      {st::kStageCmdSpawnD, 0x820C1A08},
      {st::kStageCmdKillD, 0x820C1B90},
      {st::kStageCmdSpawnLayer, 0x820C1BB8},
      {st::kStageCmdKillLayer, 0x820C1C48},
      {st::kStageCmdScreenOverlayStart, 0x820C1C70},
      {st::kStageCmdScreenOverlayStop, 0x820C1CA8},
      {st::kStageCmdKillBattleKinds, 0x820C1CD0},
      {st::kStageCmdSpawnVariantItem, 0x820C1D10},
      {st::kStageCmdKillVariantItem, 0x820C1D38},
      {st::kStageCmdSqrt, 0x820C1D60},
  };
  // Ties the list to the declared command count, so a command added without a row here fails the
  // test instead of going unnoticed.
  ASSERT_EQ(std::size(commands), st::kStageScriptCommandCount);
  const uint32_t groups = rex::Load<uint32_t>(kScriptExtTablesAddress + 4 * kBattleScriptCommandSet);
  for (const auto& [number, address] : commands) {
    // A number splits into a group and a slot of 16: 0x3E5, for example, would be group 0x3E, slot
    // 5, read at byte 20 of that group's table.
    const uint32_t table = rex::Load<uint32_t>(groups + 4 * (number >> 4));
    EXPECT_EQ(rex::Load<uint32_t>(table + 4 * (number & 15)), address) << std::hex << number;
  }
  EXPECT_NE(rex::Load<uint32_t>(groups + 4 * kBattleScriptCommandGroup), 0u) << "the battle's group stays";
}

TEST_F(StageCommandsTest, RandomValuesDistanceAndRoot) {
  sdk::crt::srand(7);
  // The first draw after seed 7. Each case seeds 7 again through the script command, so its own
  // first draw must be this same value.
  const int32_t r = sdk::crt::rand();
  struct Case {
    uint32_t command;
    std::vector<uint32_t> words;
    int32_t integer;
    float real;
  };
  // A divisor of 1 leaves remainder 0. For -5 the remainder equals r % 5, because the sign follows
  // the dividend and r is not negative. The distance is the root of 4 x 4 + 0 + 1 x 1 = 17.
  const Case cases[] = {
      {st::kStageCmdRandomInt, {1}, 0, 0.0f},
      {st::kStageCmdRandomInt, {I(-5)}, r % 5, 0.0f},
      {st::kStageCmdRandomInt, {0}, r, 0.0f},  // the divide guard gives the value itself
      {st::kStageCmdRandomFloat, {}, 0, static_cast<float>(r) * kRandomFloatScale},
      // (w5, w4, w3) = (4, 0, 0) to (w2, w1, w0) = (0, 0, 1)
      {st::kStageCmdDistance, {F(1.0f), 0, 0, 0, 0, F(4.0f)}, 0, std::sqrt(17.0f)},
      {st::kStageCmdSqrt, {F(16.0f)}, 0, 4.0f},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Marker values in both registers, so that a result left unwritten cannot pass for a real one,
    // not even a result of 0.
    Thread().v[0] = 0xDEAD;
    Thread().f[0] = -9.0f;
    Run(st::kStageCmdSeedRandom, {7});
    Run(c.command, c.words);
    const bool integer = c.command == st::kStageCmdRandomInt;
    if (integer) {
      EXPECT_EQ(V0(), c.integer) << c.words[0];
    } else {
      EXPECT_EQ(F0(), c.real) << std::hex << c.command;
    }
    // The float register must still hold its marker after the integer command and must have lost
    // it after the float ones.
    EXPECT_EQ(Thread().f[0] == -9.0f, integer) << "one result word only";
    // The check for an integer command comes first because the random float case has no words, and
    // words[0] would read past an empty vector.
    EXPECT_EQ(log.ContainsPrefix("EffectCmdRandomInt: division"), integer && c.words[0] == 0);
  }
  Run(st::kStageCmdSqrt, {F(-1.0f)});
  EXPECT_TRUE(std::isnan(F0()));
}

// When a group's word already points to some other table, filling must log it and leave the word
// alone, at the cost of that one group's commands; once the word is 0 again, filling installs the
// table as before.
TEST_F(StageCommandsTest, AGroupWordHoldingAnotherTableKeepsThatGroupsCommandsOut) {
  const uint32_t groups =
      rex::Load<uint32_t>(kScriptExtTablesAddress + 4 * static_cast<uint32_t>(kBattleScriptCommandSet));
  const uint32_t word = groups + 4 * (st::kStageCmdSqrt >> 4);
  const uint32_t ours = rex::Load<uint32_t>(word);
  // Sixteen empty slots of 4 bytes, one whole group. With each slot 0, a lookup through this table
  // finds no handler.
  GuestRegion other{4 * 16};
  std::memset(rex::GuestPtr<uint8_t>(other.address()), 0, 4 * 16);
  rex::Store<uint32_t>(word, other.address());
  {
    LogCapture log;
    StageScriptCommandsFill();
    EXPECT_TRUE(log.ContainsPrefix("stage: the script command group 0x3E"));
  }
  EXPECT_EQ(rex::Load<uint32_t>(word), other.address()) << "the table's word is kept";
  // Called directly rather than through Run, which would report the ended thread as a failure.
  EXPECT_EQ(ScriptCallCommand(work_, thread_, st::kStageCmdSqrt << 8 | 7), kScriptEndThread) << "no handler there";
  Run(st::kStageCmdSeedRandom, {7});  // the other groups are entered
  // Clearing the word lets the next fill put the same table back. It also keeps the global table
  // from pointing into the region, which goes away with this test.
  rex::Store<uint32_t>(word, 0u);
  StageScriptCommandsFill();
  EXPECT_EQ(rex::Load<uint32_t>(word), ours);
  Run(st::kStageCmdSqrt, {F(16.0f)});
  EXPECT_EQ(F0(), 4.0f);
}

// A bank run by the interpreter: the words the script pushes are the
// command's stack words (word 0 pushed last) and its result is in v0 or f0.
TEST_F(StageCommandsTest, AScriptsPushedWordsReachTheCommandsThroughTheInterpreter) {
  // The interpreter reads its own tables from guest memory; the direct calls of the other tests do
  // without these words.
  for (const ImageWord& word : ScriptImageWords()) rex::Store<uint32_t>(word.address, word.value);
  sdk::crt::srand(7);
  const int32_t r = sdk::crt::rand();
  struct Case {
    uint32_t command;
    std::vector<uint32_t> words;
    bool integer;
    int32_t v0;
    float f0;
  };
  const Case cases[] = {
      {st::kStageCmdRandomInt, {I(-5)}, true, r % 5, 0.0f},
      {st::kStageCmdDistance, {F(1.0f), 0, 0, 0, 0, F(4.0f)}, false, 0, std::sqrt(17.0f)},
      {st::kStageCmdSqrt, {F(16.0f)}, false, 0, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.command);
    ScriptAssembler code;
    // The seed is set by the script itself, so the draw that follows in the same run is again r.
    code.Op("ScriptOpPush", {I32(7)}).Op("ScriptOpCommand", {I16(static_cast<int16_t>(st::kStageCmdSeedRandom))});
    for (auto w = c.words.rbegin(); w != c.words.rend(); ++w) code.Op("ScriptOpPush", {I32(*w)});
    // The wait keeps the thread from running off the end of the code, so its registers can still
    // be read after a single pass of the tasks.
    code.Op("ScriptOpCommand", {I16(static_cast<int16_t>(c.command))}).Op("ScriptOpWait", {I16(1000)});
    const ScriptBank bank = MakeScriptBank(code);
    // This ends the task that SetUp spawned too, so work_ and thread_ are of no use from here on
    // and the results are read through the new context.
    ScriptTasksEnd();
    ScriptContextsInit();
    const int32_t slot = ScriptContextAlloc(-1);
    ScriptContext& context = ScriptContextAt(ScriptContextAddress(slot));
    ScriptContextBind(slot, bank.address, bank.length, 0x00010002);
    context.extension_set = kBattleScriptCommandSet;
    ScriptStart(slot, 0);
    TaskRunAll();
    const ScriptThread& thread = ScriptThreadAt(context.threads);
    if (c.integer) {
      EXPECT_EQ(static_cast<int32_t>(thread.v[0]), c.v0);
    } else {
      EXPECT_EQ(thread.f[0], c.f0);
    }
    // The order matters: the tasks are ended and given a pass to finish before the bank is freed,
    // since the script runs from that memory.
    ScriptTasksEnd();
    TaskRunAll();
    sdk::crt::free(bank.address);
  }
}

// The expected scenery is not written out by hand. Each variant is spawned once directly and its
// live priorities noted, and the command must then reproduce those lists as it switches from 0 to
// 1 and back.
TEST_F(StageCommandsTest, TheVariantSwitchEndsEveryEffectAndSpawnsTheOtherVariantsScenery) {
  InstallStage(0);
  EffectSystemStart(1);
  const std::vector<uint32_t> first = LivePriorities();
  EffectTaskInit();
  gEffectWork->current_index = 1;
  StageObjectsSpawnAll();
  const std::vector<uint32_t> second = LivePriorities();
  // Back to variant 0 with its scenery live, which is the state the first switch has to start
  // from.
  EffectTaskInit();
  gEffectWork->current_index = 0;
  StageObjectsSpawnAll();

  // An effect that belongs to neither variant's scenery. It shows that the switch clears the whole
  // list and not just the records it will respawn.
  EffectTaskCreate(kEffectParamPriorityA, st::kEffectParamNameA, 0, 0, 0);
  Run(st::kStageCmdToggleVariant);
  EXPECT_EQ(gEffectWork->current_index, 1u);
  EXPECT_TRUE(RecordsOf(kEffectParamPriorityA).empty());
  EXPECT_EQ(LivePriorities(), second);
  Run(st::kStageCmdToggleVariant);
  EXPECT_EQ(gEffectWork->current_index, 0u);
  EXPECT_EQ(LivePriorities(), first);

  // A stage of one variant: nothing at all changes.
  rex::Store<int32_t>(gEffectWork->installed.files[0] + 4, 1);
  EffectTaskCreate(kEffectParamPriorityA, st::kEffectParamNameA, 0, 0, 0);
  const std::vector<uint32_t> before = LivePriorities();
  Run(st::kStageCmdToggleVariant);
  EXPECT_EQ(gEffectWork->current_index, 0u);
  EXPECT_EQ(LivePriorities(), before);
}

// Follows a next-stage request through its states: the poll gives 1 when nothing is pending, 0
// while files are loading and 1 again once they are in, and the switch takes effect only in that
// last state.
TEST_F(StageCommandsTest, TheNextStageLoadsWhereTheTableAndTheBattleKindAllowAndSwitchesInWhenLoaded) {
  InstallStage(0);
  BattleRuns();
  EXPECT_EQ((Run(st::kStageCmdNextStageLoaded), V0()), 1) << "no request pending";
  struct Case {
    int32_t next;
    uint8_t kind;
    int32_t result;
  };
  // A table entry of -1 means there is no next stage; battle kinds 0, 6 and 7 refuse even with a
  // valid entry. Each refusal gives -1 and must leave the pending slot empty.
  for (const Case& c : {Case{-1, 1, -1}, Case{1, 0, -1}, Case{1, 6, -1}, Case{1, 7, -1}}) {
    rex::Store<int32_t>(st::kStageNextTable, c.next);
    gBattleWorkBlock->params.battle_kind = c.kind;
    Run(st::kStageCmdLoadNextStage);
    EXPECT_EQ(V0(), c.result) << c.next << " " << int{c.kind};
    EXPECT_EQ(gEffectWork->pending.files[0], 0u) << "nothing is loaded";
  }
  // Stage 0 is installed, so the first word of the table is the entry consulted.
  rex::Store<int32_t>(st::kStageNextTable, 1);
  gBattleWorkBlock->params.battle_kind = 1;
  Run(st::kStageCmdLoadNextStage);
  EXPECT_EQ(V0(), 1);
  EXPECT_EQ(gEffectWork->pending.stage, 1);
  EXPECT_EQ((Run(st::kStageCmdNextStageLoaded), V0()), 0);
  // Switching too early has to be harmless, as a script may ask before its poll has given 1.
  Run(st::kStageCmdSwitchToNextStage);
  EXPECT_EQ(gEffectWork->installed.stage, 0) << "not loaded yet: the installed stage stays";
  // Each step runs a loader frame and then the tasks: the frame moves the file reads on, and the
  // task pass lets the poll task pick up what has arrived. Either one alone would never finish the
  // load.
  DriveUntil(
      [] {
        LoaderRig::Frame();
        TaskRunAll();  // the load's poll task takes the files over
      },
      [this] { return (Run(st::kStageCmdNextStageLoaded), V0()) == 1; }, "the next stage's files");
  Run(st::kStageCmdSwitchToNextStage);
  EXPECT_EQ(gEffectWork->installed.stage, 1);
}

// Every kill is tried on a list holding one effect of each kind, so both a kind that wrongly
// survives and one that is wrongly ended show up in the same comparison.
TEST_F(StageCommandsTest, TheKillsEndTheirKindsOnlyAndTheDrawPassesAreSwitched) {
  const uint32_t kinds[] = {kStageLayerPriority,   kBurstPriority,        0x92000000u,           0x93000000u,
                            0x94000000u,           kEffectParamPriorityA, kEffectParamPriorityB, kEffectParamPriorityC,
                            kEffectParamPriorityD, kVariantItemPriority};
  struct Case {
    uint32_t command;
    std::vector<uint32_t> ended;
  };
  const Case cases[] = {
      {st::kStageCmdKillLayer, {kStageLayerPriority}},
      {st::kStageCmdKillTwoPart, {kBurstPriority}},
      {st::kStageCmdKillA, {kEffectParamPriorityA}},
      {st::kStageCmdKillB, {kEffectParamPriorityB}},
      {st::kStageCmdKillC, {kEffectParamPriorityC}},
      {st::kStageCmdKillD, {kEffectParamPriorityD}},
      {st::kStageCmdKillVariantItem, {kVariantItemPriority}},
      {st::kStageCmdKillBattleKinds, {0x92000000u, 0x93000000u, 0x94000000u, kEffectParamPriorityC}},
  };
  for (const Case& c : cases) {
    EffectTaskInit();
    std::vector<uint32_t> kept;
    for (const uint32_t kind : kinds) {
      EffectTaskCreate(kind, st::kEffectParamNameA, 0, 0, 0);
      // Both kept and left are built in the order of kinds, so the two vectors can be compared
      // directly whatever order the effect list holds.
      if (std::find(c.ended.begin(), c.ended.end(), kind) == c.ended.end()) kept.push_back(kind);
    }
    Run(c.command);
    std::vector<uint32_t> left;
    for (const uint32_t kind : kinds) {
      if (!RecordsOf(kind).empty()) left.push_back(kind);
    }
    EXPECT_EQ(left, kept) << std::hex << c.command;
  }
  // A bit other than the one being switched is set beforehand: showing must add bit 0 to it (0x21)
  // and hiding must remove bit 0 alone (0x20).
  gEffectWork->flags = 0x20;
  Run(st::kStageCmdShowEffects);
  EXPECT_EQ(gEffectWork->flags, 0x21u);
  Run(st::kStageCmdHideEffects);
  EXPECT_EQ(gEffectWork->flags, 0x20u);
}

TEST_F(StageCommandsTest, AScriptsFogStaysWithItsVariantUntilTheStagesFogIsRestored) {
  InstallStage(0);
  // Returns the fog by value, so own and other below are snapshots that the later commands cannot
  // change.
  const auto fog_of = [](uint32_t variant) {
    return rex::GuestPtr<StageVariant>(gEffectWork->installed.entries)[variant].fog;
  };
  const FogPreset own = fog_of(0);
  const FogPreset other = fog_of(1);
  // Words 0 to 4 are the colour, the two aux values, the start and the end, and they go into the
  // entry of the variant now showing.
  Run(st::kStageCmdSetFog, {0x11223344u, F(1.0f), F(2.0f), F(30.0f), F(400.0f)});
  const FogPreset set = fog_of(0);
  EXPECT_EQ(set.colour, 0x11223344u);
  EXPECT_EQ(set.aux_a, 1.0f);
  EXPECT_EQ(set.aux_b, 2.0f);
  EXPECT_EQ(set.start, 30.0f);
  EXPECT_EQ(set.end, 400.0f);
  // Two switches in a row return to variant 0. Its fog must come back as the script set it,
  // because the switch reads the variant's entry and does not restore the stage's own values.
  Run(st::kStageCmdToggleVariant);
  EXPECT_EQ(fog_of(1).colour, other.colour) << "the other variant shows its own fog";
  Run(st::kStageCmdToggleVariant);
  EXPECT_EQ(fog_of(0).colour, 0x11223344u) << "the script's fog is still in force";
  Run(st::kStageCmdRestoreStageFog);
  EXPECT_EQ(fog_of(0).colour, own.colour);
  EXPECT_EQ(fog_of(0).end, own.end);
}

// Covers the commands that depend on the last stage hit. The spray is checked by replaying its
// draws from the same seed, then run into a nearly full list, and last of all with no aim record
// to follow.
TEST_F(StageCommandsTest, TheLastHitGivesItsPointItsBurstAndASprayOf130) {
  InstallStage(0);
  HitTheCylinder();
  Run(st::kStageCmdHitPointX);
  EXPECT_EQ(F0(), -33.0f);
  Run(st::kStageCmdHitPointY);
  EXPECT_EQ(F0(), 10.0f);
  Run(st::kStageCmdHitPointZ);
  EXPECT_EQ(F0(), 0.0f);

  Run(st::kStageCmdSpawnTwoPartAtHit);
  EXPECT_EQ(RecordsOf(kBurstPriority).size(), 11u);
  Run(st::kStageCmdKillTwoPart);
  EXPECT_TRUE(RecordsOf(kBurstPriority).empty());

  // The spray: all at the hit point, flying along the direction of the hit's
  // aim record (a face normal here; no turn with bounds of 0: three draws), 11
  // draws of their own.
  rex::GuestLocal<std::array<Vec4, 2>> aim;  // the record's first word, then the direction
  // The record's first word is the guest address of the direction, here the Vec4 that directly
  // follows it.
  rex::Store<uint32_t>(aim.address(), aim.address() + 16);
  (*aim)[1] = Vec4{0.0f, 2.0f, 0.0f, 1.0f};
  // Puts the aim record's address into the kept hit, so the spray direction is known exactly. This
  // has to come after HitTheCylinder, whose hit it amends.
  rex::Store<uint32_t>(rex::GuestAddressOf(&gEffectWork->last_hit_event[32]), aim.address());
  sdk::crt::srand(3);
  Run(st::kStageCmdSprayCAtHit);
  // The draw right after the command marks how far the generator has moved. After replaying 130 x
  // 14 = 1820 draws the next value has to be the same.
  const int32_t next = sdk::crt::rand();
  const std::vector<uint32_t> spray = RecordsOf(kEffectParamPriorityC);
  ASSERT_EQ(spray.size(), 130u);
  sdk::crt::srand(3);
  for (const uint32_t task : spray) {
    const EffectParamBlockC& c = BlockOf<EffectParamBlockC>(task);
    EXPECT_EQ(c.start.x, -33.0f);
    EXPECT_EQ(c.start.y, 10.0f);
    for (int i = 0; i < 3; ++i) sdk::crt::rand();
    // The speed factor lies in [0, 2). The expected velocity is v x 2 along y although the aim
    // vector has length 2 and the stored speed is 2 as well, so the length of the aim does not
    // count.
    const float v = UnitDraw() + 1.0f;
    EXPECT_EQ(c.velocity.x, 0.0f);
    EXPECT_EQ(c.velocity.y, v * 2.0f);
    // With the three direction draws and the speed draw above, these ten bring each effect to 14;
    // one too many or too few would put the next effect out of step.
    for (int i = 0; i < 10; ++i) sdk::crt::rand();
  }
  EXPECT_EQ(sdk::crt::rand(), next) << "14 draws an effect";

  // A list with room for 56 more: the spray stops there, logged once.
  {
    LogCapture log;
    Run(st::kStageCmdKillC);
    const uint32_t live = gEffectTaskList->live_count;
    // Fills the list up to 200 live records with another kind, which leaves 256 - 200 = 56 places
    // and keeps the fillers out of the count of spray effects.
    for (uint32_t n = live; n < 200; ++n) EffectTaskCreate(kEffectParamPriorityD, st::kEffectParamNameD, 0, 0, 0);
    Run(st::kStageCmdSprayCAtHit);
    EXPECT_EQ(RecordsOf(kEffectParamPriorityC).size(), 56u);
    EXPECT_EQ(gEffectTaskList->live_count, kEffectTaskCapacity);
    EXPECT_TRUE(log.ContainsPrefix("EffectCmdSprayCAtHit: the effect list has room for 56 of the 130"));
  }
  // A hit without an aim record: no burst, no spray.
  Run(st::kStageCmdKillC);
  // Both kinds are cleared so that the list has room again; otherwise the empty results below
  // could come from a full list instead of the missing aim record.
  Run(st::kStageCmdKillD);
  std::memset(gEffectWork->last_hit_event, 0, sizeof(gEffectWork->last_hit_event));
  Run(st::kStageCmdSprayCAtHit);
  Run(st::kStageCmdSpawnTwoPartAtHit);
  EXPECT_TRUE(RecordsOf(kEffectParamPriorityC).empty());
  EXPECT_TRUE(RecordsOf(kBurstPriority).empty());
}

TEST_F(StageCommandsTest, TheDamageGoesToPlayers0And1InTheFightPhaseOnly) {
  BattleRuns();
  BattleWork& battle = *gBattleWorkBlock;
  for (int32_t p = 0; p < 2; ++p) {
    // Each fighter needs its own parameter block and its opponent linked, since BattleRuns leaves
    // these at 0 and the damage is worked out from the fighter records.
    battle.fighters[p].params = rex::GuestAddressOf(&battle.params.fighter_params[p]);
    battle.fighters[p].opponent = rex::GuestAddressOf(&battle.fighters[1 - p]);
    battle.fighters[p].command.pad_slot = -1;
  }
  struct Case {
    uint8_t phase;
    int32_t player;
    bool dealt;
  };
  // Both valid players in the fight phase, then an index just past each end of the range, then a
  // valid player outside the phase.
  for (const Case& c : {Case{kRoundFight, 0, true}, Case{kRoundFight, 1, true}, Case{kRoundFight, 2, false},
                        Case{kRoundFight, -1, false}, Case{0, 0, false}}) {
    battle.round_phase = c.phase;
    // Health is put back to full before each case, so that a loss seen afterwards belongs to that
    // case alone.
    for (int32_t p = 0; p < 2; ++p) battle.fighters[p].max_health = battle.fighters[p].health = 1000.0f;
    Run(st::kStageCmdDamageFighter, {I(c.player)});
    const int32_t result = V0();
    if (!c.dealt) {
      EXPECT_EQ(result, 0) << c.player << " " << int{c.phase};
      EXPECT_EQ(float{battle.fighters[0].health} + float{battle.fighters[1].health}, 2000.0f);
      continue;
    }
    EXPECT_GT(result, 0) << c.player;
    EXPECT_LT(battle.fighters[c.player].health, 1000.0f);
    EXPECT_EQ(battle.fighters[1 - c.player].health, 1000.0f);
    // The same hit dealt directly deals the same.
    battle.fighters[c.player].health = 1000.0f;
    // With health restored, a direct hit of 500 with kHitNoKnockOut must return the same amount.
    // This pins the strength and the flag the command uses without fixing the scaled damage as a
    // number.
    EXPECT_EQ(FighterApplyHit(rex::GuestAddressOf(&battle.fighters[c.player]), 500, kHitNoKnockOut), result);
  }
  *gBattleWork = 0;
  Run(st::kStageCmdDamageFighter, {0});
  EXPECT_EQ(V0(), 0) << "outside a battle";
}

TEST_F(StageCommandsTest, TheScreenOverlayStartsWithItsLevelAndRateAndStopsOutsideItsRange) {
  BattleRuns();
  // Word 0 is the decay and word 1 the level, so the two different values would reveal a swap.
  Run(st::kStageCmdScreenOverlayStart, {F(0.25f), F(0.75f)});
  EXPECT_EQ(gBattleWorkBlock->flash_level, 0.75f);
  EXPECT_EQ(gBattleWorkBlock->flash_decay, 0.25f);
  // Stopping writes only the level, to a value below its range; the decay stays at 0.25.
  Run(st::kStageCmdScreenOverlayStop);
  EXPECT_EQ(gBattleWorkBlock->flash_level, -1.0f);
  EXPECT_EQ(gBattleWorkBlock->flash_decay, 0.25f);
}

// The series of effects.
TEST_F(StageCommandsTest, TheTemplateBurstsUseTheirTemplatesInTurnAroundTheirPoint) {
  for (uint32_t t = 0; t < 8; ++t) {
    // Templates lie 64 bytes apart. With t = 5 the block starts at +0x140 and its scale at +0x170
    // is set to 6, the second of burst B's templates.
    const uint32_t at = st::kEffectParamTemplateA + 64 * t;
    for (uint32_t i = 0; i < 64; i += 4) rex::Store<float>(at + i, 0.0f);
    rex::Store<float>(at + 0x30, static_cast<float>(t + 1));  // the scale marks the template
  }
  struct Case {
    uint32_t command;
    int32_t count;
    std::vector<float> scales;
  };
  for (const Case& c : {Case{st::kStageCmdBurstTemplatesA, 6, {1, 2, 3, 4, 1, 2}},
                        Case{st::kStageCmdBurstTemplatesB, 5, {5, 6, 7, 8, 5}},
                        Case{st::kStageCmdBurstTemplatesA, 0, {}}, Case{st::kStageCmdBurstTemplatesB, -3, {}}}) {
    EffectTaskInit();
    sdk::crt::srand(11);
    // Spread 0: every effect at (w4, w3, w2), yet three scatter draws and the spin draw each.
    Run(c.command, {I(c.count), 0, F(3.0f), F(2.0f), F(1.0f)});
    const int32_t next = sdk::crt::rand();
    std::vector<float> scales;
    for (const uint32_t task : RecordsOf(kEffectParamPriorityA)) {
      const EffectParamBlockA& a = BlockOf<EffectParamBlockA>(task);
      scales.push_back(a.scale);
      EXPECT_EQ(a.start.x, 1.0f);
      EXPECT_EQ(a.start.y, 2.0f);
      EXPECT_EQ(a.start.z, 3.0f);
    }
    EXPECT_EQ(scales, c.scales) << std::hex << c.command;
    sdk::crt::srand(11);
    // Four draws an effect, so a count of 6 uses 24. For a count of 0 or -3 the scales are empty
    // and the command must not have touched the generator.
    for (size_t i = 0; i < 4 * c.scales.size(); ++i) sdk::crt::rand();
    EXPECT_EQ(sdk::crt::rand(), next) << c.count;
  }
}

TEST_F(StageCommandsTest, TheWordSeriesFillTheirBlocksAndScatterEachEffect) {
  // Words w0..w13: 2 effects, spread 0.5, then 2..13 as marks.
  std::vector<uint32_t> words = {2, F(0.5f)};
  // Word k holds k + 0.5, so a value found in a block tells which word it came from: 10.5 in
  // colour.x is word 10.
  for (int32_t k = 2; k < 14; ++k) words.push_back(F(static_cast<float>(k) + 0.5f));
  struct Case {
    uint32_t command;
    uint32_t priority;
    int32_t mesh;  // A: the mesh choice; D: the mesh index
  };
  for (const Case& c :
       {Case{st::kStageCmdSpawnA, kEffectParamPriorityA, 0}, Case{st::kStageCmdSpawnAAltMesh, kEffectParamPriorityA, 1},
        Case{st::kStageCmdSpawnD, kEffectParamPriorityD, 18}}) {
    EffectTaskInit();
    std::vector<uint32_t> run = words;
    // Here w2 is the mesh and w3 the lifetime, while in A's blocks w2 is the lifetime and w3 the
    // spin speed. The value 2 is stored as mesh 18, 16 higher.
    if (c.priority == kEffectParamPriorityD) run[2] = 2;  // D's mesh word is an integer
    sdk::crt::srand(5);
    Run(c.command, run);
    const std::vector<uint32_t> tasks = RecordsOf(c.priority);
    ASSERT_EQ(tasks.size(), 2u) << std::hex << c.command;
    sdk::crt::srand(5);
    for (const uint32_t task : tasks) {
      // The block at +0x00 to +0x3F: D's differs from A's in +0x38 and +0x3C only.
      const EffectParamBlockA& a = BlockOf<EffectParamBlockA>(task);
      EXPECT_EQ(a.velocity.w, 1.0f);
      EXPECT_EQ(a.velocity.x, 0.0f);
      EXPECT_EQ(a.colour.x, 10.5f);
      EXPECT_EQ(a.colour.y, 9.5f);
      EXPECT_EQ(a.colour.z, 8.5f);
      EXPECT_EQ(a.colour.w, 7.5f);
      EXPECT_EQ(a.colour_rate.x, 0.0f);
      EXPECT_EQ(a.colour_rate.w, 6.5f);
      EXPECT_EQ(a.scale, 5.5f);
      EXPECT_EQ(a.scale_rate, 4.5f);
      if (c.priority == kEffectParamPriorityA) {
        EXPECT_EQ(a.spin_speed, 3.5f);
        EXPECT_EQ(a.lifetime, 2.5f);
        EXPECT_EQ(a.mesh_kind, c.mesh);
      } else {
        const EffectParamBlockD& d = BlockOf<EffectParamBlockD>(task);
        EXPECT_EQ(d.lifetime, 3.5f);
        EXPECT_EQ(d.mesh, c.mesh);
      }
      // Around (w13, w12, w11) by half-size 0.5 x the scatter scale, x then y then z.
      const float half = 0.5f * kScatterScale;
      // One draw per statement fixes the order x, y, z. Within a single call's arguments the
      // compiler could take the draws in another order.
      const float x = UnitDraw() * half;
      const float y = UnitDraw() * half;
      const float z = UnitDraw() * half;
      EXPECT_EQ(a.start.x, 13.5f + x);
      EXPECT_EQ(a.start.y, 12.5f + y);
      EXPECT_EQ(a.start.z, 11.5f + z);
      EXPECT_EQ(a.start.w, 1.0f);
      // An A effect makes a fourth draw and a D effect stops at three. Without this step the
      // second A effect would be compared with the wrong draws.
      if (c.priority == kEffectParamPriorityA) sdk::crt::rand();  // the spin phase
    }
  }
}

TEST_F(StageCommandsTest, TheThrownSeriesStartFromTheirPointOrScatterAroundTheirCentre) {
  // w0 size class - 4, w1 lifetime, w2 count, w3 spread, w4..w6 bounds (0: no turn),
  // w7..w9 base (0, 0, 2) reversed, w10..w12 start or spreads, w13..w15 centre.
  const std::vector<uint32_t> one_point = {1, F(40.0f), 3, F(0.5f), 0, 0, 0, F(2.0f), 0, 0, F(7.0f), F(8.0f), F(9.0f)};
  std::vector<uint32_t> spread = one_point;
  // In the spread form words 10 to 12 are spreads. At 0 they place each effect exactly on the
  // centre (1, 2, 3), yet the three offset draws are still made.
  spread[10] = spread[11] = spread[12] = 0;
  for (const float centre : {3.0f, 2.0f, 1.0f}) spread.push_back(F(centre));
  struct Case {
    uint32_t command;
    // Only refers to the word lists, so both vectors have to outlive the loop over the cases.
    const std::vector<uint32_t>& words;
    Vec4 start;
    int draws_before;
  };
  for (const Case& c : {Case{st::kStageCmdSpawnB, one_point, {9.0f, 8.0f, 7.0f, 0.0f}, 0},
                        Case{st::kStageCmdSpawnBSpread, spread, {1.0f, 2.0f, 3.0f, 0.0f}, 3}}) {
    EffectTaskInit();
    sdk::crt::srand(9);
    Run(c.command, c.words);
    const int32_t next = sdk::crt::rand();
    const std::vector<uint32_t> tasks = RecordsOf(kEffectParamPriorityB);
    ASSERT_EQ(tasks.size(), 3u);
    sdk::crt::srand(9);
    for (const uint32_t task : tasks) {
      const EffectParamBlockB& b = BlockOf<EffectParamBlockB>(task);
      EXPECT_EQ(b.size_class, 5);
      EXPECT_EQ(b.lifetime, 40.0f);
      EXPECT_EQ(b.acceleration.y, kFallB);
      EXPECT_EQ(b.position.x, c.start.x);
      EXPECT_EQ(b.position.y, c.start.y);
      EXPECT_EQ(b.position.z, c.start.z);
      // Three draws for a fixed start and six for a scattered one; their values have no effect
      // because the bounds and the spreads are 0.
      for (int i = 0; i < c.draws_before + 3; ++i) sdk::crt::rand();  // offsets, then the direction's three
      const float v = UnitDraw() + 1.0f;
      // The base has length 2, but the expected z is v x 0.5 and not v, so it is normalised before
      // the speed is applied.
      EXPECT_EQ(b.start_velocity.z, 1.0f * (v * 0.5f)) << "along the normalised base";
      EXPECT_EQ(b.start_velocity.x, 0.0f);
      // One draw gives a factor from 0.5 up to 1.5, doubled by the scatter scale to a range of 1
      // to 3.
      const float sx = gf::Fma(UnitDraw(), 0.5f, 1.0f) * kScatterScale;
      EXPECT_EQ(b.spin.x, sx);
      // Two draws whose values are not compared. They complete the 7 or 10 of each effect, so the
      // check after the loop covers 21 or 30 in all.
      sdk::crt::rand();
      sdk::crt::rand();
    }
    EXPECT_EQ(sdk::crt::rand(), next);
  }
  // A count of 0 makes no draw.
  EffectTaskInit();
  std::vector<uint32_t> none = one_point;
  none[2] = 0;
  sdk::crt::srand(9);
  Run(st::kStageCmdSpawnB, none);
  const int32_t next = sdk::crt::rand();
  sdk::crt::srand(9);
  EXPECT_EQ(sdk::crt::rand(), next);
  EXPECT_TRUE(RecordsOf(kEffectParamPriorityB).empty());
}

// The two halves depend on each other: the single effect spawned first stays live and takes one of
// the 256 places, which is why the large series finds room for 255.
TEST_F(StageCommandsTest, OneEffectFromAPointAndASeriesLargerThanTheList) {
  Run(st::kStageCmdSpawnAFromPoint,
      {F(30.0f), F(0.25f), F(-0.125f), F(2.0f), F(-0.5f), F(1.0f), F(3.0f), F(4.0f), F(5.0f)});
  const std::vector<uint32_t> one = RecordsOf(kEffectParamPriorityA);
  ASSERT_EQ(one.size(), 1u);
  const EffectParamBlockA& a = BlockOf<EffectParamBlockA>(one[0]);
  EXPECT_EQ(a.start.x, 5.0f);
  EXPECT_EQ(a.start.y, 4.0f);
  EXPECT_EQ(a.start.z, 3.0f);
  EXPECT_EQ(a.lifetime, 30.0f);
  EXPECT_EQ(a.spin_speed, 0.25f);

  LogCapture log;
  std::vector<uint32_t> words(14, F(1.0f));
  // The count must be cut to the free places up front: one log line covers the whole shortfall,
  // and the list ends exactly full.
  words[0] = 100000;
  Run(st::kStageCmdSpawnA, words);
  EXPECT_EQ(gEffectTaskList->live_count, kEffectTaskCapacity);
  EXPECT_EQ(log.Count("EffectCmdSpawnA: the effect list has room for 255 of the 100000 effects asked for; the rest "
                      "are left out"),
            1u);
}

}  // namespace
}  // namespace qvr1::testing
