// The radial line burst: the set-up fills the set named by the command and
// spawns every line from the C runtime's generator (three draws a line:
// angle, life, fade step), and each frame's object draws the lines as one
// batch of segments, ages them and respawns a line whose life has run out.
// The expected lines come from an independent model (exact rational
// arithmetic rounded once to single precision) of the seeded generator under
// the test image's constants.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <vector>

#include "game/script/engine/script_records.h"
#include "game/script/radial/radial_line_set.h"
#include "game/script/radial/radial_lines.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/guest_call.h"
#include "sdk/crt/runtime.h"
#include "tests/game/script/operand_words.h"
#include "tests/game/script/screen_effects_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

constexpr float kCentreX = 320.0f, kCentreY = 240.0f, kInner = 16.0f, kOuter = 100.0f;
constexpr float kRed = 1.0f, kGreen = 0.5f, kBlue = 0.25f;

struct ExpectedLine {
  float inner_x, inner_y, outer_x, outer_y, life, fade;
};
// Seed 1: the generator gives 41, 18467, 6334, 26500, 19169, 15724, 11478,
// 29358, 26962, then 24464, 5705, 28145.
constexpr ExpectedLine kSpawned[] = {
    {320.16015625f, 255.99920654296875f, 321.0009460449219f, 339.9949951171875f, 1.063568115234375f,
     -0.153350830078125f},
    {322.9673767089844f, 255.72242736816406f, 338.5461120605469f, 338.2651672363281f, 1.084991455078125f,
     -0.01007080078125f},
    {325.325927734375f, 224.91244506835938f, 353.287109375f, 145.7027587890625f, 1.39593505859375f, 0.161407470703125f},
};
constexpr ExpectedLine kRespawned = {315.1109924316406f, 255.23475646972656f, 289.4437561035156f,
                                     335.2171936035156f, 0.674102783203125f,  0.1794586181640625f};

void ExpectLine(const RadialLine& line, const ExpectedLine& e, int i) {
  EXPECT_EQ(line.inner.x, e.inner_x) << i;
  EXPECT_EQ(line.inner.y, e.inner_y) << i;
  EXPECT_EQ(line.outer.x, e.outer_x) << i;
  EXPECT_EQ(line.outer.y, e.outer_y) << i;
  EXPECT_EQ(line.outer_colour.w, e.life) << i;
  EXPECT_EQ(line.fade_step.w, e.fade) << i;
  EXPECT_EQ(line.inner.z, 0.0f);
  EXPECT_EQ(line.inner.w, 1.0f);
  EXPECT_EQ(line.outer.w, 1.0f);
  EXPECT_EQ(line.inner_colour.w, 0.0f) << "transparent at the inner end";
  EXPECT_EQ(line.inner_colour.x, kRed);
  EXPECT_EQ(line.outer_colour.y, kGreen);
  EXPECT_EQ(line.fade_step.x, 0.0f);
  EXPECT_EQ(line.fade_step.y, 0.0f);
  EXPECT_EQ(line.fade_step.z, 0.0f);
}

class RadialLinesTest : public ScreenEffectsTest {
 protected:
  void SetUp() override {
    ScreenEffectsTest::SetUp();
    sdk::crt::srand(1);
  }
  // The on-command for set s of the test's centre, radii and colour.
  void Start(int32_t s, uint32_t frozen, int32_t count) {
    Run(EventCmdRadialLinesSet, {1, Bits(kBlue), Bits(kGreen), Bits(kRed), Bits(kOuter), Bits(kInner), Bits(kCentreY),
                                 Bits(kCentreX), static_cast<uint32_t>(count), frozen, static_cast<uint32_t>(s)});
  }
  RadialLineSet& Set(int32_t s) { return (*gRadialLineSets)[slot_][s]; }
  uint32_t Create() const { return rex::GuestAddressOfFunction<&EventObjRadialLinesCreate>(); }
};

TEST_F(RadialLinesTest, SetUpSpawnsEveryLineFromTheSeededGenerator) {
  Start(0x101, 0, 3);  // the set number is the word's low byte
  const RadialLineSet& set = Set(1);
  EXPECT_EQ(set.frozen, 0u);
  EXPECT_EQ(set.count, 3);
  EXPECT_EQ(set.centre_x, kCentreX);
  EXPECT_EQ(set.centre_y, kCentreY);
  EXPECT_EQ(set.inner_radius, kInner);
  EXPECT_EQ(set.outer_radius, kOuter);
  EXPECT_EQ(set.colour.z, kBlue);
  EXPECT_EQ(set.colour.w, 1.0f);
  for (int i = 0; i < 3; ++i) ExpectLine(set.lines[i], kSpawned[i], i);
  EXPECT_EQ(set.lines[3].outer.w, 0.0f) << "only the counted lines spawn";
  EXPECT_EQ(sdk::crt::rand(), 24464) << "three draws a line";

  const ScriptTaskWork& work = ScriptWorkAt(script_work_);
  EXPECT_EQ(work.object_slot, 1);
  EXPECT_EQ(work.post_hook, Create());
  EXPECT_EQ(Set(0).count, 0) << "the other set of the context";
  EXPECT_EQ((*gRadialLineSets)[0][1].count, 0) << "context 0's set 1";
}

TEST_F(RadialLinesTest, EachFrameDrawsTheLinesAsSegmentsAndAgesThem) {
  Start(0, 0, 3);
  std::vector<DrawnBatch> batches = Frame();
  ASSERT_EQ(batches.size(), 1u);
  std::vector<DrawnVertex> expected;
  for (const ExpectedLine& e : kSpawned) {
    expected.push_back({e.inner_x, e.inner_y, 0.0f, Packed(kRed, kGreen, kBlue, 0.0f), 0.0f, 0.0f});
    expected.push_back({e.outer_x, e.outer_y, 0.0f, Packed(kRed, kGreen, kBlue, e.life), 0.0f, 0.0f});
  }
  EXPECT_EQ(batches[0].vertices, expected);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Set(0).lines[i].outer_colour.w, kSpawned[i].life + kSpawned[i].fade) << i;

  // Line 0 lives seven frames; then it takes the next three draws. Line 2's
  // fade step is positive: it never dies and keeps its angle.
  for (int frame = 2; frame <= 7; ++frame) Frame();
  ExpectLine(Set(0).lines[0], kRespawned, 0);
  EXPECT_EQ(Set(0).lines[2].outer.x, kSpawned[2].outer_x);
  EXPECT_GT(Set(0).lines[2].outer_colour.w, kSpawned[2].life);
  batches = Frame();
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 6u);
  EXPECT_EQ(batches[0].vertices[1].x, kRespawned.outer_x) << "the reborn line is drawn with its new angle";
  EXPECT_EQ(batches[0].vertices[1].colour, Packed(kRed, kGreen, kBlue, kRespawned.life));
}

TEST_F(RadialLinesTest, EmptyAndFrozenSetsQueueObjectsButDrawAndDrawNothing) {
  struct Case {
    uint32_t frozen;
    int32_t count;
  };
  for (const Case c : {Case{0, 0}, Case{1, 3}}) {
    std::memset(static_cast<void*>(&Set(0)), 0, sizeof(RadialLineSet));
    sdk::crt::srand(1);
    Start(0, c.frozen, c.count);
    EXPECT_EQ(ScriptWorkAt(script_work_).post_hook, Create()) << c.count;
    for (int frame = 0; frame < 3; ++frame) {
      for (const DrawnBatch& batch : Frame()) EXPECT_TRUE(batch.vertices.empty());
    }
    EXPECT_EQ(Set(0).lines[0].outer_colour.w, 0.0f) << "frozen lines keep their data";
    EXPECT_EQ(sdk::crt::rand(), 41) << "no line drew from the generator";
  }
}

TEST_F(RadialLinesTest, ObjectsDrawTheSetTheirThreadNamesAndOffStopsOnlyTheirHook) {
  Start(0, 0, 1);
  Start(1, 0, 2);
  const RadialLineSet before = Set(0);
  ASSERT_EQ(Frame().at(0).vertices.size(), 4u) << "set 1's two lines";
  EXPECT_EQ(std::memcmp(&Set(0), &before, sizeof(RadialLineSet)), 0) << "set 0 neither drawn nor aged";

  Run(EventCmdRadialLinesSet, {0});
  EXPECT_EQ(ScriptWorkAt(script_work_).post_hook, 0u);
  EXPECT_TRUE(Frame().empty());
  ScriptWorkAt(script_work_).post_hook = 0x82000000;
  Run(EventCmdRadialLinesSet, {0});
  EXPECT_EQ(ScriptWorkAt(script_work_).post_hook, 0x82000000u) << "another command's hook stays";
}

TEST_F(RadialLinesTest, CountsAboveTheSetAndUnknownSetsAreRefused) {
  // The last set before the event data slots: 200 lines would run into them.
  (*gEventDataSlots)[0][0].data = 0x1234;
  {
    LogCapture log;
    Start(1, 0, 200);
    EXPECT_TRUE(log.ContainsPrefix("EventCmdRadialLinesSet: 200 lines asked, a set holds 128"));
  }
  EXPECT_EQ(Set(1).count, 128);
  EXPECT_EQ((*gEventDataSlots)[0][0].data, 0x1234u);
  EXPECT_NE(Set(1).lines[127].outer_colour.w, 0.0f);
  EXPECT_EQ(Frame().at(0).vertices.size(), 256u);

  ScriptWorkAt(script_work_).post_hook = 0;
  for (const int32_t s : {2, -1}) {
    LogCapture log;
    const RadialLineSet first = (*gRadialLineSets)[slot_][0];
    Start(s, 0, 3);
    EXPECT_TRUE(log.ContainsPrefix("EventCmdRadialLinesSet: radial line set")) << s;
    EXPECT_EQ(std::memcmp(&(*gRadialLineSets)[slot_][0], &first, sizeof(RadialLineSet)), 0) << s;
    EXPECT_EQ(ScriptWorkAt(script_work_).post_hook, 0u) << s;
  }
}

}  // namespace
}  // namespace qvr1::testing
