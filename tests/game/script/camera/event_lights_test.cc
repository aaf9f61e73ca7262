// The event lights: the camera light is allocated once, follows the viewing
// direction at the post hook and again at list time, and stops cleanly when
// its light is gone; group bits replace their two-bit field and add the
// others; entries without a scene light and numbers outside the table are
// refused; the base vector is set with w 0.0.
#include <gtest/gtest.h>

#include "game/model/light/scene_lights.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/view/view_setup.h"
#include "game/script/camera/event_lights.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/camera/camera_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

uint32_t CreateHook() { return rex::GuestAddressOfFunction<&EventObjCameraLightCreate>(); }

void ExpectVec(const Vec4& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

class EventLightsTest : public CameraTest {
 protected:
  SceneLight* CameraLight() {
    const uint32_t light = LightEntry(0).scene_light;
    return light != 0 ? rex::GuestPtr<SceneLight>(light) : nullptr;
  }
  // The view matrix's viewing direction (its third column) becomes (x, y, z).
  static void Look(float x, float y, float z) {
    gViewMatrix->m[2] = x;
    gViewMatrix->m[6] = y;
    gViewMatrix->m[10] = z;
  }
};

TEST_F(EventLightsTest, SwitchingTheCameraLightOnTwiceKeepsOneLight) {
  EXPECT_EQ(Run(&EventCmdCameraLightSet, {1}), 1u);
  SceneLight* light = CameraLight();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(Work().post_hook, CreateHook());
  EXPECT_EQ(light->flags, kSceneLightEnabled);
  light->type = kSceneLightPoint;
  light->flags = 0x0100;
  Run(&EventCmdCameraLightSet, {1});
  EXPECT_EQ(CameraLight(), light);
  EXPECT_EQ(gSceneLightPool->count, 1);
  EXPECT_EQ(light->type, kSceneLightDirectional);
  EXPECT_EQ(light->flags, 0x0100 | kSceneLightEnabled);

  // Off frees the light; a hook of another kind is left as it is.
  Work().post_hook = 0x82001000;
  Run(&EventCmdCameraLightSet, {0});
  EXPECT_EQ(LightEntry(0).scene_light, 0u);
  EXPECT_EQ(gSceneLightPool->count, 0);
  EXPECT_EQ(Work().post_hook, 0x82001000u);
  Run(&EventCmdCameraLightSet, {1});
  Run(&EventCmdCameraLightSet, {0});
  EXPECT_EQ(Work().post_hook, 0u);
}

TEST_F(EventLightsTest, AFullPoolLeavesTheCameraLightOff) {
  for (int32_t i = 0; i < kSceneLightCapacity; ++i) SceneLightAlloc();
  const LogCapture log;
  EXPECT_EQ(Run(&EventCmdCameraLightSet, {1}), 1u);
  EXPECT_EQ(LightEntry(0).scene_light, 0u);
  EXPECT_EQ(Work().post_hook, 0u);
  EXPECT_TRUE(LogHas(log, "no scene light is free"));
}

TEST_F(EventLightsTest, TheCameraLightFollowsTheViewAtTheHookAndAgainAtListTime) {
  Run(&EventCmdCameraLightSet, {1});
  LightEntry(0).camera_light_colour = {0.5f, 0.25f, 1.0f, 1.0f};
  Look(0.0f, 0.6f, 0.8f);
  EXPECT_EQ(EventObjCameraLightCreate(work_, thread_), 0u);
  ExpectVec(CameraLight()->direction, 0.0f, 0.6f, 0.8f, 0.0f);
  ExpectVec(CameraLight()->colour, 0.5f, 0.25f, 1.0f, 1.0f);
  ExpectVec(gEventModelViews->scene_vector, 0.0f, 0.6f, 0.8f, 0.0f);
  EXPECT_EQ(QueuedObjects(), 1);

  // The camera of the frame changes before the list runs: the light follows, the scene's copy does not.
  Look(1.0f, 0.0f, 0.0f);
  LightEntry(0).camera_light_colour = {0.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_EQ(RunObjects(), 1);
  ExpectVec(CameraLight()->direction, 1.0f, 0.0f, 0.0f, 0.0f);
  ExpectVec(CameraLight()->colour, 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectVec(gEventModelViews->scene_vector, 0.0f, 0.6f, 0.8f, 0.0f);
}

TEST_F(EventLightsTest, TheCameraLightHookStopsWhenItsLightIsGone) {
  Run(&EventCmdCameraLightSet, {1});
  EventObjCameraLightCreate(work_, thread_);
  // The context's lights are released while the hook is installed and an object is queued.
  EventLightRelease(rex::GuestAddressOf(&LightEntry(0)));
  const LogCapture log;
  RunObjects();
  EXPECT_TRUE(LogHas(log, "holds no scene light"));
  EXPECT_EQ(EventObjCameraLightCreate(work_, thread_), 0u);
  EXPECT_TRUE(LogHas(log, "camera light is gone"));
  EXPECT_EQ(Work().post_hook, 0u);
  EXPECT_EQ(QueuedObjects(), 0);
}

TEST_F(EventLightsTest, GroupBitsReplaceTheirFieldAndAddTheOthers) {
  const struct {
    bool set;
    uint32_t bits;
    uint16_t result;
  } cases[] = {
      {true, 0x0010, 0x0013},  {true, 0x0004, 0x0027},
      {true, 0x0020, 0x0023},  {true, 0x10100, 0x0123},  // only the low 16 bits count
      {false, 0x0021, 0x0002}, {false, 0xFFFF0001, 0x0022},
  };
  LightEntry(4).scene_light = SceneLightAlloc();  // light 3
  SceneLight& light = *rex::GuestPtr<SceneLight>(LightEntry(4).scene_light);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.set << " " << std::hex << c.bits);
    light.flags = 0x0023;
    EXPECT_EQ(Run(c.set ? &EventCmdLightGroupSet : &EventCmdLightGroupClear, {c.bits, 3}), 1u);
    EXPECT_EQ(light.flags, c.result);
  }
}

TEST_F(EventLightsTest, GroupCommandsRefuseLightsThatAreNotThere) {
  const struct {
    Command command;
    uint32_t light;
    const char* logged;
  } cases[] = {
      {&EventCmdLightGroupSet, 2, "holds no scene light"},
      {&EventCmdLightGroupClear, 2, "holds no scene light"},
      {&EventCmdLightGroupSet, 15, "light 15 of context 1 does not exist"},
      {&EventCmdLightGroupClear, 0xFFFFFFFF, "light -1 of context 1 does not exist"},
  };
  for (const auto& c : cases) {
    const LogCapture log;
    EXPECT_EQ(Run(c.command, {0x0003, c.light}), 1u);
    EXPECT_TRUE(LogHas(log, c.logged)) << c.light;
  }
}

TEST_F(EventLightsTest, TheBaseVectorTakesThePushedFloatsWithWZero) {
  *gSceneLightVector = {9.0f, 9.0f, 9.0f, 9.0f};
  // Pushed 1.0, 2.0, 3.0: word 0 is 3.0.
  EXPECT_EQ(Run(&EventCmdLightVectorSet, {Bits(3.0f), Bits(2.0f), Bits(1.0f)}), 1u);
  ExpectVec(*gSceneLightVector, 1.0f, 2.0f, 3.0f, 0.0f);
}

}  // namespace
}  // namespace qvr1::testing
