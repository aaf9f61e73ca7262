// The settings data copied into the library's settings, refused whole when
// a count passes its table or a table lies outside the data; and the speaker
// layout that its output modes fill.
#include "game/sound/library/config/sound_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/sound_lib_codes.h"
#include "tests/game/sound/support/guest_blob.h"
#include "tests/game/sound/support/sound_settings_builder.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::GuestBlob;
using qvr1::testing::GuestBuffer;
using qvr1::testing::SoundSettingsBuilder;

class SettingsTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    SoundLibCategoryConfigInit(config_);
  }
  // The cut shortens the size that is passed on, not the bytes themselves. The blob lives only for
  // this call, so whatever a case reads afterwards must be the library's own copy.
  uint32_t Load(const std::vector<uint8_t>& bytes, uint32_t cut = 0) {
    const GuestBlob blob(bytes);
    return SoundLibCategoryConfigLoad(config_, blob.address(), blob.size() - cut);
  }
  SoundLibCategoryConfig& Settings() { return *rex::GuestPtr<SoundLibCategoryConfig>(config_); }

  GuestBuffer config_{sizeof(SoundLibCategoryConfig)};
};

TEST_F(SettingsTest, EveryTableIsCopiedWithItsCount) {
  SoundSettingsBuilder builder;
  // The rule and the two curves are added because their counts are checked as well. Their values
  // matter here only as bytes to compare, not as usable ducking times.
  builder.duck_rules = {{3, 1, -20.0f, 100.0f, 400.0f, -12.0f, {0, 0}}};
  builder.curves = {{{1, 2, 3, 4, 5, 6, 7}, 0.5f}, {{0, 0, 0, 0, 0, 0, 0}, -1.0f}};
  // An entry in the middle of the table gets its own values, so the comparison of all 64 groups
  // also covers data away from the table's start.
  builder.groups[17] = {3, 1, {0, 0}};
  ASSERT_EQ(Load(builder.Build()), kSoundLibOk);
  const SoundLibCategoryConfig& s = Settings();
  EXPECT_EQ(s.counts[kSoundTableCategories], 2u);
  EXPECT_EQ(s.counts[kSoundTableBuses], 4u);
  EXPECT_EQ(s.counts[kSoundTablePresets], 4u);
  EXPECT_EQ(s.counts[kSoundTableGroups], 64u);
  EXPECT_EQ(s.counts[kSoundTableOutputModes], 2u);
  EXPECT_EQ(s.counts[kSoundTableDuckRules], 1u);
  EXPECT_EQ(s.counts[kSoundTableCurves], 2u);
  // Tables are compared as raw bytes over exactly the number of entries that the builder wrote,
  // which covers padding as well as the named fields.
  EXPECT_EQ(std::memcmp(&s.general, &builder.general, sizeof(SoundLevelSettings)), 0);
  EXPECT_EQ(std::memcmp(s.categories, builder.categories.data(), 2 * sizeof(SoundCategoryEntry)), 0);
  EXPECT_EQ(std::memcmp(s.buses, builder.buses.data(), 4 * sizeof(SoundBusEntry)), 0);
  EXPECT_EQ(std::memcmp(s.presets, builder.presets.data(), 4 * sizeof(SoundPresetEntry)), 0);
  EXPECT_EQ(std::memcmp(s.groups, builder.groups.data(), 64 * sizeof(SoundGroupEntry)), 0);
  EXPECT_EQ(std::memcmp(s.output_modes, builder.output_modes.data(), 2 * sizeof(SoundOutputModeEntry)), 0);
  EXPECT_EQ(std::memcmp(s.duck_rules, builder.duck_rules.data(), sizeof(SoundLibDuckRule)), 0);
  EXPECT_EQ(std::memcmp(s.curves, builder.curves.data(), 2 * sizeof(SoundAngleCurve)), 0);
  EXPECT_EQ(s.categories[2].volume, 0.0f) << "past the count the copy stays clear";
}

// Each case spoils one thing in otherwise valid settings, so the returned code can be tied to that
// one change. Version errors have their own code, and the remaining cases share the general
// refusal.
TEST_F(SettingsTest, SettingsThatDoNotHoldTogetherAreRefusedWhole) {
  struct Case {
    const char* name;
    std::function<void(SoundSettingsBuilder&)> arrange;
    // Bytes taken off the size handed to the loader. Only the last case uses it, where one missing
    // byte is enough to put the end of the final table outside the data.
    uint32_t cut;
    uint32_t code;
  };
  // The counts step just past what fits. The test above loads 64 groups and 4 buses, so 65 and 5
  // are the first counts to be refused for those two tables.
  const Case cases[] = {
      {"version 2.2", [](auto& b) { b.version_minor = 2; }, 0, kSoundLibSettingsVersion},
      {"version 3.3", [](auto& b) { b.version_major = 3; }, 0, kSoundLibSettingsVersion},
      {"marker 1", [](auto& b) { b.marker = 1; }, 0, kSoundLibSettingsRefused},
      {"65 categories", [](auto& b) { b.categories.resize(65); }, 0, kSoundLibSettingsRefused},
      {"5 buses", [](auto& b) { b.buses.resize(5); }, 0, kSoundLibSettingsRefused},
      {"33 presets", [](auto& b) { b.presets.resize(33); }, 0, kSoundLibSettingsRefused},
      {"65 groups", [](auto& b) { b.groups.resize(65); }, 0, kSoundLibSettingsRefused},
      {"11 output modes", [](auto& b) { b.output_modes.resize(11); }, 0, kSoundLibSettingsRefused},
      {"17 ducking rules", [](auto& b) { b.duck_rules.resize(17); }, 0, kSoundLibSettingsRefused},
      {"9 curves", [](auto& b) { b.curves.resize(9); }, 0, kSoundLibSettingsRefused},
      {"the last table cut", [](auto& b) { b.curves.resize(2); }, 1, kSoundLibSettingsRefused},
  };
  for (const Case& c : cases) {
    SoundSettingsBuilder builder;
    c.arrange(builder);
    // A marker value goes into the first count before each load. If the loader copied anything
    // into the counts before finishing its checks, the marker would be gone, so its survival shows
    // that checking comes before copying.
    Settings().counts[0] = 0x5A5A;
    // The capture has to exist before the load, because the refusal is logged during that call. A
    // new one for each case keeps an earlier case's message from satisfying the check.
    qvr1::testing::LogCapture log;
    EXPECT_EQ(Load(builder.Build(), c.cut), c.code) << c.name;
    EXPECT_EQ(Settings().counts[0], 0x5A5Au) << c.name << ": nothing is copied";
    EXPECT_TRUE(log.ContainsPrefix("the sound settings at 0x")) << c.name;
  }
  std::vector<uint8_t> bytes = SoundSettingsBuilder().Build();
  // The offset itself lies inside the data, but only 16 bytes follow it, too few for the general
  // block. This needs the end of the block to be checked and not just its start. The value is
  // stored big-endian, as the guest data is.
  const rex::be<uint32_t> far = static_cast<uint32_t>(bytes.size() - 16);
  std::memcpy(bytes.data() + offsetof(SoundLibConfigData, general_offset), &far, 4);
  EXPECT_EQ(Load(bytes), kSoundLibSettingsRefused) << "a general block past the end";
  // The data is too short to hold the head, so the size has to be judged before any head field is
  // relied on. The result is the general refusal, not the version code.
  EXPECT_EQ(Load(std::vector<uint8_t>(71)), kSoundLibSettingsRefused) << "shorter than the head";
  // A null address has a code of its own, reported even though the size given with it is not zero.
  EXPECT_EQ(SoundLibCategoryConfigLoad(config_, 0, 100), kSoundLibNullSettings);
}

using SpeakerLayoutTest = qvr1::testing::GuestTest;

TEST_F(SpeakerLayoutTest, TheLayoutStartsAtTheFivePointOnePlacement) {
  GuestBuffer buffer(sizeof(SoundLibSpeakerLayout));
  // The memory is filled with a pattern first, so a field that the constructor failed to set would
  // show up as a wrong value instead of passing as a lucky zero.
  std::memset(rex::GuestPtr<uint8_t>(buffer), 0x7F, sizeof(SoundLibSpeakerLayout));
  EXPECT_EQ(SoundLibSpeakerLayoutConstruct(buffer), buffer.address());
  const SoundLibSpeakerLayout& layout = *rex::GuestPtr<SoundLibSpeakerLayout>(buffer);
  // Angles are kept in the range from 0 to 360 while positions keep their sign: -30 becomes 330
  // and -110 becomes 250.
  const float angles[6] = {330, 30, 0, 0, 250, 110};
  const int32_t positions[6] = {-30, 30, 0, 0, -110, 110};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(layout.angles[s], angles[s]) << s;
    // All ten presets begin with the same placement, so selecting one that was not stored before
    // still gives usable speaker angles.
    for (int p = 0; p < 10; ++p) {
      EXPECT_EQ(layout.pan_presets[p][s], angles[s]);
      EXPECT_EQ(layout.position_presets[p][s], positions[s]);
    }
  }
  // Segments run clockwise between neighbouring speakers: 330 to 30 spans 60 around 0, 30 to 110
  // spans 80 around 70, 110 to 250 spans 140 around 180, and 250 to 330 spans 80 around 290. The
  // first one crosses 0, so a plain difference or average of its two angles would be wrong.
  const float spans[4] = {60, 80, 140, 80}, mids[4] = {0, 70, 180, 290};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(layout.segments[s].span, spans[s]) << s;
    EXPECT_EQ(layout.segments[s].mid, mids[s]) << s;
  }
  // The front segment is also split at 0. The left half runs from 330 to 360 with its middle at
  // 345, the right half from 0 to 30 with its middle at 15.
  EXPECT_EQ(layout.front_halves[0].span, 30.0f);
  EXPECT_EQ(layout.front_halves[0].mid, 345.0f);
  EXPECT_EQ(layout.front_halves[1].span, 30.0f);
  EXPECT_EQ(layout.front_halves[1].mid, 15.0f);
  EXPECT_EQ(layout.current, 0);
}

TEST_F(SpeakerLayoutTest, PresetsAreStoredAndTakeEffectWhenSelected) {
  GuestBuffer buffer(sizeof(SoundLibSpeakerLayout));
  SoundLibSpeakerLayoutConstruct(buffer);
  const SoundLibSpeakerLayout& layout = *rex::GuestPtr<SoundLibSpeakerLayout>(buffer);
  // Presets are numbered 0 to 9, so these are the nearest values outside on both sides. Selecting
  // and both kinds of storing answer with the same code.
  for (const int32_t bad : {10, -1}) {
    EXPECT_EQ(SoundLibSpeakerLayoutSelect(buffer, bad), kSoundLibBadOutputMode);
    EXPECT_EQ(SoundLibSpeakerLayoutStorePanAngles(buffer, bad, 0, 0, 0, 0, 0), kSoundLibBadOutputMode);
    EXPECT_EQ(SoundLibSpeakerLayoutStorePositions(buffer, bad, 0, 0, 0, 0, 0), kSoundLibBadOutputMode);
  }
  EXPECT_EQ(layout.current, 0);

  // The five values fill indices 0, 1, 2, 4 and 5; index 3 has no argument. Negative angles are
  // turned into the 0 to 360 range when stored, so -45 gives 315 and -100 gives 260.
  EXPECT_EQ(SoundLibSpeakerLayoutStorePanAngles(buffer, 3, -45, 45, 10, -100, 100), kSoundLibOk);
  EXPECT_EQ(layout.pan_presets[3][0], 315.0f);
  EXPECT_EQ(layout.pan_presets[3][4], 260.0f);
  EXPECT_EQ(layout.angles[0], 330.0f) << "a stored preset waits for its selection";
  // Selection copies the preset into the current angles and derives the segments again: 315 to 45
  // spans 90 around 0.
  EXPECT_EQ(SoundLibSpeakerLayoutSelect(buffer, 3), kSoundLibOk);
  EXPECT_EQ(layout.current, 3);
  EXPECT_EQ(layout.angles[0], 315.0f);
  EXPECT_EQ(layout.angles[2], 10.0f);
  EXPECT_EQ(layout.segments[0].span, 90.0f);
  EXPECT_EQ(layout.segments[0].mid, 0.0f);

  // Surround speakers standing at the front ones' positions take their angles.
  EXPECT_EQ(SoundLibSpeakerLayoutStorePositions(buffer, 2, -30, 30, 0, -30, 30), kSoundLibOk);
  // The positions must be stored before the angles, because the angles are fitted to the positions
  // already held by that preset. Both surround positions equal front ones here, so the given -100
  // and 100 are dropped in favour of 315 and 45.
  EXPECT_EQ(SoundLibSpeakerLayoutStorePanAngles(buffer, 2, -45, 45, 0, -100, 100), kSoundLibOk);
  const float expected[6] = {315, 45, 0, 0, 315, 45};
  for (int s = 0; s < 6; ++s) EXPECT_EQ(layout.pan_presets[2][s], expected[s]) << s;
  EXPECT_EQ(layout.position_presets[2][4], -30) << "positions are kept as given";
}

}  // namespace
