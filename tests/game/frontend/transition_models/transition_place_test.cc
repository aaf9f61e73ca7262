// The transition models' drawings on the recording renderer at a table of
// progress values: each callback poses the models at the motion time of its
// progress and shifts them by its depth, and the draw's world matrices carry
// both; each slot wears its package, the set's own light set makes the
// projection, the battle's entry ends the overlay its exit starts, the exit
// fades the sound, and before the set is ready a callback only resets the
// fade. The expected matrices are built here from the motion's keys (a quarter
// turn about x, a rise of 0.2 and a growth to 1.5 over 60 frames) and the
// callbacks' time and depth rules, not read back from the model code.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <vector>

#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/model/hier/hier_draw.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/light_set.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_frustum.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/resource_set/resource_set_draw_models.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

constexpr uint32_t kScreenExtentX = 0x8232079C;
constexpr int kNodes = 2;
constexpr int32_t kFrames = 61;  // motion times 0 to 60, the callbacks' sweep
constexpr uint32_t kIdsPerModel = 100;

using qvr1::testing::Floats16;

// The depths the renderer was asked to clear to: a screen fade clears the depth.
std::vector<float> g_depth_clears;

}  // namespace

void TransitionPlaceTestClearDepth(uint32_t /*renderer*/, float depth) { g_depth_clears.push_back(depth); }
REX_FUNC(TransitionPlaceTestClearDepth);

namespace {

// Row-vector matrices: A x B applies A first.
Floats16 Multiply(const Floats16& a, const Floats16& b) {
  Floats16 out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
  return out;
}

Floats16 Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// A node of the sweep at motion time t: scaled, turned about x, then moved
// to its rest place raised by the sweep's rise.
Floats16 SweptLocal(float t, float rest_x, float rest_z) {
  const float f = t / static_cast<float>(kFrames - 1);
  const float s = 1.0f + 0.5f * f;
  // The turn's keys are blended as quaternions, (1 - f) q0 + f q1 normalised.
  const float half = 0.25f * std::numbers::pi_v<float>;
  const float a = 2.0f * std::atan2(f * std::sin(half), (1.0f - f) + f * std::cos(half));
  const float c = std::cos(a), n = std::sin(a);
  const Floats16 turn = {s, 0, 0, 0, 0, s * c, s * n, 0, 0, -s * n, s * c, 0, 0, 0, 0, 1};
  return Multiply(turn, Translation(rest_x, 0.2f * f, rest_z));
}

class TransitionPlaceTest : public qvr1::testing::ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    HierDrawDataInit();
    SceneScreenCWork& w = *gSceneScreenCWork;
    w = SceneScreenCWork{};
    for (int32_t s = 0; s < kTransitionModels; ++s) {
      FrontSetModelSlot made{};
      ASSERT_TRUE(qvr1::testing::MakeFrontSetModel(files_.emplace_back(0x4000), made, geometry(), Package(s), kNodes,
                                                   kFrames, kIdsPerModel * static_cast<uint32_t>(s)));
      TransitionModelSlot& slot = w.slots[s];
      slot.model_handle = made.handle;
      slot.instance = made.model;
      slot.package_data = made.package;
      ModelSetMotion(slot.instance, 0, 0x10000);
    }
    w.side_data[0] = Package(3);
    w.side_data[1] = Package(4);
    MatrixIdentity(rex::GuestAddressOf(&w.view_matrix));
    w.ready = 1u;
    rex::Store<float>(kScreenExtentX, 1280.0f);
    ViewOfFullFrame(gTransitionLightSet.address());
    rex::Store(render().table + kRenderSlotClearDepthStencil * 4,
               rex::GuestAddressOfFunction<&TransitionPlaceTestClearDepth>());
    g_depth_clears.clear();
    sound_.emplace(std::initializer_list<int32_t>{});
  }
  void TearDown() override {
    sound_.reset();
    *gSceneScreenCWork = SceneScreenCWork{};
    files_.clear();
    ModelDrawTest::TearDown();
  }
  // A default view for a 1280 x 720 frame, its near plane at 1.
  static void ViewOfFullFrame(uint32_t view) {
    gScreenState->width_int = 1280;
    gScreenState->height_int = 720;
    *gFrameWidth = 1280.0f;
    ViewParamsMakeDefault(view);
    ViewParams& v = *rex::GuestPtr<ViewParams>(view);
    v.extent_x = 640.0f;
    v.extent_y = 360.0f;
    v.near_distance = 1.0f;
  }
  static DrawSwitches& Overlay() { return SystemWorkAt(SystemWorkBlock()).switches; }

  // Packages 0 to 2 the models' own, 3 and 4 the sides'.
  uint32_t Package(int32_t k) const { return packages_.address() + 64u * static_cast<uint32_t>(k); }

  std::deque<qvr1::testing::GuestFile> files_;
  qvr1::testing::GuestRegion packages_{64 * (kTransitionModels + kTransitionSides)};
  std::optional<qvr1::testing::SoundDriverRig> sound_;
};

TEST_F(TransitionPlaceTest, TheModelsAreDrawnWherePoseTimeAndDepthOfTheProgressPutThem) {
  struct Case {
    void (*callback)(float);
    float p;
    float time;   // 60 (1 - p) for the sweeps, 60 p scaled, 0 still
    float depth;  // 200 (1 - p) entering a battle, p for the sided fade
  };
  const Case cases[] = {
      {&ModelTransitionBattleIn, 0.0f, 60.0f, 200.0f},   {&ModelTransitionBattleIn, 0.25f, 45.0f, 150.0f},
      {&ModelTransitionBattleOut, 0.5f, 30.0f, -100.0f}, {&ModelTransitionBattleOut, 1.0f, 0.0f, 0.0f},
      {&ModelTransitionMenu, 0.5f, 30.0f, 0.0f},         {&ModelTransitionMenu, 1.0f, 0.0f, 0.0f},
      {&ModelTransitionScaled, 0.75f, 45.0f, 0.0f},      {&ModelTransitionStill, 0.6f, 0.0f, 0.0f},
      {&ModelTransitionStillSided, 0.6f, 0.0f, 0.0f},    {&ModelTransitionSidedFade, 0.8f, 0.0f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p << " " << reinterpret_cast<const void*>(c.callback));
    gSceneScreenCWork->depth_offset = 0.0f;
    DrawFrameReset();
    c.callback(c.p);
    // The models' root rests at (0, 0, -40), its child at (0.05, 0, 0.1) from it.
    const Floats16 root = Multiply(SweptLocal(c.time, 0.0f, -40.0f), Translation(0.0f, 0.0f, c.depth));
    const Floats16 child = Multiply(SweptLocal(c.time, 0.05f, 0.1f), root);
    const std::vector<qvr1::testing::DrawnPart> drawn = TakeDrawn();
    ASSERT_EQ(drawn.size(), static_cast<size_t>(kTransitionModels * kNodes));
    for (const qvr1::testing::DrawnPart& part : drawn) {
      const Floats16& want = part.id % kIdsPerModel == 0 ? root : child;
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(part.world[i], want[i], 1e-4f) << "part " << part.id << " [" << i << "]";
    }
  }
}

TEST_F(TransitionPlaceTest, EachSlotWearsItsPackageUnderTheSetsLightSetAndTheCallbackResetsTheFade) {
  // The projection the set's own light set makes, told apart from the default view's.
  qvr1::testing::GuestRegion zoomed{sizeof(ViewParams)};
  ViewOfFullFrame(zoomed.address());
  rex::GuestPtr<ViewParams>(zoomed.address())->projection_scale = 2.0f;
  LightSetApply(zoomed.address(), 0.0f, 0.0f);
  const Floats16 zoomed_projection = qvr1::testing::MatrixAt(gPlatformProjMatrix.address());
  LightSetApply(gTransitionLightSet.address(), 0.0f, 0.0f);
  const Floats16 own_projection = qvr1::testing::MatrixAt(gPlatformProjMatrix.address());
  ASSERT_NE(own_projection, zoomed_projection);

  struct Case {
    void (*callback)(float);
    bool sided;    // slots 0 and 1 wear the sides' packages
    size_t fades;  // depth clears
  };
  const Case cases[] = {
      {&ModelTransitionBattleIn, true, 1},  {&ModelTransitionBattleOut, false, 1}, {&ModelTransitionMenu, false, 1},
      {&ModelTransitionStill, false, 1},    {&ModelTransitionStillSided, true, 1}, {&ModelTransitionScaled, false, 1},
      {&ModelTransitionSidedFade, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << reinterpret_cast<const void*>(c.callback));
    LightSetApply(zoomed.address(), 0.0f, 0.0f);
    g_depth_clears.clear();
    DrawFrameReset();
    c.callback(0.5f);
    std::vector<std::pair<uint32_t, uint32_t>> worn, want;
    for (const qvr1::testing::DrawnPart& part : TakeDrawn()) worn.emplace_back(part.task_data, part.task_param);
    for (int32_t s = 0; s < kTransitionModels; ++s) {
      const uint32_t parameter = 0xE000u + 4u * static_cast<uint32_t>(s);
      const bool side = c.sided && s < kTransitionSides;
      for (int n = 0; n < kNodes; ++n)
        want.emplace_back(side ? Package(kTransitionModels + s) : Package(s), side ? parameter : parameter + 2);
    }
    EXPECT_EQ(worn, want);
    EXPECT_EQ(qvr1::testing::MatrixAt(gPlatformProjMatrix.address()), own_projection) << "the set's own light set";
    EXPECT_EQ(g_depth_clears, std::vector<float>(c.fades, 1.0f)) << "the fade at level 0 clears to the far depth";
  }

  // Not ready: the fade only.
  gSceneScreenCWork->ready = 0u;
  g_depth_clears.clear();
  ModelTransitionMenu(0.5f);
  EXPECT_TRUE(TakeDrawn().empty());
  EXPECT_EQ(g_depth_clears, std::vector<float>{1.0f});
}

TEST_F(TransitionPlaceTest, TheBattleExitFadesTheSoundAndANarrowScreenKeepsTheDepth) {
  rex::Store<float>(kScreenExtentX, 640.0f);
  gSceneScreenCWork->depth_offset = 5.0f;
  ModelTransitionBattleOut(0.25f);
  EXPECT_FLOAT_EQ(gSceneScreenCWork->depth_offset, 5.0f);
  const float faded = SoundVolumeToLevel(SoundDriverLibVolume(0.75f));
  EXPECT_EQ(sound_->MasterLevel(), faded) << "1 - p";
  ModelTransitionBattleIn(0.25f);
  EXPECT_EQ(sound_->MasterLevel(), faded) << "the entry leaves the sound as it is";
}

TEST_F(TransitionPlaceTest, TheBattleEntryEndsTheOverlayAndTheExitStartsItOnlyWhenOff) {
  DrawSwitches& overlay = Overlay();
  ModelTransitionBattleOut(0.75f);
  EXPECT_EQ(overlay.side_bar_request, 1);
  EXPECT_EQ(overlay.side_bar_textured, 1);
  EXPECT_EQ(overlay.side_bar_texture, 1);
  EXPECT_FLOAT_EQ(overlay.side_bar_width, 0.5f) << "2 x (p - 0.5)";
  overlay.side_bar_texture = 4;
  ModelTransitionBattleOut(0.25f);
  EXPECT_EQ(overlay.side_bar_texture, 4) << "already on: left as it is";
  EXPECT_FLOAT_EQ(overlay.side_bar_width, 0.0f);
  ModelTransitionBattleIn(0.5f);
  EXPECT_EQ(overlay.side_bar_request, 1) << "on until the uncover ends";
  ModelTransitionBattleIn(0.0f);
  EXPECT_EQ(overlay.side_bar_request, 0);
  EXPECT_EQ(overlay.side_bar_texture, 1);
}

}  // namespace
