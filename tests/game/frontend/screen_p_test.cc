// Screen P's load, release, reset and weighted skill draw: the draw against
// hand-worked intervals of a seeded generator over a small fixture table (kinds,
// categories and unlock flags, count caps, the never-drawn variant, the count
// factors and the fallback pass); the load's skill choice and its nine
// requests in order (no skill file without a skill); the release and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/fighter/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/services/random_bits.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest_region.h"
#include "tests/support/guest_test.h"
#include "tests/support/log_capture.h"
#include "tests/support/step_recorder.h"

namespace {

// Guest address of the float that the draw multiplies into the weight of a skill counted once.
constexpr uint32_t kFactorOfCount1 = 0x82000978;

class ScreenPTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // A pool that already stands is kept, so tests compare live block counts with a count they
    // took themselves, not with a fixed number.
    if (gPoolState->buffer == 0) PoolCreate(0x40000);
    *gSystemWork = system_work_.address();  // the pool looks up the blocks it frees in its lists
    TaskSystemInit(64, 64);
    pools_.emplace(32, 16);
    *gSkillTable = table_.address();
    for (int32_t i = 0; i < kSkillTableEntries; ++i) Skill(i) = SkillRecord{};
    // A cleared record would have kind 0, which the draw accepts. Kind 4 takes the whole table
    // out, and the entries set below are put back one by one.
    for (int32_t i = 0; i < kSkillTableEntries; ++i) Skill(i).card_kind = 4;  // never drawn
    rex::Store<float>(kFactorOfCount1, 1.5f);
    // The drawable skills: 0 (weight 1), 1 (weight 2, counted once: 3), 2 (weight 5, category 3),
    // 3 (never-drawn variant), 5 (kind 3, at its cap).
    Set(0, 0, 1, 9);
    Set(1, 1, 2, 9);
    gSceneParams->progress[1] = 1;
    Set(2, 2, 5, 9);
    // Bit 3 ties the skill to unlock flag 3: it stays out of the draw until
    // gSceneParams->fighters[3] is set.
    Skill(2).categories = 1u << 3;
    Set(3, 0, 4, 9);
    Skill(3).variant_bits = 0x0F;
    // Its count of 1 meets its cap of 1, which bars it from the first pass, and kind 3 bars it
    // from the second, which ignores caps but takes kinds 0 to 2.
    Set(5, 3, 1, 1);
    gSceneParams->progress[5] = 1;
    *gScreenPSkill = 0;
  }
  void TearDown() override {
    pools_.reset();
    // The task list's two arrays are freed while the guest memory that holds their addresses still
    // stands.
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    GuestTest::TearDown();
  }
  // There is no range check: the index must lie from 0 to kSkillTableEntries - 1.
  SkillRecord& Skill(int32_t i) { return rex::GuestPtr<SkillRecord>(table_.address())[i]; }
  void Set(int32_t i, uint8_t kind, uint8_t weight, uint8_t cap) {
    Skill(i).card_kind = kind;
    Skill(i).weight = weight;
    Skill(i).count_cap = cap;
  }
  // The generator's next 32-bit draw from `seed`, left as it was.
  static uint32_t NextDraw(uint32_t seed) {
    *gRandomSeed = seed;
    // Drawing moves the seed on, so it is put back afterwards. The code under test then makes the
    // same draw, and its result can be worked out beforehand.
    const uint32_t r = RandomBits(32);
    *gRandomSeed = seed;
    return r;
  }
  // The files ScreenPLoad asks for, in order, each request given as a finished load.
  static std::vector<int32_t> LoadFiles(int32_t argument) {
    qvr1::testing::StepRecorder recorder;
    recorder.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return qvr1::testing::LoaderPools::FinishedOwning(0);
    };
    {
      StepWatchScope scope(recorder);
      ScreenPLoad(argument);
    }
    std::vector<int32_t> files;
    // Each step heard is taken as a file, with no filter by name, so an unexpected step would show
    // up as an extra entry or fail on its argument's type.
    for (const qvr1::testing::HeardStep& step : recorder.heard) files.push_back(std::get<int32_t>(step.arguments[0]));
    return files;
  }

  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion system_work_{sizeof(SystemWork)};
  std::optional<qvr1::testing::LoaderPools> pools_;
};

TEST_F(ScreenPTest, TheDrawFollowsTheWeightsOfTheEligibleSkills) {
  struct Case {
    const char* what;
    bool unlock_3;
    std::vector<int32_t> by_remainder;  // the skill drawn for each remainder of the draw by the total
  };
  // The skills' weights lie end to end in table order. Skill 0 takes remainder 0 and skill 1 takes
  // 1 to 3, for a total of 4; skill 2 adds 4 to 8, for a total of 9.
  const Case cases[] = {
      {"skills 0 (1) and 1 (2 x 1.5)", false, {0, 1, 1, 1}},
      {"with category 3 unlocked, skill 2 (5) too", true, {0, 1, 1, 1, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSceneParams->fighters[3] = c.unlock_3 ? 1 : 0;
    for (uint32_t seed : {0x2545F491u, 0x12345678u, 0xCAFEF00Du, 0x00000003u, 0x80000000u, 0x7FFFFFFFu}) {
      // The list has one entry for each unit of weight, so its length is the total the draw
      // divides by.
      const uint32_t total = static_cast<uint32_t>(c.by_remainder.size());
      const int32_t expected = c.by_remainder[NextDraw(seed) % total];
      EXPECT_EQ(ScreenPPickSkill(15), expected) << "seed " << seed;
    }
  }
}

TEST_F(ScreenPTest, AtEveryCapTheSecondPassDrawsKindsZeroToTwoWhateverTheCountsAndNothingLeavesNoSkill) {
  // With skills 0 and 1 at their caps too, the first pass finds nothing. The second still leaves
  // out skill 2, whose category is locked, and skill 3, so the total is 4: 1 x 1.5 cut to 1, plus
  // 3.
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

TEST_F(ScreenPTest, TheLoadShowsAnUncountedGivenSkillOrDrawsAndAsksForItsNineFiles) {
  Skill(7).card_kind = 2;
  // The sixth file is 370 plus the skill's kind, here 372, and the seventh is 2045 plus the
  // skill's number. Skill 7 has weight 0 and could not be drawn, so its file proves that the
  // argument was used.
  EXPECT_EQ(LoadFiles(7), (std::vector<int32_t>{2325, 2326, 2327, 2328, 369, 372, 2045 + 7, 1328, 2572}));
  EXPECT_EQ(*gScreenPSkill, 7);
  EXPECT_EQ(*gScreenPArg, 7);
  for (rex::be<uint32_t>& request : *gScreenPRequests) EXPECT_NE(request, 0u);

  Skill(7).card_kind = 4;
  // Kind 4 is held at 3, which gives 370 + 3 = 373.
  EXPECT_EQ(LoadFiles(7)[5], 373) << "a kind above 3 takes the last kind's file";
  EXPECT_EQ(qvr1::testing::RequestsTaken(), kScreenPRequests) << "the first load's requests closed";

  // Read before the load, because the draw inside it moves the seed on.
  const uint32_t seed = *gRandomSeed;
  const int32_t drawn = (std::vector<int32_t>{0, 1, 1, 1})[NextDraw(seed) % 4];
  // A counted skill given as the argument is not barred from the draw that replaces it: skill 1
  // still holds three of the four remainders.
  EXPECT_EQ(LoadFiles(1)[6], 2045 + drawn) << "skill 1 was counted before: one is drawn";
  EXPECT_EQ(*gScreenPSkill, drawn);
}

TEST_F(ScreenPTest, WithoutASkillNoSkillFileIsAskedForAndAHostileArgumentDraws) {
  qvr1::testing::LogCapture log;
  // Entries 0 to 5 include all the skills the fixture made drawable, so both passes add up to 0.
  for (int32_t i = 0; i < 6; ++i) Skill(i).weight = 0;
  const std::vector<int32_t> files = LoadFiles(-1);
  EXPECT_EQ(files, (std::vector<int32_t>{2325, 2326, 2327, 2328, 369, 370, 1328, 2572}));
  EXPECT_EQ(*gScreenPSkill, kScreenPNoSkill);
  // The skill's slot stays empty and the later files keep their own places, so an index means the
  // same file with or without a skill.
  EXPECT_EQ((*gScreenPRequests)[6], 0u);
  // The number lies outside the table and must not be used as an index. The argument is still kept
  // as given; only the choice of skill falls back to a draw.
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
  // Eight or nine, depending on whether the first load drew a skill.
  EXPECT_GE(forgotten, 8) << "forgotten, not closed";
  EXPECT_EQ(gPoolState->live_blocks, blocks_before + 2) << "forgotten, not freed";

  LoadFiles(-1);
  (*gScreenPSheets)[1] = PoolAllocTagged(64, 0, "screen_p_test", __LINE__);
  // Counted after the sheet's block is allocated, so the release has to free exactly that one. The
  // two blocks forgotten by the reset stay live in both counts.
  const int32_t live = gPoolState->live_blocks;
  ScreenPRelease();
  // The task was stored before the reset and not again since, so finding it dead shows that the
  // reset and the second load left its slot alone.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  EXPECT_EQ((*gScreenPTasks)[1], 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), forgotten) << "the second load's requests closed";
  EXPECT_EQ(gPoolState->live_blocks, live - 1);
  EXPECT_EQ((*gScreenPSheets)[1], 0u);
}

}  // namespace
