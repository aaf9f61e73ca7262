// The resource-set model draw into the recording renderer of the model
// drawing tests: every model present in the set's slots is drawn with its own
// package current, an empty slot (model 1's too) is passed over, and the
// model task's timer becomes the draw's texture scroll.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/frontend/resource_set/front_set_variants.h"
#include "game/model/hier/hier_draw.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "tests/game/frontend/resource_set/resource_set_draw_models.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr int kNodes = 2;
constexpr uint32_t kIdsPerModel = 100;

class FrontSetDrawTest : public qvr1::testing::ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    HierDrawDataInit();
    *gFrontResourceSet = FrontResourceSet{};
    MatrixIdentity(rex::GuestAddressOf(&gFrontResourceSet->view));
  }
  void TearDown() override {
    files_.clear();
    ModelDrawTest::TearDown();
  }
  // Model s + 1 in slot s, its batches numbered from 100 x s, its package the slot's own.
  void Model(int32_t s) {
    FrontSetModelSlot& slot = gFrontResourceSet->slots[s];
    ASSERT_TRUE(qvr1::testing::MakeFrontSetModel(files_.emplace_back(0x4000), slot, geometry(), Package(s), kNodes, 10,
                                                 kIdsPerModel * static_cast<uint32_t>(s)));
  }
  uint32_t Package(int32_t s) const { return packages_.address() + 64u * static_cast<uint32_t>(s); }

  std::deque<qvr1::testing::GuestFile> files_;
  qvr1::testing::GuestRegion packages_{64 * kFrontSetModelSlots};
  qvr1::testing::GuestRegion clock_{sizeof(FrontSetAnimClock)};
};

TEST_F(FrontSetDrawTest, ThePresentModelsAreDrawnWithTheirPackagesAndEmptySlotsArePassedOver) {
  struct Case {
    const char* what;
    int8_t variant;
    std::vector<int32_t> slots;  // the slots holding a model
  };
  const Case cases[] = {
      {"three models", 3, {0, 1, 2}},
      {"model 1 alone", 0, {0}},
      {"no model 1: its files could not be had", 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gFrontResourceSet->variant = c.variant;
    for (int32_t s : c.slots) Model(s);
    rex::GuestPtr<FrontSetAnimClock>(clock_.address())->timer = 0.25f;
    DrawFrameReset();
    FrontSetModelsDraw(clock_.address(), 0);
    std::vector<uint32_t> ids, packages;
    for (const qvr1::testing::DrawnPart& part : TakeDrawn()) {
      ids.push_back(part.id);
      packages.push_back(part.task_data);
    }
    std::vector<uint32_t> want_ids, want_packages;
    for (int32_t s : c.slots) {
      for (uint32_t n = 0; n < kNodes; ++n) {
        want_ids.push_back(kIdsPerModel * static_cast<uint32_t>(s) + n);
        want_packages.push_back(Package(s));
      }
    }
    EXPECT_EQ(ids, want_ids);
    EXPECT_EQ(packages, want_packages);
    EXPECT_EQ(*gTextureScrollV, 0.25f);
    for (FrontSetModelSlot& slot : gFrontResourceSet->slots) slot.model = 0u;
  }
}

}  // namespace
