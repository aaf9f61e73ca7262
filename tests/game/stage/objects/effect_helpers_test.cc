/*
 * Tests the effect helpers in two ways: by small cases worked out by hand, and by a reference text
 * file whose float bits the matrix, projection and random-vector helpers must reproduce exactly.
 * For the second way each line is split into inputs and answers, its kind selects the helper, and
 * the results are turned back into bits for the comparison. The view, projection, screen and
 * current matrices are global state, so each case sets those it depends on before its call. The
 * random helpers draw from the one C generator, so a test seeds it first and reads the next number
 * afterwards to learn how many were used. The fighter sounds are checked on a sound driver rig,
 * which lists what was started in order.
 */
#include "game/stage/objects/effect_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/image_tables/stage_image_tables.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {
namespace {

using EffectHelpersTest = StageTest;

Matrix44 Identity() {
  Matrix44 m{};
  // A step of 5 visits elements 0, 5, 10 and 15, the diagonal.
  for (int i = 0; i < 16; i += 5) m.m[i] = 1.0f;
  return m;
}

// A view: a quarter turn about y with a translation.
Matrix44 TurnedView() {
  // Elements 12 to 14 hold the translation (5, -2, 9). The turn consists of 0, 1 and -1 only, so
  // inverting it adds no rounding and the test can compare exactly.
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
  // The expected camera axes are built here without the helper: the y and z columns of the view
  // are negated, and the result is inverted.
  for (const int e : {1, 2, 5, 6, 9, 10, 13, 14}) camera->m[e] = -static_cast<float>(camera->m[e]);
  MatrixInvertOrtho(camera.address());
  rex::GuestLocal<Vec4> position;
  *position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  rex::GuestLocal<Matrix44> out;
  const Matrix44 caller = TurnedView();
  *gMatrixCurrent = caller;
  // With axes 0 the first three rows stay those of the identity and only the position is filled
  // in, at elements 12 to 14.
  EffectMatrixSetup(out.address(), 0, position.address(), 0);
  const Matrix44 identity = Identity();
  for (int e = 0; e < 12; ++e) EXPECT_EQ(out->m[e], identity.m[e]) << "axes 0, element " << e;
  EXPECT_EQ(out->m[12], 1.0f);
  EXPECT_EQ(out->m[14], 3.0f);
  // The whole matrix is compared byte by byte: with an output address given, the helper may use
  // the current matrix for its work but has to put the caller's back.
  EXPECT_EQ(std::memcmp(&*gMatrixCurrent, &caller, sizeof caller), 0);  // the caller's matrix stays
  EXPECT_EQ(std::memcmp(&*gMatrixSaved, &caller, sizeof caller), 0);    // and is in the save slot
  // An output address of 0 selects the current matrix as the target, and 7 asks for all three
  // camera axes. This call overwrites the current matrix, so it comes after the checks that the
  // caller's matrix survived.
  EffectMatrixSetup(0, 0, position.address(), 7);                       // into the current matrix
  for (const int e : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_EQ(gMatrixCurrent->m[e], camera->m[e]) << e;
  EXPECT_EQ(gMatrixCurrent->m[13], 2.0f);
}

// With identity matrices x = 0.5 becomes (0.5 + 1) / 2 x 640 = 480. The screen counts y downwards,
// so y = 0.5 becomes (1 - 0.5) / 2 x 480 = 120. The depth passes through unchanged.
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
  // The destination comes first: the result goes to the second vector, 16 bytes on, and the input
  // in the first one stays.
  ScreenProjectPoint(points.address() + 16, points.address(), 0);
  EXPECT_EQ((*points)[1].x, 480.0f);
  EXPECT_EQ((*points)[1].y, 120.0f);
  EXPECT_EQ((*points)[1].z, 0.25f);
  EXPECT_EQ((*points)[1].w, 1.0f);
}

// The cost of a call is count x the sum over the three bounds, one draw for a zero bound and two
// for another. Two vectors with bounds (0, 1000, 0.5) take 2 x (1 + 2 + 2) = 10. A count of zero
// or less draws nothing.
TEST_F(EffectHelpersTest, RandomVectorsDrawOnceForAZeroBoundAndTwiceForAnyOther) {
  struct Case {
    int32_t count;
    std::array<float, 3> bounds;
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
    sdk::crt::srand(7);
    // Notes the first twelve numbers of the seed. After the same seed and a call that used n
    // draws, the next number must be entry n, so the list has to reach past the largest n, 10.
    std::vector<int32_t> sequence;
    for (int i = 0; i < 12; ++i) sequence.push_back(sdk::crt::rand());
    *out = {Vec4{}, Vec4{}};
    sdk::crt::srand(7);
    EffectRandomVector(out.address(), c.count, bounds.address(), base.address());
    EXPECT_EQ(sdk::crt::rand(), sequence[static_cast<size_t>(c.draws)]) << c.count << " " << c.bounds[2];
    // With no vectors asked for, the outputs were not written and hold zeros, so comparing them
    // with the base would mean nothing.
    if (c.count <= 0) continue;
    for (const Vec4& v : *out) {
      const bool same = v.x == 1.0f && v.y == 2.0f && v.z == 3.0f;
      EXPECT_EQ(same, c.unturned) << c.bounds[1] << " " << c.bounds[2];
    }
  }
}

// One line of the single-precision model's answers: its kind, the numbers
// before "--" and those after, as written (hexadecimal float bits or decimal).
struct HelperReferenceLine {
  std::string kind;
  std::vector<std::string> in, out;
};

// A file that cannot be opened gives an empty list, which the caller has to reject. Each line
// needs a kind and at least one input, because the caller names its trace by the first input.
std::vector<HelperReferenceLine> ReadHelperReference() {
  std::ifstream file(QVR1_HELPER_REFERENCE);
  std::vector<HelperReferenceLine> lines;
  for (std::string text; std::getline(file, text);) {
    std::istringstream words(text);
    HelperReferenceLine line;
    words >> line.kind;
    // Words go to the inputs until "--" turns this pointer to the answers. It is set afresh for
    // each line, as it points into that line's own record.
    std::vector<std::string>* into = &line.in;
    for (std::string word; words >> word;) {
      if (word == "--") {
        into = &line.out;
        continue;
      }
      into->push_back(word);
    }
    lines.push_back(line);
  }
  return lines;
}

// The word is the float's 32 bits in hexadecimal, so 3f800000 reads as 1.0. Bits carry the model's
// value without the rounding a decimal text could bring.
float BitsFloat(const std::string& word) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
}
// Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different.
uint32_t FloatBits(float value) { return std::bit_cast<uint32_t>(value); }

// The words from `first` on as a matrix, a vector.
Matrix44 ReferenceMatrix(const std::vector<std::string>& words, size_t first) {
  // Reads sixteen words from `first` without a bounds check, so the line must be long enough. The
  // vector and bit readers below ask the same of their callers.
  Matrix44 m{};
  for (size_t e = 0; e < 16; ++e) m.m[e] = BitsFloat(words[first + e]);
  return m;
}
Vec4 ReferenceVec(const std::vector<std::string>& words, size_t first) {
  return Vec4{BitsFloat(words[first]), BitsFloat(words[first + 1]), BitsFloat(words[first + 2]),
              BitsFloat(words[first + 3])};
}
std::vector<uint32_t> ReferenceBits(const std::vector<std::string>& words, size_t first, size_t count) {
  std::vector<uint32_t> out;
  for (size_t i = first; i < first + count; ++i)
    out.push_back(static_cast<uint32_t>(std::stoul(words[i], nullptr, 16)));
  return out;
}
std::vector<uint32_t> VecBits(const Vec4& v) {
  return {FloatBits(v.x), FloatBits(v.y), FloatBits(v.z), FloatBits(v.w)};
}

// The projection, the camera-facing matrix and the random vectors give the
// single-precision model's bits exactly, for views, projections, screens,
// axes, seeds and bounds (zero, below one, positive and negative) it drew.
TEST_F(EffectHelpersTest, TheHelpersGiveTheSinglePrecisionModelsBits) {
  MatrixStackInit();
  const std::vector<HelperReferenceLine> lines = ReadHelperReference();
  // Without this a missing or cut-off reference would leave the loop with little or nothing to do,
  // and the test would pass.
  ASSERT_GT(lines.size(), 40u) << "no reference at " << QVR1_HELPER_REFERENCE;
  size_t checked = 0;
  for (const HelperReferenceLine& line : lines) {
    SCOPED_TRACE(line.kind + " " + line.in[0]);
    if (line.kind == "project") {
      *gViewMatrix = ReferenceMatrix(line.in, 0);
      *gProjMatrix = ReferenceMatrix(line.in, 16);
      *gScreenWidthCurrent = std::stoi(line.in[32]);
      *gScreenHeightCurrent = std::stoi(line.in[33]);
      *gFrameWidth = BitsFloat(line.in[34]);
      *gFrameHeight = BitsFloat(line.in[35]);
      // The inputs of a projection line are the view at 0, the projection at 16, the screen size
      // in decimal at 32 and 33, the frame size as float bits at 34 and 35, and the point at 36.
      rex::GuestLocal<std::array<Vec4, 2>> points;
      (*points)[0] = ReferenceVec(line.in, 36);
      ScreenProjectPoint(points.address() + 16, points.address(), 0);
      EXPECT_EQ(VecBits((*points)[1]), ReferenceBits(line.out, 0, 4));
    } else if (line.kind == "facing") {
      *gMatrixIdentity = Identity();
      *gViewMatrix = ReferenceMatrix(line.in, 0);
      // A facing line holds the view at 0, the position at 16 and the axes as a decimal number at
      // 20.
      rex::GuestLocal<Vec4> position;
      *position = ReferenceVec(line.in, 16);
      rex::GuestLocal<Matrix44> out;
      EffectMatrixSetup(out.address(), 0, position.address(), static_cast<uint32_t>(std::stoul(line.in[20])));
      std::vector<uint32_t> got;
      for (const float e : out->m) got.push_back(FloatBits(e));
      EXPECT_EQ(got, ReferenceBits(line.out, 0, 16));
    } else if (line.kind == "random") {
      // A random line holds the seed, the count, three bounds at 2, the base at 5 and the angle
      // scale at 9. Its answers are four words for each vector, then the generator's next number
      // in decimal.
      const int32_t count = std::stoi(line.in[1]);
      // The angle scale enters the turns, so vectors computed with another scale could not match.
      // Stopping here tells a wrong set-up from a wrong helper.
      ASSERT_EQ(BitsFloat(line.in[9]), kTestRandomAngleScale) << "the model's angle scale is the test image's";
      rex::GuestLocal<std::array<rex::be<float>, 3>> bounds;
      for (size_t c = 0; c < 3; ++c) (*bounds)[c] = BitsFloat(line.in[2 + c]);
      rex::GuestLocal<Vec4> base;
      *base = ReferenceVec(line.in, 5);
      // There is room for four vectors, so a reference line must not ask for more.
      rex::GuestLocal<std::array<Vec4, 4>> out;
      sdk::crt::srand(static_cast<uint32_t>(std::stoul(line.in[0])));
      EffectRandomVector(out.address(), count, bounds.address(), base.address());
      std::vector<uint32_t> got;
      for (int32_t i = 0; i < count; ++i) {
        for (const uint32_t word : VecBits((*out)[static_cast<size_t>(i)])) got.push_back(word);
      }
      EXPECT_EQ(got, ReferenceBits(line.out, 0, 4 * static_cast<size_t>(count)));
      // The vectors could be right even if the helper drew too many numbers or too few. The next
      // number shows that it used exactly as many as the model.
      EXPECT_EQ(sdk::crt::rand(), std::stoi(line.out.back())) << "the draws of the vectors";
    } else {
      ADD_FAILURE() << "unknown reference line";
      continue;
    }
    ++checked;
  }
  // Lines of an unknown kind skip the count, so the two agree only if each line reached one of the
  // three helpers.
  EXPECT_EQ(checked, lines.size());
}

// The base is taken off first: the listed ids 16 and 20 become 0 and 4 and start sounds 3 and 18,
// then the own code 18 becomes 2 and starts sound 10. The list comes before the own code.
TEST_F(EffectHelpersTest, AFightersEffectSoundsComeFromItsListAndItsCode) {
  const SoundDriverRig sound({kEffectSoundSlot});
  FighterWork& fighter = gBattleWorkBlock->fighters[0];
  // The fighter in array place 0 is player 1, so the list has to be found by the player index and
  // not by the place in the array.
  fighter.player_index = 1;
  gEffectWork->fighter_effect_count[1] = 2;
  gEffectWork->fighter_effect_ids[1][0] = 16;
  gEffectWork->fighter_effect_ids[1][1] = 20;
  rex::GuestLocal<std::array<uint8_t, 48>> record;
  // The record's fields are written by offset: the fighter's address at +36, the kind that selects
  // the base at +40 and the 16-bit own code at +44.
  rex::Store<uint32_t>(record.address() + 36, rex::GuestAddressOf(&fighter));
  rex::Store<int32_t>(record.address() + 40, 13);  // base 16
  rex::Store<int16_t>(record.address() + 44, 18);
  EffectFighterSlotSounds(record.address());
  EXPECT_EQ(sound.Sounds(kEffectSoundSlot), (std::vector<int32_t>{3, 18, 10}));
  sound.Clear();
  rex::Store<int16_t>(record.address() + 44, 15);  // below the base: no sound of its own
  rex::Store<int32_t>(record.address() + 40, 7);   // a kind without a base: none at all
  // The rig is not cleared after this call. The first pass of the loop expects exactly one sound,
  // so it would also catch one started here.
  EffectFighterSlotSounds(record.address());
  for (const int32_t player : {2, -1}) {  // no player 0 or 1: no list, the own code still sounds
    fighter.player_index = player;
    // Masking with 1 sends player 2 to list 0 and player -1 to list 1, the lists a careless index
    // would reach. Their two entries must not sound.
    gEffectWork->fighter_effect_count[player & 1] = 2;
    rex::Store<int32_t>(record.address() + 40, 13);
    rex::Store<int16_t>(record.address() + 44, 18);
    EffectFighterSlotSounds(record.address());
    EXPECT_EQ(sound.Sounds(kEffectSoundSlot), std::vector<int32_t>{10});
    sound.Clear();
  }
  rex::Store<int32_t>(record.address() + 40, 7);
  // The record still belongs to player -1 with own code 18, which has just given sound 10, so the
  // silence below is the flag's doing.
  gEffectWork->no_manager_tasks = 1;  // outside the battle's tasks: silent
  rex::Store<int32_t>(record.address() + 40, 13);
  EffectFighterSlotSounds(record.address());
  EXPECT_TRUE(sound.Sounds(kEffectSoundSlot).empty());
}

}  // namespace
}  // namespace qvr1::testing
