// Categories and buses: ramps and fades frame by frame, the chain walk's sums
// and links, the faded test, the bus queries, and walks that meet a loop or
// a record that is not configured.
#include "game/sound/library/config/categories.h"

#include <gtest/gtest.h>

#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::SoundSettingsBuilder;

class CategoryTest : public qvr1::testing::SoundLibTest {
 protected:
  // Categories and buses share one array of records, with the buses from record 64 on: bus 1 is
  // record 65.
  SoundLibCategory& Record(int32_t record) { return (*gSoundLibCategories)[record]; }
  uint32_t Walk(int32_t record) { return SoundLibCategoryChainSum(record, sum_.address()); }
  SoundLibCategorySum* Sum() { return rex::GuestPtr<SoundLibCategorySum>(sum_); }
  // The sum buffer belongs to the fixture, so a test can fill it before a walk and see whether a
  // failed one left it alone.
  qvr1::testing::GuestBuffer sum_{sizeof(SoundLibCategorySum)};
};

// Category 2 -> 1 -> 0 -> bus 1 (record 65), bus 1 a root with effect entry 5.
SoundSettingsBuilder ChainSettings() {
  SoundSettingsBuilder settings;
  // A category lists its parent's record, its volume, and the two values that a walk adds up as
  // `second` and `integer`. A parent of -1 marks a root.
  settings.categories = {{65, 1.0f, 0.25f, 3}, {0, -2.0f, 0.5f, 4}, {1, -4.0f, 1.0f, 5}};
  settings.buses = {{-1, -3.0f, 0, 0}, {-1, -6.0f, 5, 0}};
  settings.presets.resize(8, {0, {0, 0, 0}});
  return settings;
}

TEST_F(CategoryTest, ARampMovesTheVolumeByTheElapsedTimeAndEndsAtItsTarget) {
  ASSERT_EQ(Start(), kSoundLibOk);
  SoundLibCategory& c = Record(1);
  c.volume = -10.0f;
  c.ramp_time = 10;
  c.ramp_target = -2.0f;
  c.ramp_step = 0.5f;
  c.state = kSoundCategoryRamping;
  // Four units at 0.5 raise the volume from -10 to -8 and leave 6 of the 10. The step alone would
  // end at -10 + 10 * 0.5 = -5, so the last tick has to set the target itself to reach -2.
  SoundLibCategoryTick(4);
  EXPECT_EQ(c.volume, -8.0f);
  EXPECT_EQ(c.ramp_time, 6);
  EXPECT_EQ(c.state, kSoundCategoryRamping);
  SoundLibCategoryTick(6);
  EXPECT_EQ(c.volume, -2.0f) << "the ramp ends exactly at its target";
  EXPECT_EQ(c.state, kSoundCategoryActive);

  c.ramp_time = 3;
  c.ramp_target = -7.0f;
  c.state = kSoundCategoryRamping;
  SoundLibCategoryTick(16);
  EXPECT_EQ(c.volume, -7.0f) << "a ramp shorter than the tick ends in it";
}

TEST_F(CategoryTest, FadesInToZeroAndOutToSilenceWhichMutesEveryChainThroughIt) {
  ASSERT_EQ(Start(ChainSettings()), kSoundLibOk);
  SoundLibCategory& c = Record(1);
  c.fade_value = -20.0f;
  c.fade_time = 20;
  c.fade_step = 0.5f;
  c.fade_in = 1;
  // 16 units at 0.5 bring -20 to -12 with 4 left, so the second tick ends the fade. `fade_in`
  // decides where it ends: at 0 while it is set, at the minimum level once it is cleared.
  SoundLibCategoryTick(16);
  EXPECT_EQ(c.fade_value, -12.0f);
  SoundLibCategoryTick(16);
  EXPECT_EQ(c.fade_value, 0.0f);
  EXPECT_EQ(c.fade_in, 0u);
  EXPECT_EQ(SoundLibCategoryChainFaded(2), 0u);

  c.fade_time = 10;
  c.fade_step = -1.0f;
  // Ten units at -1 would reach just -10, but an ended fade-out goes to the minimum level and sets
  // `faded_out`.
  SoundLibCategoryTick(16);
  EXPECT_EQ(c.fade_value, kSoundLibMinLevel);
  EXPECT_EQ(c.faded_out, 1u);
  EXPECT_EQ(SoundLibCategoryChainFaded(2), 1u) << "category 2's chain runs through category 1";
  // A chain runs upwards from 2 over 1 to 0, so a fade of category 1 does not touch its parent.
  EXPECT_EQ(SoundLibCategoryChainFaded(0), 0u);
  SoundLibCategoryTick(16);
  EXPECT_EQ(c.fade_value, kSoundLibMinLevel) << "a finished fade stays where it ended";
}

TEST_F(CategoryTest, AChainSumsEveryRecordUpToItsRootAndListsTheBusLinks) {
  ASSERT_EQ(Start(ChainSettings()), kSoundLibOk);
  Record(1).extra = -1.5f;
  Record(1).fade_value = -0.5f;
  ASSERT_EQ(Walk(2), kSoundLibOk);
  // Record 1 adds -2.0 - 1.5 - 0.5 = -4.0: its volume, its extra and its fade. The bus adds its
  // volume of -6.0 but nothing to the other two sums; its effect entry appears as a link instead.
  EXPECT_EQ(Sum()->volume, -4.0f + -4.0f + 1.0f + -6.0f);
  EXPECT_EQ(Sum()->second, 1.0f + 0.5f + 0.25f);
  EXPECT_EQ(Sum()->integer, 5 + 4 + 3);
  ASSERT_EQ(Sum()->count, 1u);
  EXPECT_EQ(Sum()->links[0], 5);
  EXPECT_EQ(Sum()->indices[0], 65);
  EXPECT_EQ(SoundLibCategoryOwnVolume(1), -4.0f);
  EXPECT_EQ(SoundLibBusChainVolume(1), -6.0f);
  EXPECT_EQ(SoundLibCategoryGetParent(2), 1);
}

TEST_F(CategoryTest, AWalkFailsWithoutWritingTheSumsAtABadRecordOrALoop) {
  SoundSettingsBuilder settings = ChainSettings();
  settings.categories.push_back({70, 0.0f, 0.0f, 0});  // category 3: parent outside the records
  settings.categories.push_back({5, 0.0f, 0.0f, 0});   // 4 <-> 5: a loop
  settings.categories.push_back({4, 0.0f, 0.0f, 0});
  settings.categories.push_back({40, 0.0f, 0.0f, 0});  // category 6: parent not configured
  qvr1::testing::LogCapture log;
  ASSERT_EQ(Start(settings), kSoundLibOk);
  // Records 3 to 6 are configured and fail further up their chain, so these are logged below by
  // number. 40, 68 and -1 are no usable start at all.
  for (const int32_t record : {3, 4, 5, 6, 40, 68, -1}) {
    // 99 is a value the walk would overwrite, so finding it again shows that the sums are written
    // after the whole chain has been checked.
    Sum()->volume = 99.0f;
    EXPECT_EQ(Walk(record), kSoundLibBadCategory) << record;
    EXPECT_EQ(Sum()->volume, 99.0f) << record;
    EXPECT_EQ(SoundLibCategoryChainFaded(record), 0u) << record;
  }
  for (const int32_t record : {3, 4, 5, 6}) {
    EXPECT_TRUE(log.ContainsPrefix("category record " + std::to_string(record) + " has a chain of parents")) << record;
  }
  // From 5 the test steps to 4 and meets the flag there before the loop closes, so it can answer
  // where the sum cannot.
  Record(4).faded_out = 1;
  EXPECT_EQ(SoundLibCategoryChainFaded(5), 1u) << "the faded test of a loop still finds a faded record";
}

TEST_F(CategoryTest, BusQueriesAnswerOnlyForActiveBuses) {
  SoundSettingsBuilder settings = ChainSettings();
  ASSERT_EQ(Start(settings), kSoundLibOk);
  EXPECT_EQ(SoundLibBusIsActive(1), 1u);
  EXPECT_EQ(SoundLibBusIsActive(2), 0u) << "two buses are configured";
  // Record 66 is bus 2, the first one past the two configured.
  EXPECT_EQ(Record(66).state, kSoundCategoryInactive);
  EXPECT_EQ(SoundLibBusChainVolume(2), 0.0f);
  EXPECT_EQ(SoundLibBusTakeChanged(2), 0u);
  Record(65).changed = 1;
  EXPECT_EQ(SoundLibBusTakeChanged(1), 1u);
  EXPECT_EQ(SoundLibBusTakeChanged(1), 0u) << "taking the changed word clears it";
  Record(65).faded_out = 1;
  EXPECT_EQ(SoundLibBusFaded(1), 1u);
  EXPECT_EQ(SoundLibBusFaded(2), 0u);
  // An inactive record refuses the change and reads as 0.0, so the refused -3.0 leaves no trace.
  EXPECT_EQ(SoundLibCategorySetExtra(66, -3.0f), kSoundLibBadCategory);
  EXPECT_EQ(SoundLibCategoryGetVolume(66), 0.0f);
}

}  // namespace
