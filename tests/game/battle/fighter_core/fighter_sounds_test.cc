// The fighters' effect sounds and voices, played on the sound rig: the bank,
// volume and request word of an effect sound, the voice pick by category for
// seeded runs against make_voice_pick_reference.py (the chance roll, then the
// pick, and the request words that cycle through sixteen values per player),
// the voice cutting only the fighter's own, and the categories that play nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_work.h"
#include "game/scene/flow/records/game_state.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/fighter_motion_data.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::FighterBank;
using qvr1::testing::kFighterCommonBank;
using qvr1::testing::Steps;

// Plays effect sounds and voices through the fighter calls and reads back what the sound rig and
// the step recorder noticed. Both fighters share one parameter block holding the voice entries,
// while each has its own cue with a bank and a request word. A voice call goes from the category
// to a sound, drawing random numbers on the way, and then updates that cue; an effect sound takes
// its request word from a serial shared in the battle work. Player p's voice words start at this
// base plus 16 × p, so player 1 starts at 0x12000010.
constexpr uint32_t kSoundsVoiceBase = 0x12000000;
// The settings' volumes of effect sounds and of voices.
constexpr float kEffectVolume = 0.5f;
// Differs from the effect volume, so a sound played under the wrong setting shows up in the volume
// checks.
constexpr float kVoiceVolume = 0.75f;

class FighterSoundsTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    for (int32_t p = 0; p < 2; ++p) {
      Fighter(p).character_row = params_.address();
      Fighter(p).voice_cue.slot = FighterBank(p);
      Fighter(p).voice_cue.request = kSoundsVoiceBase + 16u * static_cast<uint32_t>(p);
    }
    gGameState->settings.volumes[1] = kEffectVolume;
    gGameState->settings.volumes[2] = kVoiceVolume;
    sound_.emplace();
  }
  void TearDown() override {
    // The rig ends before the base fixture, the reverse of the order in which SetUp started them.
    sound_.reset();
    FighterMotionTest::TearDown();
  }
  // The voice entry of category c: first sound, count, chance.
  void Entry(int32_t category, int16_t first, int8_t count, int8_t chance) {
    // Entries take four bytes and the block begins at category 88, so category 200 sits at 4 ×
    // (200 - 88) = 448. A category below 88 would wrap to an address before the block, and one
    // from 344 on would lie past its 1024 bytes.
    const uint32_t at = params_.address() + 4u * static_cast<uint32_t>(category - 88);
    rex::Store<int16_t>(at, first);
    rex::Store<int8_t>(at + 2, count);
    rex::Store<int8_t>(at + 3, chance);
  }
  qvr1::testing::GuestRegion params_{1024};
  std::optional<qvr1::testing::FighterSoundRig> sound_;
};

TEST_F(FighterSoundsTest, EffectSoundsTakeTheBankOfTheFighterAndTheNextRequestWord) {
  // The serial has 28 bits: this is its last value, and the next one is 0.
  Work().voice_serial = 0x0FFFFFFF;
  FighterPlaySound(0, 20);
  EXPECT_EQ(sound_->Sounds(kFighterCommonBank), std::vector<int32_t>{20}) << "no fighter: the common bank";
  EXPECT_EQ(sound_->Volume(kFighterCommonBank), kEffectVolume);
  EXPECT_EQ(Work().voice_serial, 0u) << "the count wraps after its last value";
  Work().voice_serial = 7;
  FighterPlaySound(FighterAddress(1), 33);
  EXPECT_EQ(sound_->Sounds(FighterBank(1)), std::vector<int32_t>{33}) << "bank 3 + player 1";
  EXPECT_TRUE(sound_->Sounds(FighterBank(0)).empty());
  EXPECT_EQ(sound_->Volume(FighterBank(1)), kEffectVolume);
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
    // Seven numbers and the mark come before the (sound, request) pairs. A malformed line ends the
    // whole test here, as ASSERT_TRUE returns from it.
    ASSERT_TRUE(fields >> seed >> player >> category >> first >> count >> chance >> next >> mark && mark == "--")
        << line;
    SCOPED_TRACE(line.substr(0, line.find(" --")));
    // Other categories get no entry, since Entry would write outside the block for many of them:
    // category 50 falls before it, category 400 after it.
    if (category >= 100 && category <= 299) {
      Entry(category, static_cast<int16_t>(first), static_cast<int8_t>(count), static_cast<int8_t>(chance));
    }
    FighterWork& f = Fighter(player);
    // Lines are separate runs, so the cue and the random seed both start afresh; otherwise the
    // result would depend on the order of the lines.
    f.voice_cue.request = kSoundsVoiceBase + 16u * static_cast<uint32_t>(player);
    sdk::crt::srand(seed);
    int32_t request_index = 0;
    // The 64-bit type takes both the -1 for a silent request and a full unsigned 32-bit request
    // word.
    for (int64_t sound = 0, request = 0; fields >> sound >> request; ++request_index) {
      recorder_.heard.clear();
      FighterPlayVoice(FighterAddress(player), category);
      // The cue can still name an earlier sound when nothing plays, so silence is read from the
      // empty recorder and compared as -1.
      EXPECT_EQ(recorder_.heard.empty() ? -1 : int64_t{f.voice_cue.sound}, sound) << "request " << request_index;
      EXPECT_EQ(f.voice_cue.request, static_cast<uint32_t>(request)) << "request " << request_index;
    }
    EXPECT_GT(request_index, 0) << "a run without requests";
    // One more draw has to give the reference's next number; a run that drew too often or too
    // rarely would be out of step here even if its sounds matched.
    EXPECT_EQ(sdk::crt::rand(), next) << "the draws the run took";
  }
  EXPECT_GT(runs, 0) << "an empty reference at " << QVR1_VOICE_PICK_REFERENCE;
}

TEST_F(FighterSoundsTest, AVoiceCutsOnlyTheFightersOwnVoice) {
  for (int32_t p = 0; p < 2; ++p) qvr1::testing::SoundFighterVoice(Fighter(p), 7);
  sound_->Tick();
  FighterPlayVoice(FighterAddress(1), 50);
  // The recorder is not cleared after the set-up, so the exact list allows a single stop in the
  // whole test.
  EXPECT_EQ(recorder_.Names(), Steps{"StreamStop"});
  EXPECT_EQ(std::get<int32_t>(recorder_.ArgumentsOf("StreamStop")[0]), 2);
  EXPECT_EQ(sound_->Sounding(FighterBank(1)), std::vector<int32_t>{50}) << "the old voice stopped, the new one sounds";
  EXPECT_EQ(sound_->Volume(FighterBank(1)), kVoiceVolume);
  EXPECT_EQ(sound_->Sounding(FighterBank(0)), std::vector<int32_t>{7}) << "the other player's voice sounds on";
  EXPECT_EQ(Fighter(0).voice_cue.request, kSoundsVoiceBase) << "the other player's cue stays";
}

TEST_F(FighterSoundsTest, SomeCategoriesPlayNothing) {
  qvr1::testing::LogCapture log;
  // A count of 0 makes an entry that exists but has nothing to pick from, whereas category 400
  // lies beyond the entries. Both must stay silent, and the log line is checked for 200.
  Entry(200, 10, 0, 100);
  qvr1::testing::SoundFighterVoice(Fighter(0), 7);
  FighterPlayVoice(FighterAddress(0), 400);
  FighterPlayVoice(FighterAddress(0), 200);
  EXPECT_TRUE(recorder_.heard.empty()) << "neither stops the stream";
  EXPECT_EQ(sound_->Sounding(FighterBank(0)), std::vector<int32_t>{7}) << "nor the current voice, nor plays one";
  EXPECT_TRUE(log.Contains("battle: voice category 200 of fighter 0 has no sounds; nothing plays"));
}

}  // namespace
