// The event model views and the event scene's 3D pass over the model drawing
// tests' recording renderer: the view operations, which views become blocks
// (loaded, shown, not hidden, at most 32) and are drawn in the pass, the name
// check and the one-time material toggling of a newly bound model, the pass's
// render values set only around the render, the view it leaves, and the
// material switches by name.
#include <gtest/gtest.h>
#include <optional>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/state/draw_setup.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/script_context.h"
#include "game/script/model_views/model_materials.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "game/ui/view/view_pass.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/model_views/event_model.h"
#include "tests/game/script/model_views/model_view_draw_fixture.h"
#include "tests/game/script/model_views/pass_block_scratch.h"
#include "tests/game/script/model_views/view_links_noted.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::EventModel;
using qvr1::testing::PutString;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

// Material names of the image, in the order the toggle tests them.
constexpr uint32_t kNameAddresses[] = {0x82024EF4, 0x82024EE4, 0x82024ED4, 0x82024EC4,
                                       0x82024EB4, 0x82024EA4, 0x82024F04};
constexpr uint32_t kPrefixAddress = 0x82024F14;

std::string NameOf(int n) { return "mat" + std::to_string(n); }  // N1..N7 = "mat1".."mat7"

class ModelViewsTest : public qvr1::testing::ModelViewDrawTest {
 protected:
  void SetUp() override {
    ModelViewDrawTest::SetUp();
    links_.emplace(recorder_);
    for (int n = 0; n < 7; ++n) PutString(kNameAddresses[n], NameOf(n + 1));
    PutString(kPrefixAddress, "XBAS");
    rex::Store<float>(0x8201B208, 0.25f);  // the draw parameter's default
    context_ = ScriptContextAddress(ScriptContextAlloc(-1));
    scratch_.Use();
    recorder_.otherwise = qvr1::testing::kSkip;
    // The render values and the target as the pass draws its first part.
    SetAtDraw([this] {
      if (pass_drawing_) return;
      pass_drawing_ = true;
      render_a_during_ = gRenderStateParams->a;
      target_during_ = {*gViewTargetLight, *gViewTargetView, 0};
    });
  }
  void TearDown() override {
    links_.reset();
    ModelViewDrawTest::TearDown();
  }
  // The view target: its light set, its view matrix and the slots its region record has taken.
  struct Target {
    uint32_t light_set, view;
    int32_t slots;
    bool operator==(const Target&) const = default;
  };
  // The target the views' pass sets: their light set and view matrix, no slot taken yet.
  Target ViewsTarget() const {
    return {gEventModelViews->light_set, views_ + static_cast<uint32_t>(offsetof(EventModelViews, view_matrix)), 0};
  }
  // A target other than the views' own, with slots taken.
  void OtherTarget() {
    ViewSetTarget(0, 0);
    SystemWorkAt(work()).region.slot_count = 3;
  }
  Target CurrentTarget() const { return {*gViewTargetLight, *gViewTargetView, SystemWorkAt(work()).region.slot_count}; }
  // The view blocks the pass was given, made in the pass's scratch area in order.
  static std::vector<ViewBlock> Blocks() {
    std::vector<ViewBlock> blocks;
    for (uint32_t at = gDrawScratch->start; at < gDrawScratch->cursor; at += sizeof(ViewBlock))
      blocks.push_back(*rex::GuestPtr<ViewBlock>(at));
    return blocks;
  }
  // Binds model slot m of context 0 to view m with the kind.
  void Bind(int32_t m, const EventModel& model, int32_t kind) {
    EventModelSlot& slot = (*gEventModelSlots)[0][m];
    model.LoadInto(slot);
    EventModelViewSet(views_, context_, m, rex::GuestAddressOf(&slot));
    EventModelViewSetKind(views_, context_, m, kind);
  }
  EventModelView& View(int32_t m) { return gEventModelViews->entries[m]; }
  Steps Heard() {
    Steps names = recorder_.Names();
    recorder_.heard.clear();
    return names;
  }

  uint32_t context_ = 0;
  qvr1::testing::PassBlockScratch scratch_;
  bool pass_drawing_ = false;
  float render_a_during_ = -1.0f;
  Target target_during_{};
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ViewLinksNoted> links_;  // filled once the fixture has set up guest memory
};

TEST_F(ModelViewsTest, ViewOperationsFollowBindShowHideAndClear) {
  EventModel model(geometry(), "plain", 10);
  Bind(4, model, kEventViewTrackStates);
  EXPECT_EQ(EventModelViewIsLoading(views_, context_, 4), 1);
  EventModelViewShow(views_, context_, 4, 1);
  EXPECT_EQ(EventModelViewIsShown(views_, context_, 4), 1);
  EventModelViewSetHidden(views_, context_, 4, 1);
  EXPECT_EQ(EventModelViewIsShown(views_, context_, 4), 1) << "the hidden byte does not change the state";
  EventModelViewShow(views_, context_, 4, 0);
  EXPECT_EQ(View(4).state, kEventViewHidden);
  EventModelViewClear(views_, context_, 4);
  EXPECT_EQ(EventModelViewIsShown(views_, context_, 4), 0);
  EXPECT_EQ(EventModelViewIsLoading(views_, context_, 4), 0);

  qvr1::testing::LogCapture log;
  EventModelViewShow(views_, context_, 32, 1);
  EXPECT_TRUE(qvr1::testing::LogHas(log, "model view 32 does not exist"));
  EXPECT_EQ(gEventModelViews->entries[32].state, 0) << "the other context's first view is not touched";

  rex::Store<float>(0x820009E8, 0.0f);
  rex::GuestLocal<Vec4> vector;
  *vector = Vec4{3.0f, 5.0f, 4.0f, 0.0f};
  EventModelViewSetDirection(views_, context_, 4, vector.address());
  EXPECT_FLOAT_EQ(View(4).direction.x, 0.6f);
  EXPECT_FLOAT_EQ(View(4).direction.z, 0.8f);
}

TEST_F(ModelViewsTest, PassWithoutDrawableViewsOnlyStoresTheTarget) {
  EventModel model(geometry(), "plain", 10);
  Bind(0, model, kEventViewTrackStates);  // bound, never shown
  Bind(1, model, 2);                      // kind 2 never becomes ready
  EventModelViewShow(views_, context_, 1, 1);
  EventModel unnamed(geometry(), "Xname", 20);
  rex::GuestPtr<ModelFile>(unnamed.file)->name = 0;  // a name word outside guest memory
  Bind(2, unnamed, kEventViewInstance);
  gRenderStateParams->a = 7.0f;
  gEventModelViews->light_set = 0x4400;
  OtherTarget();
  qvr1::testing::LogCapture log;
  EventModelViewsDraw(views_);
  EXPECT_EQ(Heard(), Steps{});
  EXPECT_TRUE(TakeDrawn().empty());
  EXPECT_EQ(gDrawScratch->cursor, gDrawScratch->start) << "no view block is made";
  EXPECT_EQ(CurrentTarget(), ViewsTarget()) << "the views' light set and matrix, the target's slots free";
  EXPECT_EQ(gRenderStateParams->a, 7.0f);
  EXPECT_EQ(View(2).state, kEventViewBound);
  EXPECT_TRUE(qvr1::testing::LogHas(log, "outside guest memory"));
}

TEST_F(ModelViewsTest, ShownViewsRenderInOnePassWithTheirValuesAndTheViewIsRestored) {
  EventModel plain(geometry(), "plain", 10), marked(geometry(), "Xhero", 20), base(geometry(), "XBASE", 30);
  Bind(0, plain, kEventViewTrackStates);
  EventModelViewShow(views_, context_, 0, 1);
  Bind(1, marked, kEventViewInstance);  // shown by its name, without a show
  Bind(2, base, kEventViewInstance);    // the image's prefix: stays bound
  Bind(3, plain, kEventViewTrackStates);
  EventModelViewShow(views_, context_, 3, 1);
  EventModelViewSetHidden(views_, context_, 3, 1);
  gEventModelViews->render_a = 3.0f;
  View(0).direction = Vec4{0.0f, 0.6f, 0.8f, 0.0f};
  View(1).direction = Vec4{0.8f, 0.0f, 0.6f, 0.0f};
  gEventModelViews->view_matrix.m[12] = 5.0f;  // a view of the views' own
  OtherTarget();

  EventModelViewsDraw(views_);
  EXPECT_EQ(Heard(), (Steps{"HierDrawD", "LightSetApply", "RenderSettingsApplyAndBind", "LightSetApply"}))
      << "the pass's walk of the instance view's attachments and its own light set, then the views' settings and "
         "light set";
  EXPECT_EQ(target_during_, ViewsTarget()) << "the pass renders into the views' target";
  std::vector<uint32_t> black = plain.batches().tracked;
  black.insert(black.end(), marked.batches().instance.begin(), marked.batches().instance.end());
  EXPECT_EQ(TakeDrawnIds(), black) << "the tracked view's, then the instance view's model, drawn black";
  const std::vector<ViewBlock> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(uint32_t{blocks[0].object_b}, plain.selection) << "the tracked view's block, first: its track states";
  EXPECT_EQ(uint32_t{blocks[0].object_c}, 0u);
  EXPECT_EQ(blocks[0].attached, 0);
  EXPECT_EQ(uint32_t{blocks[1].object_c}, marked.instance)
      << "the instance view's block: its instance, with attachments";
  EXPECT_EQ(uint32_t{blocks[1].object_b}, 0u);
  EXPECT_EQ(blocks[1].attached, 1);
  for (int32_t m = 0; m < 2; ++m) {
    EXPECT_EQ(std::memcmp(&blocks[m].fit_point, &View(m).direction, sizeof(Vec4)), 0) << "each view's direction";
  }
  EXPECT_EQ(View(1).state, kEventViewShownByName);
  EXPECT_EQ(View(2).state, kEventViewBound);
  EXPECT_EQ(render_a_during_, 3.0f);
  EXPECT_EQ(gRenderStateParams->a, 0.0f);
  EXPECT_EQ(*gDrawParamFloat, 0.25f);
  EXPECT_EQ(std::memcmp(&*gViewMatrix, &gEventModelViews->view_matrix, sizeof(Matrix44)), 0)
      << "the views' own view is the view after the pass";
}

TEST_F(ModelViewsTest, AtMostThirtyTwoViewsOfBothContextsEnterThePass) {
  EventModel model(geometry(), "plain", 10);
  model.LoadInto((*gEventModelSlots)[0][0]);
  for (EventModelView& view : gEventModelViews->entries) {
    view.model_slot = rex::GuestAddressOf(&(*gEventModelSlots)[0][0]);
    view.state = kEventViewShown;
    view.name_checked = view.prepared = 1;
  }
  qvr1::testing::LogCapture log;
  EventModelViewsDraw(views_);
  EXPECT_EQ(Blocks().size(), size_t{kEventPassBlocks});
  EXPECT_EQ(TakeDrawnIds(), std::vector<uint32_t>(kEventPassBlocks, model.batches().tracked[0]))
      << "each of the 32 blocks is drawn in the pass";
  EXPECT_TRUE(qvr1::testing::LogHas(log, "the 32 past the first 32 are left out"));
}

TEST_F(ModelViewsTest, MaterialsAreToggledOnceWhenANewlyBoundModelIsFirstReady) {
  EventModel model(geometry(), "plain", 10);
  model.materials[0]->region_receive = 1;
  std::strcpy(model.materials[0]->name, "mat2");  // hidden by name
  model.materials[1]->part_index = 3;
  std::strcpy(model.materials[1]->name, "mat7");  // shown by name with type 3
  Bind(0, model, kEventViewTrackStates);
  EventModelViewsDraw(views_);
  EXPECT_EQ(model.materials[0]->region_receive, 0);
  EXPECT_EQ(model.materials[1]->region_receive, 1);
  EXPECT_EQ(View(0).prepared, 1);

  model.materials[0]->region_receive = 1;
  EventModelViewsDraw(views_);
  EXPECT_EQ(model.materials[0]->region_receive, 1) << "once per binding";

  EventModelViewSet(views_, context_, 0, View(0).model_slot);
  EventModelViewShow(views_, context_, 0, 1);  // shown before the pass: drawn untoggled
  EventModelViewsDraw(views_);
  EXPECT_EQ(model.materials[0]->region_receive, 1);

  EventModelViewSetMaterialsShown(views_, context_, 0, 0x100);
  for (const ModelSubset* material : model.materials) EXPECT_EQ(material->region_receive, 0);
}

struct ToggleCase {
  uint16_t shown;
  const char* name;
  uint16_t type;
  uint16_t expected;
};
const ToggleCase kToggleCases[] = {
    {1, "mat1", 6, 0}, {1, "mat1", 3, 1}, {1, "mat3", 0, 0}, {1, "mat6", 9, 0}, {1, "mat7", 3, 1},
    {1, "mat", 6, 1},  {0, "mat7", 3, 1}, {0, "mat7", 6, 0}, {0, "mat2", 0, 0},
};

TEST_F(ModelViewsTest, MaterialToggleFollowsNameAndType) {
  EventModel model(geometry(), "plain", 10);
  ModelSubset& material = *model.materials[0];
  for (const ToggleCase& c : kToggleCases) {
    SCOPED_TRACE(std::string(c.name) + " shown " + std::to_string(c.shown) + " type " + std::to_string(c.type));
    material.region_receive = c.shown;
    material.part_index = c.type;
    std::strcpy(material.name, c.name);
    EventMaterialToggle(rex::GuestAddressOf(&material));
    EXPECT_EQ(material.region_receive, c.expected);
  }
}

}  // namespace
