// The fighters' effect sounds and voices: the bank and request word of an
// effect sound, the voice pick by category for seeded runs against
// make_voice_pick_reference.py (the chance roll, then the pick, and the
// request words that cycle through sixteen values per player), the voice
// cutting only the fighter's own, and the categories that play nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/support/guest_region.h"
#include "tests/support/log_capture.h"

namespace {

using qvr1::testing::Steps;

constexpr uint32_t kSoundsVoiceBase = 0x12000000;

class FighterSoundsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).character_row = params_.address();
      Fighter(p).voice_cue.slot = p + 3;
      Fighter(p).voice_cue.request = kSoundsVoiceBase + 16u * static_cast<uint32_t>(p);
    }
  }
  // The voice entry of category c: first sound, count, chance.
  void Entry(int32_t category, int16_t first, int8_t count, int8_t chance) {
    const uint32_t at = params_.address() + 4u * static_cast<uint32_t>(category - 88);
    rex::Store<int16_t>(at, first);
    rex::Store<int8_t>(at + 2, count);
    rex::Store<int8_t>(at + 3, chance);
  }
  // The sounds the voice cue played, in order.
  std::vector<uint32_t> Voices(int32_t p, int32_t category, int32_t times) {
    std::vector<uint32_t> played;
    for (int32_t i = 0; i < times; ++i) {
      recorder_.heard.clear();
      FighterPlayVoice(FighterAddress(p), category);
      played.push_back(recorder_.heard.empty() ? ~0u : uint32_t{Fighter(p).voice_cue.sound});
    }
    return played;
  }
  qvr1::testing::GuestRegion params_{1024};
};

TEST_F(FighterSoundsTest, EffectSoundsTakeTheBankOfTheFighterAndTheNextRequestWord) {
  Work().voice_serial = 0x0FFFFFFF;
  FighterPlaySound(0, 20);
  ASSERT_EQ(recorder_.Names(), Steps{"SoundCommandReplayCue"});
  EXPECT_EQ(Work().voice_serial, 0u) << "the count wraps after its last value";
  recorder_.stand_ins["SoundCommandReplayCue"] = [](qvr1::testing::StepArguments args) -> std::optional<StepValue> {
    const uint32_t cue = std::get<uint32_t>(args[0]);
    EXPECT_EQ(rex::Load<int32_t>(cue), 4) << "bank 3 + player 1";
    EXPECT_EQ(rex::Load<uint32_t>(cue + 4), 7u);
    EXPECT_EQ(rex::Load<uint32_t>(cue + 12), 33u);
    return StepValue{};
  };
  Work().voice_serial = 7;
  FighterPlaySound(FighterAddress(1), 33);
  EXPECT_EQ(Work().voice_serial, 8u);
}

TEST_F(FighterSoundsTest, VoicesFollowTheReference) {
  std::ifstream file(QVR1_VOICE_PICK_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_VOICE_PICK_REFERENCE;
  int32_t runs = 0;
  for (std::string line; std::getline(file, line); ++runs) {
    std::istringstream fields(line);
    uint32_t seed = 0;
    int32_t player = 0, category = 0, first = 0, count = 0, chance = 0, next = 0;
    std::string mark;
    ASSERT_TRUE(fields >> seed >> player >> category >> first >> count >> chance >> next >> mark && mark == "--")
        << line;
    SCOPED_TRACE(line.substr(0, line.find(" --")));
    if (category >= 100 && category <= 299) {
      Entry(category, static_cast<int16_t>(first), static_cast<int8_t>(count), static_cast<int8_t>(chance));
    }
    FighterWork& f = Fighter(player);
    f.voice_cue.request = kSoundsVoiceBase + 16u * static_cast<uint32_t>(player);
    sdk::crt::srand(seed);
    int32_t request_index = 0;
    for (int64_t sound = 0, request = 0; fields >> sound >> request; ++request_index) {
      recorder_.heard.clear();
      FighterPlayVoice(FighterAddress(player), category);
      EXPECT_EQ(recorder_.heard.empty() ? -1 : int64_t{f.voice_cue.sound}, sound) << "request " << request_index;
      EXPECT_EQ(f.voice_cue.request, static_cast<uint32_t>(request)) << "request " << request_index;
    }
    EXPECT_GT(request_index, 0) << "a run without requests";
    EXPECT_EQ(sdk::crt::rand(), next) << "the draws the run took";
  }
  EXPECT_GT(runs, 0) << "an empty reference at " << QVR1_VOICE_PICK_REFERENCE;
}

TEST_F(FighterSoundsTest, AVoiceCutsOnlyTheFightersOwnVoice) {
  FighterPlayVoice(FighterAddress(1), 50);
  EXPECT_EQ(recorder_.Names(), (Steps{"StreamStop", "SoundCommandStopCue", "SoundCommandReplayCue"}));
  EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("StreamStop")[0]), 2);
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("SoundCommandStopCue")[0]),
            rex::GuestAddressOf(&Fighter(1).voice_cue));
  EXPECT_EQ(Fighter(0).voice_cue.request, kSoundsVoiceBase) << "the other player's cue stays";
}

TEST_F(FighterSoundsTest, SomeCategoriesPlayNothing) {
  qvr1::testing::LogCapture log;
  Entry(200, 10, 0, 100);
  FighterPlayVoice(FighterAddress(0), 400);
  FighterPlayVoice(FighterAddress(0), 200);
  EXPECT_TRUE(recorder_.heard.empty()) << "neither stops the current voice nor plays one";
  EXPECT_TRUE(log.Contains("battle: voice category 200 of fighter 0 has no sounds; nothing plays"));
}

}  // namespace
