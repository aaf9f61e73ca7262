// The launch into the air: the launch vector of each mode, the mirrored
// variant, and the flight path against the stage's contact parts (stood in:
// each test scripts what the stage's query meets on each segment): free
// flight, a contact taken, the aim corrected below the floor or out of the
// height band, the fourth correction taken untested, and the kind-2 part one
// fighter at a time keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "game/battle/fighter/states/fighter_launch.h"
#include "game/core/math/matrix_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fighter_motion_data.h"

namespace {

constexpr float kSpeed = 10.0f;  // the fighter's launch speed
constexpr float kVelocityLength = 20.0f;
constexpr float kFloorGap = 2.0f;
// This slack counts when a contact is judged, not when an aim is corrected: at depth 50 a contact
// passes up to 20 + 1 from the fighter's height, while a corrected aim goes to 20.
constexpr float kTolerance = 1.0f;
// The height band is half the horizontal distance to the opponent, less 5.
constexpr float kBandFactor = 0.5f;
constexpr float kBandOffset = 5.0f;

class FighterLaunchTest : public qvr1::testing::FighterMotionTest {
 protected:
  void SetUp() override {
    FighterMotionTest::SetUp();
    const struct {
      uint32_t address;
      float value;
    } constants[] = {
        {0x820007A4, 1.0f},        {0x820007CC, 0.0f},           {0x82000A08, std::numbers::pi_v<float> / 32768.0f},
        {0x8201C9BC, 64.0f},  // the test image's window: 8192 < facing delta < 24576
        {0x820009D4, 1.0f},        {0x82023F7C, 0.01f},          {0x8201B790, 1.0f},
        {0x82023F78, kFloorGap},   {0x82000D74, kTolerance},     {0x8201B1EC, kBandFactor},
        {0x8201B6D4, kBandOffset}, {0x820009E4, kVelocityLength}};
    for (const auto& c : constants) rex::Store<float>(c.address, c.value);
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    FighterWork& f = Fighter(0);
    f.ref_points[0] = {0.0f, 10.0f, 0.0f, 1.0f};
    f.react_d = kSpeed;
    // A part of -1 means that no part is held; the point of sevens is a mark that shows whether a
    // launch wrote to it.
    f.launch_contact_part = -1;
    f.launch_contact_point = {7.0f, 7.0f, 7.0f, 7.0f};
    Fighter(1).ref_points[0] = {0.0f, 0.0f, 100.0f, 1.0f};
    Fighter(1).launch_contact_part = -1;
    recorder_.stand_ins.IfAsked("EffectStageFighterUpdate") = qvr1::testing::Gives(0.0f);
    // Notes both ends of the segment before it answers, so a query that meets nothing is counted
    // too. The answer is the next contact in met_, copied to the caller's result, or 0 once met_
    // is empty.
    recorder_.stand_ins["EffectPartsUpdateB"] = [this](qvr1::testing::StepArguments arguments) {
      segments_.push_back({*rex::GuestPtr<Vec4>(std::get<uint32_t>(arguments[1])),
                           *rex::GuestPtr<Vec4>(std::get<uint32_t>(arguments[2]))});
      if (met_.empty()) return std::optional<StepValue>(int32_t{0});
      *rex::GuestPtr<LaunchContact>(std::get<uint32_t>(arguments[0])) = met_.front();
      met_.pop_front();
      return std::optional<StepValue>(int32_t{1});
    };
  }
  // A contact of the stage at `point` facing back along the depth axis.
  static LaunchContact Contact(Vec4 point, int32_t kind = 1, int32_t part = 0, int32_t data = 0) {
    // The normal points against a launch along +z, so the path enters the surface. Fields not set
    // here stay zero.
    LaunchContact c{};
    c.kind = kind;
    c.point = point;
    c.normal = {0.0f, 0.0f, -1.0f, 0.0f};
    c.part = part;
    c.part_data = data;
    return c;
  }
  // Launches fighter 0; the state it entered.
  int32_t Launch(int32_t mode) {
    // The state is preset to 0xFF, which no case expects, so a state left by an earlier launch
    // can't pass for this one's. Contacts in met_ are left alone; a caller scripts them before
    // this call.
    segments_.clear();
    Fighter(0).action_state = 0xFF;
    FighterEnterLaunch(FighterAddress(0), mode);
    return Fighter(0).action_state;
  }
  static Vec4 Velocity() { return Fighter(0).launch_velocity; }

  struct Segment {
    Vec4 from, to;
  };
  std::deque<LaunchContact> met_;
  std::vector<Segment> segments_;
};

void ExpectNear(const Vec4& v, float x, float y, float z) {
  EXPECT_NEAR(float{v.x}, x, 1e-4f);
  EXPECT_NEAR(float{v.y}, y, 1e-4f);
  EXPECT_NEAR(float{v.z}, z, 1e-4f);
}

// Angles count 65536 to a full turn, so 0x4000 is a quarter. By state, facing and delta add up to
// 0x8000 and the launch points backwards; by a hit, the facing alone gives the quarter turn to +x.
// A pitch of 0xC000 is a quarter turn the other way, which points up. The slot direction (3, 0, 4)
// is divided by its length 5.
TEST_F(FighterLaunchTest, TheLaunchVectorOfEachMode) {
  struct Case {
    const char* what;
    int32_t mode;
    uint32_t opponent_facing, opponent_delta;
    int32_t pitch;
    Vec4 slot;
    Vec4 direction;  // of the launch velocity
  };
  const Case cases[] = {
      {"by state: along the depth axis", kLaunchByState, 0, 0, 0, {}, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"by state: the opponent's facing and delta turn it",
       kLaunchByState,
       0x4000,
       0x4000,
       0,
       {},
       {0.0f, 0.0f, -1.0f, 0.0f}},
      {"by a hit: the opponent's facing alone", kLaunchByHit, 0x4000, 0x4000, 0, {}, {1.0f, 0.0f, 0.0f, 0.0f}},
      {"by a hit: pitched up a quarter turn", kLaunchByHit, 0, 0, 0xC000, {}, {0.0f, 1.0f, 0.0f, 0.0f}},
      {"by a slot: its direction", kLaunchBySlot, 0, 0, 0, {3.0f, 0.0f, 4.0f, 0.0f}, {0.6f, 0.0f, 0.8f, 0.0f}},
      {"by a slot: a small vertical part is dropped",
       kLaunchBySlot,
       0,
       0,
       0x4000,
       {3.0f, 0.004f, 4.0f, 0.0f},
       {0.6f, 0.0f, 0.8f, 0.0f}},
  };
  // The last row also sets a pitch, which a launch by slot must ignore. Had its vertical part of
  // 0.004 been kept, the velocity's y would be about 0.004 / 5 x 20 = 0.016, well above the
  // tolerance of 1e-4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter(1).facing = c.opponent_facing;
    Fighter(1).facing_delta = c.opponent_delta;
    Fighter(0).launch_pitch = c.pitch;
    Fighter(0).slot_contact_dir = c.slot;
    EXPECT_EQ(Launch(c.mode), 18) << "free flight";
    ExpectNear(Velocity(), kVelocityLength * c.direction.x, kVelocityLength * c.direction.y,
               kVelocityLength * c.direction.z);
    ASSERT_EQ(segments_.size(), 1u);
    // The segment tested runs one margin past both ends of the launch vector.
    const Vec4& d = c.direction;
    // With a speed of 10 and a margin of 1 the segment runs from -1 to 11 along the direction,
    // measured from the fighter's point at height 10.
    ExpectNear(segments_[0].from, -d.x, 10.0f - d.y, -d.z);
    ExpectNear(segments_[0].to, 11.0f * d.x, 10.0f + 11.0f * d.y, 11.0f * d.z);
  }
}

// Inside the facing window variants 0 and 2 become 1, while 3 and 4 swap; 7 has no mirror and
// stays. The played mark becomes 1 there even for 7, so it follows the facing and not the change
// of variant.
TEST_F(FighterLaunchTest, AVariantLaunchedFacingTheOpponentIsMirrored) {
  const struct {
    uint32_t delta;
    uint8_t variant, after, played;
  } cases[] = {{16384, 0, 1, 1}, {16384, 3, 4, 1}, {16384, 4, 3, 1}, {16384, 2, 1, 1}, {0, 3, 3, 0}, {16384, 7, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta << " " << int{c.variant});
    Fighter(0).facing_delta = c.delta;
    Fighter(0).react_e = c.variant;
    // Neither expected result is 5, so the check shows that the launch writes the mark on both
    // sides of the window.
    Fighter(0).state_action_played = 5;
    Launch(kLaunchByState);
    EXPECT_EQ(Fighter(0).react_e, c.after);
    EXPECT_EQ(Fighter(0).state_action_played, c.played);
  }
}

// The scripted contacts need not lie on the segment asked about: depth 50 is far beyond the 11
// units the first query covers, and the launch takes the answer as given.
TEST_F(FighterLaunchTest, ThePathAgainstTheStagesContacts) {
  struct Case {
    const char* what;
    std::vector<LaunchContact> met;
    int16_t script;
    int32_t state;
    size_t segments;
    Vec4 contact;  // the contact point kept (state 19), or the old one
  };
  const Vec4 old_point = {7.0f, 7.0f, 7.0f, 7.0f};
  // The normal points along the launch, so the path moves out of this surface rather than into it.
  LaunchContact leaving = Contact({0.0f, 10.0f, 5.0f, 1.0f});
  leaving.normal = {0.0f, 0.0f, 1.0f, 0.0f};
  // At depth 50 the band is 50 x 0.5 - 5 = 20 (with the tolerance 21) around the fighter's height 10.
  const Case cases[] = {
      {"nothing met: free flight", {}, 0, 18, 1, old_point},
      {"a contact the path leaves counts as none", {leaving}, 0, 18, 1, old_point},
      {"a contact within the band is flown to",
       {Contact({0.0f, 25.0f, 50.0f, 1.0f})},
       0,
       19,
       1,
       {0.0f, 25.0f, 50.0f, 1.0f}},
      {"none while a fighter script runs", {Contact({0.0f, 25.0f, 50.0f, 1.0f})}, 1, 18, 1, old_point},
      {"below the floor it is lifted, then taken in the band",
       {Contact({0.0f, 0.5f, 50.0f, 1.0f}), Contact({0.0f, 2.0f, 50.0f, 1.0f})},
       0,
       19,
       2,
       {0.0f, 2.0f, 50.0f, 1.0f}},
      {"a lifted aim that meets nothing is a free flight", {Contact({0.0f, 0.5f, 50.0f, 1.0f})}, 0, 18, 2, old_point},
      {"above the band it is brought to the band's edge",
       {Contact({0.0f, 40.0f, 50.0f, 1.0f}), Contact({0.0f, 30.0f, 50.0f, 1.0f})},
       0,
       19,
       2,
       {0.0f, 30.0f, 50.0f, 1.0f}},
      {"the fourth correction is taken untested",
       std::vector<LaunchContact>(4, Contact({0.0f, 40.0f, 50.0f, 1.0f})),
       0,
       19,
       4,
       {0.0f, 30.0f, 50.0f, 1.0f}},
  };
  // Height 25 is 15 from the fighter's 10 and passes at once. Height 40 is 30 away, so the aim
  // goes to 10 + 20 = 30 and is asked about again. In the last row four queries answer 40, and the
  // aim of 30 after the fourth is kept; a fifth query would meet nothing and end in state 18.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    met_.assign(c.met.begin(), c.met.end());
    // The flag lives in the shared work record, so it is set for each case and put back after the
    // loop.
    Work().script_active = c.script;
    Fighter(0).launch_contact_point = old_point;
    EXPECT_EQ(Launch(kLaunchByState), c.state);
    EXPECT_EQ(segments_.size(), c.segments);
    ExpectNear(Fighter(0).launch_contact_point, c.contact.x, c.contact.y, c.contact.z);
    // Correcting the aim may turn the velocity but must not change its length.
    const float length = std::sqrt(float{Velocity().x} * Velocity().x + float{Velocity().y} * Velocity().y +
                                   float{Velocity().z} * Velocity().z);
    EXPECT_NEAR(length, kVelocityLength, 1e-3f);
  }
  Work().script_active = 0;
}

// The part number is narrowed to 16 bits: 0x12345 is kept as 0x2345. When the part isn't kept, -1
// and 0 are written over the old values, so nothing from an earlier launch remains.
TEST_F(FighterLaunchTest, OneFighterAtATimeKeepsAStagePart) {
  const struct {
    const char* what;
    int32_t kind;
    int16_t opponent_part;
    int16_t part;
    int32_t data;
  } cases[] = {
      {"a part of kind 2", 2, -1, 0x2345, 77},
      {"the opponent holds one", 2, 3, -1, 0},
      {"another kind", 1, -1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    met_ = {Contact({0.0f, 10.0f, 50.0f, 1.0f}, c.kind, 0x12345, 77)};
    Fighter(1).launch_contact_part = c.opponent_part;
    Fighter(0).launch_contact_part = 9;
    Fighter(0).launch_contact_data = 9;
    EXPECT_EQ(Launch(kLaunchByState), 19);
    EXPECT_EQ(Fighter(0).launch_contact_part, c.part);
    EXPECT_EQ(Fighter(0).launch_contact_data, c.data);
    ExpectNear(Fighter(0).launch_contact_normal, 0.0f, 0.0f, -1.0f);
  }
  // With nothing met the part is not even cleared, unlike after a contact of another kind.
  met_.clear();
  Fighter(0).launch_contact_part = 9;
  Launch(kLaunchByState);
  EXPECT_EQ(Fighter(0).launch_contact_part, 9) << "a free flight keeps the part";
}

}  // namespace
