// The library's random generator and the variation of a sound's parameters
// at play time; the channel count of a wave format.
#include "game/sound/library/math/random_variation.h"

#include <gtest/gtest.h>

#include <set>

#include "game/sound/library/math/parameter_math.h"
#include "game/sound/library/math/sound_sources.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::GuestBuffer;

// Holds one sound entry and a 4-byte guard word in guest memory, because the variation routines
// take guest addresses of both.
class VariationTest : public qvr1::testing::GuestTest {
 protected:
  // A typed view of the bytes in `entry_`, so what a test writes through it is what the library
  // reads by address.
  SoundLibSoundEntry& Entry() { return *rex::GuestPtr<SoundLibSoundEntry>(entry_); }

  GuestBuffer entry_{sizeof(SoundLibSoundEntry)};
  GuestBuffer guard_{4};
};

TEST_F(VariationTest, TheGeneratorIsTheLibrarysOwn) {
  *gSoundLibRandSeed = 0;
  // The seed is advanced before the draw is taken from its upper bits. From seed 0 the new seed is
  // 12345, and 12345 >> 16 is 0.
  EXPECT_EQ(SoundLibRand(), 0u);
  EXPECT_EQ(*gSoundLibRandSeed, 12345u);
  // Unsigned arithmetic is needed here, as the product wraps modulo 2^32. The seed becomes
  // 2806079038, whose bits 16 to 30 give 10049.
  const uint32_t seed = 12345u * 110515245u + 12345u;
  EXPECT_EQ(SoundLibRand(), (seed >> 16) & 0x7FFF);
  EXPECT_EQ(SoundLibRandMax(), 0x7FFFu);
  EXPECT_EQ(SoundLibAbsInt(-7), 7);
  // INT32_MIN has no positive counterpart in 32 bits, so it comes back unchanged and still
  // negative.
  EXPECT_EQ(SoundLibAbsInt(INT32_MIN), INT32_MIN);
  EXPECT_EQ(SoundLibAbsThunk(-0.0f), 0.0f);
}

TEST_F(VariationTest, WholeNumbersVaryWithinTheirRangeAndSign) {
  struct Case {
    int32_t range;
    uint32_t mode;
    std::set<int32_t> allowed;
  };
  // Mode 0 keeps the sign of the range and mode 1 allows both signs. A range other than 0 never
  // yields 0, so every draw changes the parameter.
  const Case cases[] = {
      {-5, 0, {-1, -2, -3, -4, -5}},
      {5, 0, {1, 2, 3, 4, 5}},
      {5, 1, {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}},
      {0, 1, {0}},
  };
  for (const Case& c : cases) {
    std::set<int32_t> seen;
    // Comparing whole sets checks both directions: no draw leaves the allowed values, and each of
    // them, ten at most, turns up within 400 draws.
    for (int i = 0; i < 400; ++i) seen.insert(SoundLibRandomInt(c.range, c.mode));
    EXPECT_EQ(seen, c.allowed) << c.range << " " << c.mode;
  }
  *gSoundLibRandSeed = 99;
  EXPECT_EQ(SoundLibRandomFloat(0.0f, 1), 0.0f);
  EXPECT_EQ(SoundLibRandomInt(0, 1), 0);
  // An unchanged seed shows that neither call advanced the generator, so a parameter without a
  // range does not shift the draws of the others.
  EXPECT_EQ(*gSoundLibRandSeed, 99u) << "a range of 0 draws nothing";
}

TEST_F(VariationTest, ParametersVaryAroundTheirBase) {
  SoundElement& element = Entry().element;
  element = qvr1::testing::PlainElement();
  element.base_pan_c = 0.9f;
  element.pan_c_range = 0.5f;
  // The flag lets the variation take either sign: 0.9 - 0.5 gives the lower bound 0.4, while 0.9 +
  // 0.5 = 1.4 has to be held at 1.0.
  Entry().variation_flags = kSoundVaryPanCSign;
  for (int i = 0; i < 300; ++i) {
    const float c = SoundLibVaryParamC(guard_, entry_);
    EXPECT_LE(c, 1.0f);
    EXPECT_GE(c, 0.4f);
  }
  element.base_pan_c = -0.9f;
  element.pan_c_range = -0.5f;
  Entry().variation_flags = 0;
  // Without the flag the range's own sign counts, so the value could fall to -0.9 - 0.5 = -1.4 and
  // must be held at -1.0.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(SoundLibVaryParamC(guard_, entry_) >= -1.0f, true);

  element.base_volume = -6.0f;
  // A negative range only lowers the volume: from -6 down to -6 - 3 = -9 dB.
  element.volume_range = -3.0f;
  element.base_pan = 0.25f;
  for (int i = 0; i < 100; ++i) {
    const float volume = SoundLibVaryParamA(guard_, entry_);
    EXPECT_TRUE(volume <= -6.0f && volume >= -9.0f) << volume;
    EXPECT_EQ(SoundLibVaryParamB(guard_, entry_), 0.25f) << "no pan range";
  }
}

// The guard word carries the last variation from one call to the next. The first draw of 1 differs
// from the stored 0 and is used whole; the second equals the stored 1, so it becomes 1 / 2 = 0,
// and that 0 is stored in turn.
TEST_F(VariationTest, ARepeatedPitchVariationIsHalved) {
  SoundElement& element = Entry().element;
  element = qvr1::testing::PlainElement();
  element.base_pitch = 100;
  element.pitch_range = 1;  // every draw gives 1
  rex::Store<int32_t>(guard_, 0);
  EXPECT_EQ(SoundLibVaryParamInt(guard_, entry_), 101.0f);
  EXPECT_EQ(rex::Load<int32_t>(guard_), 1);
  EXPECT_EQ(SoundLibVaryParamInt(guard_, entry_), 100.0f) << "1 again: half of it, towards zero";
  EXPECT_EQ(rex::Load<int32_t>(guard_), 0);
  element.pitch_range = 0;
  // A 7 could not come from a range of 0, so finding it afterwards proves that the guard was not
  // written.
  rex::Store<int32_t>(guard_, 7);
  EXPECT_EQ(SoundLibVaryParamInt(guard_, entry_), 100.0f);
  EXPECT_EQ(rex::Load<int32_t>(guard_), 7) << "no range leaves the guard";
}

TEST_F(VariationTest, TheChannelCountComesFromTheFormatOfWavesThatHaveOne) {
  GuestBuffer format(64);
  *rex::GuestPtr<sdk::audio::Xa2WaveFormat>(format) = qvr1::testing::PcmFormat(2, 44100).format;
  EXPECT_EQ(SoundLibFormatChannels(kSoundWavePcm, format), 2);
  EXPECT_EQ(SoundLibFormatChannels(kSoundWaveXma2, format), 2);
  EXPECT_EQ(SoundLibFormatChannels(kSoundWaveWma, format), 2);
  // The format is still valid here; the wave kind alone leads to -1. Below, a good kind with a
  // null format address gives the same answer.
  EXPECT_EQ(SoundLibFormatChannels(4, format), -1);
  EXPECT_EQ(SoundLibFormatChannels(0, format), -1);
  EXPECT_EQ(SoundLibFormatChannels(kSoundWavePcm, 0), -1);
}

TEST_F(VariationTest, TheSourceTableIsEmptyUntilSomethingFillsIt) {
  rex::GuestLocal<rex::be<float>> level;
  EXPECT_EQ(SoundLibSourceCount(), 0);
  // The group is returned as a signed number, so the error code has to be cast before the two can
  // be compared.
  EXPECT_EQ(SoundLibSourceGroup(0), static_cast<int32_t>(kSoundLibBadSource));
  EXPECT_EQ(SoundLibSourceLevel(0, level.address()), kSoundLibBadSource);
  *gSoundLibSourceCount = 2;
  (*gSoundLibSources)[1] = {};
  (*gSoundLibSources)[1].group = -3;
  (*gSoundLibSources)[1].level = -12.5f;
  // The group can be read although the source's level is not marked valid yet; only the level
  // depends on that state.
  EXPECT_EQ(SoundLibSourceGroup(1), -3);
  *level = 5.0f;
  EXPECT_EQ(SoundLibSourceLevel(1, level.address()), kSoundLibFailed) << "its level is not valid yet";
  // The failed call overwrote the 5.0 with 0, so a caller that ignores the code does not go on
  // with an old level.
  EXPECT_EQ(*level, 0.0f);
  (*gSoundLibSources)[1].state = kSoundSourceLevelValid;
  EXPECT_EQ(SoundLibSourceLevel(1, level.address()), kSoundLibOk);
  EXPECT_EQ(*level, -12.5f);
  // With a count of 2 the valid indices are 0 and 1, which makes 2 the first one refused.
  EXPECT_EQ(SoundLibSourceGroup(2), static_cast<int32_t>(kSoundLibBadSource));
}

}  // namespace
