// The scene light pool: allocation and freeing with their refusals, the
// falloff weights, the mask filter and the choice of the three best lights.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/model/constants.h"
#include "game/model/light/scene_lights.h"
#include "game/render/model/model_part_draw.h"
#include "tests/game/model/support/model_fixture.h"

namespace qvr1::testing {
namespace {

// Each test runs against a newly initialised light pool and two guest records cut from one file:
// the target that is lit and the set that receives the chosen lights. The tests keep guest
// addresses and go through Light(), Target() and Out() for each access, so what they read is what
// the scene light functions wrote.
class SceneLightsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    file_.emplace(0x1000);
    target_ = file_->Take(sizeof(LightTarget));
    out_ = file_->Take(sizeof(SceneLightSet));
    // The pool is shared state behind gSceneLightPool. Tests that loop over cases call this again,
    // so that no case sees the lights of the one before.
    SceneLightPoolInit();
  }
  void TearDown() override {
    file_.reset();
    ModelTest::TearDown();
  }

  static SceneLight& Light(uint32_t address) { return *rex::GuestPtr<SceneLight>(address); }
  LightTarget& Target() { return *rex::GuestPtr<LightTarget>(target_); }
  SceneLightSet& Out() { return *rex::GuestPtr<SceneLightSet>(out_); }

  // An enabled point light without falloff at (x, y, z) with a grey colour.
  static uint32_t Point(float x, float y, float z, float grey, uint16_t flags = 0x0001) {
    // The address is used unchecked, so the pool must still have a free record. The falloff range
    // is left at the zeroes of a new record, which has no effect while the flags ask for no
    // falloff.
    const uint32_t address = SceneLightAlloc();
    SceneLight& light = Light(address);
    light.position = {x, y, z, 1.0f};
    light.colour = {grey, grey, grey, 1.0f};
    light.type = kSceneLightPoint;
    light.flags = flags;
    return address;
  }

  static void ExpectXYZW(const Vec4& v, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
  }

  std::optional<GuestFile> file_;
  uint32_t target_ = 0;
  uint32_t out_ = 0;
};

TEST_F(SceneLightsTest, AllocationZeroesAppendsAndRefusesPastThePool) {
  std::vector<uint32_t> lights;
  for (int i = 0; i < kSceneLightCapacity; ++i) {
    const uint32_t light = SceneLightAlloc();
    ASSERT_NE(light, 0u);
    lights.push_back(light);
  }
  EXPECT_EQ(SceneLightAlloc(), 0u);  // the 33rd
  EXPECT_EQ(gSceneLightPool->count, kSceneLightCapacity);

  // A freed record comes back zeroed with w = 1.0, at the end of the list.
  Light(lights[5]).score = 7.0f;
  // The score and flags are dirtied before the free, so that a record handed back without zeroing
  // would show 7.0 and 0x33 below.
  Light(lights[5]).flags = 0x33;
  SceneLightFree(lights[5]);
  const uint32_t again = SceneLightAlloc();
  // With the pool full, the freed record is the only one available, so the same address has to
  // come back.
  EXPECT_EQ(again, lights[5]);
  EXPECT_EQ(Light(again).flags, 0);
  EXPECT_EQ(Light(again).score, 0.0f);
  EXPECT_EQ(Light(again).position.w, 1.0f);
  EXPECT_EQ(Light(again).direction.w, 1.0f);
  EXPECT_EQ(gSceneLightPool->tail.address(), again);
  // The list runs in order of allocation, not of address: the sixth record now follows lights[31],
  // which had been the last one.
  EXPECT_EQ(Light(again).prev.address(), lights[31]);
}

TEST_F(SceneLightsTest, FreeUnlinksAndRefusesADoubleOrForeignFree) {
  const uint32_t a = SceneLightAlloc();
  const uint32_t b = SceneLightAlloc();
  const uint32_t c = SceneLightAlloc();
  SceneLightFree(b);
  EXPECT_EQ(Light(a).next.address(), c);
  EXPECT_EQ(Light(c).prev.address(), a);
  SceneLightFree(b);      // twice
  SceneLightFree(out_);   // no pool record
  SceneLightFree(a + 4);  // inside a record
  // Three records less the one valid free leaves 2. Each refused call would have lowered the count
  // further had it been accepted.
  EXPECT_EQ(gSceneLightPool->count, 2);
  SceneLightFree(a);
  SceneLightFree(c);
  EXPECT_EQ(gSceneLightPool->count, 0);
  EXPECT_EQ(gSceneLightPool->head.address(), 0u);
  EXPECT_EQ(gSceneLightPool->tail.address(), 0u);
  // The two records freed once each are handed out again, not a third time.
  EXPECT_EQ(SceneLightAlloc(), c);
  // Freed records come back last in, first out: the valid frees ran b, a, c, so the allocations
  // give c, a, b.
  EXPECT_EQ(SceneLightAlloc(), a);
  EXPECT_EQ(SceneLightAlloc(), b);
  // Had the second free of b put it on the free list twice, b would turn up again here while still
  // in use.
  EXPECT_NE(SceneLightAlloc(), b);
}

TEST_F(SceneLightsTest, PointLightFalloffWeights) {
  struct Case {
    uint16_t flags;
    float start, end;
    int32_t contributes;
    float weight;
  };
  // The light is 5 from a target of radius 1: d = 4.
  const Case cases[] = {
      {0x0011, 2.0f, 6.0f, 1, 0.5f}, {0x0021, 2.0f, 6.0f, 1, 0.75f}, {0x0031, 2.0f, 6.0f, 1, 0.75f},
      {0x0011, 3.0f, 3.0f, 0, 0.0f}, {0x0011, 4.0f, 9.0f, 1, 1.0f},  {0x0011, 1.0f, 4.0f, 0, 0.0f},
      {0x0001, 3.0f, 3.0f, 1, 1.0f}, {0x0002, 3.0f, 3.0f, 1, 1.0f},  {0x0010, 2.0f, 6.0f, 0, 0.0f},
  };
  Target().position = {0.0f, 0.0f, 0.0f, 1.0f};
  Target().radius = 1.0f;
  for (const Case& c : cases) {
    SceneLightPoolInit();
    const uint32_t light = Point(3.0f, 4.0f, 0.0f, 2.0f, c.flags);
    Light(light).falloff_start = c.start;
    Light(light).falloff_end = c.end;
    EXPECT_EQ(SceneLightScore(light, target_), c.contributes) << std::hex << c.flags << " " << c.start;
    if (c.contributes == 0) continue;
    EXPECT_EQ(Light(light).weight, c.weight) << std::hex << c.flags << " " << c.start;
    // The score is the luma of the colour times the weight. At weight 0.5 the grey of 2.0 cancels
    // out and leaves the bare sum of the three factors.
    EXPECT_FLOAT_EQ(Light(light).score, 2.0f * (model::kLumaR + model::kLumaG + model::kLumaB) * c.weight);
  }
}

TEST_F(SceneLightsTest, UnknownTypesAndDirectionalLightsScore) {
  const uint32_t light = Point(0.0f, 0.0f, 0.0f, 0.0f);
  // Pure red makes the score equal to the red factor alone, so a mix-up of the channels would
  // show.
  Light(light).colour = {1.0f, 0.0f, 0.0f, 1.0f};
  Light(light).type = 2;
  EXPECT_EQ(SceneLightScore(light, target_), 0);
  Light(light).type = kSceneLightDirectional;
  EXPECT_EQ(SceneLightScore(light, target_), 1);
  EXPECT_EQ(Light(light).weight, 1.0f);
  EXPECT_EQ(Light(light).score, model::kLumaR);
}

TEST_F(SceneLightsTest, EqualScoresKeepAllocationOrderAndABetterLightLeads) {
  // Without falloff all four lights weigh 1.0 whatever their distance, so their scores tie and
  // only the order of allocation decides. Directions run from the light to the target and are
  // normalised: B at y = -2 gives (0, 1, 0).
  Target().position = {0.0f, 0.0f, 0.0f, 1.0f};
  Point(-1.0f, 0.0f, 0.0f, 1.0f);  // A: direction +x
  Point(0.0f, -2.0f, 0.0f, 1.0f);  // B: +y
  Point(0.0f, 0.0f, -3.0f, 1.0f);  // C: +z
  Point(4.0f, 0.0f, 0.0f, 1.0f);   // D: -x, dropped
  SceneLightsEvaluate(out_, target_, 0);
  ExpectXYZW(Out().direction[0], 1.0f, 0.0f, 0.0f, 0.0f);
  ExpectXYZW(Out().direction[1], 0.0f, 1.0f, 0.0f, 0.0f);
  ExpectXYZW(Out().direction[2], 0.0f, 0.0f, 1.0f, 0.0f);

  // A brighter fifth light leads; C falls out.
  const uint32_t e = Point(0.0f, 0.0f, 5.0f, 2.0f);
  // A w of 0.5 must not count in the score: scaled by it, this light would only tie with the
  // others at 1.0 and would not lead. It is copied to the output as it is, and leaves the red,
  // green and blue at 2.0.
  Light(e).colour.w = 0.5f;
  SceneLightsEvaluate(out_, target_, 0);
  ExpectXYZW(Out().direction[0], 0.0f, 0.0f, -1.0f, 0.0f);
  ExpectXYZW(Out().direction[1], 1.0f, 0.0f, 0.0f, 0.0f);
  ExpectXYZW(Out().direction[2], 0.0f, 1.0f, 0.0f, 0.0f);
  ExpectXYZW(Out().colour[0], 2.0f, 2.0f, 2.0f, 0.5f);
  ExpectXYZW(Out().colour[1], 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST_F(SceneLightsTest, MaskPassesItsGroupsAndLightsWithoutGroups) {
  struct Case {
    uint32_t mask;
    uint16_t flags;
    bool considered;
  };
  // The groups here are the flag bits 0x100 and 0x200. A light with groups needs one in common
  // with the mask, a light with none passes any mask, and mask 0 filters nothing. The enable bit
  // is needed in every case.
  const Case cases[] = {
      {0x100, 0x0201, false}, {0x100, 0x0101, true}, {0x100, 0x0001, true},
      {0x200, 0x0201, true},  {0, 0x0201, true},     {0, 0x0100, false},  // not enabled
  };
  for (const Case& c : cases) {
    SceneLightPoolInit();
    Point(-1.0f, 0.0f, 0.0f, 1.0f, c.flags);
    SceneLightsEvaluate(out_, target_, c.mask);
    // An entry without a light gets a zero colour, so the first colour tells whether the only
    // light was taken.
    EXPECT_EQ(Out().colour[0].x, c.considered ? 1.0f : 0.0f) << std::hex << c.mask << " " << c.flags;
  }
}

TEST_F(SceneLightsTest, EmptyEntriesAndALightAtTheTargetKeepTheOldDirections) {
  *gSceneLightVector = {0.25f, 0.5f, 0.75f, 1.0f};
  // The output is filled with values that no evaluation would give, to tell entries left alone
  // from entries written.
  for (Vec4& d : Out().direction) d = {9.0f, 8.0f, 7.0f, 6.0f};
  for (Vec4& c : Out().colour) c = {9.0f, 9.0f, 9.0f, 9.0f};
  Target().position = {1.0f, 2.0f, 3.0f, 1.0f};
  Point(1.0f, 2.0f, 3.0f, 1.0f);
  SceneLightsEvaluate(out_, target_, 0);
  // A light exactly at the target has no direction to normalise: x, y and z keep their old values
  // and only w is written. The light still takes its entry and delivers its colour.
  ExpectXYZW(Out().direction[0], 9.0f, 8.0f, 7.0f, 0.0f);
  ExpectXYZW(Out().colour[0], 1.0f, 1.0f, 1.0f, 1.0f);
  // Unused entries have their colour cleared but keep the whole old direction, w included, so a
  // reader must not take that direction for a light's.
  for (int k = 1; k < 3; ++k) {
    ExpectXYZW(Out().direction[k], 9.0f, 8.0f, 7.0f, 6.0f);
    ExpectXYZW(Out().colour[k], 0.0f, 0.0f, 0.0f, 0.0f);
  }
  // The fourth entry is no light: its direction is constant and its colour is a copy of
  // gSceneLightVector.
  ExpectXYZW(Out().direction[3], 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectXYZW(Out().colour[3], 0.25f, 0.5f, 0.75f, 1.0f);
}

}  // namespace
}  // namespace qvr1::testing
