/*
 * Defines the user's flags from a single list that is expanded three times: into a storage
 * function for each flag, into the code that registers it, and into the list of names. A new row
 * therefore reaches all three places without further edits. During static initialization
 * RegisterUserFlags builds one registrar per row and gives the registry the address of that flag's
 * storage function. The values live inside those functions, so the registry and direct callers
 * work on the same variable.
 */
#include "src/launcher/settings/user_flags.h"

#include <memory>
#include <vector>

#include "rex/cvar/registry.h"

namespace {

// The rows refer to the categories through these constants, so a misspelt one stops the build,
// where a misspelt literal would pass as a further category.
constexpr const char* kVideo = "QVR1/Video";
constexpr const char* kAudio = "QVR1/Audio";
constexpr const char* kInput = "QVR1/Input";
constexpr const char* kDev = "QVR1/Dev";

// Shared by the rows qvr1_user_region and qvr1_region, which are separate flags with separate
// storage although their default and allowed values are the same.
constexpr const char* kRegionHelp = "Game region assets folder: us or eu";

}  // namespace

// Every flag in registration order: type, name, default, category, lifecycle,
// help text, then the limits as registrar modifiers (.range or .allowed), if any.
#define QVR1_USER_FLAGS(X)                                                                                             \
  X(int32_t, qvr1_resolution_scale, 1, kVideo, 2,                                                                      \
    "Internal render scale (1x-4x supersampling of the 720p framebuffer)", .range(1, 4))                               \
  X(std::string, qvr1_fullscreen_mode, "windowed", kVideo, 2, "Fullscreen mode: windowed, borderless, exclusive")      \
  X(bool, qvr1_vsync, true, kVideo, 1, "Vertical sync")                                                                \
  X(int32_t, qvr1_anisotropic, 3, kVideo, 1, "Anisotropic filtering: -1=auto, 0=off, 1x/2x/4x/8x/16x", .range(-1, 5))  \
  X(bool, qvr1_msaa_2x, true, kVideo, 1, "Enable native 2x MSAA")                                                      \
  X(int32_t, qvr1_swap_effect, 0, kVideo, 2, "Swap post effect: 0=none, 1=fxaa, 2=fxaa_extreme", .range(0, 2))         \
  X(int32_t, qvr1_frame_cap, 0, kVideo, 1, "Frame cap in FPS (0 = uncapped)", .range(0, 240))                          \
  X(std::string, qvr1_gpu_backend, "auto", kVideo, 2, "Graphics backend: auto (D3D12 first), d3d12 or vulkan",         \
    .allowed({"auto", "d3d12", "vulkan"}))                                                                             \
  X(std::string, qvr1_present_effect, "bilinear", kVideo, 2, "Present upscaler: bilinear, cas, fsr, fsr2, fsr3",       \
    .allowed({"bilinear", "cas", "fsr", "fsr2", "fsr3"}))                                                              \
  X(std::string, qvr1_fsr_quality, "auto", kVideo, 2,                                                                  \
    "FSR quality mode: auto, nativeaa, quality, balanced, performance, ultra_performance",                             \
    .allowed({"auto", "nativeaa", "quality", "balanced", "performance", "ultra_performance"}))                         \
  X(double, qvr1_cas_sharpness, 0.0, kVideo, 2, "Additional CAS sharpness in [0, 1]", .range(0, 1))                    \
  X(std::string, qvr1_user_region, "us", kVideo, 2, kRegionHelp, .allowed({"us", "eu"}))                               \
  X(int32_t, qvr1_language, 1, kVideo, 2, "Game language: 1=English, 4=French, 5=Spanish", .range(1, 12))              \
  X(bool, qvr1_user_audio_jp, false, kAudio, 2, "Use Japanese voice/music pack (adx_jp.afs)")                          \
  X(double, qvr1_gamma, 1.0, kVideo, 1, "Gamma correction (0.5 - 2.0)", .range(0.5, 2.0))                              \
  X(double, qvr1_master_volume, 1.0, kAudio, 1, "Master volume (0.0 - 1.0)", .range(0, 1))                             \
  X(double, qvr1_music_volume, 1.0, kAudio, 1, "Music volume (0.0 - 1.0)", .range(0, 1))                               \
  X(double, qvr1_sfx_volume, 1.0, kAudio, 1, "SFX volume (0.0 - 1.0)", .range(0, 1))                                   \
  X(double, qvr1_voice_volume, 1.0, kAudio, 1, "Voice volume (0.0 - 1.0)", .range(0, 1))                               \
  X(std::string, qvr1_audio_device, "", kAudio, 2, "Output device name (empty = system default)")                      \
  X(double, qvr1_deadzone, 0.1, kInput, 1, "Left stick deadzone (0.0 - 1.0)", .range(0, 0.9))                          \
  X(bool, qvr1_rumble, true, kInput, 1, "Enable controller vibration")                                                 \
  X(bool, qvr1_mnk_mode, false, kInput, 1, "Enable keyboard/mouse controller emulation")                               \
  X(std::string, qvr1_keybind_a, "J", kInput, 1, "Key: a")                                                             \
  X(std::string, qvr1_keybind_b, "K", kInput, 1, "Key: b")                                                             \
  X(std::string, qvr1_keybind_x, "I", kInput, 1, "Key: x")                                                             \
  X(std::string, qvr1_keybind_y, "U", kInput, 1, "Key: y")                                                             \
  X(std::string, qvr1_keybind_left_trigger, "Q", kInput, 1, "Key: left_trigger")                                       \
  X(std::string, qvr1_keybind_right_trigger, "E", kInput, 1, "Key: right_trigger")                                     \
  X(std::string, qvr1_keybind_left_shoulder, "Shift", kInput, 1, "Key: left_shoulder")                                 \
  X(std::string, qvr1_keybind_right_shoulder, "F", kInput, 1, "Key: right_shoulder")                                   \
  X(std::string, qvr1_keybind_lstick_up, "W", kInput, 1, "Key: lstick_up")                                             \
  X(std::string, qvr1_keybind_lstick_down, "S", kInput, 1, "Key: lstick_down")                                         \
  X(std::string, qvr1_keybind_lstick_left, "A", kInput, 1, "Key: lstick_left")                                         \
  X(std::string, qvr1_keybind_lstick_right, "D", kInput, 1, "Key: lstick_right")                                       \
  X(std::string, qvr1_keybind_lstick_press, "C", kInput, 1, "Key: lstick_press")                                       \
  X(std::string, qvr1_keybind_rstick_press, "V", kInput, 1, "Key: rstick_press")                                       \
  X(std::string, qvr1_keybind_dpad_up, "Up", kInput, 1, "Key: dpad_up")                                                \
  X(std::string, qvr1_keybind_dpad_down, "Down", kInput, 1, "Key: dpad_down")                                          \
  X(std::string, qvr1_keybind_dpad_left, "Left", kInput, 1, "Key: dpad_left")                                          \
  X(std::string, qvr1_keybind_dpad_right, "Right", kInput, 1, "Key: dpad_right")                                       \
  X(std::string, qvr1_keybind_back, "Backspace", kInput, 1, "Key: back")                                               \
  X(std::string, qvr1_keybind_start, "Return", kInput, 1, "Key: start")                                                \
  X(bool, qvr1_dev_mode, false, kDev, 1, "Enable the F10 dev-mode overlay")                                            \
  X(bool, qvr1_show_fps, false, kDev, 1, "Show an in-game FPS counter")                                                \
  X(std::string, qvr1_afs_k1_path, "", kDev, 1, "Path to a Korvane 1 data_*.afs (empty = auto-detect assets folder)")  \
  X(std::string, qvr1_afs_k3_path, "", kDev, 1, "Path to the Korvane 3 data_cmn.afs (empty = auto-detect K3 project)") \
  X(bool, qvr1_skip_launcher, false, kDev, 2, "Skip the launcher on boot")                                             \
  X(std::string, qvr1_region, "us", kVideo, 2, kRegionHelp, .allowed({"us", "eu"}))                                    \
  X(bool, qvr1_audio_jp, false, kAudio, 2, "Use the Japanese audio pack (adx_jp.afs) instead of English")

// Makes one function per row, such as FLAGS_qvr1_vsync_storage_() returning bool&. The value is
// created with its default on the first call, so code that runs during static initialization can
// use a flag without depending on the order in which source files are initialized. The braces
// reject a default that would lose precision, such as 1.5 for an int32_t flag. Category,
// lifecycle, help text and limits fall into the variable arguments and are ignored here.
#define QVR1_DEFINE_FLAG_STORAGE(type, name, default_value, ...) \
  type& FLAGS_##name##_storage_() {                              \
    static type value{default_value};                            \
    return value;                                                \
  }
// Expanded outside any namespace, so the storage functions are global and have external linkage;
// their names must be unique in the whole program. No semicolon follows because each row becomes a
// complete function definition.
QVR1_USER_FLAGS(QVR1_DEFINE_FLAG_STORAGE)
#undef QVR1_DEFINE_FLAG_STORAGE

namespace qvr1::settings {
namespace {

using rex::cvar::FlagRegistrar;
using Registrars = std::vector<std::unique_ptr<FlagRegistrar>>;

// Turns a row into one chained statement. For qvr1_resolution_scale it reads add(...).range(1,
// 4).lifecycle(...), with the number 2 cast to the lifecycle type; a row without limits goes
// straight from add(...) to .lifecycle(...). Limits must therefore begin with a dot and return
// something that lifecycle can be called on. The cast accepts any integer, so the compiler does
// not notice a lifecycle number that the enumeration lacks. The default is not passed along: the
// entry gets only the address of the storage function that holds it.
#define QVR1_REGISTER_FLAG(type, name, default_value, category, lifecycle_value, description, ...) \
  add(rex::cvar::MakeFlagEntry<type>(#name, category, description, &FLAGS_##name##_storage_))      \
      __VA_ARGS__.lifecycle(static_cast<rex::cvar::Lifecycle>(lifecycle_value));

// Builds the registrars in the order of the list and hands their ownership to the caller. The
// flags stay registered only as long as the returned vector lives.
Registrars MakeRegistrars() {
  Registrars registrars;
  // The expansions below call this lambda by its name `add`, so renaming it means changing the
  // macro too. Each registrar sits in its own heap allocation: when the vector grows, only the
  // pointers move, and a registrar keeps its address for its whole life.
  auto add = [&registrars](rex::cvar::FlagEntry entry) -> FlagRegistrar& {
    return *registrars.emplace_back(std::make_unique<FlagRegistrar>(std::move(entry)));
  };
  QVR1_USER_FLAGS(QVR1_REGISTER_FLAG)
  return registrars;
}

#undef QVR1_REGISTER_FLAG

// Registers the flags once, before main. The registrars are complete only after the
// registry they register with exists, so at exit they are destroyed first and each
// removes its flag from a registry that is still alive.
void RegisterUserFlags() { static const Registrars registrars = MakeRegistrars(); }

// The variable exists for the side effect of its initializer: the comma operator runs the
// registration, and `true` merely supplies a value. Nothing reads it, hence the attribute. Calling
// RegisterUserFlags again would register nothing twice, because its static is built only once.
[[maybe_unused]] const bool registered_before_main = (RegisterUserFlags(), true);

}  // namespace

// Turns each row into its quoted name and a comma, for example "qvr1_vsync", and ignores the other
// columns. The comma after the last name is allowed in a braced list.
#define QVR1_FLAG_NAME(type, name, ...) #name,
// The names come in registration order and are those the registry knows, since both are made from
// the same column. The list is built on the first call, and later calls return the same vector, so
// a caller may keep the reference until static objects are destroyed at exit. It holds names only;
// it neither reads a flag's value nor needs the registration to have happened.
const std::vector<std::string>& UserFlagNames() {
  static const std::vector<std::string> names = {QVR1_USER_FLAGS(QVR1_FLAG_NAME)};
  return names;
}
#undef QVR1_FLAG_NAME

}  // namespace qvr1::settings
