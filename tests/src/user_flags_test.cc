// The program's 50 flags as the registry sees them, and the text rules of
// their setters and getters.
#include "src/launcher/settings/user_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "rex/cvar/registry.h"
#include "tests/src/flag_defaults.h"

namespace {

using rex::cvar::FlagEntry;
using rex::cvar::FlagType;

// Checks the program's flags against a table written out by hand: type, category, default text,
// lifecycle, limits and registration order, with a text to be refused where a flag has one.
// Another test calls the setters directly, past the registry's limit checks, to fix how a text
// becomes a value and is printed again. The last one shows that the FLAGS_ accessors and the
// registry work on the same variables. Those variables are global, so the fixture resets them
// after each test.
struct Limits {
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::vector<std::string> allowed;
};

Limits Range(double minimum, double maximum) { return {minimum, maximum, {}}; }
// Unset bounds are not the same as bounds of 0, which are real limits for flags such as
// qvr1_frame_cap.
Limits Allowed(std::vector<std::string> values) { return {std::nullopt, std::nullopt, std::move(values)}; }

struct FlagRow {
  const char* name;
  FlagType type;
  const char* category;
  // In the getter's form, so doubles carry six decimals, such as 0.100000 for qvr1_deadzone.
  const char* default_text;
  int lifecycle;
  Limits limits;
  // A text the registry refuses for this flag; null when every text is taken.
  const char* refused;
};

constexpr FlagType kBool = FlagType::kBool;
constexpr FlagType kInt = FlagType::kInt32;
constexpr FlagType kDouble = FlagType::kDouble;
constexpr FlagType kString = FlagType::kString;

// Compared with the entry as a whole vector, so the order of the words counts as well.
const std::vector<std::string> kFsrModes{"auto", "nativeaa", "quality", "balanced", "performance", "ultra_performance"};

// Registration order.
const std::vector<FlagRow>& FlagTable() {
  // The refused texts fail in different ways: outside the range (5 where the maximum is 4), not in
  // the list, where case counts (FSR beside fsr), or not a number at all (loud).
  static const std::vector<FlagRow> rows{
      {"qvr1_resolution_scale", kInt, "QVR1/Video", "1", 2, Range(1, 4), "5"},
      {"qvr1_fullscreen_mode", kString, "QVR1/Video", "windowed", 2, {}, nullptr},
      {"qvr1_vsync", kBool, "QVR1/Video", "true", 1, {}, nullptr},
      {"qvr1_anisotropic", kInt, "QVR1/Video", "3", 1, Range(-1, 5), "-2"},
      {"qvr1_msaa_2x", kBool, "QVR1/Video", "true", 1, {}, nullptr},
      {"qvr1_swap_effect", kInt, "QVR1/Video", "0", 2, Range(0, 2), "3"},
      {"qvr1_frame_cap", kInt, "QVR1/Video", "0", 1, Range(0, 240), "241"},
      {"qvr1_gpu_backend", kString, "QVR1/Video", "auto", 2, Allowed({"auto", "d3d12", "vulkan"}), "metal"},
      {"qvr1_present_effect", kString, "QVR1/Video", "bilinear", 2, Allowed({"bilinear", "cas", "fsr", "fsr2", "fsr3"}),
       "FSR"},
      {"qvr1_fsr_quality", kString, "QVR1/Video", "auto", 2, Allowed(kFsrModes), "fast"},
      {"qvr1_cas_sharpness", kDouble, "QVR1/Video", "0.000000", 2, Range(0, 1), "1.5"},
      {"qvr1_user_region", kString, "QVR1/Video", "us", 2, Allowed({"us", "eu"}), "jp"},
      {"qvr1_language", kInt, "QVR1/Video", "1", 2, Range(1, 12), "0"},
      {"qvr1_user_audio_jp", kBool, "QVR1/Audio", "false", 2, {}, nullptr},
      {"qvr1_gamma", kDouble, "QVR1/Video", "1.000000", 1, Range(0.5, 2.0), "0.4"},
      {"qvr1_master_volume", kDouble, "QVR1/Audio", "1.000000", 1, Range(0, 1), "-0.1"},
      {"qvr1_music_volume", kDouble, "QVR1/Audio", "1.000000", 1, Range(0, 1), "2"},
      {"qvr1_sfx_volume", kDouble, "QVR1/Audio", "1.000000", 1, Range(0, 1), "loud"},
      {"qvr1_voice_volume", kDouble, "QVR1/Audio", "1.000000", 1, Range(0, 1), "1.01"},
      {"qvr1_audio_device", kString, "QVR1/Audio", "", 2, {}, nullptr},
      {"qvr1_deadzone", kDouble, "QVR1/Input", "0.100000", 1, Range(0, 0.9), "0.95"},
      {"qvr1_rumble", kBool, "QVR1/Input", "true", 1, {}, nullptr},
      {"qvr1_mnk_mode", kBool, "QVR1/Input", "false", 1, {}, nullptr},
      {"qvr1_keybind_a", kString, "QVR1/Input", "J", 1, {}, nullptr},
      {"qvr1_keybind_b", kString, "QVR1/Input", "K", 1, {}, nullptr},
      {"qvr1_keybind_x", kString, "QVR1/Input", "I", 1, {}, nullptr},
      {"qvr1_keybind_y", kString, "QVR1/Input", "U", 1, {}, nullptr},
      {"qvr1_keybind_left_trigger", kString, "QVR1/Input", "Q", 1, {}, nullptr},
      {"qvr1_keybind_right_trigger", kString, "QVR1/Input", "E", 1, {}, nullptr},
      {"qvr1_keybind_left_shoulder", kString, "QVR1/Input", "Shift", 1, {}, nullptr},
      {"qvr1_keybind_right_shoulder", kString, "QVR1/Input", "F", 1, {}, nullptr},
      {"qvr1_keybind_lstick_up", kString, "QVR1/Input", "W", 1, {}, nullptr},
      {"qvr1_keybind_lstick_down", kString, "QVR1/Input", "S", 1, {}, nullptr},
      {"qvr1_keybind_lstick_left", kString, "QVR1/Input", "A", 1, {}, nullptr},
      {"qvr1_keybind_lstick_right", kString, "QVR1/Input", "D", 1, {}, nullptr},
      {"qvr1_keybind_lstick_press", kString, "QVR1/Input", "C", 1, {}, nullptr},
      {"qvr1_keybind_rstick_press", kString, "QVR1/Input", "V", 1, {}, nullptr},
      {"qvr1_keybind_dpad_up", kString, "QVR1/Input", "Up", 1, {}, nullptr},
      {"qvr1_keybind_dpad_down", kString, "QVR1/Input", "Down", 1, {}, nullptr},
      {"qvr1_keybind_dpad_left", kString, "QVR1/Input", "Left", 1, {}, nullptr},
      {"qvr1_keybind_dpad_right", kString, "QVR1/Input", "Right", 1, {}, nullptr},
      {"qvr1_keybind_back", kString, "QVR1/Input", "Backspace", 1, {}, nullptr},
      {"qvr1_keybind_start", kString, "QVR1/Input", "Return", 1, {}, nullptr},
      {"qvr1_dev_mode", kBool, "QVR1/Dev", "false", 1, {}, nullptr},
      {"qvr1_show_fps", kBool, "QVR1/Dev", "false", 1, {}, nullptr},
      {"qvr1_afs_k1_path", kString, "QVR1/Dev", "", 1, {}, nullptr},
      {"qvr1_afs_k3_path", kString, "QVR1/Dev", "", 1, {}, nullptr},
      {"qvr1_skip_launcher", kBool, "QVR1/Dev", "false", 2, {}, nullptr},
      {"qvr1_region", kString, "QVR1/Video", "us", 2, Allowed({"us", "eu"}), "US"},
      {"qvr1_audio_jp", kBool, "QVR1/Audio", "false", 2, {}, nullptr},
  };
  return rows;
}

class UserFlagsTest : public ::testing::Test {
 protected:
  // Tests write to the variables directly; without the reset a value would reach the next test,
  // which may expect the defaults.
  void TearDown() override { qvr1::testing::ResetAllFlags(); }
};

TEST_F(UserFlagsTest, EveryFlagIsRegisteredWithItsEntry) {
  // The loop visits only the rows, so a registered flag without a row goes unnoticed here; the
  // order test finds it by comparing both lists.
  ASSERT_EQ(FlagTable().size(), 50u);
  for (const FlagRow& row : FlagTable()) {
    SCOPED_TRACE(row.name);
    const std::optional<FlagEntry> entry = rex::cvar::FindFlag(row.name);
    // Must stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, row.type);
    EXPECT_EQ(entry->category, row.category);
    EXPECT_FALSE(entry->description.empty());
    EXPECT_EQ(entry->default_value, row.default_text);
    EXPECT_EQ(entry->getter(), row.default_text) << "the variable starts at the default";
    EXPECT_EQ(static_cast<int>(entry->lifecycle), row.lifecycle);
    // A row with empty braces expects no bounds and an empty list, so a limit newly given to such
    // a flag fails here.
    EXPECT_EQ(entry->minimum, row.limits.minimum);
    EXPECT_EQ(entry->maximum, row.limits.maximum);
    EXPECT_EQ(entry->allowed, row.limits.allowed);
    ASSERT_TRUE(entry->on_change);
    // With no validator, a refusal below has to come from the parsing, the range or the list.
    EXPECT_FALSE(entry->validator);
    EXPECT_FALSE(entry->transient);
    if (row.refused != nullptr) {
      // Setting by name is the way that applies the limits: "241" for qvr1_frame_cap is a good
      // number but above 240.
      EXPECT_FALSE(rex::cvar::SetFlagByName(row.name, row.refused));
      EXPECT_EQ(entry->getter(), row.default_text) << "a refused text changes nothing";
    }
  }
}

TEST_F(UserFlagsTest, FlagsAreRegisteredInTableOrder) {
  std::vector<std::string> registered;
  for (const std::string& name : rex::cvar::FlagNames()) {
    const std::optional<FlagEntry> entry = rex::cvar::FindFlag(name);
    // The prefix keeps to the program's own flags, so flags of other categories registered in
    // between do not disturb the comparison.
    if (entry && entry->category.starts_with("QVR1/")) registered.push_back(name);
  }
  std::vector<std::string> expected;
  for (const FlagRow& row : FlagTable()) expected.push_back(row.name);
  EXPECT_EQ(registered, expected);
}

TEST_F(UserFlagsTest, SettersFollowTheTextRulesOfTheirType) {
  struct Case {
    const char* flag;
    const char* text;
    bool accepted;
    // For a refused text this is the default, since a failed setter must leave the variable alone.
    const char* stored;  // the getter's text afterwards
  };
  // Among the bool texts, yes and 1 give true, while TRUE and on are taken but give false. An
  // integer is read from its leading digits, so 12abc stores 12; a plus sign, a leading space or a
  // lack of digits is refused, and so is 2147483648, one above the largest int32. A double may
  // have a leading space, but the rest of the text must be used up, so "0.5 " is refused.
  const Case cases[] = {
      {"qvr1_vsync", "false", true, "false"},
      {"qvr1_vsync", "yes", true, "true"},
      {"qvr1_mnk_mode", "1", true, "true"},
      {"qvr1_vsync", "TRUE", true, "false"},
      {"qvr1_vsync", "on", true, "false"},
      {"qvr1_language", "12abc", true, "12"},
      {"qvr1_language", "-", false, "1"},
      {"qvr1_language", "+3", false, "1"},
      {"qvr1_language", " 3", false, "1"},
      {"qvr1_language", "", false, "1"},
      {"qvr1_language", "-2147483648", true, "-2147483648"},
      {"qvr1_language", "2147483648", false, "1"},
      {"qvr1_gamma", " 0.5", true, "0.500000"},
      {"qvr1_gamma", "1e-1", true, "0.100000"},
      {"qvr1_gamma", "0.5 ", false, "1.000000"},
      {"qvr1_gamma", "0.5x", false, "1.000000"},
      {"qvr1_gamma", "", false, "1.000000"},
      // Setters do not check limits; only the registry does.
      {"qvr1_resolution_scale", "9", true, "9"},
      {"qvr1_gpu_backend", "metal", true, "metal"},
      {"qvr1_audio_device", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " <- '" + c.text + "'");
    // Several cases share a flag; without the reset the refused "-" would be compared with the 12
    // left by the case before, not with 1.
    qvr1::testing::ResetAllFlags();
    const std::optional<FlagEntry> entry = rex::cvar::FindFlag(c.flag);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->setter(c.text), c.accepted);
    EXPECT_EQ(entry->getter(), c.stored);
  }
}

TEST_F(UserFlagsTest, TheShellReachesTheSameVariablesAsTheRegistry) {
  ASSERT_TRUE(rex::cvar::SetFlagByName("qvr1_deadzone", "0.25"));
  // 0.25 has an exact binary form, so the equality does not depend on rounding.
  EXPECT_EQ(FLAGS_qvr1_deadzone_storage_(), 0.25);
  // The other direction: the accessor gives the variable itself, and the registry's getter sees
  // the assignment.
  FLAGS_qvr1_keybind_start_storage_() = "Space";
  EXPECT_EQ(rex::cvar::GetFlagText("qvr1_keybind_start"), "Space");
}

}  // namespace
