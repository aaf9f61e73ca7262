// Speaker panning over the speaker layout: the gains of the listed
// directions, spreads and centre weights, the fold of a surround speaker into
// the front one at its place, and the matrices of mono, stereo and
// six-channel sources.
#include "game/sound/library/spatial/panning.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/sound_lib_fixture.h"

namespace {

using Row = std::array<float, 6>;  // FL FR C LFE SL SR
// The sine and cosine of 45 degrees: a sound halfway between two speakers gets this gain on both,
// and the squares add up to 1.
constexpr float k45 = 0.70710677f;
// The sines of 22.5 and 67.5 degrees, the pair of gains for a sound a quarter or three quarters of
// the way between two speakers. Their squares add up to 1 as well.
constexpr float kSin22 = 0.38268343f;
constexpr float kSin67 = 0.92387953f;

// Builds only the speaker layout, which is enough for most of the panning. The folding test also
// starts the library, since it sets a level in the manager.
class PanningTest : public qvr1::testing::SoundLibTest {
 protected:
  void SetUp() override {
    SoundLibTest::SetUp();
    SoundLibSpeakerLayoutConstruct(gSoundLibSpeakerLayout.address());
  }

 public:  // for the cases' own functions
  // The library writes six floats in guest byte order; they are copied into a host row for
  // comparison.
  Row Gains(float azimuth, float spread, float centre = 0.0f) {
    rex::GuestLocal<std::array<rex::be<float>, 6>> row;
    SoundLibPanMono(azimuth, spread, centre, row.address());
    Row out;
    for (int i = 0; i < 6; ++i) out[i] = (*row)[i];
    return out;
  }
  // Preset 1 with the given positions and pan angles, selected.
  void UseLayout(const std::array<int32_t, 6>& positions) {
    // Index 3 is passed over in both calls, because the LFE speaker has no direction. The same
    // numbers serve as positions and as pan angles, which keeps the two in step.
    ASSERT_EQ(SoundLibSetSpeakerPositions(1, positions[0], positions[1], positions[2], positions[4], positions[5]),
              kSoundLibOk);
    ASSERT_EQ(SoundLibSetSpeakerPanAngles(1, static_cast<float>(positions[0]), static_cast<float>(positions[1]),
                                          static_cast<float>(positions[2]), static_cast<float>(positions[4]),
                                          static_cast<float>(positions[5])),
              kSoundLibOk);
    // Filling the preset is not enough: panning follows the selected layout.
    ASSERT_EQ(SoundLibSelectSpeakerLayout(1), kSoundLibOk);
  }
};

void ExpectRow(const Row& actual, const Row& expected, const std::string& what) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-6f) << what << ", column " << i;
}

TEST_F(PanningTest, TheDefaultLayoutGivesTheListedGains) {
  struct Case {
    float azimuth, spread, centre;
    Row expected;
  };
  // At 90 degrees the sound lies between the front right at 30 and the surround right at 110: (90
  // - 30) / 80 = 0.75 of the way, or 67.5 degrees of a quarter turn. Spread 1 keeps the energy in
  // front, -1 moves it to the rear and 0 splits it. Centre weight 1 brings in the centre speaker,
  // so 15 degrees falls halfway between it and the front right.
  const Case cases[] = {
      {0, 1, 0, {k45, k45, 0, 0, 0, 0}},        {30, 1, 0, {0, 1, 0, 0, 0, 0}},
      {90, 1, 0, {0, kSin22, 0, 0, 0, kSin67}}, {0, 0, 0, {0.5f, 0.5f, 0, 0, 0.5f, 0.5f}},
      {0, -1, 0, {0, 0, 0, 0, k45, k45}},       {0, 1, 1, {0, 0, 1, 0, 0, 0}},
      {15, 1, 1, {0, k45, k45, 0, 0, 0}},       {345, 1, 1, {k45, 0, k45, 0, 0, 0}},
      {-30, 1, 0, {1, 0, 0, 0, 0, 0}},          {180, 1, 0, {0, 0, 0, 0, k45, k45}},
  };
  for (const Case& c : cases) {
    ExpectRow(Gains(c.azimuth, c.spread, c.centre), c.expected,
              "azimuth " + std::to_string(c.azimuth) + " spread " + std::to_string(c.spread) + " centre " +
                  std::to_string(c.centre));
  }
}

TEST_F(PanningTest, SegmentsOfTheDefaultRing) {
  const uint32_t layout = gSoundLibSpeakerLayout.address();
  struct Case {
    float angle;
    int32_t segment;
  };
  // The ring runs 330-30, 30-110, 110-250, 250-330 as segments 0 to 3. The front and rear segments
  // own both of their ends, so 30 is still 0 and 110 already 2. Angles wrap first: 400 is 40 and
  // lands in segment 1.
  for (const Case& c : {Case{0, 0}, Case{30, 0}, Case{31, 1}, Case{110, 2}, Case{250, 2}, Case{251, 3}, Case{330, 0},
                        Case{-30, 0}, Case{400, 1}}) {
    EXPECT_EQ(SoundLibPanFindSegment(layout, c.angle), c.segment) << c.angle;
  }
  // At 30 degrees segment 1 begins exactly at speaker 1, which takes everything, while speaker 5
  // at its other end takes nothing. Segment 4 does not exist and gives 0.
  EXPECT_EQ(SoundLibPanSegmentFraction(layout, 1, 1, 30.0f), 1.0f);
  EXPECT_EQ(SoundLibPanSegmentFraction(layout, 1, 5, 30.0f), 0.0f);
  EXPECT_EQ(SoundLibPanSegmentFraction(layout, 4, 1, 30.0f), 0.0f);
}

TEST_F(PanningTest, ASurroundSpeakerAtAFrontSpeakersPlaceFoldsIntoIt) {
  ASSERT_EQ(Start(), kSoundLibOk);
  manager().levels.level_offset = 0.0f;  // a fold level of 0 dB
  UseLayout({-30, 30, 0, 0, -30, 30});
  // In the default layout 180 degrees puts the same gain on both surrounds. Here they stand at the
  // front speakers' places, so their share arrives there unreduced at 0 dB.
  ExpectRow(Gains(180, 1, 1), {k45, k45, 0, 0, 0, 0}, "the rear energy moves to the front, no centre");
}

TEST_F(PanningTest, ASinglePositionLayoutGivesTheMonoLevelWhateverTheDirection) {
  // All three front speakers share position 0, which leaves no direction to pan across even though
  // the surrounds stand apart.
  UseLayout({0, 0, 0, 0, -110, 110});
  for (const float azimuth : {0.0f, 90.0f, 200.0f}) {
    ExpectRow(Gains(azimuth, 1), {kSoundPanMonoLevel, kSoundPanMonoLevel, 0, 0, 0, 0}, std::to_string(azimuth));
  }
}

TEST_F(PanningTest, MatricesOfEachSourceLayoutCarryTheLfeLevelInEveryRow) {
  rex::GuestLocal<std::array<rex::be<float>, 36>> matrix;
  // A row is a source channel and a column a speaker, the other way round from the matrix a voice
  // receives.
  const auto at = [&](int row, int column) { return static_cast<float>((*matrix)[row * 6 + column]); };
  // Neither zero source channels nor a null matrix address is accepted.
  EXPECT_EQ(SoundLibPanMatrix(0, 0, 0, 1, 0, 0.5f, matrix.address()), kSoundLibFailed);
  EXPECT_EQ(SoundLibPanMatrix(1, 0, 0, 1, 0, 0.5f, 0), kSoundLibFailed);
  EXPECT_EQ(at(0, 3), 0.0f) << "a refused matrix is not written";

  ASSERT_EQ(SoundLibPanMatrix(1, 30, 0, 1, 0, 0.5f, matrix.address()), kSoundLibOk);
  // A mono source fills all six rows with the same gains, and the LFE level goes into column 3 as
  // given, outside the panning.
  for (int row = 0; row < 6; ++row) {
    EXPECT_NEAR(at(row, 1), 1.0f, 1e-6f) << row;
    EXPECT_EQ(at(row, 3), 0.5f) << row;
  }
  ASSERT_EQ(SoundLibPanMatrix(2, 0, 0, 1, 0, 0.25f, matrix.address()), kSoundLibOk);
  EXPECT_NEAR(at(0, 0), 1.0f, 1e-6f) << "a centred pair lands on FL and FR";
  EXPECT_NEAR(at(1, 1), 1.0f, 1e-6f);
  // A stereo source uses rows 0 and 1 only. The others carry no direction, just the LFE level.
  for (int row = 2; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) EXPECT_EQ(at(row, column), column == 3 ? 0.25f : 0.0f) << row;
  }
  ASSERT_EQ(SoundLibPanMatrix(6, 0, 0, 1, 0, 0.75f, matrix.address()), kSoundLibOk);
  // The -1 entries stand for the centre and LFE channels, which the loop below leaves out. The LFE
  // row is checked on its own: it may reach column 3 and nothing else.
  const int speaker_of_channel[] = {0, 1, -1, -1, 4, 5};
  for (int row : {0, 1, 4, 5}) EXPECT_NEAR(at(row, speaker_of_channel[row]), 1.0f, 1e-6f) << row;
  for (int column = 0; column < 6; ++column) EXPECT_EQ(at(3, column), column == 3 ? 0.75f : 0.0f);
}

}  // namespace
