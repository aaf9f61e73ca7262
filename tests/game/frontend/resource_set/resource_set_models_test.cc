// The resource-set models: files the chain takes over from requests without
// a handle make models; each variant's start plays its sound on bank 1, sets
// the depths of elements 3 and 4 and starts its models on the chain's motion;
// the per-frame functions loop or hold the models' clocks, cue sounds on exact
// frames, switch depths and cycle the timer; the alternate mode falls back to
// the chain's motion when its selector names nothing the binding holds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "tests/game/frontend/resource_set/resource_set_models_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using Sounds = std::vector<std::pair<int32_t, int32_t>>;

// Depth pairs A, B and C of elements 3 and 4, as the image holds them for the test.
struct PairValues {
  uint32_t address_3, address_4;
  float depth_3, depth_4;
};
constexpr PairValues kPairA{0x82025034, 0x82025030, 31.0f, 41.0f};
constexpr PairValues kPairB{0x8202503C, 0x82025038, 32.0f, 42.0f};
constexpr PairValues kPairC{0x82025044, 0x82025040, 33.0f, 43.0f};

class FrontSetVariantsTest : public qvr1::testing::FrontSetModelsTest {
 protected:
  void SetUp() override {
    FrontSetModelsTest::SetUp();
    for (const PairValues& pair : {kPairA, kPairB, kPairC}) {
      rex::Store<float>(pair.address_3, pair.depth_3);
      rex::Store<float>(pair.address_4, pair.depth_4);
    }
  }
  static void ImageFloat(uint32_t address, float value) { rex::Store<float>(address, value); }
  static const FrontSetModelSlot& Slot(int32_t s) { return gFrontResourceSet->slots[s]; }
  static MotionPlayer& Player(int32_t s) { return InstanceAt(Slot(s).model).players[kPlayerA]; }
};

TEST_F(FrontSetVariantsTest, FilesTakenOverFromTheirRequestsMakeEachSlotsModelAndTheReleaseFreesThem) {
  const int32_t blocks_before = gPoolState->live_blocks;
  RunChain(3);
  EXPECT_EQ(requested_, (std::vector<int32_t>{307, 308, 306, 309, 311, 310, 312, 314, 313, 315}));
  for (int32_t s = 0; s < kFrontSetModelSlots; ++s) {
    EXPECT_NE(Slot(s).handle, 0u) << "slot " << s;
    EXPECT_NE(Slot(s).model, 0u) << "slot " << s;
  }
  FrontResourceSetRelease();
  EXPECT_EQ(gPoolState->live_blocks, blocks_before) << "files, selections and instances freed";
}

TEST_F(FrontSetVariantsTest, EachVariantStartsWithItsSoundDepthsAndModels) {
  struct Case {
    int32_t variant;
    int32_t sound;
    PairValues pair;
    int32_t models;
  };
  const Case cases[] = {{0, 16, kPairA, 1}, {1, 14, kPairA, 2}, {2, 11, kPairB, 2},
                        {4, 6, kPairA, 1},  {5, 4, kPairC, 2},  {6, 3, kPairA, 1},
                        {7, 1, kPairA, 2},  {8, 0, kPairA, 1},  {3, 8, kPairC, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(c.variant));
    ForgetSounds();
    motion_frames_ = 12 + c.variant;
    RunChain(c.variant);
    EXPECT_EQ(Played(), (Sounds{{1, c.sound}}));
    EXPECT_EQ(Depth(3), c.pair.depth_3);
    EXPECT_EQ(Depth(4), c.pair.depth_4);
    for (int32_t s = 0; s < c.models; ++s) {
      EXPECT_EQ(Clock().models[s].length, static_cast<float>(motion_frames_)) << "model " << s + 1;
      EXPECT_EQ(Clock().models[s].time, 0.0f) << "model " << s + 1;
      EXPECT_EQ(Player(s).motion_id, kFrontSetChainMotion) << "model " << s + 1;
    }
    for (int32_t s = c.models; s < kFrontSetModelSlots; ++s) {
      EXPECT_EQ(Slot(s).model, 0u) << "no model " << s + 1;
    }
  }
}

TEST_F(FrontSetVariantsTest, PerFrameFunctionsLoopHoldAndCycleTheTimer) {
  struct Case {
    const char* what;
    int32_t variant;
    float time, length, timer;
    std::vector<std::pair<uint32_t, float>> image;  // the variant's constants
    float time_after, timer_after;
  };
  const Case cases[] = {
      {"a loop steps by one", 0, 7.0f, 10.0f, 0.0f, {{0x8201E734, 3.0f}}, 8.0f, 0.0f},
      {"a loop reaching its length jumps to its loop point", 0, 9.0f, 10.0f, 0.0f, {{0x8201E734, 3.0f}}, 3.0f, 0.0f},
      {"a loop steps by its constant", 4, 2.0f, 10.0f, 0.0f, {{0x8200098C, 0.5f}}, 2.5f, 0.0f},
      {"a hold advances before its last frame", 6, 8.0f, 10.0f, 0.0f, {}, 9.0f, 0.0f},
      {"a hold stops on its last frame", 6, 9.0f, 10.0f, 0.0f, {}, 9.0f, 0.0f},
      {"a hold of length 1 never advances", 6, 0.0f, 1.0f, 0.0f, {}, 0.0f, 0.0f},
      {"a falling timer below 0 comes back below 1",
       5,
       0.0f,
       10.0f,
       0.0f,
       {{0x8201C994, 0.25f}, {0x82025058, 2.0f}},
       1.0f,
       0.75f},
      {"a rising timer past 1 wraps", 8, 0.0f, 10.0f, 0.875f, {{0x82000A04, 0.25f}, {0x8200098C, 1.0f}}, 1.0f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [address, value] : c.image) ImageFloat(address, value);
    RunChain(c.variant);
    Clock().models[0].time = c.time;
    Clock().models[0].length = c.length;
    Clock().timer = c.timer;
    Frame();
    EXPECT_EQ(Clock().models[0].time, c.time_after);
    EXPECT_EQ(Player(0).time, c.time_after) << "the model is posed at its time";
    EXPECT_EQ(Clock().timer, c.timer_after);
    for (const auto& [address, value] : c.image) ImageFloat(address, 0.0f);
  }
}

TEST_F(FrontSetVariantsTest, SoundsAreCuedOnExactFramesAndDepthsSwitchAtTheThreshold) {
  ImageFloat(0x8201B214, 5.0f);  // variant 2: sound 12
  ImageFloat(0x8201C9BC, 7.5f);  // variant 2: sound 13, never hit exactly
  ImageFloat(0x82025048, 0.0f);  // variant 2's loop point
  ImageFloat(0x8202504C, 2.0f);  // variant 3's depth threshold
  ImageFloat(0x82025050, 0.0f);  // variant 3's loop point
  RunChain(2);
  Clock().models[0].length = 20.0f;
  ForgetSounds();
  Clock().models[0].time = 3.0f;
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(Clock().models[0].time, 6.0f);
  EXPECT_EQ(Played(), (Sounds{{1, 12}})) << "once, on frame 5; frame 7.5 is stepped over";

  RunChain(3);
  Clock().models[0].length = 20.0f;
  Clock().models[0].time = 1.0f;
  Frame();
  EXPECT_EQ(Depth(3), kPairA.depth_3) << "time 2 is at the threshold";
  EXPECT_EQ(Depth(4), kPairA.depth_4);
  Frame();
  EXPECT_EQ(Depth(3), kPairC.depth_3) << "time 3 is above it";
  EXPECT_EQ(Depth(4), kPairC.depth_4);
}

TEST_F(FrontSetVariantsTest, TheAlternateModeFallsBackToTheChainsMotionWhenItsSelectorNamesNoBoundMotion) {
  ImageFloat(0x8201D5B0, 4.0f);  // sound 17's frame
  ImageFloat(0x82025064, 6.0f);  // the fast step from here on, and the loop point
  ImageFloat(0x8200098C, 1.0f);  // the slow step
  ImageFloat(0x82025060, 2.0f);  // the fast step
  motion_frames_ = 9;
  qvr1::testing::LogCapture log;
  RunChain(kFrontSetAltVariant);
  EXPECT_TRUE(
      log.Contains("resource set: the alternate mode's motion 0x00000006 is not bound; model 1 plays 0x00010000"));
  EXPECT_EQ(Played(), (Sounds{{1, 18}}));
  EXPECT_EQ(Player(0).motion_id, kFrontSetChainMotion);
  EXPECT_EQ(Player(0).time, 0.5f);
  EXPECT_EQ(Clock().models[0].length, 9.0f) << "the binding's clip";
  ForgetSounds();
  std::vector<float> times;
  for (int frame = 0; frame < 6; ++frame) {
    Frame();
    times.push_back(Clock().models[0].time);
  }
  EXPECT_EQ(times, (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(Played(), (Sounds{{1, 17}})) << "when time 1 was 4 before its step";
  Frame();
  EXPECT_EQ(Clock().models[0].time, 6.0f) << "6 + 2 reaches the last frame: back to the loop point";
  EXPECT_EQ(Player(0).time, 6.0f);
}

}  // namespace
