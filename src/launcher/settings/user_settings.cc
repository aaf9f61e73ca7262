/*
 * Moves the user's settings between three places: the settings file, the program's own flags, and
 * the runtime's flags. LoadUserSettings fills the program's flags through the registry,
 * ApplyUserSettingsToSdk then copies them into the runtime's flags, and SaveUserSettings writes
 * the program's flags back. A load must therefore come before an apply, and a changed program flag
 * reaches the runtime's copy at the next apply. Two variables outlive the calls: the record of a
 * file that could not be applied, which can also hold back a save, and the text of the last save
 * failure. The notice functions turn these into messages for the launcher.
 */
#include "src/launcher/settings/user_settings.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "rex/cvar/cvar.h"
#include "rex/cvar/registry.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/logging/escaped_text.h"
#include "rex/logging/log.h"
#include "rex/ui/virtual_key.h"
#include "src/launcher/settings/damaged_settings.h"
#include "src/launcher/settings/user_flags.h"

namespace qvr1::settings {
namespace {

constexpr const char* kUserSettingsFileName = "qvr1_user.toml";

// The settings file that the last load did not apply.
std::optional<DamagedSettings> damaged_file;
// Why the last save did not write the file; empty after a save that did.
std::string save_failure;

using StringFlag = std::string& (*)();

// Holds accessor functions rather than pointers to the strings, so the table can be a compile-time
// constant and each string is reached only when a bind is copied.
struct KeybindCopy {
  // The end of the flag's name: DefaultKey puts "qvr1_keybind_" before it to look up the default,
  // so it must match the flag's spelling.
  const char* input;
  StringFlag from;
  StringFlag to;
};

// Each key of the emulated controller, from the program's flag to the runtime's.
constexpr std::array<KeybindCopy, 20> kKeybinds{{
    {"a", &FLAGS_qvr1_keybind_a_storage_, &FLAGS_keybind_a_storage_},
    {"b", &FLAGS_qvr1_keybind_b_storage_, &FLAGS_keybind_b_storage_},
    {"x", &FLAGS_qvr1_keybind_x_storage_, &FLAGS_keybind_x_storage_},
    {"y", &FLAGS_qvr1_keybind_y_storage_, &FLAGS_keybind_y_storage_},
    {"left_trigger", &FLAGS_qvr1_keybind_left_trigger_storage_, &FLAGS_keybind_left_trigger_storage_},
    {"right_trigger", &FLAGS_qvr1_keybind_right_trigger_storage_, &FLAGS_keybind_right_trigger_storage_},
    {"left_shoulder", &FLAGS_qvr1_keybind_left_shoulder_storage_, &FLAGS_keybind_left_shoulder_storage_},
    {"right_shoulder", &FLAGS_qvr1_keybind_right_shoulder_storage_, &FLAGS_keybind_right_shoulder_storage_},
    {"lstick_up", &FLAGS_qvr1_keybind_lstick_up_storage_, &FLAGS_keybind_lstick_up_storage_},
    {"lstick_down", &FLAGS_qvr1_keybind_lstick_down_storage_, &FLAGS_keybind_lstick_down_storage_},
    {"lstick_left", &FLAGS_qvr1_keybind_lstick_left_storage_, &FLAGS_keybind_lstick_left_storage_},
    {"lstick_right", &FLAGS_qvr1_keybind_lstick_right_storage_, &FLAGS_keybind_lstick_right_storage_},
    {"lstick_press", &FLAGS_qvr1_keybind_lstick_press_storage_, &FLAGS_keybind_lstick_press_storage_},
    {"rstick_press", &FLAGS_qvr1_keybind_rstick_press_storage_, &FLAGS_keybind_rstick_press_storage_},
    {"dpad_up", &FLAGS_qvr1_keybind_dpad_up_storage_, &FLAGS_keybind_dpad_up_storage_},
    {"dpad_down", &FLAGS_qvr1_keybind_dpad_down_storage_, &FLAGS_keybind_dpad_down_storage_},
    {"dpad_left", &FLAGS_qvr1_keybind_dpad_left_storage_, &FLAGS_keybind_dpad_left_storage_},
    {"dpad_right", &FLAGS_qvr1_keybind_dpad_right_storage_, &FLAGS_keybind_dpad_right_storage_},
    {"back", &FLAGS_qvr1_keybind_back_storage_, &FLAGS_keybind_back_storage_},
    {"start", &FLAGS_qvr1_keybind_start_storage_, &FLAGS_keybind_start_storage_},
}};

// The key that a bind has by default (the text of its flag's default).
std::string DefaultKey(std::string_view input) {
  // The default comes from the registry, so it is not repeated in the table above. An input that
  // matches no registered flag gives an empty text, which as a bind means unbound.
  const std::optional<rex::cvar::FlagEntry> entry = rex::cvar::FindFlag(fmt::format("qvr1_keybind_{}", input));
  return entry ? entry->default_value : std::string();
}

// A text from outside as a notice shows it: escaped, and cut when it is long.
std::string Shown(std::string_view text) {
  // The limit counts bytes before escaping, so the escaped text can be longer. A text of 40 bytes
  // is shown as its first 32, followed by "... (40 bytes)".
  constexpr size_t kShownBytes = 32;
  if (text.size() <= kShownBytes) return rex::log::Escaped(text);
  return fmt::format("{}... ({} bytes)", rex::log::Escaped(text.substr(0, kShownBytes)), text.size());
}

void SetFlagBool(const char* name, bool value) { rex::cvar::SetFlagByName(name, rex::cvar::FormatBool(value)); }

// Turns the stored number into the text that the swap_post_effect flag takes. A number other than
// 1 or 2, negative ones included, means no effect.
const char* SwapEffectName(int32_t effect) {
  switch (effect) {
    case 2:
      return "fxaa_extreme";
    case 1:
      return "fxaa";
    default:
      return "none";
  }
}

// The flags given for this run with the texts they hold now.
std::vector<std::pair<std::string, std::string>> TextsOfFlagsGivenForRun() {
  // These are copies of the texts, so they survive later writes to the flags. A name for which the
  // registry gives no text is left out.
  std::vector<std::pair<std::string, std::string>> texts;
  for (const std::string& name : rex::cvar::FlagsGivenForRun()) {
    if (std::optional<std::string> text = rex::cvar::GetFlagText(name)) texts.emplace_back(name, std::move(*text));
  }
  return texts;
}

template <typename T>
T QueryOr(std::string_view name, T fallback) {
  // The fallback stands in when the registry gives no value of this type under the name, so the
  // log line can still be built.
  return rex::cvar::Query<T>(name).value_or(fallback);
}

void LogAppliedSettings() {
  rex::log::Logger& log = rex::log::Core();
  // Leaves before the registry is queried and the values are formatted when the line would not be
  // logged.
  if (!log.should_log(rex::log::Level::kInfo)) return;
  using rex::cvar::FormatBool;
  // Nearly all of these values are read back from the runtime's flags, not from the program's, so
  // the line shows what is in force after refused values and flags given for this run.
  log.info(
      "qvr1: applied user settings -> resolution={} fullscreen={} vsync={} anisotropic={} msaa_2x={} "
      "frame_cap={} swap_effect={} backend={} present_effect={} master_volume={:.2f} audio_device='{}' "
      "deadzone={:.2f} rumble={} mnk_mode={}",
      FLAGS_resolution_storage_(), FormatBool(FLAGS_fullscreen_storage_()), FormatBool(QueryOr("vsync", false)),
      QueryOr("anisotropic_override", 0), FormatBool(QueryOr("native_2x_msaa", false)), QueryOr("frame_cap", 0),
      QueryOr<std::string>("swap_post_effect", ""), QueryOr<std::string>("gpu_backend", ""),
      QueryOr<std::string>("present_effect", ""), QueryOr("master_volume", 0.0),
      QueryOr<std::string>("audio_output_device", ""), QueryOr("deadzone", 0.0), FormatBool(QueryOr("rumble", false)),
      FormatBool(QueryOr("mnk_mode", false)));
}

}  // namespace

std::filesystem::path UserSettingsPath() { return rex::filesystem::GetExecutableFolder() / kUserSettingsFileName; }

void LoadUserSettings() {
  // Forgets the result of an earlier load first; otherwise its notice would stay up, and its
  // missing copy would go on blocking saves, after a load that went well.
  damaged_file.reset();
  const std::filesystem::path path = UserSettingsPath();
  std::error_code error;
  // The overload with an error code does not throw for a failed check. It also keeps a file that
  // is absent, which is normal on a first run, apart from one whose presence cannot be determined.
  const bool exists = std::filesystem::exists(path, error);
  if (error) {
    rex::log::Core().error("qvr1: user settings file {} cannot be checked ({}), using defaults", path.string(),
                           error.message());
    return;
  }
  if (!exists) {
    rex::log::Core().info("qvr1: no user settings file at {}, using defaults", path.string());
    return;
  }
  std::string reason;
  if (!rex::cvar::LoadConfig(path, &reason)) {
    rex::log::Core().error("qvr1: user settings file {} not applied, using defaults: {}", path.string(), reason);
    // The reason is moved away here, so it has to be logged before this line.
    damaged_file = KeepDamagedCopy(path, std::move(reason));
    return;
  }
  rex::log::Core().info("qvr1: user settings loaded from {}", path.string());
}

bool SaveUserSettings() {
  const std::filesystem::path path = UserSettingsPath();
  std::string reason;
  // Without a copy, the damaged file is the one remaining record of the user's settings, and
  // saving would destroy it. The block lasts until the next load; once a copy exists, saving over
  // the file is allowed.
  const bool kept_back = damaged_file && !damaged_file->copy_error.empty();
  if (kept_back) reason = fmt::format("the damaged file there has no copy ({})", damaged_file->copy_error);
  // The test order matters: when the file is held back, SaveConfig is not called and the reason
  // set above stands. Otherwise SaveConfig supplies the reason.
  if (kept_back || !rex::cvar::SaveConfig(path, UserFlagNames(), &reason)) {
    rex::log::Core().error("qvr1: user settings not saved to {}: {}", path.string(), reason);
    save_failure = fmt::format("Settings not saved to {}: {}.", path.string(), reason);
    return false;
  }
  save_failure.clear();
  rex::log::Core().info("qvr1: user settings saved to {}", path.string());
  return true;
}

std::string SettingsFileNotice() { return damaged_file ? DamagedSettingsNotice(*damaged_file) : std::string(); }

std::string SaveFailureNotice() { return save_failure; }

void ApplyUserSettingsToSdk() {
  // A flag given for this run (a runtime flag such as frame_cap, or qvr1_region)
  // keeps its value whatever the steps below write into it.
  const std::vector<std::pair<std::string, std::string>> given_for_run = TextsOfFlagsGivenForRun();
  // One user setting drives both axes, so a scale of 2 writes "2" to the horizontal and the
  // vertical flag.
  SetFlagInt("draw_resolution_scale_x", FLAGS_qvr1_resolution_scale_storage_());
  SetFlagInt("draw_resolution_scale_y", FLAGS_qvr1_resolution_scale_storage_());
  // Any text other than exactly "windowed" means fullscreen, including an empty or misspelled one.
  FLAGS_fullscreen_storage_() = FLAGS_qvr1_fullscreen_mode_storage_() != "windowed";
  SetFlagBool("vsync", FLAGS_qvr1_vsync_storage_());
  SetFlagInt("anisotropic_override", FLAGS_qvr1_anisotropic_storage_());
  SetFlagBool("native_2x_msaa", FLAGS_qvr1_msaa_2x_storage_());
  SetFlagDouble("gamma_override", FLAGS_qvr1_gamma_storage_());
  rex::cvar::SetFlagByName("swap_post_effect", SwapEffectName(FLAGS_qvr1_swap_effect_storage_()));
  SetFlagInt("frame_cap", FLAGS_qvr1_frame_cap_storage_());
  rex::cvar::SetFlagByName("gpu_backend", FLAGS_qvr1_gpu_backend_storage_());
  FLAGS_present_effect_storage_() = FLAGS_qvr1_present_effect_storage_();
  rex::cvar::SetFlagByName("present_fsr_quality_mode", FLAGS_qvr1_fsr_quality_storage_());
  SetFlagDouble("present_cas_additional_sharpness", FLAGS_qvr1_cas_sharpness_storage_());
  // A fixed value with no user setting behind it.
  FLAGS_video_mode_refresh_rate_storage_() = 60.0;
  // Source and target are both program flags here, as with the audio flag below. The user's choice
  // stays in its own flag, so a region given for this run can override the target without changing
  // that choice.
  FLAGS_qvr1_region_storage_() = FLAGS_qvr1_user_region_storage_();
  FLAGS_user_language_storage_() = static_cast<uint32_t>(FLAGS_qvr1_language_storage_());
  FLAGS_qvr1_audio_jp_storage_() = FLAGS_qvr1_user_audio_jp_storage_();
  SetFlagDouble("master_volume", FLAGS_qvr1_master_volume_storage_());
  rex::cvar::SetFlagByName("audio_output_device", FLAGS_qvr1_audio_device_storage_());
  SetFlagDouble("deadzone", FLAGS_qvr1_deadzone_storage_());
  SetFlagBool("rumble", FLAGS_qvr1_rumble_storage_());
  SetFlagBool("mnk_mode", FLAGS_qvr1_mnk_mode_storage_());
  for (const KeybindCopy& keybind : kKeybinds) {
    const std::string notice = KeybindNamingNoKeyNotice(keybind.input, keybind.from());
    if (!notice.empty()) rex::log::Core().warn("qvr1: {}", notice);
    // The program's flag keeps the bad text, so a save does not replace what the user wrote, and
    // the warning returns at each apply until the bind is corrected.
    keybind.to() = notice.empty() ? keybind.from() : DefaultKey(keybind.input);
  }
  // Must follow all the writes above. With frame_cap given as 30 and qvr1_frame_cap at 60, the
  // steps above write 60 and this puts 30 back.
  for (const auto& [name, text] : given_for_run) rex::cvar::SetFlagByName(name, text);
  LogAppliedSettings();
}

std::string KeybindNamingNoKeyNotice(std::string_view input, std::string_view text) {
  // An empty text is a deliberate choice to leave the button unbound, so it is accepted before the
  // key name is parsed.
  if (text.empty() || rex::ui::ParseVirtualKey(text)) return {};
  return fmt::format("The key bind {} \"{}\" names no key; the button keeps its default key {}.", input, Shown(text),
                     DefaultKey(input));
}

int32_t GetResolutionScale() { return FLAGS_qvr1_resolution_scale_storage_(); }
void SetResolutionScale(int32_t scale) { FLAGS_qvr1_resolution_scale_storage_() = scale; }

std::string GetAfsK1Path() { return FLAGS_qvr1_afs_k1_path_storage_(); }
void SetAfsK1Path(const std::string& path) {
  // The save that follows writes the whole set of program flags, so a resolution scale changed
  // earlier goes to the file too. Its result is not returned; a failure shows up in
  // SaveFailureNotice.
  FLAGS_qvr1_afs_k1_path_storage_() = path;
  SaveUserSettings();
}

std::string GetAfsK3Path() { return FLAGS_qvr1_afs_k3_path_storage_(); }
void SetAfsK3Path(const std::string& path) {
  FLAGS_qvr1_afs_k3_path_storage_() = path;
  SaveUserSettings();
}

bool GetShowFps() { return FLAGS_qvr1_show_fps_storage_(); }
void SetShowFps(bool show) {
  FLAGS_qvr1_show_fps_storage_() = show;
  SaveUserSettings();
}

void SetFlagInt(const char* name, int32_t value) { rex::cvar::SetFlagByName(name, rex::cvar::FormatInt(value)); }
void SetFlagDouble(const char* name, double value) { rex::cvar::SetFlagByName(name, rex::cvar::FormatDouble(value)); }

}  // namespace qvr1::settings
