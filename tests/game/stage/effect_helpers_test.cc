/*
 * Checks four effect helpers: the matrix that turns an effect to the camera, the projection of a
 * point to screen pixels, the random turning of a base vector, and the sounds of a fighter's
 * effect. The tests first set the state a helper reads, such as the global matrices, the screen
 * size, the random seed or the work blocks. They then pass the guest addresses of local records
 * and compare what comes back.
 */
#include "game/stage/objects/effect_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/control/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/stage/stage_fixture.h"

namespace qvr1::testing {
namespace {

using EffectHelpersTest = StageTest;

// Steps of 5 reach elements 0, 5, 10 and 15, the diagonal; m{} leaves the others at 0.
Matrix44 Identity() {
  Matrix44 m{};
  for (int i = 0; i < 16; i += 5) m.m[i] = 1.0f;
  return m;
}

// A view: a quarter turn about y with a translation.
Matrix44 TurnedView() {
  Matrix44 m{};
  const float values[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, -2, 9, 1};
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
  return m;
}

TEST_F(EffectHelpersTest, TheCameraFacingMatrixTakesTheAxesItIsAskedFor) {
  MatrixStackInit();
  *gMatrixIdentity = Identity();  // the image's identity
  *gViewMatrix = TurnedView();
  rex::GuestLocal<Matrix44> camera;
  *camera = TurnedView();
  // Builds the expected axes apart from the helper: the view's y and z columns change sign, then
  // the matrix is inverted in place. The translation 5, -2, 9, for instance, becomes 5, 2, -9
  // before the inversion.
  for (const int e : {1, 2, 5, 6, 9, 10, 13, 14}) camera->m[e] = -static_cast<float>(camera->m[e]);
  MatrixInvertOrtho(camera.address());
  rex::GuestLocal<Vec4> position;
  *position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  rex::GuestLocal<Matrix44> out;
  const Matrix44 caller = TurnedView();
  *gMatrixCurrent = caller;
  // The last argument picks the axes: 0 keeps the identity's, and 7 below takes all three from the
  // camera.
  EffectMatrixSetup(out.address(), 0, position.address(), 0);
  const Matrix44 identity = Identity();
  for (int e = 0; e < 12; ++e) EXPECT_EQ(out->m[e], identity.m[e]) << "axes 0, element " << e;
  EXPECT_EQ(out->m[12], 1.0f);
  EXPECT_EQ(out->m[14], 3.0f);
  EXPECT_EQ(std::memcmp(&*gMatrixCurrent, &caller, sizeof caller), 0);  // the caller's matrix stays
  EXPECT_EQ(std::memcmp(&*gMatrixSaved, &caller, sizeof caller), 0);    // and is in the save slot
  EffectMatrixSetup(0, 0, position.address(), 7);                       // into the current matrix
  // The camera's translation is not compared, because the fourth row must hold the effect's
  // position instead, hence 2.0 at element 13.
  for (const int e : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(gMatrixCurrent->m[e], camera->m[e]) << e;
  EXPECT_EQ(gMatrixCurrent->m[13], 2.0f);
}

TEST_F(EffectHelpersTest, AProjectedPointLandsOnTheScreenFromItsTopLeft) {
  MatrixStackInit();
  *gViewMatrix = Identity();
  *gProjMatrix = Identity();
  *gScreenWidthCurrent = 640;
  *gScreenHeightCurrent = 480;
  *gFrameWidth = 640.0f;
  *gFrameHeight = 480.0f;
  rex::GuestLocal<std::array<Vec4, 2>> points;
  (*points)[0] = Vec4{0.5f, 0.5f, 0.25f, 1.0f};
  // With identity matrices x and y stay at 0.5 in a range of -1 to 1. So x is (0.5 + 1) * 320 =
  // 480, and y, counted down from the top, is (1 - 0.5) * 240 = 120.
  ScreenProjectPoint(points.address() + 16, points.address(), 0);
  EXPECT_EQ((*points)[1].x, 480.0f);
  EXPECT_EQ((*points)[1].y, 120.0f);
  EXPECT_EQ((*points)[1].z, 0.25f);
  EXPECT_EQ((*points)[1].w, 1.0f);
}

TEST_F(EffectHelpersTest, RandomVectorsDrawOnceForAZeroBoundAndTwiceForAnyOther) {
  struct Case {
    int32_t count;
    std::array<float, 3> bounds;
    // Numbers taken per call: the count times the sum over the three bounds. Two vectors with
    // bounds 0, 1000 and 0.5 take 2 * (1 + 2 + 2) = 10.
    int32_t draws;
    bool unturned;  // every output is the base
  };
  const Case cases[] = {
      {0, {100.0f, 100.0f, 100.0f}, 0, true}, {-3, {100.0f, 100.0f, 100.0f}, 0, true}, {2, {0.0f, 0.0f, 0.0f}, 6, true},
      {2, {0.0f, 0.0f, 0.5f}, 8, true},  // a bound below 1.0 turns by 0 after its two draws
      {2, {0.0f, 1000.0f, 0.5f}, 10, false},
  };
  rex::GuestLocal<std::array<Vec4, 2>> out;
  rex::GuestLocal<std::array<rex::be<float>, 3>> bounds;
  rex::GuestLocal<Vec4> base;
  *base = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  for (const Case& c : cases) {
    for (size_t i = 0; i < 3; ++i) (*bounds)[i] = c.bounds[i];
    // The first 12 numbers of seed 7 are kept, then the same seed is set again for the helper. The
    // next number after the call shows how many it took: after 6 draws it is sequence[6]. A case
    // with more than 11 draws would need a longer list.
    sdk::crt::srand(7);
    std::vector<int32_t> sequence;
    for (int i = 0; i < 12; ++i) sequence.push_back(sdk::crt::rand());
    *out = {Vec4{}, Vec4{}};
    sdk::crt::srand(7);
    EffectRandomVector(out.address(), c.count, bounds.address(), base.address());
    EXPECT_EQ(sdk::crt::rand(), sequence[static_cast<size_t>(c.draws)]) << c.count << " " << c.bounds[2];
    if (c.count <= 0) continue;
    for (const Vec4& v : *out) {
      const bool same = v.x == 1.0f && v.y == 2.0f && v.z == 3.0f;
      EXPECT_EQ(same, c.unturned) << c.bounds[1] << " " << c.bounds[2];
    }
  }
}

TEST_F(EffectHelpersTest, AFightersEffectSoundsComeFromItsListAndItsCode) {
  std::vector<int32_t> sounds;
  recorder_.stand_ins["SoundCommandSetBankVolume"] = kSkip;
  recorder_.stand_ins["SoundCommandPlay"] = [&sounds](StepArguments arguments) {
    sounds.push_back(std::get<int32_t>(arguments[2]));
    return std::optional<StepValue>(std::monostate{});
  };
  FighterWork& fighter = gBattleWorkBlock->fighters[0];
  fighter.player_index = 1;
  // The list goes in row 1, the fighter's player_index, although the fighter itself is at index 0.
  gEffectWork->fighter_effect_count[1] = 2;
  gEffectWork->fighter_effect_ids[1][0] = 16;
  gEffectWork->fighter_effect_ids[1][1] = 20;
  rex::GuestLocal<std::array<uint8_t, 48>> record;
  rex::Store<uint32_t>(record.address() + 36, rex::GuestAddressOf(&fighter));
  rex::Store<int32_t>(record.address() + 40, 13);  // base 16
  rex::Store<int16_t>(record.address() + 44, 18);
  EffectFighterSlotSounds(record.address());
  // The order counts too: the code's own sound, 18, comes between the other two.
  EXPECT_EQ(sounds, (std::vector<int32_t>{3, 18, 10}));
  sounds.clear();
  rex::Store<int16_t>(record.address() + 44, 15);  // below the base: no sound of its own
  rex::Store<int32_t>(record.address() + 40, 7);   // a kind without a base: none at all
  EffectFighterSlotSounds(record.address());
  gEffectWork->no_manager_tasks = 1;  // outside the battle's tasks: silent
  rex::Store<int32_t>(record.address() + 40, 13);
  EffectFighterSlotSounds(record.address());
  // Covers both calls since the clear. The second has kind 13 again, so its silence cannot come
  // from a kind without a base.
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace qvr1::testing
