/*
 * Compares the noise sampler and the textures generated from it with a reference file, then checks
 * how a NoiseTexture holds, replaces and releases its texture. ReadReference parses the file into
 * sample points and texture cases, and the first two tests walk through these. The fixture
 * constructs one NoiseTexture in guest memory per test and deletes it in TearDown.
 * NoiseTextureGenerate has to run before NoiseSample3 is used, since it fills the table the
 * sampler reads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/noise_texture.h"
#include "game/platform/renderer/texture_desc.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/effect/effect_fixture.h"

namespace {

using qvr1::testing::DeviceCall;
using qvr1::testing::EffectTest;
using qvr1::testing::MadeTarget;

struct Sample {
  float x, y, z;
  double value;
};
struct TextureCase {
  std::string name;
  uint32_t width, height;
  int32_t octaves;
  float gain, scale;
  // Indexed as rows[y][x], with the top-level order being the order of the row lines in the file.
  std::vector<std::vector<int>> rows;
};
struct Reference {
  std::vector<Sample> samples;
  std::vector<TextureCase> textures;
};

// The reference file, read token by token: each row holds as many grey levels as its texture is wide.
Reference ReadReference() {
  std::ifstream file(QVR1_NOISE_REFERENCE);
  EXPECT_TRUE(file.good()) << "no reference at " << QVR1_NOISE_REFERENCE;
  Reference r;
  for (std::string kind; file >> kind;) {
    if (kind == "sample") {
      std::string x, y, z;
      Sample s{};
      file >> x >> y >> z >> s.value;
      // The coordinates go straight from text to float because NoiseSample3 takes floats, while
      // the expected value stays double so that it adds no rounding of its own.
      s.x = std::strtof(x.c_str(), nullptr);
      s.y = std::strtof(y.c_str(), nullptr);
      s.z = std::strtof(z.c_str(), nullptr);
      r.samples.push_back(s);
    } else if (kind == "texture") {
      TextureCase t;
      file >> t.name >> t.width >> t.height >> t.octaves >> t.gain >> t.scale;
      r.textures.push_back(t);
    } else if (kind == "row" && !r.textures.empty()) {
      // The width of the latest texture tells how many numbers to read, so a texture line must
      // come before its rows.
      std::vector<int> row(r.textures.back().width);
      for (int& g : row) file >> g;
      r.textures.back().rows.push_back(row);
    }
  }
  return r;
}

class NoiseTextureTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    noise_ = NoiseTextureInit(MemAlloc(sizeof(NoiseTexture)));
  }
  void TearDown() override {
    // Deletes the object through its first virtual function while the fixture is still set up; the
    // base TearDown therefore comes last.
    rex::GuestVirtualCall<uint32_t>(noise_, 0, 1u);
    EffectTest::TearDown();
  }
  NoiseTexture& Noise() { return *rex::GuestPtr<NoiseTexture>(noise_); }
  uint32_t noise_ = 0;
};

TEST_F(NoiseTextureTest, SamplesMatchTheReferenceAlgorithmAndVanishOnTheLattice) {
  NoiseTextureGenerate(noise_, renderer(), 0, 0, 0, 0.5f, 1.0f);  // fills the permutation table
  const Reference r = ReadReference();
  ASSERT_EQ(r.samples.size(), 550u);
  for (const Sample& s : r.samples) {
    const float value = NoiseSample3(s.x, s.y, s.z);
    EXPECT_NEAR(value, s.value, 1e-6) << "at " << s.x << ", " << s.y << ", " << s.z;
    // The cast drops the fraction, so the test holds for whole coordinates alone: -2.0 passes and
    // 1.5 does not. At such points the result must be exactly zero, not just within the tolerance.
    if (s.x == static_cast<int>(s.x) && s.y == static_cast<int>(s.y) && s.z == static_cast<int>(s.z)) {
      EXPECT_EQ(value, 0.0f) << "lattice point " << s.x << ", " << s.y << ", " << s.z;
    }
  }
}

TEST_F(NoiseTextureTest, TexelsAreOpaqueGreyLevelsOfTheOctaveSumClampedToABytesRange) {
  const Reference r = ReadReference();
  ASSERT_EQ(r.textures.size(), 2u);
  for (const TextureCase& t : r.textures) {
    SCOPED_TRACE(t.name);
    NoiseTextureGenerate(noise_, renderer(), t.width, t.height, t.octaves, t.gain, t.scale);
    const std::vector<uint8_t> texels = Texels(Noise().texture.object);
    // Four bytes per texel with no padding between rows, which the index below relies on: in a
    // texture 8 wide, texel (1, 2) starts at byte (2 * 8 + 1) * 4 = 68.
    ASSERT_EQ(texels.size(), t.width * t.height * 4);
    int clamped = 0;
    for (uint32_t y = 0; y < t.height; ++y) {
      for (uint32_t x = 0; x < t.width; ++x) {
        const uint8_t* texel = &texels[(y * t.width + x) * 4];
        const int expected = t.rows[y][x];
        EXPECT_EQ(texel[0], 0xFF);
        // One grey level of slack allows for float against double rounding before the value is cut
        // to a byte. The other two colour bytes must match the first exactly.
        EXPECT_NEAR(texel[1], expected, 1) << "texel " << x << ", " << y;
        EXPECT_EQ(texel[2], texel[1]);
        EXPECT_EQ(texel[3], texel[1]);
        // Counts limits in the reference rather than in the generated texels, so the check after
        // the loops is on the test data: the loud case must really exercise the clamp.
        clamped += expected == 0 || expected == 255;
      }
    }
    if (t.name == "loud") {
      EXPECT_GT(clamped, 0) << "the case reaches past the byte range";
    }
  }
}

TEST_F(NoiseTextureTest, GenerationMakesOneTextureAndReplacesTheLastOne) {
  NoiseTextureGenerate(noise_, renderer(), 4, 2, 0, 0.5f, 2.0f);
  const auto made = TakeMade();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0], (MadeTarget{made[0].object, 1, 4, 2, 0, 0}));
  EXPECT_EQ(TakeCalls(), (std::vector<DeviceCall>{{"Lock", {made[0].object}}, {"Unlock", {made[0].object}}}));
  const std::vector<uint8_t> grey = {0xFF, 127, 127, 127};
  const std::vector<uint8_t> texels = Texels(made[0].object);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(std::vector<uint8_t>(texels.begin() + i * 4, texels.begin() + i * 4 + 4), grey)
        << "no octaves: the grey of a zero sum";
  }
  // The description lies 4 bytes into the texture object, so the expected address points inside
  // the texture and not at the NoiseTexture's own copy.
  EXPECT_EQ(NoiseTextureDesc(noise_), rex::GuestAddressOf(&rex::GuestPtr<uint8_t>(made[0].object)[4]))
      << "the held texture's description";

  // A width of 0 leaves no texels to fill, yet a texture is still made and still takes the place
  // of the old one.
  NoiseTextureGenerate(noise_, renderer(), 0, 3, 5, 0.5f, 2.0f);
  const auto second = TakeMade();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(Disposed(), std::vector<uint32_t>{made[0].object}) << "the first texture is let go";
  EXPECT_EQ(TakeCalls(), (std::vector<DeviceCall>{{"Lock", {second[0].object}}, {"Unlock", {second[0].object}}}))
      << "an empty texture is opened and closed";
}

TEST_F(NoiseTextureTest, DescriptionAndReleaseWithAndWithoutATexture) {
  // Before anything is generated the description comes from the object's own desc member, whose
  // width is 0.
  const auto& own = *rex::GuestPtr<TextureDescription>(NoiseTextureDesc(noise_));
  EXPECT_EQ(rex::GuestAddressOf(&own), rex::GuestAddressOf(&Noise().desc));
  EXPECT_EQ(static_cast<uint16_t>(own.width), 0);
  NoiseTextureRelease(noise_);
  EXPECT_TRUE(TakeCalls().empty());

  NoiseTextureGenerate(noise_, renderer(), 2, 2, 1, 0.5f, 2.0f);
  const uint32_t texture = TakeMade().at(0).object;
  // Discards the Lock and Unlock of the generation, so the next list holds the release alone.
  TakeCalls();
  NoiseTextureRelease(noise_);
  EXPECT_EQ(TakeCalls(), (std::vector<DeviceCall>{{"TargetRelease", {texture}}}));
  // The reference is cleared as well as released, so the deletion in TearDown finds no texture to
  // let go a second time.
  EXPECT_EQ(Noise().texture.object, 0u);
  EXPECT_EQ(Disposed(), std::vector<uint32_t>{texture});
}

}  // namespace
