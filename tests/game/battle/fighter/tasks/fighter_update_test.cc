// The per-frame update of both loaded fighters, read from what its calls
// leave: the attach points carried and kept, the poses restored, the slots
// told in the list's order, the hit tests with the skips a hit or a script
// makes, the clash's camera, the bonuses, views, skill ticks, reactions,
// command steps and the input reset or the command ring; the pause, the first
// and second fighter by the order byte and the press contest; and the start of
// the four fighter tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/tasks/fighter_tasks.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

// The slots the update test puts in the battle slot list, as their callbacks
// heard them: the slot's owner word and the code it was told.
std::vector<std::string> gSlotsTold;

std::string SlotTold(uint32_t owner, int32_t code) { return std::to_string(owner) + ":" + std::to_string(code); }

int32_t UpdateTestSlotTold(uint32_t owner, int32_t code) {
  gSlotsTold.push_back(SlotTold(owner, code));
  return 0;
}
REX_FUNC(UpdateTestSlotTold);

namespace {

using qvr1::testing::FighterCallsNoted;
using Order = std::vector<std::string>;

// The slots' owner words: one below the floor, a pair that meets, and one at each fighter's body.
constexpr uint32_t kLowSlot = 7;
constexpr uint32_t kWeakSlot = 8;
constexpr uint32_t kStrongSlot = 9;
constexpr uint32_t kBodySlot = 10;  // + the fighter it is aimed at
// The codes the slots are told: reached by a fighter, the other slot weaker or stronger, below the floor.
constexpr int32_t kReached = 0;
constexpr int32_t kOtherWeaker = 2;
constexpr int32_t kOtherStronger = 3;
constexpr int32_t kBelow = 4;

// Attach point kinds and the reference point a kind-2 point is put at.
constexpr uint16_t kKind1 = 1;
constexpr uint16_t kKind2 = 2;
constexpr uint16_t kKind4 = 4;
constexpr int32_t kHitPoint = 5;
// Where the attach points start the frame, far from every bone.
constexpr Vec4 kPointStart{5000.0f, 5000.0f, 5000.0f, 1.0f};
// The state the command ring plays its action in, and the camera mode of the clash's cut.
constexpr int32_t kRingActionState = 13;
constexpr int32_t kClashCameraCut = 10;
// A track type the tracks skip, whose keys make the reaction block a hit hands over.
constexpr uint16_t kBlockTrack = 9;
constexpr int32_t kBlockKeys = 8;
// The press bias that puts one fighter ahead in the press contest.
constexpr int16_t kPressLead = 60;
// The form's upkeep (image constant) and the attack bonus of form 1.
constexpr uint32_t kFormUpkeepAddress = 0x82023FB0;
constexpr float kFormUpkeep = 0.5f;
constexpr int32_t kFormAttack = 10;
constexpr float kEnergyBefore = 50.0f;

struct UpdateCase {
  const char* what;
  int32_t pause = 0;
  uint8_t order_byte = 0;
  int32_t in_contest = -1;  // the fighter in the press contest's state, -1 none
  int32_t press_lead = -1;  // the fighter ahead in the contest
  int32_t kind2_hit = -1;   // the first (0) or second (1) fighter's kind-2 test hits, -1 none
  bool clash = false;       // fighter 0's kind-4 point touches a point of fighter 1
  int16_t script = 0;
  uint8_t rule = kRoundFight;
  int32_t first = 0;  // -1: the frame ends after the attach points
  uint8_t order_after = 0;
};

class FighterUpdateTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    qvr1::testing::FighterPlan plan;
    plan.models = 2;
    plan.banks = 0x11;  // banks 0 and 4: a loader handle is left for the reaction blocks' table
    ASSERT_TRUE(LoadFighters(recorder_, plan, plan));
    noted_.emplace(false);
    blocks_.emplace(std::vector<qvr1::testing::TestAction>{
        {.tracks = {{kBlockTrack, std::vector<qvr1::testing::TestKey>(kBlockKeys, {.frame = 0})}}}});
    rex::GuestPtr<MotionTable>(blocks_->address())->reaction_blocks = blocks_->key(0, 0, 0);
    rex::Store<float>(kFormUpkeepAddress, kFormUpkeep);
    for (int32_t p = 0; p < 2; ++p) FighterUpdateSkeleton(FighterAt(p));
    // The computer's update, a system's step, notes what the frame had done by then.
    recorder_.stand_ins.IfAsked("ComAiUpdate") = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      done_at_com_ai_.push_back(KeptAndChosen(0) && KeptAndChosen(1));
      return std::monostate{};
    };
  }
  void TearDown() override {
    blocks_.reset();
    FighterTerm();
    FighterCoreTest::TearDown();
  }

  // Opens an attach point of fighter p on bone slot 1 and puts it at the frame's start.
  uint32_t Open(int32_t p, uint16_t kind) {
    auto* desc = rex::GuestPtr<AttachPointDesc>(keys_.address()) + keys_used_;
    *desc = AttachPointDesc{};
    desc->id = static_cast<int8_t>(++keys_used_);
    desc->on = 1;
    desc->kind = kind;
    desc->bone_slot = 1;
    AttachPointAdd(rex::GuestAddressOf(&Fighter(p).motion), rex::GuestAddressOf(desc));
    const uint32_t node = Fighter(p).motion.attach_head;
    rex::GuestPtr<AttachPoint>(node)->position = kPointStart;
    rex::GuestPtr<AttachPoint>(node)->previous = kPointStart;
    return node;
  }
  // Where the update carries fighter p's newest point.
  static Vec4 CarriedTo(int32_t p) {
    FighterUpdateAttachPoints(FighterAt(p));
    return rex::GuestPtr<AttachPoint>(Fighter(p).motion.attach_head)->position;
  }
  // Whether the node is still among fighter p's open points.
  static bool IsOpen(int32_t p, uint32_t node) {
    for (uint32_t at = Fighter(p).motion.attach_head; at != 0u; at = Point(at).next) {
      if (at == node) return true;
    }
    return false;
  }
  static void CloseAll(int32_t p) {
    const uint32_t motion = rex::GuestAddressOf(&Fighter(p).motion);
    while (const uint32_t head = Fighter(p).motion.attach_head) {
      AttachPointRemove(motion, rex::GuestPtr<AttachPointDesc>(Point(head).desc)->id);
    }
  }
  static AttachPoint& Point(uint32_t node) { return *rex::GuestPtr<AttachPoint>(node); }

  static void AddSlot(uint32_t owner, const Vec4& at, float radius, int16_t target, int16_t strength) {
    rex::GuestLocal<BattleSlot> slot;
    *slot = BattleSlot{};
    slot->position = at;
    slot->previous = at;
    slot->radius = radius;
    slot->callback = rex::GuestAddressOfFunction<&UpdateTestSlotTold>();
    slot->owner = owner;
    slot->target = target;
    slot->strength = strength;
    BattleSlotListAdd(slot.address());
  }

  // The model pose entry the frame's restore gives back, and a value it holds only when unrestored.
  static float& RestoreProbe(int32_t p) {
    const ModelInstance& model = InstanceAt(Fighter(p).model_instance);
    return *reinterpret_cast<float*>(rex::GuestPtr<uint8_t>(model.pose));
  }
  bool KeptAndChosen(int32_t p) const {
    const FighterWork& f = Fighter(p);
    const bool kept = std::memcmp(&Point(carried_[p]).previous, &Point(carried_[p]).position, sizeof(Vec4)) == 0 &&
                      float{Point(carried_[p]).position.x} != float{kPointStart.x};
    return kept && f.model_instance == f.slot_instances[1] &&
           f.bone_source == rex::GuestAddressOf(&f.bone_tables[1][0]);
  }

  void Arrange(const UpdateCase& c) {
    BattleWork& work = Work();
    work.pause_owner = c.pause;
    hit_ = -1;
    keys_used_ = 0;
    work.order_swap = c.order_byte;
    work.script_active = c.script;
    work.round_phase = c.rule;
    work.fighters_engaged = 1;
    // A hit's reaction starts the stopped clock again, after the skill ticks, which wait while it stands.
    work.clock_stopped = c.kind2_hit >= 0 ? 1 : 0;
    work.view_matrix = *gMatrixIdentity;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.motion_table = blocks_->address();
      f.action_state = p == c.in_contest ? kFighterPressContestState : 0;
      f.press_bias = p == c.press_lead ? kPressLead : 0;
      f.command.pad_slot = static_cast<int16_t>(p == 0 ? 0 : -1);
      f.round_state = p == 0 ? 0xFF : 2;
      // A level the frame clears; a fighter whose kind-2 test a hit skips keeps it into its reaction, so the
      // hit cases start without one.
      f.hit_level = c.kind2_hit >= 0 && c.script == 0 ? 0 : 3;
      f.facing_rate = 0.5f;
      f.root_motion_flags = 0xFu;
      f.form = 1;
      f.energy = kEnergyBefore;
      f.press_count = 0;
      f.attack_bonus = 0;
      f.model_slot = 1;
      f.command.view_x = -1.0f;
      f.command.opponent_view_x = 0.0f;
      f.command.button_timers[0] = 5;
      f.command.current_node = 0u;
      for (int32_t i = 0; i < kFighterRefPointCount; ++i) {
        f.ref_points[i] = Vec4{100.0f * float(i + 1) + 1000.0f * float(p), 10.0f * float(p + 1), float(p + 2), 1.0f};
      }
      RestoreProbe(p) = 0.0f;
      ModelSavePose(f.model_instance);
      RestoreProbe(p) = 99.0f;
      carried_[p] = Open(p, kKind1);
    }
    // Fighter 1 plays a ring entry at once; its command step finds a command without follow-ups.
    CommandState& ring = Fighter(1).command;
    ring.queue[ring.queue_read & (kCommandQueueEntries - 1)] = {1u, -1, 0, leaf_.address()};
    ring.current_node = leaf_.address();
    ring.queue_read = 0;
    ring.queue_write = 1;
    ring.suspend_count = 0;
    if (c.clash) {
      // Fighter 1 stands where fighter 0 does: fighter 0's kind-4 point meets fighter 1's plain point.
      Fighter(1).position = Fighter(0).position;
      Fighter(1).facing = Fighter(0).facing;
      Open(0, kKind4);
      Open(1, 0);
    }
    if (c.kind2_hit >= 0) {
      hit_ = c.kind2_hit == 0 ? c.first : 1 - c.first;
      // The hit fighter's opponent touches its reference point; on a first hit the other touches too, untested.
      for (int32_t p : {hit_, 1 - hit_}) {
        kind2_[1 - p] = Open(1 - p, kKind2);
        if (p == hit_ || c.kind2_hit == 0) Fighter(p).ref_points[kHitPoint] = CarriedTo(1 - p);
      }
    }
    for (int32_t p = 0; p < 2; ++p) {
      for (uint32_t at = Fighter(p).motion.attach_head; at != 0u; at = Point(at).next) {
        Point(at).position = kPointStart;
        Point(at).previous = kPointStart;
      }
    }
    gBattleSlotList->count = 0;
    gBattleSlotList->head = 0;
    AddSlot(kLowSlot, Vec4{0.0f, -5.0f, 3000.0f, 1.0f}, 0.0f, -1, 0);
    AddSlot(kWeakSlot, Vec4{0.0f, 500.0f, -3000.0f, 1.0f}, 5.0f, 2, 1);
    AddSlot(kStrongSlot, Vec4{0.0f, 500.0f, -3000.0f, 1.0f}, 5.0f, 3, 2);
    for (int32_t p = 0; p < 2; ++p) AddSlot(kBodySlot + p, Fighter(p).ref_points[1], 1.0f, int16_t(p), 0);
    MarkInput(0);
    MarkInput(1);
    gSlotsTold.clear();
    done_at_com_ai_.clear();
    noted_->Take();
    noted_->camera_modes.clear();
  }

  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<FighterCallsNoted> noted_;  // after the load, which fills the state tables
  std::optional<qvr1::testing::TestMotionTable> blocks_;
  qvr1::testing::GuestRegion keys_{16 * sizeof(AttachPointDesc)};
  qvr1::testing::GuestRegion leaf_{sizeof(CommandNode)};
  int32_t keys_used_ = 0;
  uint32_t carried_[2] = {};
  uint32_t kind2_[2] = {};  // the kind-2 point of each fighter
  int32_t hit_ = -1;        // the fighter a kind-2 point is put at
  std::vector<bool> done_at_com_ai_;
};

TEST_F(FighterUpdateTest, EachCallLeavesItsWorkForTheFirstAndSecondFighter) {
  const UpdateCase cases[] = {
      {.what = "paused: only the points move", .pause = 1, .first = -1},
      {.what = "paused by another slot's word",
       .pause = -1,
       .order_byte = 1,
       .in_contest = 1,
       .first = -1,
       .order_after = 1},
      {.what = "fighter 0 first"},
      {.what = "an earlier order byte still swaps", .order_byte = 1, .rule = 3, .first = 1, .order_after = 1},
      {.what = "the press contest puts fighter 1 first",
       .in_contest = 1,
       .press_lead = 1,
       .first = 1,
       .order_after = 1},
      {.what = "the press contest puts fighter 0 back first", .order_byte = 1, .in_contest = 0, .press_lead = 0},
      {.what = "a first kind-2 hit skips every other test",
       .order_byte = 1,
       .kind2_hit = 0,
       .first = 1,
       .order_after = 1},
      {.what = "a second kind-2 hit skips the clash and slot tests", .kind2_hit = 1},
      {.what = "the first fighter's kind-4 touch cuts the camera to the clash", .clash = true},
      {.what = "so does the second fighter's", .order_byte = 1, .clash = true, .first = 1, .order_after = 1},
      {.what = "a running script skips the hit tests", .kind2_hit = 0, .script = 1},
      {.what = "another rule has no kind-1 tests", .rule = kRoundReady},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Arrange(c);
    FighterUpdateTask(0);

    const bool ran = c.first >= 0;
    const int32_t second = 1 - c.first;
    EXPECT_EQ(Work().order_swap, c.order_after);
    // The hit tests run outside a script, until a kind-2 test hits.
    const bool tests = ran && c.script == 0;
    const bool others = tests && c.kind2_hit < 0;
    Order told;
    if (ran)
      told = {SlotTold(kLowSlot, kBelow), SlotTold(kStrongSlot, kOtherWeaker), SlotTold(kWeakSlot, kOtherStronger)};
    if (others) {
      told.push_back(SlotTold(kBodySlot + c.first, kReached));
      told.push_back(SlotTold(kBodySlot + second, kReached));
    }
    EXPECT_EQ(gSlotsTold, told) << "the slots below the floor, the pair that meets, then each fighter's body";
    EXPECT_EQ(gBattleSlotList->count, ran ? 0u : 5u);
    const std::vector<int32_t> modes = noted_->CameraModesAsked();
    EXPECT_EQ(std::count(modes.begin(), modes.end(), kClashCameraCut), c.clash ? 1 : 0) << "the clash's cut";
    EXPECT_EQ(Work().clock_stopped, c.kind2_hit >= 0 && !tests ? 1 : 0) << "the hit's reaction starts the clock";
    for (int32_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(testing::Message() << "fighter " << p);
      const FighterWork& f = Fighter(p);
      const bool hit = c.kind2_hit >= 0 && tests && p == (c.kind2_hit == 0 ? c.first : second);
      EXPECT_EQ(std::memcmp(f.ref_points_prev, f.ref_points, sizeof(f.ref_points)), 0);
      EXPECT_NE(float{Point(carried_[p]).position.x}, float{kPointStart.x}) << "carried to its bone";
      EXPECT_EQ(KeptAndChosen(p), ran) << "kept and the model of slot 1 chosen";
      EXPECT_EQ(RestoreProbe(p), ran ? 0.0f : 99.0f) << "the saved pose restored";
      EXPECT_EQ(f.kind1_marked != 0, others && c.rule != kRoundReady)
          << "an opponent's kind-1 test looked at its points";
      EXPECT_EQ(IsOpen(p, carried_[p]), true);
      EXPECT_EQ(f.hit_reactions != 0u, hit);
      EXPECT_EQ(f.attack_bonus, ran ? kFormAttack : 0);
      const bool ticks = ran && c.rule == kRoundFight && c.kind2_hit < 0;
      EXPECT_EQ(f.energy, ticks ? kEnergyBefore - kFormUpkeep : kEnergyBefore) << "the form's upkeep";
      EXPECT_EQ(f.hit_level, ran ? 0 : 3);
      EXPECT_EQ(f.facing_rate, ran ? 0.0f : 0.5f);
      EXPECT_EQ(f.root_motion_flags, ran ? 0u : 0xFu);
      const FighterWork& o = Fighter(1 - p);
      EXPECT_EQ(f.command.view_x, ran ? float{f.ref_points[0].x} : -1.0f) << "the view of its body";
      EXPECT_EQ(f.command.opponent_view_x, ran ? float{o.command.view_x} : 0.0f) << "the opponent's view, new";
    }
    if (c.kind2_hit >= 0) {
      EXPECT_EQ(IsOpen(1 - hit_, kind2_[1 - hit_]), !tests) << "the point that hits is closed";
      if (c.kind2_hit == 0) {
        EXPECT_TRUE(IsOpen(hit_, kind2_[hit_])) << "the second fighter's test did not run";
      }
    }
    // The hit fighter's reaction enters its state; fighter 1's command ring plays its action.
    std::vector<int32_t> entered;
    for (const qvr1::testing::NotedEntry& e : noted_->Take()) {
      entered.push_back(FighterIndexOf(e.fighter) * 100 + e.state);
    }
    std::vector<int32_t> expected_entries;
    if (ran) expected_entries.push_back(100 + kRingActionState);
    EXPECT_EQ(entered, expected_entries);
    // Fighter 0 samples its pad after the views were exchanged; fighter 1 runs the computer's command step.
    EXPECT_EQ(Fighter(0).command.button_timers[0], ran ? std::numeric_limits<int32_t>::min() : 5);
    if (ran) {
      const CommandState& c0 = Fighter(0).command;
      const float dx = float{c0.view_x} - float{c0.opponent_view_x};
      const float dz = float{c0.view_y} - float{c0.opponent_view_y};
      EXPECT_NEAR(float{c0.forward_axis.x}, dx / std::sqrt(dx * dx + dz * dz), 1e-5f) << "away from the opponent";
    }
    EXPECT_EQ(Fighter(1).command.suspend_count, ran ? 1 : 0);
    EXPECT_EQ(InputReset(0), ran) << "fighter 0 plays its own input";
    EXPECT_FALSE(InputReset(1)) << "fighter 1 plays its command ring";
    EXPECT_EQ(Fighter(1).queued_action, ran ? leaf_.address() : 0u);
    EXPECT_EQ(done_at_com_ai_, std::vector<bool>(ran ? 2 : 0, true)) << "kept and chosen before the computer's update";
    Fighter(1).queued_action = 0u;
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).kind1_marked = 0;
      Fighter(p).hit_reactions = 0u;
      CloseAll(p);
      Fighter(p).model_slot = 0;
      FighterSelectModel(FighterAt(p));
    }
  }
}

TEST_F(FighterUpdateTest, TheStartCreatesTheFourTasksAndBindsThePlayers) {
  Work().params.fighter_params[0].controller = 1;
  Work().params.fighter_params[1].controller = kComputerController;
  // The loaded fighters, whose models the turn moves about their roots; the load's own tasks are set aside.
  const std::vector<BattleTaskKind> loaded = qvr1::testing::LiveBattleTasks();
  constexpr uint32_t kFacingBefore = 0x1234;
  for (int32_t p = 0; p < 2; ++p) {
    Fighter(p).facing = kFacingBefore;
    Fighter(p).ref_points[1] = Vec4{p == 0 ? -150.0f : 150.0f, 0.0f, 40.0f, 1.0f};
  }
  FighterStartTasks();
  std::vector<BattleTaskKind> live = qvr1::testing::LiveBattleTasks();
  for (const BattleTaskKind& kind : loaded) {
    const auto same = std::find_if(live.begin(), live.end(), [&](const BattleTaskKind& k) {
      return k.priority == kind.priority && k.group_bits == kind.group_bits && k.class_bits == kind.class_bits;
    });
    if (same != live.end()) live.erase(same);
  }
  const BattleTaskKind expected[] = {kFighterViewPassTask, kFighterDrawTask, kFighterUpdateTask, kFighterPoseTask};
  ASSERT_EQ(live.size(), std::size(expected)) << "the tasks run in ascending priority";
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(live[i].priority, expected[i].priority) << i;
    EXPECT_EQ(live[i].group_bits, expected[i].group_bits) << i;
    EXPECT_EQ(live[i].class_bits, expected[i].class_bits) << i;
  }
  const int16_t ports[] = {1, -1};
  for (int32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(Fighter(p).command.fighter_index, p);
    EXPECT_EQ(Fighter(p).id_base, static_cast<uint32_t>(p) * 4096u);
    EXPECT_EQ(Fighter(p).command.pad_slot, ports[p]) << "the port byte, sign-extended";
  }
  // Each fighter faces its opponent at once: the whole turn toward it is taken, and they face each other.
  for (int32_t p = 0; p < 2; ++p) {
    const FighterWork& f = Fighter(p);
    EXPECT_NE(uint32_t{f.facing_delta}, 0u) << p;
    EXPECT_EQ(uint32_t{f.facing} & 0xFFFFu, (kFacingBefore + uint32_t{f.facing_delta}) & 0xFFFFu) << p;
  }
  EXPECT_EQ((uint32_t{Fighter(0).facing} - uint32_t{Fighter(1).facing}) & 0xFFFFu, 0x8000u);
}

}  // namespace
