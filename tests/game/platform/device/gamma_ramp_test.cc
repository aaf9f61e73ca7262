/*
 * Checks the 256-entry colour ramps that each fill mode writes, the conversion to ten-bit words,
 * and the hand-over of a finished ramp to the device. Init already fills the ramp, so a test can
 * read it without choosing a mode.
 */
#include <cmath>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/gamma_ramp.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/platform/platform_fixture.h"

namespace {

using qvr1::testing::PlatformTest;

class GammaRampTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ramp_ = GammaRampInit(MemAlloc(sizeof(GammaRamp)));
  }
  GammaRamp& ramp() { return *rex::GuestPtr<GammaRamp>(ramp_); }
  uint32_t ramp_ = 0;
};

TEST_F(GammaRampTest, ModeThreeIsTheEncodeCurveInTenBits) {
  EXPECT_EQ(*gGammaExponent, kGammaStartExponent);
  for (uint32_t i : {0u, 1u, 64u, 128u, 255u}) {
    const double x = i / 255.0;
    const double srgb = x <= 0.0031308 ? x * 12.92 : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
    // Ten bits, rounded and moved to the top of a 16-bit word: entry 1 encodes to about 0.0498,
    // which gives 51 and then 3264. The tolerance of 64 below is one ten-bit step.
    const uint32_t expected = static_cast<uint32_t>(std::min(srgb, 1.0) * 1023 + 0.5) << 6;
    EXPECT_NEAR(ramp().red[i], expected, 64) << i;
    EXPECT_EQ(ramp().red[i], ramp().blue[i]);
  }
  EXPECT_EQ(ramp().red[255], 1023u << 6);
}

TEST_F(GammaRampTest, ModeFourIsTheIdentityAndModesAboveNineChangeNothing) {
  GammaRampFill(ramp_, 4);
  // Each entry is its index times 256, so the last is 65280, not the 65472 of mode three.
  EXPECT_EQ(ramp().green[1], 256u);
  EXPECT_EQ(ramp().green[255], 65280u);
  // The values of mode 4 must still be there after this call.
  GammaRampFill(ramp_, 10);
  EXPECT_EQ(ramp().green[255], 65280u);
}

// The modes through the BT.709 decode step at its threshold, so only the direct ones must rise.
TEST_F(GammaRampTest, DirectModesGiveARisingRamp) {
  for (uint32_t mode = 0; mode <= 4; ++mode) {
    GammaRampFill(ramp_, mode);
    // Equal neighbours pass, since rounding can give two entries the same word.
    for (uint32_t i = 1; i < 256; ++i) ASSERT_GE(ramp().red[i], ramp().red[i - 1]) << mode << " " << i;
    EXPECT_EQ(ramp().red[0], 0u) << mode;
  }
}

TEST_F(GammaRampTest, WordConversionClampsAndKeepsTenBits) {
  EXPECT_EQ(GammaToRampWord(-3.0f), 0u);
  EXPECT_EQ(GammaToRampWord(7.0f), 1023u);
  EXPECT_GT(GammaCurveEncode(2.0f), 1.0f);  // curves themselves do not clamp
}

TEST_F(GammaRampTest, ExponentThroughTheTableAndApplyOnlyOnChange) {
  rex::GuestVirtualCall(ramp_, kGammaSetExponent, 2.0f);
  EXPECT_EQ(rex::GuestVirtualCall<float>(ramp_, kGammaGetExponent), 2.0f);
  GammaRampApply(ramp_, device_);
  // Nothing has changed since the first call, so the device's count must stay at 1.
  GammaRampApply(ramp_, device_);
  EXPECT_EQ(device().gamma_applied, 1u);
  EXPECT_EQ(device().gamma_ramp[0][128], ramp().red[128]);
}

}  // namespace
