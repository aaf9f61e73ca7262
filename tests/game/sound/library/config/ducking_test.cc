// Ducking: rules activate on their trigger group's level, ramp towards their
// amount with the attack time and back to 0.0 with the release time, write
// their category's extra volume, and give way to the stronger rule of their
// category; frame by frame as the rules' cases say.
#include <gtest/gtest.h>

#include <vector>

#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/duck_state.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/sdk/guest_text.h"

namespace {

using qvr1::testing::GuestBuffer;

constexpr uint32_t kTarget = 1;   // the category the rules duck
constexpr uint32_t kTrigger = 5;  // the group whose level triggers them

// Thresholds are levels in dB and times are seconds, so the defaults give a rule that triggers at
// -30 and ramps over 100 ms each way.
SoundLibDuckRule Rule(float amount, float attack = 0.1f, float release = 0.1f, float threshold = -30.0f,
                      uint32_t group = kTrigger) {
  return {group, kTarget, threshold, attack, release, amount, {0, 0}};
}

class DuckingTest : public qvr1::testing::SoundLibTest {
 protected:
  // The library must start first because the cases read the category table it sets up. The trigger
  // then goes to -100, well under the default threshold of -30, so each case begins with its rules
  // idle.
  void SetUp() override {
    SoundLibTest::SetUp();
    ASSERT_EQ(Start(), kSoundLibOk);
    SoundLibDuckInit(state_);
    SetTriggerLevel(-100.0f);
  }

 public:  // for the cases' own functions
  // The rules are copied to the front of a buffer with room for 16. Entries left from a longer
  // list stay in memory, but count_ keeps the update away from them.
  void SetRules(const std::vector<SoundLibDuckRule>& rules) {
    count_ = static_cast<uint32_t>(rules.size());
    for (uint32_t k = 0; k < count_; ++k) rex::GuestPtr<SoundLibDuckRule>(rules_)[k] = rules[k];
  }
  void SetTriggerLevel(float level) { rex::GuestPtr<rex::be<float>>(levels_)[kTrigger] = level; }
  void Update(int32_t elapsed = 16) { SoundLibDuckUpdate(state_, elapsed, levels_, rules_, count_); }
  SoundLibDuck& Duck(uint32_t k) { return rex::GuestPtr<SoundLibDuckState>(state_)->rules[k]; }
  float Extra() { return (*gSoundLibCategories)[kTarget].extra; }

  GuestBuffer state_{sizeof(SoundLibDuckState)};
  GuestBuffer rules_{sizeof(SoundLibDuckRule) * 16};
  GuestBuffer levels_{4 * 64};
  uint32_t count_ = 0;
};

TEST_F(DuckingTest, AnActiveRuleAttacksTowardsItsAmountAndReleasesBackToZero) {
  SetRules({Rule(-12.0f, 0.064f, 0.032f)});  // -12 dB over 64 ms, back over 32 ms
  SetTriggerLevel(-30.0f);                   // at the threshold: active
  // One update of 16 ms covers a quarter of the 64 ms attack, so the level moves by -12 * 16 / 64
  // = -3. The fifth value shows that it holds at the amount instead of running past it.
  const std::vector<float> attack = {-3.0f, -6.0f, -9.0f, -12.0f, -12.0f};
  for (const float expected : attack) {
    Update();
    EXPECT_EQ(Duck(0).level, expected);
    EXPECT_EQ(Extra(), expected);
  }
  // One dB under the threshold ends the trigger. The 32 ms release gives back 12 * 16 / 32 = 6 per
  // update: -12, -6, 0.
  SetTriggerLevel(-31.0f);
  Update();
  EXPECT_EQ(Duck(0).level, -6.0f);
  EXPECT_EQ(Duck(0).releasing, 1u);
  Update();
  EXPECT_EQ(Duck(0).level, 0.0f) << "the release ends exactly at 0.0 where it would change sign";
  EXPECT_EQ(Duck(0).releasing, 0u);
  EXPECT_EQ(Extra(), 0.0f);
  Update();
  EXPECT_EQ(Duck(0).written, 0u) << "an idle rule writes nothing";
}

TEST_F(DuckingTest, ZeroTimesJumpAndAReleaseTimeOfZeroEndsTheReleaseAtOnce) {
  SetRules({Rule(-9.0f, 0.0f, 0.0f)});
  SetTriggerLevel(0.0f);
  Update();
  EXPECT_EQ(Duck(0).level, -9.0f) << "an attack time of 0 reaches the amount in one update";
  SetTriggerLevel(-100.0f);
  Update();
  EXPECT_EQ(Duck(0).level, 0.0f);
  EXPECT_EQ(Duck(0).releasing, 0u);
  EXPECT_EQ(Extra(), 0.0f);
}

TEST_F(DuckingTest, TheStrongerRuleOfACategoryWins) {
  struct Case {
    float first, second;
    uint32_t second_active;
  };
  // With -12 then -6 the second rule stays inactive and the extra volume remains -12. With -6 then
  // -12 both are active and the second overwrites the first. A tie also lets the second one write.
  for (const Case& c : {Case{-12.0f, -6.0f, 0}, Case{-6.0f, -12.0f, 1}, Case{-6.0f, -6.0f, 1}}) {
    // The state is reset for each pair, since levels left by the previous pair would decide the
    // contest.
    SoundLibDuckInit(state_);
    SetRules({Rule(c.first, 0.0f), Rule(c.second, 0.0f)});
    SetTriggerLevel(0.0f);
    Update();
    EXPECT_EQ(Duck(0).active, 1u);
    EXPECT_EQ(Duck(1).active, c.second_active) << c.first << " then " << c.second;
    EXPECT_EQ(Extra(), c.second_active == 1 ? c.second : c.first) << "the later writer wins";
    EXPECT_EQ(Duck(1).level, Extra()) << "a rule that does not write follows its category's level";
  }
}

TEST_F(DuckingTest, RulesThatCannotTriggerNeverWrite) {
  // The first rule has no amount, the second names group 64, one past the 64 levels, and the third
  // becomes group 5 once its top two bits are dropped.
  SetRules({Rule(0.0f), Rule(-6.0f, 0.1f, 0.1f, -30.0f, 64), Rule(-6.0f, 0.1f, 0.1f, -30.0f, 0x40000005)});
  rex::GuestPtr<rex::be<float>>(levels_)[5] = 0.0f;
  (*gSoundLibCategories)[kTarget].extra = 7.0f;
  for (int frame = 0; frame < 3; ++frame) Update();
  for (uint32_t k = 0; k < 2; ++k) EXPECT_EQ(Duck(k).written, 0u) << k;
  EXPECT_EQ(Duck(2).active, 1u) << "a trigger word's top two bits are not part of the group";
  // Two rules come close to group 5 and neither counts: the first has amount 0, and the third is
  // compared as 0x40000005.
  EXPECT_EQ(SoundLibDuckHasRule(rules_, count_, 5), 0u) << "the whole word names the group";
  EXPECT_EQ(SoundLibDuckHasRule(rules_, count_, 64), 1u);
  EXPECT_EQ(SoundLibDuckHasRule(rules_, count_, 0), 0u) << "a rule without amount watches nothing";
}

TEST_F(DuckingTest, ClearResetsTheStateAndTheCategories) {
  SetRules({Rule(-6.0f, 0.0f)});
  SetTriggerLevel(0.0f);
  Update();
  ASSERT_EQ(Extra(), -6.0f);
  // The last update left the extra volume at -6 and the trigger level at 0, so the values checked
  // below can only come from the clear.
  SoundLibDuckClear(state_, rules_, count_);
  EXPECT_EQ(Extra(), 0.0f);
  EXPECT_EQ(Duck(0).level, 0.0f);
  EXPECT_EQ(Duck(0).taken_over_by, -1);
  EXPECT_EQ(Duck(0).trigger_level, -96.0f) << "the settings' level floor";
}

}  // namespace
