// The event camera, scene render and fog commands: each stores its words where
// it should and only there (bit for bit for floats), numbers outside their
// tables are refused, the fog colour packs its components without masking, and
// the camera-track object makes its camera the view of the event scene's pass
// without leaving the current matrix changed.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_stack.h"
#include "game/render/state/draw_state.h"
#include "game/script/camera/camera_apply.h"
#include "game/script/camera/camera_commands.h"
#include "game/script/camera/constants.h"
#include "game/script/camera/event_lights.h"
#include "game/script/camera/scene_commands.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/model_views/model_views.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/camera/camera_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {
namespace {

// A signalling NaN with a payload: a float store that is not a bit copy loses it.
constexpr uint32_t kPayloadNaN = 0x7FA00001;

uint32_t WordAt(const void* field) { return rex::Load<uint32_t>(rex::GuestAddressOf(field)); }

EventModelViews& Views() { return *gEventModelViews; }

class CameraCommandsTest : public CameraTest {};

TEST_F(CameraCommandsTest, TheImageTablesNameTheRunMethodsOfTheCameraObjects) {
  const uint32_t runs[] = {rex::GuestAddressOfFunction<&EventObjCameraApply>(),
                           rex::GuestAddressOfFunction<&EventObjCameraLightDraw>()};
  ASSERT_EQ(std::size(kCameraObjectMethodTables), std::size(runs));
  for (size_t i = 0; i < std::size(runs); ++i) {
    EXPECT_EQ(kCameraObjectMethodTables[i].run, runs[i]) << std::hex << kCameraObjectMethodTables[i].table;
    EXPECT_EQ(rex::Load<uint32_t>(kCameraObjectMethodTables[i].table + 4), runs[i]);
    EXPECT_EQ(rex::Load<uint32_t>(kCameraObjectMethodTables[i].table),
              rex::GuestAddressOfFunction<&EventObjectDelete>());
  }
}

TEST_F(CameraCommandsTest, FloatCommandsStoreTheirWordBitForBitWhereTheyShould) {
  struct StoreCase {
    const char* name;
    Command command;
    std::vector<uint32_t> words;  // word 0 first
    std::function<uint32_t()> stored;
    uint32_t expected;
  };
  const StoreCase cases[] = {
      {"camera step",
       &EventCmdCameraSetStep,
       {kPayloadNaN, 3},
       [this] { return WordAt(&Camera(3).time_step); },
       kPayloadNaN},
      {"light step (light 14 is entry 15)",
       &EventCmdLightSetStep,
       {kPayloadNaN, 14},
       [this] { return WordAt(&LightEntry(15).time_step); },
       kPayloadNaN},
      {"view near",
       &EventCmdViewSetNear,
       {kPayloadNaN},
       [] { return WordAt(&gEventViewParams->near_distance); },
       kPayloadNaN},
      {"draw word A", &EventCmdSceneSetDrawWordA, {kPayloadNaN}, [] { return WordAt(&Views().render_a); }, kPayloadNaN},
      {"draw word B", &EventCmdSceneSetDrawWordB, {kPayloadNaN}, [] { return WordAt(&Views().render_b); }, kPayloadNaN},
      {"render value",
       &EventCmdSceneSetRenderValue,
       {kPayloadNaN},
       [] { return WordAt(&Views().draw_param); },
       kPayloadNaN},
      {"render switch on", &EventCmdSceneSetRenderSwitch, {0x100}, [] { return uint32_t{Views().system_flag}; }, 1},
      {"render switch off", &EventCmdSceneSetRenderSwitch, {0}, [] { return uint32_t{Views().system_flag}; }, 0},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(gEventCameraSlots.get(), 0, sizeof(EventCameraSlotTable));
    std::memset(gEventLights.get(), 0, sizeof(EventLightBlock));
    Views().system_flag = 7;
    EXPECT_EQ(Run(c.command, c.words), 1u);
    EXPECT_EQ(c.stored(), c.expected);
  }
  // The context's own slots only: context 0 keeps its steps.
  EXPECT_EQ(Camera(3, 0).time_step, 0.0f);
}

TEST_F(CameraCommandsTest, CameraLightColourTakesTheWordsInPushOrder) {
  // Pushed 0.1, 0.2, 0.3, 0.4: word 0 is 0.4.
  EXPECT_EQ(Run(&EventCmdCameraLightSetColor, {Bits(0.4f), Bits(0.3f), Bits(0.2f), Bits(0.1f)}), 1u);
  const Vec4& colour = LightEntry(0).camera_light_colour;
  EXPECT_EQ(colour.x, 0.1f);
  EXPECT_EQ(colour.y, 0.2f);
  EXPECT_EQ(colour.z, 0.3f);
  EXPECT_EQ(colour.w, 0.4f);
  EXPECT_EQ(LightEntry(0, 0).camera_light_colour.x, 0.0f);
}

TEST_F(CameraCommandsTest, CameraAndLightNumbersOutsideTheirTablesAreRefused) {
  const struct {
    Command command;
    uint32_t number;
  } cases[] = {{&EventCmdCameraSetStep, 4},
               {&EventCmdCameraSetStep, 0xFFFFFFFF},
               {&EventCmdLightSetStep, 15},
               {&EventCmdLightSetStep, 0xFFFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const LogCapture log;
    EXPECT_EQ(Run(c.command, {Bits(2.0f), c.number}), 1u);
    EXPECT_TRUE(LogHas(log, "does not exist"));
  }
  const std::vector<uint8_t> zero(sizeof(EventCameraSlotTable) + sizeof(EventLightBlock), 0);
  EXPECT_EQ(std::memcmp(gEventCameraSlots.get(), zero.data(), sizeof(EventCameraSlotTable)), 0);
  EXPECT_EQ(std::memcmp(gEventLights.get(), zero.data(), sizeof(EventLightBlock)), 0);
}

TEST_F(CameraCommandsTest, ModelViewCommandsReadTheirOwnWords) {
  EventModelView& view = Views().entries[kCallingContext * kEventModelViewsPerContext + 5];
  // Show: word 0 is not read, word 1 on/off, word 2 the slot.
  Run(&EventCmdModelViewShow, {1, 0, 5});
  EXPECT_EQ(view.state, kEventViewHidden);
  Run(&EventCmdModelViewShow, {0, 2, 5});
  EXPECT_EQ(view.state, kEventViewShown);
  Run(&EventCmdModelViewSetHidden, {9, 5});
  EXPECT_EQ(view.hidden, 1);
  Run(&EventCmdModelViewSetHidden, {0, 5});
  EXPECT_EQ(view.hidden, 0);
  const LogCapture log;
  Run(&EventCmdModelViewShow, {0, 1, 32});
  EXPECT_TRUE(LogHas(log, "model view 32 does not exist"));
}

TEST_F(CameraCommandsTest, FogCommandsSetTheGlobalFogState) {
  // Pushed 10.0 then 100.0: start 10.0, end 100.0.
  Run(&EventCmdFogRange, {Bits(100.0f), Bits(10.0f)});
  EXPECT_EQ(DrawGetFogStart(), 10.0f);
  EXPECT_EQ(DrawGetFogEnd(), 100.0f);
  Run(&EventCmdFogAux, {Bits(2.0f), Bits(1.0f)});
  EXPECT_EQ(DrawGetFogAuxA(), 1.0f);
  EXPECT_EQ(DrawGetFogAuxB(), 2.0f);
  // Pushed blue 0.0, green 0.5, red 1.0: word 0 is red.
  Run(&EventCmdFogColor, {Bits(1.0f), Bits(0.5f), Bits(0.0f)});
  EXPECT_EQ(DrawSwapFogColor(0), (255u << 16) | (127u << 8));
}

// The draw reset closes the open batch and lets depth writes on again, as a frame's start does.
TEST_F(CameraCommandsTest, DrawResetPutsTheDrawStateBackToTheFramesStart) {
  *gDrawStateFlag = 1;
  *gPrimBatchKind = 2;
  Run(&EventCmdDrawReset, {});
  EXPECT_EQ(*gDrawStateFlag, 0u);
  EXPECT_EQ(*gPrimBatchKind, kPrimBatchNone);
}

TEST_F(CameraCommandsTest, FogColourComponentsAreCutAndPackedWithoutMasking) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float r, g, b;
    uint32_t colour;
  } cases[] = {
      {1.0f, 0.5f, 0.0f, 0x00FF7F00},
      {0.999f, 0.001f, 0.5f, (254u << 16) | 127u},             // 254.745 and 0.255 cut toward zero
      {2.0f, 0.0f, 0.0f, 510u << 16},                          // past 255 red runs into bit 24
      {0.0f, 0.0f, 1.5f, 382u},                                // and blue into green
      {-1.0f, 0.0f, 0.0f, static_cast<uint32_t>(-255) << 16},  // a negative component sets the high bits
      {0.0f, 0.0f, nan, 0x80000000u},                          // NaN converts to the lowest integer
      {0.0f, 0.0f, 1e10f, 0x7FFFFFFFu},                        // saturates
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << " " << c.g << " " << c.b);
    EXPECT_EQ(FogColourWord(c.r, c.g, c.b), c.colour);
  }
}

// The camera-track object of camera 2 over a track whose entry 1 moves the eye
// from (0, 0, 10) to (8, 0, 10) in 9 frames with a view angle of 1.0.
class CameraApplyTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    const CameraClipPlan other{
        .kind = 0, .frames = 3, .eye = {{0, 50, 50, 50}}, .target = {{0, 0, 0, 0}}, .roll = {{0, 0.0f}}};
    const CameraClipPlan moving{.kind = kClipHasViewAngle,
                                .frames = 9,
                                .eye = {{0, 0, 0, 10}, {8, 8, 0, 10}},
                                .target = {{0, 0, 0, 0}, {8, 8, 0, 0}},
                                .roll = {{0, 0.0f}},
                                .view_angle = {{0, 1.0f}}};
    camera_ = &Camera(2);
    CameraInit(rex::GuestAddressOf(&camera_->camera));
    camera_->track = WriteCameraCurve(*files_, {other, moving});
    camera_->entry_index = 1;
    camera_->time = 4.0f;
    Hold({0, 1, 2});
    for (int i = 0; i < 16; ++i) before_.m[i] = static_cast<float>(i + 1);
    MatrixSetCurrent(rex::GuestAddressOf(&before_));
  }

  EventCameraSlot* camera_ = nullptr;
  GuestRegion before_region_{sizeof(Matrix44)};
  Matrix44& before_ = *rex::GuestPtr<Matrix44>(before_region_.address());
};

TEST_F(CameraApplyTest, TheCameraAtItsTrackTimeBecomesTheEventSceneView) {
  EventObjectCreate(work_, thread_, kCameraTrackObjectMethods);
  EXPECT_EQ(RunObjects(), 1);

  EXPECT_EQ(camera_->camera.eye.x, 4.0f);
  EXPECT_EQ(camera_->camera.eye.z, 10.0f);
  EXPECT_FLOAT_EQ(gEventViewParams->projection_scale, kTestEventCameraSize / (2.0f * std::tan(0.5f)));
  EXPECT_EQ(Views().light_set, gEventViewParams.address());
  // The view matrix is the camera's view, built on its own from the evaluated camera.
  rex::GuestLocal<CameraRecord> copy;
  *copy = camera_->camera;
  rex::GuestLocal<Matrix44> expected;
  CameraApplyView(copy.address());
  MatrixGetCurrent(expected.address());
  EXPECT_EQ(std::memcmp(&Views().view_matrix, expected.get(), sizeof(Matrix44)), 0);
  // Run with the current matrix of before; the view matrix becomes identity.
  MatrixSetCurrent(rex::GuestAddressOf(&before_));
  EventObjectCreate(work_, thread_, kCameraTrackObjectMethods);
  RunObjects();
  EXPECT_EQ(std::memcmp(gMatrixCurrent.get(), &before_, sizeof(Matrix44)), 0);
  EXPECT_EQ(std::memcmp(&renderer_->record().view, gMatrixIdentity.get(), sizeof(Matrix44)), 0)
      << "the renderer is given identity as the view";
}

TEST_F(CameraApplyTest, AnUnplayableCameraIsRefusedAndTheViewKept) {
  const struct {
    const char* name;
    std::function<void()> spoil;
    const char* logged;
  } cases[] = {
      {"camera 4",
       [this] {
         Hold({0, 1, 4});
       },
       "camera 4 of context 1 does not exist"},
      {"entry 2 of two", [this] { camera_->entry_index = 2; }, "has no entry 2"},
      {"no track", [this] { camera_->track = 0; }, "has no track loaded"},
      {"a track outside the pool", [this] { camera_->track = heap_.address(); }, "is refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t track = camera_->track;
    c.spoil();
    const LogCapture log;
    EventObjectCreate(work_, thread_, kCameraTrackObjectMethods);
    RunObjects();
    EXPECT_TRUE(LogHas(log, c.logged));
    EXPECT_EQ(Views().light_set, 0u);
    EXPECT_EQ(camera_->camera.eye.x, 0.0f);
    camera_->track = track;
    camera_->entry_index = 1;
    Hold({0, 1, 2});
  }
}

}  // namespace
}  // namespace qvr1::testing
