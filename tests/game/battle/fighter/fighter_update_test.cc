// The per-frame update of both fighters: the fixed order of its steps, the
// pause, the first and second fighter by the order byte and the press contest,
// the skips of the hit tests, and the start of the four fighter tasks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/fighter/fighter_life.h"
#include "game/battle/fighter/fighter_load.h"
#include "game/battle/fighter/fighter_tasks.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/support/guest_region.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::Gives;
using Order = std::vector<std::string>;

// The model word of fighter p at the frame's start, which the pose restore names (the model choice later leaves
// the fighter none): never a model, as the restore is stood in.
constexpr uint32_t kFrameModel = 0x100u;

// A step's name with the fighter it ran for ("Name:0"), or the name alone.
std::string StepLabel(const qvr1::testing::HeardStep& step) {
  if (step.arguments.empty()) return step.name;
  if (step.name == "ModelRestorePose")
    return step.name + ":" + std::to_string(std::get<uint32_t>(step.arguments[0]) - kFrameModel);
  const int32_t p = qvr1::testing::FighterCoreTest::FighterIndexOf(std::get<uint32_t>(step.arguments[0]));
  return p < 0 ? step.name : step.name + ":" + std::to_string(p);
}

// The pair of a step for the first, then the second fighter.
void Pair(Order& order, const std::string& name, int32_t first) {
  order.push_back(name + ":" + std::to_string(first));
  order.push_back(name + ":" + std::to_string(1 - first));
}

// The frame after the hit tests; fighter 0 has a pad and plays its own input,
// fighter 1 has none and plays its command ring.
Order TailOfFrame(int32_t first) {
  Order order;
  Pair(order, "FighterSkillBonuses", first);
  Pair(order, "FighterUpdateViewPosition", first);
  Pair(order, "FighterSkillTick", first);
  Pair(order, "FighterControlStep", first);
  Pair(order, "ComAiUpdate", 0);
  order.insert(order.end(), {"FighterCommandStep:0", "FighterComCommandStep:1", "input reset", "FighterRunComQueue:1"});
  return order;
}

struct UpdateCase {
  const char* what;
  int32_t pause;
  uint8_t order_byte;
  int32_t in_contest;    // the fighter in control state 24, -1 none
  int32_t press_result;  // the press contest's answer
  int32_t kind2_hit;     // the first (0) or second (1) kind-2 test that hits, -1 none
  int16_t script;        // a fighter script runs
  uint8_t rule;
  Order head;     // the steps up to the hit tests' end
  int32_t first;  // -1: the frame ends after the head
  uint8_t order_after;
};

Order Head(int32_t first, std::initializer_list<std::string> tests) {
  Order order{"FighterUpdateAttachPoints:0", "FighterUpdateAttachPoints:1"};
  Pair(order, "ModelRestorePose", first);
  order.insert(order.end(), {"BattleSlotGroundCheck", "BattleSlotPairContacts"});
  order.insert(order.end(), tests);
  return order;
}

std::string Of(const char* name, int32_t p) { return std::string(name) + ":" + std::to_string(p); }

Order AllTests(int32_t first, bool kind1) {
  const int32_t second = 1 - first;
  Order order{Of("FighterCheckKind2Hits", first), Of("FighterCheckKind2Hits", second), Of("FighterClashStep", first),
              Of("FighterClashStep", second)};
  if (kind1) order.insert(order.end(), {Of("FighterCheckKind1Hits", first), Of("FighterCheckKind1Hits", second)});
  order.insert(order.end(), {Of("FighterSlotContacts", first), Of("FighterSlotContacts", second)});
  return order;
}

Order WithTests(int32_t first, const Order& tests) {
  Order order = Head(first, {});
  order.insert(order.end(), tests.begin(), tests.end());
  return order;
}

// What the frame's plain work had done when a step was heard: the slot list's
// count, and whether each fighter's attach point was kept and its model chosen.
struct FrameSeen {
  uint32_t slots;
  bool kept[2];
  bool chosen[2];
  bool operator==(const FrameSeen&) const = default;
};

constexpr uint32_t kSlotsBefore = 3;

class FighterUpdateTest : public qvr1::testing::FighterCoreTest {
 protected:
  // Gives each fighter one attach point and an empty model slot 0 (choosing it takes the slot's bone table and
  // leaves the fighter without a model), and the slot list three slots.
  void PlainWorkBefore() {
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      Points()[p] = AttachPoint{};
      Points()[p].position = Vec4{float(p + 1), 0.0f, 0.0f, 1.0f};
      f.motion.attach_head = rex::GuestAddressOf(&Points()[p]);
      f.model_slot = 0;
      f.slot_instances[0] = 0u;
      f.bone_source = 0u;
    }
    gBattleSlotList->count = kSlotsBefore;
  }
  FrameSeen Seen() const {
    FrameSeen seen{gBattleSlotList->count, {}, {}};
    for (int32_t p = 0; p < 2; ++p) {
      seen.kept[p] = float{Points()[p].previous.x} == float(p + 1);
      const FighterWork& f = Fighter(p);
      seen.chosen[p] = f.bone_source == rex::GuestAddressOf(&f.bone_tables[0][0]) && f.model_instance == 0u;
    }
    return seen;
  }
  // Notes what the plain work had done when each step of this name was heard.
  void NoteSeenAt(const char* name) {
    recorder_.stand_ins[name] = [this, name](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      seen_[name].push_back(Seen());
      return std::monostate{};
    };
  }

  AttachPoint* Points() const { return rex::GuestPtr<AttachPoint>(points_.address()); }

  qvr1::testing::GuestRegion points_{2 * sizeof(AttachPoint)};
  std::map<std::string, std::vector<FrameSeen>> seen_;
  qvr1::testing::InputResetRecorder recorder_{0};
  StepWatchScope watch_{recorder_};
};

TEST_F(FighterUpdateTest, StepsRunInTheirOrderForTheFirstAndSecondFighter) {
  const UpdateCase cases[] = {
      {"paused: only the points move",
       1,
       0,
       -1,
       0,
       -1,
       0,
       2,
       {"FighterUpdateAttachPoints:0", "FighterUpdateAttachPoints:1"},
       -1,
       0},
      {"paused by another slot's word",
       -1,
       1,
       1,
       0,
       -1,
       0,
       2,
       {"FighterUpdateAttachPoints:0", "FighterUpdateAttachPoints:1"},
       -1,
       1},
      {"fighter 0 first", 0, 0, -1, 0, -1, 0, 2, WithTests(0, AllTests(0, true)), 0, 0},
      {"an earlier order byte still swaps", 0, 1, -1, 0, -1, 0, 3, WithTests(1, AllTests(1, true)), 1, 1},
      {"the press contest puts fighter 1 first", 0, 0, 1, 1, -1, 0, 2,
       [] {
         Order o{"FighterUpdateAttachPoints:0", "FighterUpdateAttachPoints:1", "FighterComparePressCounts"};
         const Order rest = WithTests(1, AllTests(1, true));
         o.insert(o.end(), rest.begin() + 2, rest.end());
         return o;
       }(),
       1, 1},
      {"the press contest puts fighter 0 back first", 0, 1, 0, 0, -1, 0, 2,
       [] {
         Order o{"FighterUpdateAttachPoints:0", "FighterUpdateAttachPoints:1", "FighterComparePressCounts"};
         const Order rest = WithTests(0, AllTests(0, true));
         o.insert(o.end(), rest.begin() + 2, rest.end());
         return o;
       }(),
       0, 0},
      {"a first kind-2 hit skips every other test", 0, 1, -1, 0, 0, 0, 2, WithTests(1, {"FighterCheckKind2Hits:1"}), 1,
       1},
      {"a second kind-2 hit skips the clash and slot tests", 0, 0, -1, 0, 1, 0, 2,
       WithTests(0, {"FighterCheckKind2Hits:0", "FighterCheckKind2Hits:1"}), 0, 0},
      {"a running script skips the hit tests", 0, 0, -1, 0, -1, 1, 2, WithTests(0, {}), 0, 0},
      {"another rule has no kind-1 tests", 0, 0, -1, 0, -1, 0, 4, WithTests(0, AllTests(0, false)), 0, 0},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.what);
    BattleWork& work = Work();
    work.pause_owner = c.pause;
    work.order_swap = c.order_byte;
    work.script_active = c.script;
    work.round_phase = c.rule;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Fighter(p);
      f.action_state = p == c.in_contest ? kFighterPressContestState : 0;
      f.model_instance = kFrameModel + static_cast<uint32_t>(p);
      f.command.pad_slot = static_cast<int16_t>(p == 0 ? 0 : -1);
      f.round_state = p == 0 ? 0xFF : 2;
      f.hit_level = 3;
      f.facing_rate = 0.5f;
      f.root_motion_flags = 0xFu;
      f.command.view_x = 10.0f + static_cast<float>(p);
      f.command.view_y = 20.0f + static_cast<float>(p);
      for (int32_t i = 0; i < kFighterRefPointCount; ++i) f.ref_points[i] = Vec4{float(i), float(p), 1.0f, 1.0f};
    }
    recorder_.heard.clear();
    recorder_.otherwise = qvr1::testing::kSkip;
    PlainWorkBefore();
    seen_.clear();
    for (const char* name : {"FighterSlotContacts", "FighterSkillBonuses", "FighterControlStep", "ComAiUpdate"}) {
      NoteSeenAt(name);
    }
    recorder_.stand_ins["FighterComparePressCounts"] = Gives(c.press_result);
    recorder_.stand_ins["FighterCheckKind1Hits"] = Gives(int32_t{0});
    recorder_.stand_ins["FighterCheckKind2Hits"] = [&](qvr1::testing::StepArguments arguments) {
      const int32_t p = FighterIndexOf(std::get<uint32_t>(arguments[0]));
      const int32_t first_now = Work().order_swap != 0 ? 1 : 0;
      const int32_t rank = p == first_now ? 0 : 1;
      return std::optional<StepValue>(int32_t{rank == c.kind2_hit ? 1 : 0});
    };
    recorder_.MarkInput();
    MarkInput(1);
    FighterUpdateTask(0);
    recorder_.Settle();

    Order heard;
    for (const auto& step : recorder_.heard) heard.push_back(StepLabel(step));
    Order expected = c.head;
    if (c.first >= 0) {
      const Order tail = TailOfFrame(c.first);
      expected.insert(expected.end(), tail.begin(), tail.end());
    }
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(InputReset(1)) << "fighter 1 plays its command ring";
    const bool frame = c.first >= 0;
    const FrameSeen untouched{kSlotsBefore, {false, false}, {false, false}};
    const FrameSeen done{0, {true, true}, {true, true}};
    EXPECT_EQ(Seen(), frame ? done : untouched);
    // The slot tests see the list, the bonuses see it emptied; the attach points are kept and the models chosen
    // after both control steps, before the computer's updates.
    for (const FrameSeen& at : seen_["FighterSlotContacts"]) EXPECT_EQ(at, untouched);
    for (const char* name : {"FighterSkillBonuses", "FighterControlStep"}) {
      for (const FrameSeen& at : seen_[name]) EXPECT_EQ(at, (FrameSeen{0, {false, false}, {false, false}})) << name;
    }
    for (const FrameSeen& at : seen_["ComAiUpdate"]) EXPECT_EQ(at, done);
    EXPECT_EQ(work.order_swap, c.order_after);
    for (int32_t p = 0; p < 2; ++p) {
      const FighterWork& f = Fighter(p);
      EXPECT_EQ(std::memcmp(f.ref_points_prev, f.ref_points, sizeof(f.ref_points)), 0) << "fighter " << p;
      const bool ran = c.first >= 0;
      EXPECT_EQ(f.hit_level, ran ? 0 : 3) << p;
      EXPECT_EQ(f.facing_rate, ran ? 0.0f : 0.5f) << p;
      EXPECT_EQ(f.root_motion_flags, ran ? 0u : 0xFu) << p;
      EXPECT_EQ(f.command.opponent_view_x, ran ? 10.0f + float(1 - p) : 0.0f) << p;
      EXPECT_EQ(f.command.opponent_view_y, ran ? 20.0f + float(1 - p) : 0.0f) << p;
      Fighter(p).command.opponent_view_x = 0.0f;
      Fighter(p).command.opponent_view_y = 0.0f;
    }
  }
}

TEST_F(FighterUpdateTest, TheStartCreatesTheFourTasksAndBindsThePlayers) {
  Work().params.fighter_params[0].controller = 1;
  Work().params.fighter_params[1].controller = kComputerController;
  // Loaded fighters, whose models the turn moves about their roots; the load's own tasks are set aside.
  recorder_.stand_ins["StreamStop"] = qvr1::testing::kSkip;
  RequestFighters();
  ASSERT_EQ(FighterLoadFinish(0), 1);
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
  FighterTerm();
}

}  // namespace
