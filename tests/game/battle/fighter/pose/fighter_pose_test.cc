// The pose preparation of both loaded fighters: its calls in their order for
// the first and second fighter, read from the fighters and models they leave
// against the same calls made one by one (each of which leaves its mark), the
// pause, the per-state routines read just before each call, the pending
// action's start, and the meter and energy as the players' records show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/pose/fighter_collision.h"
#include "game/battle/fighter/pose/fighter_look_at.h"
#include "game/battle/fighter/pose/fighter_placement.h"
#include "game/battle/fighter/pose/fighter_pose.h"
#include "game/battle/fighter/pose/ground_contact.h"
#include "game/battle/fighter/states/fighter_states.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/model/instance/model_instance.h"
#include "game/model/pose/world_walk.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_pose_image.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

// The per-state routines of the pose test, by the table and state they stand
// in, and the fighter each ran for; the update routine of state 5 puts both
// fighters into state 6.
std::vector<std::string> gPoseRoutinesRan;

void PoseRoutineRan(const std::string& which, uint32_t fighter) {
  gPoseRoutinesRan.push_back(which + ":" + std::to_string(qvr1::testing::FighterCoreTest::FighterIndexOf(fighter)));
}
void PoseTestUpdateFive(uint32_t fighter) {
  PoseRoutineRan("update 5", fighter);
  auto& f = *rex::GuestPtr<FighterWork>(fighter);
  f.action_state = 6;
  rex::GuestPtr<FighterWork>(f.opponent)->action_state = 6;
}
void PoseTestUpdateSix(uint32_t fighter) { PoseRoutineRan("update 6", fighter); }
void PoseTestMoveFive(uint32_t fighter) { PoseRoutineRan("move 5", fighter); }
void PoseTestMoveSix(uint32_t fighter) { PoseRoutineRan("move 6", fighter); }
// Every state's routines in the other pose tests, noting the state they ran in.
std::string PoseStateOf(uint32_t fighter) {
  return std::to_string(static_cast<int8_t>(rex::GuestPtr<FighterWork>(fighter)->action_state));
}
void PoseTestUpdateNoted(uint32_t fighter) { PoseRoutineRan("update " + PoseStateOf(fighter), fighter); }
void PoseTestMoveNoted(uint32_t fighter) { PoseRoutineRan("move " + PoseStateOf(fighter), fighter); }
REX_FUNC(PoseTestUpdateNoted);
REX_FUNC(PoseTestMoveNoted);
REX_FUNC(PoseTestUpdateFive);
REX_FUNC(PoseTestUpdateSix);
REX_FUNC(PoseTestMoveFive);
REX_FUNC(PoseTestMoveSix);

namespace {

using Order = std::vector<std::string>;
using qvr1::testing::FighterCoreTest;

constexpr int16_t kPendingAction = 12;
// The body spheres' radius and the height the airborne fighters start at.
constexpr float kBodyRadius = 20.0f;
constexpr float kAirborneHeight = 40.0f;
// A stage part's record.
constexpr uint32_t kStageContactBytes = 96;
// The state a pending action is played in.
constexpr int32_t kPendingState = 13;

// The calls of the pose preparation, in its order, each for the first fighter,
// then the second (a call of the pair once); a running fighter script leaves
// out the pending actions and the body collision, and the fighter `solve_off`
// (if any) its ground contact. The state routines run from their tables.
struct PoseCall {
  const char* name;
  std::function<void(int32_t fighter)> each;  // empty: `pair` runs once
  std::function<void()> pair = {};
};

std::vector<PoseCall> PoseCalls(int32_t solve_off) {
  auto at = [](int32_t p) { return rex::GuestAddressOf(&gBattleWorkBlock->fighters[p]); };
  auto model = [](int32_t p) { return uint32_t{gBattleWorkBlock->fighters[p].model_instance}; };
  auto routine = [at](const FighterStateTable& table, int32_t p) {
    rex::GuestCallIfSet(table.slots[static_cast<int8_t>(gBattleWorkBlock->fighters[p].action_state)], at(p));
  };
  return {
      {"FighterStartPendingAction", [at](int32_t p) { FighterStartPendingAction(at(p)); }},
      {"update routines", [routine](int32_t p) { routine(*gStateUpdateTable, p); }},
      {"move routines", [routine](int32_t p) { routine(*gStateMoveTable, p); }},
      {"FighterMotionStep", [at](int32_t p) { FighterMotionStep(at(p)); }},
      {"FighterLimitDistance", {}, [] { FighterLimitDistance(); }},
      {"FighterUpdateHeight", [at](int32_t p) { FighterUpdateHeight(at(p)); }},
      {"FighterResolveBodyCollision",
       [at](int32_t p) {
         if (gBattleWorkBlock->script_active == 0) FighterResolveBodyCollision(at(p));
       }},
      {"FighterResolveStageCollision", [at](int32_t p) { FighterResolveStageCollision(at(p)); }},
      {"FighterUpdateFacing",
       [at](int32_t p) { FighterUpdateFacing(at(p), float{gBattleWorkBlock->fighters[p].facing_rate}); }},
      {"FighterLookAt", [at](int32_t p) { FighterLookAt(at(p)); }},
      {"ModelComputeWorld", [model](int32_t p) { ModelComputeWorld(model(p)); }},
      {"ModelSavePose", [model](int32_t p) { ModelSavePose(model(p)); }},
      {"FighterSolveContacts",
       [at, solve_off](int32_t p) {
         if (p != solve_off) FighterSolveContacts(at(p));
       }},
      {"FighterUpdateRefPoints", [at](int32_t p) { FighterUpdateRefPoints(at(p), -1); }},
  };
}

// What the pose preparation leaves: the battle work with both fighters, their
// models' instances, poses, saved poses and world matrices, the state routines run
// and the states entered.
class PoseOutcome {
 public:
  static PoseOutcome Take(qvr1::testing::FighterCallsNoted& noted) {
    PoseOutcome outcome;
    outcome.Keep("battle work", gBattleWorkBlock.address(), kBattleWorkSize);
    for (int32_t p = 0; p < 2; ++p) {
      const FighterWork& f = gBattleWorkBlock->fighters[p];
      const ModelInstance& model = InstanceAt(f.model_instance);
      const auto nodes = static_cast<uint32_t>(int32_t{model.node_count});
      const std::string of = " of fighter " + std::to_string(p);
      outcome.Keep("model instance" + of, f.model_instance, sizeof(ModelInstance));
      outcome.Keep("pose" + of, model.pose.address(), nodes * sizeof(PoseEntry));
      outcome.Keep("saved pose" + of, model.pose_prev.address(), nodes * sizeof(PoseEntry));
      outcome.Keep("world" + of, model.world.address(), nodes * sizeof(Matrix44));
    }
    outcome.routines_ = std::exchange(gPoseRoutinesRan, {});
    for (const qvr1::testing::NotedEntry& e : noted.Take()) {
      outcome.entries_.push_back(std::to_string(e.state) + ":" +
                                 std::to_string(FighterCoreTest::FighterIndexOf(e.fighter)));
    }
    return outcome;
  }
  // Puts the records and models back as they were taken.
  void Put() const {
    for (const Region& r : regions_) std::memcpy(rex::GuestPtr<uint8_t>(r.address), r.bytes.data(), r.bytes.size());
  }
  // The first thing in which the two differ, "" when none.
  std::string FirstDifference(const PoseOutcome& other) const {
    for (size_t i = 0; i < regions_.size(); ++i) {
      const Region& a = regions_[i];
      const Region& b = other.regions_[i];
      const auto at = std::mismatch(a.bytes.begin(), a.bytes.end(), b.bytes.begin()).first;
      if (at != a.bytes.end()) {
        return a.what + " at +" + std::to_string(at - a.bytes.begin());
      }
    }
    if (routines_ != other.routines_) return "the state routines run";
    if (entries_ != other.entries_) return "the states entered";
    return "";
  }
  const Order& routines() const { return routines_; }
  const Order& entries() const { return entries_; }

 private:
  struct Region {
    std::string what;
    uint32_t address;
    std::vector<uint8_t> bytes;
  };
  void Keep(const std::string& what, uint32_t address, uint32_t size) {
    const uint8_t* at = rex::GuestPtr<uint8_t>(address);
    regions_.push_back({what, address, {at, at + size}});
  }
  std::vector<Region> regions_;
  Order routines_;
  Order entries_;
};

class FighterPoseTest : public FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    ASSERT_TRUE(LoadFighters(recorder_));
    noted_.emplace(false);
    rex::Store<float>(qvr1::fighter::kMeterDisplayScale, 100.0f);
    qvr1::testing::WritePlacementImage();
    qvr1::testing::WriteLookImage();
    Work().fighters_engaged = 1;
    rows_ = std::make_unique<qvr1::testing::GuestFile>(0x1000);
    // The stage answers every probe with one part on fighter 1's side that pushes out along z: a push sideways
    // by the probe's distance from it, less the probe's radius, which turns the fighters toward each other.
    modules_.emplace();
    const uint32_t contact = rows_->Take(kStageContactBytes);
    *rex::GuestPtr<Vec4>(contact) = Vec4{100.0f, 0.0f, 0.0f, 1.0f};
    *rex::GuestPtr<Vec4>(contact + 16u) = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
    rex::Store<uint32_t>(qvr1::fighter::kStageContactsWord, contact);
    recorder_.stand_ins.IfAsked("EffectPartsUpdateA") = qvr1::testing::Gives(int32_t{1});
    for (int32_t p = 0; p < 2; ++p) {
      const uint32_t row = rows_->Take(512);
      rex::Store<float>(row + kCharParamsUpperRadius, kBodyRadius);
      rex::Store<float>(row + kCharParamsLowerRadius, kBodyRadius);
      Fighter(p).character_row = row;
      Fighter(p).max_health = 1000.0f;
      GiveLimbsFourJoints(p);
      FighterUpdateSkeleton(FighterAt(p));
    }
    FighterStateTablesFill();
    saved_[0] = *gStateUpdateTable;
    saved_[1] = *gStateMoveTable;
    for (int32_t state = 0; state < kFighterStates; ++state) {
      gStateUpdateTable->slots[state] = rex::GuestAddressOfFunction<&PoseTestUpdateNoted>();
      gStateMoveTable->slots[state] = rex::GuestAddressOfFunction<&PoseTestMoveNoted>();
    }
  }
  void TearDown() override {
    *gStateUpdateTable = saved_[0];
    *gStateMoveTable = saved_[1];
    noted_.reset();
    modules_.reset();
    FighterTerm();
    rows_.reset();
    FighterCoreTest::TearDown();
  }

  // Both fighters neutral with an action pending, airborne, looking at each
  // other, meeting the stage; apart: farther than the
  // distance limit, else with their bodies overlapping.
  static void Arrange(bool apart) {
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      const float x =
          (apart ? qvr1::testing::kPlacedLimit * 0.5f + 10.0f : kBodyRadius * 0.5f) * (p == 0 ? -1.0f : 1.0f);
      f.position = Vec4{x, kAirborneHeight, 0.0f, 1.0f};
      f.action_state = kFighterStateNeutral;
      f.pending_action = kPendingAction;
      f.facing_rate = 0.25f * static_cast<float>(p + 1);
      f.glow_points[0] = 1;
      f.floor_height = 0.0f;
      f.look_on = 1;
      f.stage_collide = 1;
      f.stage_collide_flag = 1;
    }
    for (int32_t p = 0; p < 2; ++p) FighterUpdateSkeleton(FighterAt(p));
    Work().frame_byte = 0;  // the fighters have not touched in this frame's stage pushes yet
  }

  // Runs the calls for the first fighter, then the second, leaving out the call `left_out` (-1: none).
  static void RunPoseCalls(const std::vector<PoseCall>& calls, int32_t first, int32_t left_out = -1) {
    for (size_t i = 0; i < calls.size(); ++i) {
      if (static_cast<int32_t>(i) == left_out) continue;
      if (!calls[i].each) {
        calls[i].pair();
        continue;
      }
      for (const int32_t p : {first, 1 - first}) calls[i].each(p);
    }
  }

  FighterStateTable saved_[2];
  std::unique_ptr<qvr1::testing::GuestFile> rows_;  // the fighters' character rows with their body radii
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::FighterCallsNoted> noted_;  // after the load, which fills the state tables
  std::optional<qvr1::testing::ModuleCallsNoted> modules_;
};

TEST_F(FighterPoseTest, TheFrameRunsItsCallsInOrderForTheFirstAndSecondFighterAndStopsWhilePaused) {
  const struct {
    const char* what;
    int32_t pause;
    uint8_t order_byte;
    int32_t first;  // -1: nothing runs
    uint8_t order_after;
    bool script = false;
    int32_t solve_off = -1;
    bool apart = false;
  } cases[] = {
      {"fighter 0 first", 0, 0, 0, 1},
      {"fighter 0 first, farther apart than the limit", 0, 0, 0, 1, false, -1, true},
      {"fighter 1 first", 0, 1, 1, 0},
      {"any non-zero order byte puts fighter 1 first", 0, 7, 1, 0},
      {"paused: the order byte and the displays stay", 1, 0, -1, 0},
      {"paused by another owner", -1, 1, -1, 1},
      {"a running fighter script skips the pending actions and the body collision", 0, 0, 0, 1, true},
      {"a fighter with its ground contact off skips only that", 0, 1, 1, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Work().pause_owner = c.pause;
    Work().script_active = c.script ? 1 : 0;
    Work().order_swap = c.order_byte;
    Arrange(c.apart);
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).contact_solve_off = p == c.solve_off ? 1 : 0;
      Fighter(p).health = 500.0f;
      Fighter(p).energy = 42.5f;
      Work().player_records[p].health_shown = -7;
      Work().player_records[p].energy_shown = -7;
    }
    const PoseOutcome before = PoseOutcome::Take(*noted_);
    FighterPoseTask(0);
    EXPECT_EQ(Work().order_swap, c.order_after);
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(Fighter(p).pending_action, c.first < 0 || c.script ? kPendingAction : 0) << "fighter " << p;
      EXPECT_EQ(Work().player_records[p].health_shown, c.first < 0 ? -7 : 50) << p;
      EXPECT_EQ(Work().player_records[p].energy_shown, c.first < 0 ? -7 : 42) << p;
      // Set back: the calls one by one below leave the displays alone.
      Work().player_records[p].health_shown = -7;
      Work().player_records[p].energy_shown = -7;
    }
    Work().order_swap = c.order_byte;
    const PoseOutcome by_task = PoseOutcome::Take(*noted_);
    // The same calls made one by one from the same start leave the same fighters and models.
    before.Put();
    if (c.first >= 0) RunPoseCalls(PoseCalls(c.solve_off), c.first);
    EXPECT_EQ(by_task.FirstDifference(PoseOutcome::Take(*noted_)), "");
    // The pending actions start first: the routines run in their state.
    if (c.first >= 0) {
      const std::string a = ":" + std::to_string(c.first);
      const std::string b = ":" + std::to_string(1 - c.first);
      const std::string state = c.script ? "0" : std::to_string(kPendingState);
      EXPECT_EQ(by_task.entries(), c.script ? Order{} : (Order{state + a, state + b}));
      EXPECT_EQ(by_task.routines(),
                (Order{"update " + state + a, "update " + state + b, "move " + state + a, "move " + state + b}));
    }
  }
}

TEST_F(FighterPoseTest, EachCallOfTheFrameLeavesItsMark) {
  // Apart or together, with fighter 0's ground contact on or off (whose solve computes the world again).
  std::vector<bool> marked(PoseCalls(-1).size(), false);
  for (const bool apart : {false, true}) {
    for (const int32_t solve_off : {-1, 0}) {
      const std::vector<PoseCall> calls = PoseCalls(solve_off);
      Arrange(apart);
      Fighter(0).contact_solve_off = solve_off == 0 ? 1 : 0;
      const PoseOutcome before = PoseOutcome::Take(*noted_);
      RunPoseCalls(calls, 0);
      const PoseOutcome all = PoseOutcome::Take(*noted_);
      for (size_t i = 0; i < calls.size(); ++i) {
        before.Put();
        RunPoseCalls(calls, 0, static_cast<int32_t>(i));
        if (!all.FirstDifference(PoseOutcome::Take(*noted_)).empty()) marked[i] = true;
      }
    }
  }
  const std::vector<PoseCall> calls = PoseCalls(-1);
  for (size_t i = 0; i < calls.size(); ++i) EXPECT_TRUE(marked[i]) << calls[i].name << " leaves no mark";
}

TEST_F(FighterPoseTest, EachStateRoutineIsReadJustBeforeItsCall) {
  using rex::Operation;
  rex::WriteOperationSlots(gStateUpdateTable->slots,
                           {Operation<&PoseTestUpdateFive>(5), Operation<&PoseTestUpdateSix>(6)});
  rex::WriteOperationSlots(gStateMoveTable->slots, {Operation<&PoseTestMoveFive>(5), Operation<&PoseTestMoveSix>(6)});
  const struct {
    const char* what;
    uint8_t order_byte;
    Order ran;
  } cases[] = {
      {"fighter 0 first: fighter 1 is already in state 6 for its update",
       0,
       {"update 5:0", "update 6:1", "move 6:0", "move 6:1"}},
      {"fighter 1 first", 1, {"update 5:1", "update 6:0", "move 6:1", "move 6:0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t p = 0; p < 2; ++p) Fighter(p).action_state = 5;
    Work().order_swap = c.order_byte;
    gPoseRoutinesRan.clear();
    FighterPoseTask(0);
    EXPECT_EQ(gPoseRoutinesRan, c.ran);
  }
}

TEST_F(FighterPoseTest, APendingActionStartsOnlyFromAFreeStateOutsideAScript) {
  const struct {
    const char* what;
    int16_t pending;
    uint8_t state;
    int16_t script;
    uint8_t airborne;
    bool starts;
    uint32_t action;
  } cases[] = {
      {"standing, state 0", 12, 0, 0, 0, true, 12},
      {"state 1", 300, 1, 0, 0, true, 300},
      {"airborne: the airborne variant", 12, 1, 0, 1, true, 12 + 0x100},
      {"none pending", 0, 0, 0, 0, false, 0x55},
      {"a negative number is none", -4, 0, 0, 0, false, 0x55},
      {"another control state waits", 12, 2, 0, 0, false, 0x55},
      {"a negative state byte waits", 12, 0xFF, 0, 0, false, 0x55},
      {"a running script waits", 12, 0, 1, 0, false, 0x55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Work().script_active = c.script;
    FighterWork& f = Fighter(0);
    f.pending_action = c.pending;
    f.action_state = c.state;
    f.glow_points[0] = c.airborne;
    f.action_word = 0x55u;
    f.state_action_played = 0;
    f.motion_hold_mode = 0;
    f.root_motion_flags = 0u;
    // The root's walk, which the skeleton's update moves into the position under the pending action's flags.
    PoseEntry& root = *FighterRootPose(FighterAt(0));
    root.translation = Vec4{3.0f, 0.0f, 4.0f, 1.0f};
    f.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    FighterStartPendingAction(FighterAt(0));

    EXPECT_EQ(f.action_word, c.action);
    EXPECT_EQ(f.pending_action, c.starts ? 0 : c.pending);
    EXPECT_EQ(f.state_action_played, c.starts ? 1 : 0);
    EXPECT_EQ(f.motion_hold_mode, c.starts ? 2 : 0);
    EXPECT_EQ(f.root_motion_flags, c.starts ? 1u : 0u);
    EXPECT_EQ(std::hypot(float{f.position.x}, float{f.position.z}), c.starts ? 5.0f : 0.0f) << "the root's walk taken";
    EXPECT_EQ(float{root.translation.x}, c.starts ? 0.0f : 3.0f);
    const std::vector<qvr1::testing::NotedEntry> entered = noted_->Take();
    if (c.starts) {
      EXPECT_EQ(entered, (std::vector<qvr1::testing::NotedEntry>{{FighterAt(0), kPendingState, c.action}}));
    } else {
      EXPECT_TRUE(entered.empty());
    }
  }
}

TEST_F(FighterPoseTest, TheDisplaysTruncateTheMeterShareAndTheEnergy) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float meter;
    float energy;
    int16_t meter_shown;
    int16_t energy_shown;
  } cases[] = {
      {0.0f, 12.9f, 0, 12}, {-5.0f, -3.7f, 0, -3},         {0.001f, 0.0f, 1, 0},     {10.0f, 0.5f, 1, 0},
      {19.9f, 1.0f, 1, 1},  {505.0f, 299.99f, 50, 299},    {1000.0f, 3e9f, 100, -1}, {2000.0f, -3e9f, 200, 0},
      {nan, nan, 0, 0},     {70000.0f, 65537.0f, 7000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "meter " << c.meter << " energy " << c.energy);
    Fighter(1).health = c.meter;
    Fighter(1).energy = c.energy;
    FighterPoseTask(0);
    EXPECT_EQ(Work().player_records[1].health_shown, c.meter_shown);
    EXPECT_EQ(Work().player_records[1].energy_shown, c.energy_shown);
  }
}

}  // namespace
