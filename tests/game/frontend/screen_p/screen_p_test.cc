// Screen P's load, release, reset and weighted skill draw: the draw against
// hand-worked intervals of a seeded generator over a small fixture table (kinds,
// categories and unlock flags, count caps, the never-drawn variant, the count
// factors and the fallback pass); the load's skill choice and its nine
// requests in order (no skill file without a skill); the release and reset.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/frontend/screen_p/screen_p_fixture.h"
#include "tests/game/frontend/skill_draw_reference.h"

namespace {

using qvr1::testing::ScreenPTest;

TEST_F(ScreenPTest, TheDrawFollowsTheWeightsOfTheEligibleSkills) {
  struct Case {
    const char* what;
    bool unlock_3;
    std::vector<int32_t> by_remainder;  // the skill drawn for each remainder of the draw by the total
  };
  const Case cases[] = {
      {"skills 0 (1) and 1 (2 x 1.5)", false, {0, 1, 1, 1}},
      {"with category 3 unlocked, skill 2 (5) too", true, {0, 1, 1, 1, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSceneParams->fighters[3] = c.unlock_3 ? 1 : 0;
    for (uint32_t seed : {0x2545F491u, 0x12345678u, 0xCAFEF00Du, 0x00000003u, 0x80000000u, 0x7FFFFFFFu}) {
      const uint32_t total = static_cast<uint32_t>(c.by_remainder.size());
      const int32_t expected = c.by_remainder[NextDraw(seed) % total];
      EXPECT_EQ(ScreenPPickSkill(15), expected) << "seed " << seed;
    }
  }
}

TEST_F(ScreenPTest, AtEveryCapTheSecondPassDrawsKindsZeroToTwoWhateverTheCountsAndNothingLeavesNoSkill) {
  Skill(0).count_cap = 1;
  gSceneParams->progress[0] = 1;  // weight 1 x 1.5 = 1
  Skill(1).count_cap = 1;         // weight 2 x 1.5 = 3
  for (uint32_t seed : {0x2545F491u, 0x12345678u, 0xCAFEF00Du, 0x00000003u}) {
    const std::vector<int32_t> by_remainder = {0, 1, 1, 1};
    EXPECT_EQ(ScreenPPickSkill(15), by_remainder[NextDraw(seed) % 4]) << "seed " << seed;
  }
  Skill(0).weight = 0;
  Skill(1).weight = 0;
  EXPECT_EQ(ScreenPPickSkill(15), kScreenPNoSkill) << "no division by a total of 0";
}

// The draw over drawn skill tables (kinds, variants, weights, caps, category
// masks, counts, unlock flags, factors and seeds) gives the skill an
// independent model of the weighted draw chooses, the fall-back pass included.
TEST_F(ScreenPTest, TheDrawChoosesAsTheModelOfTheWeightedDrawDoes) {
  std::ifstream file(QVR1_SKILL_DRAW_REFERENCE);
  int32_t checked = 0;
  for (std::string text; std::getline(file, text);) {
    std::istringstream words(text);
    uint32_t seed = 0;
    words >> seed;
    qvr1::testing::ReadDrawFactors(words);
    for (uint8_t& flag : gSceneParams->fighters) {
      int32_t value = 0;
      words >> value;
      flag = static_cast<uint8_t>(value);
    }
    qvr1::testing::ReadDrawSkills(words, table_.address(), gSceneParams->progress);
    std::string separator;
    int32_t expected = -1;
    words >> separator >> expected;
    ASSERT_EQ(separator, "--");
    *gRandomSeed = seed;
    EXPECT_EQ(ScreenPPickSkill(15), expected) << "seed " << seed;
    ++checked;
  }
  EXPECT_GT(checked, 20) << "no reference at " << QVR1_SKILL_DRAW_REFERENCE;
}

TEST_F(ScreenPTest, TheLoadShowsAnUncountedGivenSkillOrDrawsAndAsksForItsNineFiles) {
  Skill(7).card_kind = 2;
  EXPECT_EQ(LoadFiles(7), (std::vector<int32_t>{2325, 2326, 2327, 2328, 369, 372, 2045 + 7, 1328, 2572}));
  EXPECT_EQ(*gScreenPSkill, 7);
  EXPECT_EQ(*gScreenPArg, 7);
  for (rex::be<uint32_t>& request : *gScreenPRequests) EXPECT_NE(request, 0u);

  Skill(7).card_kind = 4;
  EXPECT_EQ(LoadFiles(7)[5], 373) << "a kind above 3 takes the last kind's file";
  EXPECT_EQ(qvr1::testing::RequestsTaken(), kScreenPRequests) << "the first load's requests closed";

  const uint32_t seed = *gRandomSeed;
  const int32_t drawn = (std::vector<int32_t>{0, 1, 1, 1})[NextDraw(seed) % 4];
  EXPECT_EQ(LoadFiles(1)[6], 2045 + drawn) << "skill 1 was counted before: one is drawn";
  EXPECT_EQ(*gScreenPSkill, drawn);
}

TEST_F(ScreenPTest, WithoutASkillNoSkillFileIsAskedForAndAHostileArgumentDraws) {
  qvr1::testing::LogCapture log;
  for (int32_t i = 0; i < 6; ++i) Skill(i).weight = 0;
  const std::vector<int32_t> files = LoadFiles(-1);
  EXPECT_EQ(files, (std::vector<int32_t>{2325, 2326, 2327, 2328, 369, 370, 1328, 2572}));
  EXPECT_EQ(*gScreenPSkill, kScreenPNoSkill);
  EXPECT_EQ((*gScreenPRequests)[6], 0u);
  LoadFiles(5000);
  EXPECT_EQ(*gScreenPArg, 5000);
  EXPECT_TRUE(log.Contains("screen P: skill 5000 is no skill; one is drawn"));
}

TEST_F(ScreenPTest, TheReleaseEndsTasksRequestsAndDataAndTheResetOnlyForgets) {
  const int32_t blocks_before = gPoolState->live_blocks;
  LoadFiles(-1);
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x9000, 2, 0x200000, "P");
  (*gScreenPTasks)[1] = task;
  (*gScreenPData)[2] = PoolAllocTagged(64, 0, "screen_p_test", __LINE__);
  *gScreenPModelHandle = PoolAllocTagged(64, 0, "screen_p_test", __LINE__);
  ScreenPReset();
  EXPECT_EQ((*gScreenPData)[2], 0u);
  EXPECT_EQ((*gScreenPRequests)[0], 0u);
  const int32_t forgotten = qvr1::testing::RequestsTaken();
  EXPECT_GE(forgotten, 8) << "forgotten, not closed";
  EXPECT_EQ(gPoolState->live_blocks, blocks_before + 2) << "forgotten, not freed";

  LoadFiles(-1);
  (*gScreenPSheets)[1] = PoolAllocTagged(64, 0, "screen_p_test", __LINE__);
  const int32_t live = gPoolState->live_blocks;
  ScreenPRelease();
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  EXPECT_EQ((*gScreenPTasks)[1], 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), forgotten) << "the second load's requests closed";
  EXPECT_EQ(gPoolState->live_blocks, live - 1);
  EXPECT_EQ((*gScreenPSheets)[1], 0u);
}

}  // namespace
