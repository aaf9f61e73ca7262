// The battle scene's step: all sound is silenced, the four sound-bank sets
// (60 bytes apart) get their bank slots and take their files' handles with
// the data addresses and sizes, the requests are closed, and the scene's
// bank task then loads the four banks, lets the files go and moves on.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/battle/aura/aura_scene_step.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/sound/sound_commands.h"
#include "tests/game/battle/aura/aura_fixture.h"
#include "tests/game/services/loader_counts.h"

namespace {

using qvr1::testing::AuraTest;
using qvr1::testing::StepArguments;

class AuraSceneStepTest : public AuraTest {
 protected:
  void SetUp() override {
    AuraTest::SetUp();
    for (const char* step : {"SoundCommandStopSound", "SoundCommandKillBank", "SoundCommandStopBank", "StreamStop",
                             "SoundCommandLoadBank"}) {
      recorder_.stand_ins[step] = qvr1::testing::kSkip;
    }
    *gSoundLoadState = 0u;
    for (BattleSceneFileEntry& entry : *gBattleSceneFiles) entry = BattleSceneFileEntry{};
    gBattleSceneWork->files = gBattleSceneFiles.address();
    gBattleSceneWork->ready = 0;
  }
  void TearDown() override {
    gBattleSceneWork->files = 0u;
    AuraTest::TearDown();
  }
  static BattleSceneFileEntry& Set(int32_t n) { return (*gBattleSceneFiles)[n]; }
  // The arguments of every step `name` heard, in order.
  std::vector<std::vector<StepValue>> Calls(std::string_view name) const {
    std::vector<std::vector<StepValue>> calls;
    for (const auto& step : recorder_.heard) {
      if (step.name == name) calls.push_back(step.arguments);
    }
    return calls;
  }
  static uint32_t Word(const BattleSceneFileEntry& set, uint32_t at) {
    return rex::Load<uint32_t>(rex::GuestAddressOf(&set) + at);
  }
};

TEST_F(AuraSceneStepTest, TheSetsTakeTheirFilesAndTheBanksLoad) {
  // Sets 0, 1 and 3 have their three files (a bank of 32 bytes, a key map of 16, a third of 8); set 2 none.
  const uint32_t sizes[3] = {32, 16, 8};
  uint32_t data[4][3] = {};
  for (int32_t n : {0, 1, 3}) {
    for (int32_t f = 0; f < 3; ++f) {
      data[n][f] = Load(qvr1::testing::FileBytes(sizes[f], "BNK"));
      const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, data[n][f], sizes[f], true);
      const uint32_t request = qvr1::testing::LoaderPools::Finished(data[n][f], sizes[f]);
      LoadRequestAt(request).total_bytes = static_cast<int32_t>(sizes[f]);
      LoaderReleaseData(handle);
      Set(n).handles[f] = request;
    }
  }
  BattleSceneStep();
  const auto stops = Calls("SoundCommandStopSound");
  ASSERT_EQ(stops.size(), 7u) << "banks 0 to 6";
  for (int32_t bank = 0; bank < 7; ++bank) {
    EXPECT_EQ(stops[bank], (std::vector<StepValue>{bank, int32_t{-1}, int32_t{1}}));
  }
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandKillBank"), std::vector<StepValue>{int32_t{15}});
  EXPECT_EQ(recorder_.ArgumentsOf("SoundCommandStopBank"), std::vector<StepValue>{int32_t{-1}});
  EXPECT_EQ(recorder_.ArgumentsOf("StreamStop"), std::vector<StepValue>{int32_t{-1}});
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0) << "every request closed";
  for (int32_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const BattleSceneFileEntry& set = Set(n);
    EXPECT_EQ(Word(set, 0), static_cast<uint32_t>(n + 1));
    EXPECT_EQ(Word(set, 32), static_cast<uint32_t>(n + 1));
    // +16/+8 file 0, +12/+4 file 1, +40/+36 file 2: address and size.
    const uint32_t at[3][2] = {{16, 8}, {12, 4}, {40, 36}};
    for (int32_t f = 0; f < 3; ++f) {
      EXPECT_EQ(Word(set, at[f][0]), data[n][f]);
      EXPECT_EQ(Word(set, at[f][1]), n == 2 ? 0u : sizes[f]);
      EXPECT_EQ(set.handles[f] != 0u, n != 2);
      if (n != 2) {
        EXPECT_EQ(LoadedDataAt(set.handles[f]).data, data[n][f]);
      }
    }
  }

  // The bank task loads the four sets' banks, lets the files go and sets the scene ready.
  for (int frame = 0; frame < 20 && gBattleSceneWork->ready == 0; ++frame) TaskRunAll();
  EXPECT_EQ(gBattleSceneWork->ready, 1);
  const auto loads = Calls("SoundCommandLoadBank");
  ASSERT_EQ(loads.size(), 4u);
  for (uint32_t n = 0; n < 4; ++n) {
    EXPECT_EQ(loads[n], std::vector<StepValue>{
                            static_cast<uint32_t>(gBattleSceneFiles.address() + n * sizeof(BattleSceneFileEntry))});
  }
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0) << "the files are let go";
}

}  // namespace
