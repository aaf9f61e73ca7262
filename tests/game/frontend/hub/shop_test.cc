// Sub-screen E's frame and row draw over the loader's pools and a fixture
// skill table: the draw against an independent model (special prizes,
// eligibility, the count factors and the fall-back pass), the special prizes
// and the fall-back as tables, the draw's frequencies, and the load, release
// and reset with their files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_draw.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/services/random_bits.h"
#include "sdk/crt/allocation.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/game/frontend/skill_draw_reference.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::LoaderPools;
using qvr1::testing::StepRecorder;

using qvr1::testing::kDrawFactorWords;
constexpr uint32_t kAllCounted = shop::kPrizeCountedBits;  // the 21 bits the prizes count

// Works without the set-up or any state: the tests call the draw, load, release and reset directly
// and fill in just the skills that a case needs.
class ShopTest : public qvr1::testing::ShopDrawTest {
 protected:
  int32_t RequestRecords() const override { return 64; }  // two loads of 27 requests
  void SetUp() override {
    ShopDrawTest::SetUp();
    *gSkillTable = table_.address();
    for (int32_t i = 0; i < kSkillTableEntries; ++i) {
      // A cleared record has kind 0, which is a category that can be drawn, so the kind must be
      // set after the clearing.
      Skill(i) = SkillRecord{};
      Skill(i).card_kind = 4;  // never drawn
    }
    // The record belongs to player 1 and HubPlayerIndex says so; a draw that looked at player 0
    // would not find these counts and masks.
    std::memset(rex::GuestPtr<uint8_t>(record_.address()), 0, kSaveRecordSize);
    *HubPlayerIndex = 1;
    (*HubPlayerRecords)[1] = record_.address();
    // With all factors at 1, a skill's weight counts in full however often it is owned, until a
    // test sets a factor of its own.
    for (const uint32_t word : kDrawFactorWords) rex::Store<float>(word, 1.0f);
  }
  SkillRecord& Skill(int32_t i) { return rex::GuestPtr<SkillRecord>(table_.address())[i]; }
  SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(record_.address()); }
  // A drawable skill of category `kind` with `weight`, owned `count` times of `cap`.
  void Drawable(int32_t i, uint8_t kind, uint8_t weight, uint8_t count = 0, uint8_t cap = 9) {
    Skill(i).card_kind = kind;
    Skill(i).weight = weight;
    Skill(i).count_cap = cap;
    Record().params_progress[i] = count;
  }
  // The files ScreenELoad asks for, in order; `refused` is refused, every other given as a finished load.
  static std::vector<int32_t> LoadFiles(int32_t refused = -1) {
    // Runs one load and returns the file ids from the recorded calls. The default of -1 equals no
    // file id, so nothing is refused then.
    StepRecorder recorder;
    recorder.stand_ins["LoaderRequest"] =
        [refused](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      if (std::get<int32_t>(arguments[0]) == refused) return kLoaderNoRecord;
      return LoaderPools::FinishedOwning(0);
    };
    {
      // The inner block ends the listening as soon as the load is done, so later calls do not get
      // into the list read below.
      qvr1::testing::CallsHeard calls_heard(recorder);
      ScreenELoad();
    }
    std::vector<int32_t> files;
    // Takes the first argument of each recorded step as the file id, which relies on the load
    // making no other recorded call.
    for (const qvr1::testing::HeardStep& step : recorder.heard) files.push_back(std::get<int32_t>(step.arguments[0]));
    return files;
  }

  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion record_{kSaveRecordSize};
};

// Drawn records and skill tables (unlock masks, prize bytes, masks, kinds,
// variants, weights, caps, character bits, counts up to 11, factors and
// seeds) give the skill and the generator state of an independent model.
TEST_F(ShopTest, TheRowDrawChoosesAsTheModelDoes) {
  // Each line holds the seed, the factors, the unlock mask in hexadecimal, stage, taken flag and
  // category mask, then the skills, a separator, the expected skill and the generator state
  // afterwards.
  std::ifstream file(QVR1_SHOP_DRAW_REFERENCE);
  int32_t checked = 0;
  for (std::string text; std::getline(file, text);) {
    std::istringstream words(text);
    uint32_t seed = 0;
    words >> seed;
    qvr1::testing::ReadDrawFactors(words);
    std::string unlock;
    int32_t stage = 0, taken = 0, mask = 0;
    words >> unlock >> stage >> taken >> mask;
    Record().fighter_mask = static_cast<uint32_t>(std::stoul(unlock, nullptr, 16));
    Record().short_list_highest = static_cast<int8_t>(stage);
    Record().ring_extra_item = static_cast<int8_t>(taken);
    qvr1::testing::ReadDrawSkills(words, table_.address(), Record().params_progress);
    std::string separator;
    int32_t expected = 0;
    uint32_t after = 0;
    words >> separator >> expected >> after;
    // The helpers above consume a varying number of words; if one read too many or too few, the
    // separator would not be here and the values after it would be meaningless.
    ASSERT_EQ(separator, "--");
    *gRandomSeed = seed;
    EXPECT_EQ(ScreenEDrawSkill(mask), expected) << "seed " << seed << " mask " << mask;
    // The state is checked as well as the skill, since a draw could hit the right skill by chance
    // while taking a different number of random bits.
    EXPECT_EQ(*gRandomSeed, after) << "seed " << seed << " mask " << mask;
    ++checked;
  }
  // A file that cannot be opened yields no lines, and the loop would pass without checking
  // anything; the count turns that into a failure.
  EXPECT_EQ(checked, 40) << "no reference at " << QVR1_SHOP_DRAW_REFERENCE;
}

// Skill 7 stands for an ordinary draw, so a result of 7 means that no prize was due. Prize 260
// needs 16 counted bits and a stage below 1, prize 261 all 21 at stage 1, and prize 258 bit 21
// with its taken flag still 0.
TEST_F(ShopTest, TheSpecialRowGivesItsPrizesBeforeItDrawsAndTakesNoBitsForThem) {
  Drawable(7, 2, 1);  // the one skill a draw can give
  struct Case {
    const char* what;
    uint32_t unlock;
    int8_t stage;
    int8_t taken;
    int32_t expected;
  };
  // Bits 0 to 16 are 17 bits, less bit 2 makes 16. Bit 2 is not counted, so exchanging bit 16 for
  // it leaves 15 and no prize.
  const uint32_t sixteen = 0x1FFFBu;  // bits 0, 1 and 3 to 16
  const Case cases[] = {
      {"16 counted bits at stage 0", sixteen, 0, 1, 260},
      {"20 counted bits at stage -1", kAllCounted & ~(1u << 21), -1, 1, 260},
      {"15 counted bits and bit 2", (sixteen & ~(1u << 16)) | (1u << 2), 0, 1, 7},
      {"16 counted bits at stage 1", sixteen, 1, 1, 7},
      {"all 21 at stage 0", kAllCounted, 0, 1, 260},
      {"all 21 at stage 1", kAllCounted, 1, 1, 261},
      {"all 21 at stage 2, prize 258 not taken", kAllCounted, 2, 0, 258},
      {"all 21 at stage 2, prize 258 taken", kAllCounted, 2, 1, 7},
      {"bit 21 alone, prize 258 not taken", 1u << 21, 0, 0, 258},
      {"nothing unlocked", 0, 0, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record().fighter_mask = c.unlock;
    Record().short_list_highest = c.stage;
    Record().ring_extra_item = c.taken;
    *gRandomSeed = 0x2545F491u;
    EXPECT_EQ(ScreenEDrawSkill(shop::kSpecialRowMask), c.expected);
    // A prize must leave the generator untouched, and a draw must move it even though there is one
    // skill to choose from.
    EXPECT_EQ(*gRandomSeed == 0x2545F491u, c.expected != 7) << "32 bits only for a draw";
    EXPECT_EQ(ScreenEDrawSkill(shop::kAnyCategory), 7) << "other masks give no prize";
  }
}

// With mask 15 and skill 5 at its cap, the first pass finds nothing; the second ignores caps but
// drops category 3, leaving skill 5. Mask 8 is category 3 alone, so dropping it leaves no
// category. For a count of 12, 4 x 0.5 gives weight 2, while 4 x 0.2 = 0.8 truncates to 0.
TEST_F(ShopTest, TheFallbackDropsCategoryThreeAndTheCapsAndAnEmptyOneOffersNoSkill) {
  struct Case {
    const char* what;
    int32_t mask;
    uint8_t count_of_5;  // skill 5: category 0, weight 4, cap 2
    float factor_of_9;
    int32_t expected;
  };
  const Case cases[] = {
      {"below its cap skill 5 is drawn, never the capped category-3 skill", 15, 1, 1.0f, 5},
      {"at its cap the fall-back draws it", 15, 2, 1.0f, 5},
      {"mask 8 has nothing left after category 3 is dropped", 8, 2, 1.0f, kSkillDrawNone},
      {"a count of 12 weighs with the factor of 9", 1, 12, 0.5f, 5},
      {"a factor of 9 that truncates the weight to 0 leaves nothing", 1, 12, 0.2f, kSkillDrawNone},
  };
  // With a weight of 200 against 4, this skill would win nearly every draw if its cap or its
  // category were overlooked.
  Drawable(9, 3, 200, 1, 1);  // category 3, at its cap
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawable(5, 0, 4, c.count_of_5, 2);
    // The factor of count n is at index n - 1, so index 8 is the one for 9, which also serves
    // higher counts.
    rex::Store<float>(kDrawFactorWords[8], c.factor_of_9);
    // Several seeds, so that the right answer is not just the luck of one random number.
    for (const uint32_t seed : {0x2545F491u, 0x12345678u, 0x80000000u}) {
      *gRandomSeed = seed;
      EXPECT_EQ(ScreenEDrawSkill(c.mask), c.expected) << "seed " << seed;
    }
  }
}

// Over 100,000 draws each skill comes up in proportion to its weight (base
// weight times its count's factor, truncated): a chi-square statistic below
// the 0.001 critical value of 5 degrees of freedom; skills of weight 0, at
// their cap or of another category never come up.
TEST_F(ShopTest, DrawFrequenciesFollowTheWeights) {
  // Index 0 is the factor for one copy owned and index 1 for two; a skill not owned keeps its full
  // weight, as skill 3 does with its 10.
  rex::Store<float>(kDrawFactorWords[0], 0.5f);
  rex::Store<float>(kDrawFactorWords[1], 0.75f);
  Drawable(3, 0, 10);
  Drawable(20, 1, 20);
  Drawable(41, 2, 30);
  Drawable(100, 3, 40);
  Drawable(150, 0, 50, 1);     // 25
  Drawable(151, 1, 7, 2);      // trunc(5.25) = 5
  Drawable(152, 2, 0);         // weight 0
  Drawable(153, 2, 90, 3, 3);  // at its cap
  Drawable(154, 4, 90);        // category 4
  Drawable(155, 1, 1, 1);      // trunc(0.5) = 0
  // The effective weights add up to 130, so skill 3 is expected 100000 x 10 / 130, about 7692
  // times. Six skills with a fixed total leave the 5 degrees of freedom.
  const std::vector<std::pair<int32_t, double>> weights = {{3, 10}, {20, 20}, {41, 30}, {100, 40}, {150, 25}, {151, 5}};
  constexpr int32_t kDraws = 100000;
  constexpr double kCritical = 20.515;  // chi-square, 5 degrees of freedom, p = 0.001
  std::vector<int32_t> seen(kSkillDrawSkills + 1, 0);
  *gRandomSeed = 0x2545F491u;
  for (int32_t n = 0; n < kDraws; ++n) {
    const int32_t s = ScreenEDrawSkill(shop::kAnyCategory);
    // A negative result would index outside the tally, so the test stops before counting it.
    ASSERT_GE(s, 0);
    ++seen[s];
  }
  double chi = 0.0;
  int32_t counted = 0;
  for (const auto& [skill, weight] : weights) {
    const double expected = kDraws * weight / 130.0;
    chi += (seen[skill] - expected) * (seen[skill] - expected) / expected;
    // Summed over the weighted skills alone; if this falls short of the number of draws, a skill
    // that should never appear has come up.
    counted += seen[skill];
  }
  EXPECT_EQ(counted, kDraws) << "only the weighted skills come up";
  EXPECT_LT(chi, kCritical);
}

TEST_F(ShopTest, TheLoadDrawsFiveRowsAndAsksForItsFilesInSlotOrder) {
  // One skill for each of categories 0, 1 and 2 makes the first three rows certain; the fourth may
  // show any of the three.
  Drawable(1, 0, 1);
  Drawable(2, 1, 1);
  Drawable(4, 2, 1);
  Record().fighter_mask = shop::kPrizeFlaggedBit;  // the special row gives prize 258
  const std::vector<int32_t> files = LoadFiles();
  const ScreenEGlobalsRecord& e = *ScreenEGlobals;
  EXPECT_EQ(std::vector<int32_t>(e.draws, e.draws + 3), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_TRUE(e.draws[3] == 1 || e.draws[3] == 2 || e.draws[3] == 4) << e.draws[3];
  EXPECT_EQ(e.draws[4], shop::kPrizeFlagged);
  // After the fixed files comes the special row's card picture, 2045 plus the skill's number, here
  // 2045 + 258 = 2303, and last of all file 2572.
  std::vector<int32_t> expected(std::begin(shop::kFixedFileIds), std::end(shop::kFixedFileIds));
  expected.insert(expected.end(), {2045 + shop::kPrizeFlagged, 2572});
  EXPECT_EQ(files, expected);
  EXPECT_EQ(e.requests[shop::kCardSlotB], 0u) << "the load leaves the second card picture";
  for (int32_t slot : {0, 24, shop::kCardSlotA, shop::kDialogSlot}) EXPECT_NE(e.requests[slot], 0u) << slot;

  const int32_t first = qvr1::testing::RequestsTaken();
  // 25 fixed files, one card picture and one last file.
  EXPECT_EQ(first, 27);
  // The count would double to 54 if the earlier requests were merely overwritten.
  LoadFiles();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), first) << "a second load closes the first's requests";
}

TEST_F(ShopTest, ARefusedFileLeavesItsSlotEmptyAndARowWithoutASkillHasNoCardPicture) {
  qvr1::testing::LogCapture log;
  // All skills still have kind 4, so no row finds one and the card picture is not asked for: 25
  // fixed files and the last one make 26. The refused file counts too, since it was requested.
  const std::vector<int32_t> files = LoadFiles(913);
  EXPECT_EQ(files.size(), 26u) << "no card picture";
  EXPECT_EQ(files.back(), 2572);
  for (const int32_t draw : ScreenEGlobals->draws) EXPECT_EQ(draw, kSkillDrawNone);
  EXPECT_EQ(ScreenEGlobals->requests[4], 0u) << "the refused request";
  EXPECT_EQ(ScreenEGlobals->requests[shop::kCardSlotA], 0u);
  EXPECT_TRUE(log.Contains("shop: file 913 could not be requested; it stays empty"));
  EXPECT_TRUE(log.Contains("shop: row 4 offers no skill"));
}

TEST_F(ShopTest, TheReleaseGivesEverythingBackAndTheResetOnlyForgets) {
  Drawable(6, 1, 1);
  const int32_t blocks_before = gPoolState->live_blocks;
  // Puts one of each kind of resource into the globals: requests, a handle, three pool blocks and
  // a task. The task's address is returned because reset and release both clear the slot it is
  // kept in.
  const auto fill = [] {
    LoadFiles();
    ScreenEGlobalsRecord& e = *ScreenEGlobals;
    e.data[3] = LoaderPools::Handle(1);
    e.track_states[2] = PoolAllocTagged(64, 0, "shop_test", __LINE__);
    e.models[1] = PoolAllocTagged(64, 0, "shop_test", __LINE__);
    e.pool_block = PoolAllocTagged(880, 0, "shop_test", __LINE__);
    e.tasks[7] = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0xA000, shop::kGroupBits,
                                 shop::kClassBits, "shop test");
    return static_cast<uint32_t>(e.tasks[7]);
  };
  uint32_t task = fill();
  // The reset zeroes the fields and does nothing else, so the resources stay alive with nobody
  // holding them, as the counts below show.
  ScreenEReset();
  EXPECT_EQ(ScreenEGlobals->requests[0], 0u);
  EXPECT_EQ(ScreenEGlobals->data[3], 0u);
  EXPECT_EQ(ScreenEGlobals->tasks[7], 0u);
  EXPECT_EQ(ScreenEGlobals->pool_block, 0u);
  const int32_t forgotten = qvr1::testing::RequestsTaken();
  EXPECT_EQ(forgotten, 27) << "forgotten, not closed";
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1);
  // The track state, the model and the block of 880 bytes.
  EXPECT_EQ(gPoolState->live_blocks, blocks_before + 3) << "forgotten, not freed";
  EXPECT_NE(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);

  // Counted again here, because the three forgotten blocks stay allocated and belong to the new
  // starting point.
  const int32_t live = gPoolState->live_blocks;
  // The slots are empty after the reset, so this load cannot close the forgotten 27 requests. Both
  // sets exist together, 54 in all, which is why the fixture provides 64 records.
  task = fill();
  // Unlike the reset, the release must bring each count back to its value before the second fill
  // as well as clear the fields.
  ScreenERelease();
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskDead);
  EXPECT_EQ(ScreenEGlobals->tasks[7], 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), forgotten) << "the second load's requests closed";
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 1) << "the second handle released";
  EXPECT_EQ(gPoolState->live_blocks, live);
  for (const uint32_t word :
       {ScreenEGlobals->track_states[2].Get(), ScreenEGlobals->models[1].Get(), ScreenEGlobals->pool_block.Get()}) {
    EXPECT_EQ(word, 0u);
  }
}

}  // namespace
