// Drawing objects by kind, and the battle scene's object set: its draw task,
// its frame and its placement.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/math/matrix_stack.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/camera/scene_camera.h"
#include "game/scene/battle_scene/object_set/object_set_constants.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/object_draw/object_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "tests/game/scene/battle_scene/sub_module_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

struct KindCall {
  uint32_t object;
  int32_t strip;
  int32_t batch_kind;  // the batch open while the routine ran
};
std::vector<KindCall>& KindCalls() {
  static std::vector<KindCall> calls;
  return calls;
}

}  // namespace

void ObjectSetTestKindRoutine(uint32_t object, int32_t strip) {
  KindCalls().push_back({object, strip, *gPrimBatchKind});
}
REX_FUNC(ObjectSetTestKindRoutine);

namespace {

class ObjectSetTest : public qvr1::testing::SubModuleTest {
 protected:
  void SetUp() override {
    SubModuleTest::SetUp();
    *gPrimBatchKind = kPrimBatchNone;
    KindCalls().clear();
    const uint32_t routine = rex::GuestAddressOfFunction<&ObjectSetTestKindRoutine>();
    for (auto& slot : gObjectDrawTable->slots) slot = routine;
  }
};

TEST_F(ObjectSetTest, AnObjectIsDrawnByItsKindInItsOwnBatchOrInTheCallersAndABadKindIsRefused) {
  rex::GuestLocal<ShapeElement> object;
  object->kind = 2;
  object->draw_flags = 0x40001120u;
  *gPrimBatchKind = kPrimBatchNone;
  ObjectDrawByKind(object.address(), 0);
  ASSERT_EQ(KindCalls().size(), 1u);
  EXPECT_EQ(KindCalls()[0].object, object.address());
  EXPECT_EQ(KindCalls()[0].strip, 1);
  EXPECT_EQ(KindCalls()[0].batch_kind, kPrimBatchNone) << "with open 0 the caller owns the batch";
  qvr1::testing::LogCapture log;
  object->kind = 3;
  ObjectDrawByKind(object.address(), 1);
  EXPECT_EQ(KindCalls().size(), 1u);
  EXPECT_TRUE(log.ContainsPrefix("ObjectDrawByKind: the object at"));
}

TEST_F(ObjectSetTest, AHiddenSetChangesNoDrawStateAndItsFrameStandsStill) {
  gSceneObjectSet->mode = -1;
  gSceneObjectSet->frame = 7;
  gBattleSceneWork->time_step = 1.0f;
  gDrawModeWords->word[0] = 0x0005040Au;
  *gModelDrawMode = 5u;
  SceneObjectSetDrawTask(0);
  EXPECT_EQ(gSceneObjectSet->frame, 7);
  EXPECT_EQ(gDrawModeWords->word[0], 0x0005040Au);
  EXPECT_EQ(*gModelDrawMode, 5u);
  EXPECT_TRUE(KindCalls().empty());
}

struct FrameCase {
  int32_t frame;
  float step;
  int32_t paused;
  int32_t next;
};

TEST_F(ObjectSetTest, AShownSetRestoresTheModeWordAndAdvancesItsFrameWithSaturationUnlessPaused) {
  const FrameCase cases[] = {
      {0, 1.0f, 0, 1},
      {3, 0.0f, 0, 3},
      {3, 1.0f, 1, 3},
      {0x7FFFFF00, 1.0e10f, 0, 0x7FFFFFFF},
  };
  for (const FrameCase& c : cases) {
    gSceneObjectSet->mode = 0;
    gSceneObjectSet->frame = c.frame;
    gBattleSceneWork->time_step = c.step;
    gBattleSceneWork->paused = c.paused;
    gDrawModeWords->word[0] = 0x0005040Au;
    SceneObjectSetDrawTask(0);
    EXPECT_EQ(gSceneObjectSet->frame, c.next) << "frame " << c.frame << " step " << c.step;
    EXPECT_EQ(gDrawModeWords->word[0], 0x0005040Au);
    EXPECT_EQ(*gModelDrawMode, 1u);
  }
}

class PlacementTest : public ObjectSetTest {
 protected:
  void SetUp() override {
    ObjectSetTest::SetUp();
    gBattleSceneWork->player_slot = SlotAddress(0);
    gSceneCameraPlayer->view_desc = gSceneViewDesc.address();
    gSceneViewDesc->extent_x = 100.0f;
    gSceneViewDesc->projection_scale = 2.0f;
    *gFrameWidth = 640.0f;
    MatrixIdentity(gViewMatrix.address());
    gSceneSteer->anchor = {0.0f, 0.0f, 0.0f, 1.0f};
    gSceneSteer->side = {1.0f, 0.0f, 0.0f, 1.0f};
    gSceneObjectSet->mode = -1;
  }
  void Place(float x, float z) {
    (*gSceneSlots)[0].position = {x, 0.0f, z, 1.0f};
    SceneObjectSetPlace();
  }
};

TEST_F(PlacementTest, TheModeFollowsTheSideOnceThePlayerLeftTheAnchorAndAChangeRestartsTheFrame) {
  gSceneSteer->inside = 1;
  Place(30.0f, -10.0f);
  EXPECT_EQ(gSceneObjectSet->mode, -1) << "the player was inside the frame before";
  EXPECT_EQ(gSceneSteer->inside, 0);
  EXPECT_EQ(gSceneSteer->previous_inside, 1);
  Place(30.0f, -10.0f);
  EXPECT_EQ(gSceneObjectSet->mode, 1);
  gSceneObjectSet->frame = 9;
  Place(31.0f, -10.0f);
  EXPECT_EQ(gSceneObjectSet->frame, 9) << "the same mode keeps the frame";
  Place(-30.0f, -10.0f);
  EXPECT_EQ(gSceneObjectSet->mode, 0);
  EXPECT_EQ(gSceneObjectSet->frame, 0);
}

TEST_F(PlacementTest, TheSetStandsAtTheProjectedXAndAModelOnTheCameraPlaneIsNotProjected) {
  Place(30.0f, -10.0f);
  const Vec4 placed = gSceneObjectSet->position;
  EXPECT_FLOAT_EQ(placed.x, 30.0f * (100.0f / -10.0f) * 2.0f + 320.0f);
  EXPECT_EQ(placed.y, kSceneObjectY);
  Place(50.0f, 0.0f);
  EXPECT_EQ(gSceneObjectSet->position.x, placed.x);
}

}  // namespace
