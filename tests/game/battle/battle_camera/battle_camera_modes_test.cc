// The battle camera's modes: the follow step and event step dispatch through
// their tables with their timers, the follow camera's avoidance step chosen
// from the stage's wall hits, its cut snapping to the pose, the side mode, and
// the event modes' first-frame placing, holding, easing and gliding, with
// selectors they cannot anchor refused; the free camera flown by player 0's
// pad and the camera text of debug levels 1 and 2.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_camera/battle_fx_event_modes.h"
#include "game/battle/battle_camera/battle_fx_follow_modes.h"
#include "game/battle/battle_camera/battle_fx_free_camera.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/battle_camera/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/render/helpers/debug_text.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/test_image.h"

// The runs of the follow and event modes that stand in the mode tables' slots.
int32_t gCameraFollowModeRuns = 0;
// Kept apart from the follow count so that a case can expect one step to run its mode while the
// other does not, as mode 5 and the pause do.
int32_t gCameraEventModeRuns = 0;
// Free functions with global counters, because a table slot holds nothing but a function's guest
// address and has no room for a fixture pointer.
void CameraModesTestFollow() { ++gCameraFollowModeRuns; }
void CameraModesTestEvent() { ++gCameraEventModeRuns; }
REX_FUNC(CameraModesTestFollow);
REX_FUNC(CameraModesTestEvent);

namespace {

// Indices into the work's camera_records. The free camera is record 2, which the tests below write
// as a bare number.
constexpr int32_t kEvent = 0, kFollow = 1;

// Fixture with a zeroed battle work, two fighters facing each other across the origin and the
// tuning constants the modes read. Each test sets the timers and the request itself and usually
// calls a mode directly, so a timer moves only when the test writes it or runs one of the two
// steps.
class BattleCameraModesTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    // The tests write image constants of their own; each starts from a clear image.
    qvr1::testing::TestImage();
    SceneTest::SetUp();
    // Built here rather than as a plain member, so that it comes into being after the base
    // fixture's setup; the recorder and its watchers already exist by then.
    noted_.emplace();
    // Zeroing the whole block gives the tests their unstated starting values: no pause, timers at
    // 0, facing 0 and view angles of 0.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    rex::Store<float>(0x820007A4, 1.0f);  // the image's 1.0
    rex::Store<float>(kMidpointAddress, 0.5f);
    rex::Store<float>(kMinusOneAddress, -1.0f);
    rex::Store<float>(kDefaultViewAngleAddress, 0.75f);
    rex::Store<float>(kViewAngleMinAddress, 0.1f);
    rex::Store<float>(kViewAngleMaxAddress, 2.0f);
    // A full turn is 65536 facing units, so 0x4000 is 16384 * 2 pi / 65536 = pi / 2, a quarter
    // turn.
    rex::Store<float>(kFacingToRadiansAddress, 6.2831855f / 65536.0f);
    rex::Store<uint32_t>(kStageHitsWordAddress, hits_.address());
    for (int32_t i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    Work().time_step = 1.0f;
    // The fighters stand at x = -2 and x = 2 on the ground, so their midpoint is the origin. The
    // different heights, 0 for the ground point, 1 for the camera anchor and 1.5 for reference
    // point 19, show in a result which point was used.
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = Work().fighters[p];
      const float x = p == 0 ? -2.0f : 2.0f;
      f.ref_points[0] = Vec4{x, 0.0f, 0.0f, 1.0f};
      f.ref_points[19] = Vec4{x, 1.5f, 0.0f, 1.0f};
      f.camera_anchor = Vec4{x, 1.0f, 0.0f, 1.0f};
      Work().camera_anchors[p] = f.camera_anchor;
      f.position = f.ref_points[0];
      f.opponent = rex::GuestAddressOf(&Work().fighters[1 - p]);
    }
    // A ground height of -100 lies far below every camera here, so the ground lift stays out of
    // the results unless a test answers with another height.
    recorder_.stand_ins.IfAsked("EffectStageFighterUpdateB") = qvr1::testing::Gives(StepValue{-100.0f});
    // The renderer record answers the lens's projection operations with its own table.
    rex::GuestPtr<Renderer>(PlatformRenderer())->table = RendererTable();
  }
  // The pointer is cleared before the base teardown, so nothing that runs there finds a battle
  // work.
  void TearDown() override {
    *gBattleWork = 0u;
    SceneTest::TearDown();
  }
  // Goes to the block itself, not through the gBattleWork pointer that the game code follows;
  // SetUp makes the two agree.
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static CameraRecord& Camera(int32_t n) {
    return *rex::GuestPtr<CameraRecord>(rex::GuestAddressOf(Work().camera_records[n]));
  }
  // Fills the mode and its two anchor or fighter selectors. Element 0 of the request is left as it
  // was.
  static void Request(int16_t mode, int16_t a, int16_t b) {
    Work().fx_request[1] = mode;
    Work().fx_request[2] = a;
    Work().fx_request[3] = b;
  }
  // The layout laid over the work's fx_params. Mode 4 reads the same two vectors differently:
  // `eye` is the offset the swing starts from and `target` the offset it ends at.
  struct EventBlock {
    Vec4 eye, target;
    rex::be<float> duration, rate;
  };
  static EventBlock& Params() { return *rex::GuestPtr<EventBlock>(rex::GuestAddressOf(Work().fx_params)); }

  // Room for eight blocks of 96 bytes. The tests fill only the first, whose wall normal lies 16
  // bytes in.
  qvr1::testing::GuestRegion hits_{96 * 8};
  // Declared ahead of the watch and the sound calls, which both take a reference to it: members
  // are built in this order and destroyed in reverse.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

// Modes 0 and 1 run in both tables, 5 only in the event table, and 6 and -1 in neither, though the
// timers still advance. A pause stops both timers and the event mode, while the follow mode keeps
// running.
TEST_F(BattleCameraModesTest, TheStepsRunTheRequestsModeAndAdvanceTheirTimersUnlessPaused) {
  const struct {
    int16_t mode;
    int32_t pause;
    bool follow_mode, event_mode;
    float timers;
  } cases[] = {{0, 0, true, true, 1.0f},   {1, 0, true, true, 1.0f},    {5, 0, false, true, 1.0f},
               {6, 0, false, false, 1.0f}, {-1, 0, false, false, 1.0f}, {0, 1, true, false, 0.0f}};
  // Copies of the real tables, put back after the loop. The checks in between are non-fatal, so
  // the restore is always reached, and the last check of this test needs the real event table.
  const BattleFxFollowModeTable follow_modes = BattleFxFollowModes();
  const BattleFxEventModeTable event_modes = BattleFxEventModes();
  // Every slot gets the same counter, so a count shows that a mode was dispatched, not which slot
  // it came from.
  for (auto& slot : gBattleFxFollowModes->slots) slot = rex::GuestAddressOfFunction<&CameraModesTestFollow>();
  for (auto& slot : gBattleFxEventModes->slots) slot = rex::GuestAddressOfFunction<&CameraModesTestEvent>();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.pause);
    gCameraFollowModeRuns = 0;
    gCameraEventModeRuns = 0;
    Work().fx_request[1] = c.mode;
    Work().pause_owner = c.pause;
    // From 0, one unpaused step with a time step of 1 leaves the timer at 1.
    Work().follow_timer = 0.0f;
    Work().event_timer = 0.0f;
    BattleFxFollowStep();
    BattleFxEventStep();
    EXPECT_EQ(gCameraFollowModeRuns, c.follow_mode ? 1 : 0);
    EXPECT_EQ(gCameraEventModeRuns, c.event_mode ? 1 : 0);
    EXPECT_EQ(Work().follow_timer, c.timers);
    EXPECT_EQ(Work().event_timer, c.timers);
  }
  *gBattleFxFollowModes = follow_modes;
  *gBattleFxEventModes = event_modes;
  // The sixth event mode leaves the camera alone.
  Work().pause_owner = 0;
  Camera(kEvent).eye = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  Work().fx_request[1] = 5;
  BattleFxEventStep();
  EXPECT_EQ(Camera(kEvent).eye.y, 2.0f);
}

// Candidates are probed in order until one is free. With all five blocked the camera still takes
// the last, step 4, after five probes.
TEST_F(BattleCameraModesTest, TheFollowCameraStepsRoundTheWallsThatBlockItsCandidates) {
  // A candidate is blocked when the stage answers its probe with a wall facing against it.
  const struct {
    std::vector<bool> blocked;  // per probe, in order
    int32_t step;
  } cases[] = {{{}, 0}, {{true}, 1}, {{true, true, false}, 2}, {{true, true, true, true, true}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    size_t probe = 0;
    // Answers the probes in turn from the case's list; a probe past the end of the list finds no
    // wall.
    recorder_.stand_ins["EffectPartsUpdateC"] = [&](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      const bool blocked = probe < c.blocked.size() && c.blocked[probe];
      ++probe;
      // A wall whose normal is 0 never faces along the probe.
      std::memset(rex::GuestPtr<uint8_t>(hits_.address()), 0, 96);
      return StepValue{blocked ? 1 : 0};
    };
    // The cases end at steps 0, 1, 2 and 4, so each one leaves step 3 and its time reads 1. A step
    // that was kept would read 9 + 1 = 10.
    Work().avoid_step = 3;
    Work().avoid_time = 9.0f;
    Work().follow_timer = 0.0f;
    BattleFxFollowFrame();
    EXPECT_EQ(probe, static_cast<size_t>(c.step + 1)) << "one probe a candidate, up to the one taken";
    EXPECT_EQ(Work().avoid_step, c.step);
    EXPECT_EQ(Work().avoid_time, c.step == 3 ? 10.0f : 1.0f);
  }
  // A wall facing along the probe does not block it.
  recorder_.stand_ins["EffectPartsUpdateC"] = [&](qvr1::testing::StepArguments) -> std::optional<StepValue> {
    *rex::GuestPtr<Vec4>(hits_.address() + 16) = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
    // Still reports a hit, so only the direction of the normal can let this candidate through. The
    // loop left the step at 4, so the 0 below is a fresh choice.
    return StepValue{1};
  };
  rex::Store<float>(kAvoidRiseAddress, 1.0f);  // candidates above the fighters: the probe points up
  BattleFxFollowFrame();
  EXPECT_EQ(Work().avoid_step, 0);
}

// A follow timer of 0 is the cut: the blends of 0.25 are ignored and the camera lands on its pose
// at once. The ground at 3.0 plus the clearance of 0.5 gives the eye height of 3.5.
TEST_F(BattleCameraModesTest, ACutFollowCameraSnapsToItsPoseAboveTheGround) {
  rex::Store<float>(kFollowEyeBlendAddress, 0.25f);
  rex::Store<float>(kFollowTargetBlendAddress, 0.25f);
  rex::Store<float>(kFollowGroundClearAddress, 0.5f);
  rex::Store<float>(kFollowWeightMinAddress, 0.25f);
  rex::Store<float>(kFollowWeightMaxAddress, 0.75f);
  recorder_.stand_ins["EffectStageFighterUpdateB"] = qvr1::testing::Gives(StepValue{3.0f});
  Camera(kFollow).eye = Vec4{0.0f, 9.0f, -9.0f, 1.0f};
  // Differs from the default of 0.75, so the check on the angle can tell a snap from a value left
  // alone.
  Camera(kFollow).view_angle = 1.5f;
  Work().follow_timer = 0.0f;
  BattleFxFollowFrame();
  const CameraRecord& c = Camera(kFollow);
  // The previous eye is saved before the cut overwrites it, so it still holds the old z.
  EXPECT_EQ(Work().follow_eye_prev.z, -9.0f);
  EXPECT_EQ(c.eye.y, 3.5f) << "lifted to the ground's height and clearance";
  EXPECT_EQ(c.target.x, 0.0f) << "equal distances weigh the fighters evenly";
  EXPECT_EQ(c.view_angle, 0.75f);
  EXPECT_NE(c.flags & kCameraOrientationStale, 0u);
  // Following, the eye and target only move a share of the way.
  const Vec4 eye = c.eye;
  // With the timer past 0 the eye blends. Pushed 4 units off an unchanged pose, it comes back by a
  // quarter of that, 1 unit, and is left 3 units away.
  Work().follow_timer = 1.0f;
  Camera(kFollow).eye = Vec4{eye.x + 4.0f, eye.y, eye.z, 1.0f};
  BattleFxFollowFrame();
  EXPECT_FLOAT_EQ(Camera(kFollow).eye.x, eye.x + 3.0f);
}

TEST_F(BattleCameraModesTest, TheSideModeKeepsItsLeastReachBesideEvenPressCounts) {
  // Blends of 1 carry the eye and target the whole way in one call, so the result is the pose
  // itself. The eye starts 5 units from the target in z and must end at the least reach of 6.
  rex::Store<float>(kSideMinReachAddress, 6.0f);
  rex::Store<float>(kSideEyeBlendAddress, 1.0f);
  rex::Store<float>(kFollowTargetBlendAddress, 1.0f);
  Camera(kFollow).eye = Vec4{0.0f, 1.0f, -5.0f, 1.0f};
  Camera(kFollow).target = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  Work().fighters[0].press_bias = 4;
  Work().fighters[1].press_bias = 4;
  BattleFxFollowSide();
  const CameraRecord& c = Camera(kFollow);
  EXPECT_NEAR(c.eye.x, 0.0f, 1e-6f);
  // The absolute value accepts the camera on either side of the fighters.
  EXPECT_NEAR(std::abs(float{c.eye.z}), 6.0f, 1e-5f);
  EXPECT_EQ(c.target.y, 2.0f);
}

// Placing happens only while the event timer is 0. The midpoint and the origin coincide in this
// fixture, so the expected values are the bare offsets.
TEST_F(BattleCameraModesTest, ThePlaceModePlacesOnTheFirstFrameOnlyAndRefusesAnUnknownAnchor) {
  Request(1, 2, 3);
  Params().target = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
  Params().eye = Vec4{0.0f, 2.0f, -7.0f, 0.0f};
  Work().event_timer = 0.0f;
  BattleFxEventPlace();
  EXPECT_EQ(Camera(kEvent).target.y, 1.0f) << "the midpoint plus the offset";
  EXPECT_EQ(Camera(kEvent).eye.z, -7.0f) << "the origin plus the offset";
  EXPECT_EQ(Camera(kEvent).view_angle, 0.75f);
  Work().event_timer = 1.0f;
  Params().eye = Vec4{5.0f, 5.0f, 5.0f, 0.0f};
  BattleFxEventPlace();
  EXPECT_EQ(Camera(kEvent).eye.z, -7.0f);
  // A fighter's anchor turns the offset by the fighter's facing.
  Work().event_timer = 0.0f;
  // A quarter turn swings the offset of 1 along z onto the x axis, so the eye ends 1 unit to
  // either side of fighter 1 at x = 2, with z at 0.
  Work().fighters[1].facing = 0x4000u;
  Request(1, 1, 1);
  Params().eye = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
  BattleFxEventPlace();
  EXPECT_NEAR(std::abs(float{Camera(kEvent).eye.x} - 2.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(Camera(kEvent).eye.z, 0.0f, 1e-6f);
  Camera(kEvent).eye = Vec4{9.0f, 9.0f, 9.0f, 1.0f};
  // The timer is still 0, so a known anchor would place the camera here; selector 5 leaves the eye
  // at 9.
  Request(1, 5, 5);
  BattleFxEventPlace();
  EXPECT_EQ(Camera(kEvent).eye.x, 9.0f);
}

TEST_F(BattleCameraModesTest, TheSwingEasesToItsEndOffsetAndTheGlideMovesByItsRate) {
  rex::Store<float>(kSwingEaseAddress, 1.5707964f);
  rex::Store<float>(kSwingRateAddress, 1.0f);
  Request(4, 0, 0);
  Params().eye = Vec4{0.0f, 0.0f, -4.0f, 0.0f};
  Params().target = Vec4{0.0f, 0.0f, 4.0f, 0.0f};
  // At the duration, past it, and with a zero or negative duration: all four count as a finished
  // swing and give the end offset.
  const struct { float duration, t; } swings[] = {{2.0f, 2.0f}, {2.0f, 5.0f}, {0.0f, 0.0f}, {-1.0f, 3.0f}};
  for (const auto& c : swings) {
    SCOPED_TRACE(testing::Message() << c.duration << " " << c.t);
    Params().duration = c.duration;
    Work().event_timer = c.t;
    BattleFxEventSwing();
    EXPECT_NEAR(Camera(kEvent).eye.z, 4.0f, 1e-5f) << "the end offset";
    EXPECT_EQ(Camera(kEvent).target.y, 1.5f);
  }
  Camera(kEvent).eye = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  Request(3, 3, 3);
  Params().eye = Vec4{3.0f, 3.0f, 3.0f, 1.0f};
  // Each case starts where the one before left the eye: rate 0 stays at 1, rate 0.5 covers half of
  // the 2 units to reach 2, and rate 4 stops at the goal of 3 instead of overshooting.
  const struct { float rate, x; } glides[] = {{0.0f, 1.0f}, {0.5f, 2.0f}, {4.0f, 3.0f}};
  for (const auto& g : glides) {
    Params().rate = g.rate;
    Work().event_timer = 1.0f;
    BattleFxEventGlide();
    EXPECT_EQ(Camera(kEvent).eye.x, g.x) << g.rate;
  }
}

// The round's result view asks mode 4 with an eye and a target offset and a
// duration, and no rate: the camera swings about the fighter's focus point from
// the one offset to the other, and ends in front of that fighter.
TEST_F(BattleCameraModesTest, TheResultViewsModeSwingsAboutItsFighter) {
  rex::Store<float>(kSwingEaseAddress, 1.5707964f);
  rex::Store<float>(kSwingRateAddress, 1.0f);
  const struct {
    int16_t fighter;
    Vec4 from, to;
  } views[] = {{1, {0.0f, 0.0f, 150.0f, 1.0f}, {0.0f, 0.0f, 60.0f, 1.0f}},
               {0, {0.0f, 0.0f, -180.0f, 1.0f}, {0.0f, 150.0f, 40.0f, 1.0f}}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.fighter);
    Camera(kEvent).eye = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    // The parameters travel by guest address, so they need guest memory rather than a local
    // struct.
    const qvr1::testing::GuestRegion block(kBattleFxParamsSize);
    *rex::GuestPtr<EventBlock>(block.address()) = EventBlock{v.from, v.to, 120.0f, 0.0f};
    BattleFxStart(kBattleFxRequest, ByValueHalves(kBattleFxEventCamera, 4, v.fighter), 0, block.address());
    // With a time step of 1, these 121 steps run the mode at timer values 0 to 120, so the last
    // one falls exactly on the duration. Fighter 1's eye then stands at (2, 1.5, 60) and fighter
    // 0's at (-2, 151.5, 40).
    for (int frame = 0; frame <= 120; ++frame) BattleFxEventStep();
    const Vec4 focus = Work().fighters[v.fighter].ref_points[19];
    EXPECT_NEAR(Camera(kEvent).eye.x, focus.x + v.to.x, 1e-3f);
    EXPECT_NEAR(Camera(kEvent).eye.y, focus.y + v.to.y, 1e-3f);
    EXPECT_NEAR(Camera(kEvent).eye.z, focus.z + v.to.z, 1e-3f);
    EXPECT_EQ(Camera(kEvent).target.y, focus.y);
  }
}

TEST_F(BattleCameraModesTest, ThePadFliesTheFreeCameraOutsideItsDeadZone) {
  rex::Store<float>(kFreeDeadLowAddress, -20.0f);
  rex::Store<float>(kFreeDeadHighAddress, 20.0f);
  rex::Store<float>(kFreeForwardDivisorAddress, 10.0f);
  rex::Store<float>(kFreeSlideAddress, 0.5f);
  // Player 0 is mapped to pad record 2, so the test also shows that the camera reads through the
  // map and not record 0.
  gPadBlock->player_map[0] = 2;
  PadRecord& pad = gPadBlock->records[2];
  // The stick counts from the edge of its dead zone: (100 - 20) / 10 = 8 and (-60 + 20) / 10 = -4.
  // Held bit 4 halves the 8 to 4. Sideways motion is the pressure difference times 0.5, so 6 and 2
  // give 2, while 3 and 3 cancel out.
  const struct {
    int8_t right_y;
    uint16_t held;
    uint8_t right, left;
    float forward, side;  // how far the eye moves along the line of sight and sideways
  } cases[] = {{10, 0, 3, 3, 0.0f, 0.0f},  {-19, 0, 0, 0, 0.0f, 0.0f},  {100, 0, 0, 0, 8.0f, 0.0f},
               {100, 4, 0, 0, 4.0f, 0.0f}, {-60, 0, 0, 0, -4.0f, 0.0f}, {0, 0, 6, 2, 0.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.right_y} << " " << c.held);
    CameraRecord& free = Camera(2);
    // The camera moves from wherever it stands, so each case needs a fresh record. The stale flag
    // goes with it because the eye and target are written directly.
    free = CameraRecord{};
    free.eye = Vec4{0.0f, 0.0f, -10.0f, 1.0f};
    free.target = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    free.flags = kCameraOrientationStale;
    pad.raw_left_x = 5;  // inside the dead zone: no turn
    pad.raw_left_y = -5;
    pad.raw_right_y = c.right_y;
    pad.held = c.held;
    pad.pressure[0] = c.right;
    pad.pressure[1] = c.left;
    BattleFxFreeCamera();
    // The forward and side checks compare sizes only, not directions.
    EXPECT_NEAR(std::abs(float{free.eye.z} + 10.0f), std::abs(c.forward), 1e-4f);
    EXPECT_NEAR(std::abs(float{free.eye.x}), c.side, 1e-4f);
    EXPECT_NEAR(free.eye.z - free.target.z, -10.0f, 1e-4f) << "eye and target move together";
  }
}

TEST_F(BattleCameraModesTest, TheCameraTextShowsTheShownCameraAtDebugLevelsOneAndTwo) {
  // Copies a string into guest memory with its closing zero, which is stored before the loop
  // breaks.
  const auto put = [](uint32_t address, const char* text) {
    for (size_t i = 0;; ++i) {
      rex::Store<uint8_t>(address + static_cast<uint32_t>(i), static_cast<uint8_t>(text[i]));
      if (text[i] == 0) break;
    }
  };
  put(kCameraTextTitleAddress, "CAMERA");
  put(kCameraTextEyeAddress, "E %.1f %.1f %.1f");
  put(kCameraTextTargetAddress, "T %.1f %.1f %.1f");
  put(kCameraTextFighterEyeAddress, "%dE %.1f %.1f %.1f");
  put(kCameraTextFighterTargetAddress, "%dT %.1f %.1f %.1f");
  put(kCameraTextAngleAddress, "A %.1f");
  // The printed angle is the view angle times this unit: 0.25 * 2 = 0.5 for the follow camera, and
  // 0.0 for the free camera, whose angle is still zero.
  rex::Store<float>(kCameraTextAngleUnitAddress, 2.0f);
  Camera(kFollow).eye = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  Camera(kFollow).view_angle = 0.25f;
  Camera(2).eye = Vec4{7.0f, 8.0f, 9.0f, 1.0f};
  // Level 1 prints the camera this points to; level 2 prints record 2 whatever this holds.
  Work().active_camera = rex::GuestAddressOf(Work().camera_records[kFollow]);
  Work().fx_request[1] = 6;  // no follow mode moves the camera
  // Reads a row from column 34, where the camera text starts, up to the first empty cell or the
  // end of the row.
  const auto row = [](int32_t r) {
    std::string text;
    for (int32_t c = 34; c < kDebugTextColumns && gDebugTextChars->cell[r * kDebugTextColumns + c] != 0; ++c) {
      text.push_back(static_cast<char>(gDebugTextChars->cell[r * kDebugTextColumns + c]));
    }
    return text;
  };
  gPadBlock->player_map[0] = -1;  // no pad: the free camera stays
  const struct {
    int32_t level;
    std::string eye;  // row 11, or empty when nothing is printed
  } cases[] = {{0, ""}, {1, "E 1.0 2.0 3.0"}, {2, "E 7.0 8.0 9.0"}, {3, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Without the clear, level 3, which prints nothing, would still show the text of level 2.
    DebugTextClear();
    Work().camera_selection = c.level;
    BattleFxCameraTask(0);
    EXPECT_EQ(row(11), c.eye);
    if (c.eye.empty()) continue;
    EXPECT_EQ(row(10), "CAMERA");
    EXPECT_EQ(row(17), c.level == 1 ? "A 0.5" : "A 0.0");
  }
  // Relative to fighter 0 at (-2, 0, 0) facing 0: the eye (1, 2, 3) is (3, 2, 3).
  Work().camera_selection = 1;
  BattleFxCameraTask(0);
  // The number in front counts fighters from 1, so fighter 0 is printed as 1.
  EXPECT_EQ(row(13), "1E 3.0 2.0 3.0");
}

}  // namespace
