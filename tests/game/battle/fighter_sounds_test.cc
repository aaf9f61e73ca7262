// The fighters' effect sounds and voices: the bank and request word of an
// effect sound, the voice pick by category against a transcription of the
// random generator (the chance roll, then the pick), the request words that
// cycle through sixteen values per player, and the categories that play
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/control/battle_work.h"
#include "game/battle/fighter/fighter_sounds.h"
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

TEST_F(FighterSoundsTest, VoicesRollTheirChanceThenPickFromTheCategory) {
  // Worked out apart with the generator seed = seed x 214013 + 2531011, (seed >> 16) & 0x7FFF.
  const uint32_t none = ~0u;
  Entry(150, 500, 5, 70);
  sdk::crt::srand(1234);
  EXPECT_EQ(Voices(0, 150, 12), (std::vector<uint32_t>{503, 503, 502, none, 501, 500, 501, none, 501, 504, 500, 504}));
  sdk::crt::srand(99);
  EXPECT_EQ(Voices(0, 650, 8), (std::vector<uint32_t>{none, 650, 650, 650, none, 650, none, 650}));
  // Chance 100 with one sound: always its first sound, one draw each.
  Entry(120, 42, 1, 100);
  sdk::crt::srand(5);
  EXPECT_EQ(Voices(0, 120, 3), (std::vector<uint32_t>{42, 42, 42}));
  sdk::crt::srand(5);
  sdk::crt::rand();
  sdk::crt::rand();
  const int32_t third = sdk::crt::rand();
  sdk::crt::srand(5);
  Voices(0, 120, 2);
  EXPECT_EQ(sdk::crt::rand(), third);
  // Chance 0 never plays; below 100 always plays.
  Entry(130, 1, 3, 0);
  EXPECT_EQ(Voices(0, 130, 20), std::vector<uint32_t>(20, none));
  EXPECT_EQ(Voices(0, 77, 1), std::vector<uint32_t>{77});
}

TEST_F(FighterSoundsTest, AVoiceCutsTheFightersVoiceAndCyclesItsRequestWords) {
  FighterPlayVoice(FighterAddress(1), 50);
  EXPECT_EQ(recorder_.Names(), (Steps{"StreamStop", "SoundCommandStopCue", "SoundCommandReplayCue"}));
  EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("StreamStop")[0]), 2);
  EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("SoundCommandStopCue")[0]),
            rex::GuestAddressOf(&Fighter(1).voice_cue));
  const uint32_t base = kSoundsVoiceBase + 16;
  EXPECT_EQ(Fighter(1).voice_cue.request, base + 1);
  for (uint32_t n = 2; n <= 16; ++n) {
    FighterPlayVoice(FighterAddress(1), 50);
    EXPECT_EQ(Fighter(1).voice_cue.request, n == 16 ? base : base + n);
  }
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
