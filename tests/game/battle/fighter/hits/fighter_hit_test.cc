// A hit on a fighter: the damage, the meter, the gauge and the events of a
// table of hits against make_hit_damage_reference.py's integer and
// single-precision model (bonuses, defence, the combo cut, the strong and
// extra factors, the defence skills, the fight phase as the only one that
// takes damage, the unit the meter keeps, the refill), the knock-out with its
// scores, and the one-at-a-time vibration task with its ramp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::HeardEvents;

// SetUp writes these five values into guest memory, and the vibration tests work out their ramp
// lengths from the first four, so a changed value here changes the expected frames there.
constexpr float kHitUnit = 0.5f;
constexpr float kHitRampLimit = 40.0f;
constexpr float kHitZeroRamp = 12.0f;
constexpr float kHitStrongRamp = 1.5f;
constexpr float kHitSkillScale = 0.01f;

class FighterHitTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    rex::Store<float>(0x82000A04, kHitUnit);
    rex::Store<float>(0x8201CE18, kHitRampLimit);
    rex::Store<float>(0x8201B240, kHitZeroRamp);
    rex::Store<float>(0x820009F4, kHitStrongRamp);
    rex::Store<float>(0x8201C994, kHitSkillScale);
    TaskSystemInit(16, 64);
    qvr1::testing::HearEveryEvent();
    *gSkillTable = skills_.address();
    Work().round_phase = kRoundFight;
    // Both fighters start without a pad (-1), so no hit vibrates until a test gives one a slot,
    // and each points at its own parameter list, the one that GiveSkills fills.
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).params = rex::GuestAddressOf(&Work().params.fighter_params[p]);
      Fighter(p).command.pad_slot = -1;
      Fighter(p).max_health = 1000.0f;
      Fighter(p).health = 1000.0f;
    }
  }
  void TearDown() override {
    *gSkillTable = 0u;
    FighterMotionTest::TearDown();
  }
  FighterParams& List(int32_t p) { return Work().params.fighter_params[p]; }
  SkillRecord& Skill(int32_t id) { return rex::GuestPtr<SkillRecord>(skills_.address())[id]; }
  // Gives fighter p skills of these (kind, first parameter, second parameter).
  void GiveSkills(int32_t p, const std::vector<std::array<int8_t, 3>>& skills) {
    List(p).skill_count = static_cast<int16_t>(skills.size());
    for (size_t i = 0; i < skills.size(); ++i) {
      // Fighter 0 uses the records from 1 on and fighter 1 those from 9 on, so lists of up to
      // eight skills do not share a record; the third skill of fighter 1 is 2 + 1 + 8 = 11.
      const int32_t id = static_cast<int32_t>(i) + 1 + 8 * p;
      Skill(id).kind = static_cast<uint8_t>(skills[i][0]);
      Skill(id).param_p = skills[i][1];
      Skill(id).param_q = skills[i][2];
      List(p).skill_ids[i] = static_cast<int16_t>(id);
    }
  }
  static int32_t Hit(int32_t amount, int32_t flags) { return FighterApplyHit(FighterAddress(0), amount, flags); }

  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
};

// One hit of the reference table on a fighter set up as its line says.
struct HitReferenceCase {
  int32_t phase = 0, kind = 0, player = 0, down = 0;
  float health = 0.0f;
  int32_t amount = 0, flags = 0, attack = 0, defence = 0, combo = 0;
  float energy = 0.0f, cost_scale = 0.0f;
  std::vector<std::array<int8_t, 3>> skills;
  int32_t damage = 0;
  float health_after = 0.0f;
  int32_t reaction_after = 0, down_after = 0;
  float energy_after = 0.0f;
  std::vector<int32_t> events;
  std::string what;
};

// Splits a comma list and keeps its order: "18,23" becomes 18 and 23, and "none" becomes an empty
// list. An item that does not start with a number throws from std::stoi.
std::vector<int32_t> HitReferenceEvents(const std::string& list) {
  std::vector<int32_t> events;
  if (list == "none") return events;
  std::istringstream words(list);
  for (std::string id; std::getline(words, id, ',');) events.push_back(std::stoi(id));
  return events;
}

// A line holds 13 values, the last being the number of skills, then that many triples, a separator
// word, five results, the event list, a closing -- and the title. A line that breaks off before
// the closing mark, or has another word in its place, is refused.
bool ReadHitReferenceCase(const std::string& line, HitReferenceCase& c) {
  std::istringstream fields(line);
  int32_t count = 0;
  std::string mark, events;
  if (!(fields >> c.phase >> c.kind >> c.player >> c.down >> c.health >> c.amount >> c.flags >> c.attack >> c.defence >>
        c.combo >> c.energy >> c.cost_scale >> count)) {
    return false;
  }
  // A negative count gives an empty list; cast straight to size_t it would ask for an enormous
  // one.
  c.skills.resize(static_cast<size_t>(std::max(count, 0)));
  for (auto& skill : c.skills) {
    // The values are read as int32_t first, because extracting into an int8_t would take one
    // character instead of a number.
    int32_t kind = 0, p = 0, q = 0;
    if (!(fields >> kind >> p >> q)) return false;
    skill = {static_cast<int8_t>(kind), static_cast<int8_t>(p), static_cast<int8_t>(q)};
  }
  if (!(fields >> mark >> c.damage >> c.health_after >> c.reaction_after >> c.down_after >> c.energy_after >> events >>
        mark) ||
      mark != "--") {
    return false;
  }
  c.events = HitReferenceEvents(events);
  std::getline(fields >> std::ws, c.what);
  return true;
}

TEST_F(FighterHitTest, HitsFollowTheReference) {
  std::ifstream file(QVR1_HIT_DAMAGE_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_HIT_DAMAGE_REFERENCE;
  int32_t rows = 0;
  for (std::string line; std::getline(file, line); ++rows) {
    HitReferenceCase c;
    ASSERT_TRUE(ReadHitReferenceCase(line, c)) << line;
    SCOPED_TRACE(c.what);
    Work().round_phase = static_cast<uint8_t>(c.phase);
    Work().params.battle_kind = static_cast<uint8_t>(c.kind);
    FighterWork& f = Fighter(c.player);
    f.health = c.health;
    f.round_state = c.down != 0 ? kFighterRoundDown : 0;
    f.react_aux = 5;
    f.energy = c.energy;
    f.energy_max = 1000.0f;
    f.cost_modifier = c.cost_scale;
    f.defense_bonus = c.defence;
    f.event_count_a = c.combo;
    // The attack bonus is taken from the opponent; the defence, the combo count and the skills are
    // those of the fighter being hit.
    Fighter(1 - c.player).attack_bonus = c.attack;
    GiveSkills(c.player, c.skills);
    HeardEvents().clear();
    EXPECT_EQ(FighterApplyHit(FighterAddress(c.player), c.amount, c.flags), c.damage);
    // Floats are compared exactly, so the reference must carry single-precision results with
    // enough digits to read back as the same value.
    EXPECT_EQ(f.health, c.health_after);
    EXPECT_EQ(f.react_aux, c.reaction_after);
    EXPECT_EQ(f.round_state, c.down_after != 0 ? kFighterRoundDown : 0);
    EXPECT_EQ(f.energy, c.energy_after);
    std::vector<int32_t> heard;
    for (const qvr1::testing::HeardEvent& event : HeardEvents()) heard.push_back(event.id);
    ASSERT_EQ(heard, c.events);
    for (const qvr1::testing::HeardEvent& event : HeardEvents()) {
      EXPECT_EQ(event.words[0], static_cast<uint32_t>(1 - c.player)) << "the opponent's player index";
    }
    // Event 23 is looked for at the end of the list; it carries the damage and the reaction value
    // left after the hit.
    if (!heard.empty() && heard.back() == 23) {
      EXPECT_EQ(HeardEvents().back().words[1], static_cast<uint32_t>(c.damage));
      EXPECT_EQ(HeardEvents().back().words[2], static_cast<uint32_t>(c.reaction_after));
    }
  }
  // Without this check a file with no lines would pass, since the loop would never run.
  EXPECT_GT(rows, 0) << "an empty reference at " << QVR1_HIT_DAMAGE_REFERENCE;
}

TEST_F(FighterHitTest, AKnockOutScoresForTheOpponent) {
  FighterWork& f = Fighter(0);
  f.health = 50.0f;
  f.event_count_a = 2;
  Work().script_active = 1;
  EXPECT_EQ(Hit(100, kHitCountBase), 86) << "the count is raised before the damage: combo 3";
  EXPECT_EQ(f.round_state, kFighterRoundDown);
  // 30 a hit for the counted hit, 60 for each hit of the combo, 2000 for the sequence.
  EXPECT_EQ(Fighter(1).score, 3 * 30 + 3 * 60 + 2000);
  ASSERT_EQ(HeardEvents().size(), 2u);
  EXPECT_EQ(HeardEvents()[0].id, 18);
  EXPECT_EQ(HeardEvents()[1].id, 23);
  // A knocked-out fighter takes no damage; a refill brings it back.
  EXPECT_EQ(Hit(100, 0), 0);
  // A negative amount is a refill and returns 0. The 86 of damage stopped the meter at 0 instead
  // of -36, which is why a refill of 30 ends at exactly 30.
  EXPECT_EQ(Hit(-30, 0), 0);
  EXPECT_EQ(f.health, 30.0f);
  EXPECT_EQ(f.round_state, 0);
  EXPECT_EQ(Hit(-5000, 0), 0);
  EXPECT_EQ(f.health, 1000.0f) << "the refill stops at the full meter";
}

TEST_F(FighterHitTest, AKnockOutScoresNothingWithoutComboOrSequenceOrBeforeTheLimit) {
  Fighter(0).health = 50.0f;
  Hit(100, 0);
  EXPECT_EQ(Fighter(1).score, 0);
  // The first knock-out has to be undone by hand, since a fighter who is down takes no damage and
  // the second hit would do nothing.
  Fighter(0).health = 50.0f;
  Fighter(0).round_state = 0;
  // A combo of one hit would otherwise be worth 60; the limit of 3 holds it back, so the score
  // stays 0 although the fighter goes down.
  Fighter(0).event_count_a = 1;
  List(0).count_byte = 3;  // the evaluations go on: evalCount 0 + 1 is below 3
  Hit(100, 0);
  EXPECT_EQ(Fighter(0).round_state, kFighterRoundDown);
  EXPECT_EQ(Fighter(1).score, 0);
}

// Outside the fight phase a hit does no damage but still starts its ramp, and a new ramp replaces
// the one before, which leaves one live task.
TEST_F(FighterHitTest, AVibratingHitRunsOneRampAtATime) {
  Fighter(0).command.pad_slot = 1;
  Work().round_phase = kRoundDecided;
  struct Case {
    int32_t amount;
    int32_t flags;
    uint8_t start;
    float duration;
  };
  // The duration is the amount x 0.5, held to 40 at most: 200 gives 100 and is cut to 40, and 10
  // with the strong flag gives 10 x 0.5 x 1.5 = 7.5. An amount of 0 takes a length of its own, 12.
  const Case cases[] = {
      {0, kHitVibrate, 128, kHitZeroRamp},
      {200, kHitVibrate, 255, kHitRampLimit},
      {10, kHitVibrate | kHitStrong, 50, 10 * kHitUnit * kHitStrongRamp},
  };
  for (const Case& c : cases) {
    Hit(c.amount, c.flags);
    std::vector<uint32_t> live;
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      if (rex::GuestPtr<TaskRecord>(task)->update != kTaskDead) live.push_back(task);
    }
    ASSERT_EQ(live.size(), 1u) << "amount " << c.amount;
    const uint8_t* work = rex::GuestPtr<uint8_t>(rex::GuestAddressOf(&rex::GuestPtr<TaskRecord>(live[0])->work[0]));
    EXPECT_EQ(rex::Load<int16_t>(rex::GuestAddressOf(work)), 1);
    EXPECT_EQ(work[2], c.start);
    EXPECT_EQ(work[3], 32);
    EXPECT_EQ(rex::Load<float>(rex::GuestAddressOf(work) + 8), c.duration);
  }
  EXPECT_EQ(Fighter(0).health, 1000.0f) << "no damage outside the fight phase";
  Fighter(1).command.pad_slot = -1;
  // The ramp left by the last case is killed first, or the check that no vibration task is alive
  // would find it.
  BattleTaskKillRun(kTeardownVibrationKill);
  FighterApplyHit(FighterAddress(1), 100, kHitVibrate);
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask)) << "a fighter without a pad does not vibrate";
}

TEST_F(FighterHitTest, TheRampEndsAndItsExitSilencesThePad) {
  Fighter(0).command.pad_slot = 0;
  Hit(-10, kHitVibrate);  // a refill: a ramp of no length
  ASSERT_TRUE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask));
  recorder_.heard.clear();
  // With no length to run, the first run goes straight to the exit: the pad is cleared without a
  // single vibration step.
  TaskRunAll();
  EXPECT_FALSE(qvr1::testing::BattleTaskAlive(kFighterVibrationTask));
  EXPECT_EQ(recorder_.Names(), qvr1::testing::Steps{"PadClearInput"});

  Hit(4, kHitVibrate);  // a ramp of 2 frames: run at 0, 1 and 2, then ended
  recorder_.heard.clear();
  // The length is 4 x 0.5 = 2 and the end value is included, so three runs vibrate and only the
  // fourth ends the task.
  for (int32_t frame = 0; frame < 4; ++frame) TaskRunAll();
  EXPECT_EQ(recorder_.Names(),
            (qvr1::testing::Steps{"PadVibratePattern", "PadVibratePattern", "PadVibratePattern", "PadClearInput"}));
}

}  // namespace
