/*
 * Defines and sets up the flag variables that runtime_flags.h declares, one macro use per flag,
 * giving type, name, default, category, description and optional constraints. The constraints act
 * when a value arrives by name through the registry; code that assigns a variable directly passes
 * none of those checks. Type and name must agree with the header's declaration. A single empty
 * function at the end gives the registry something to reference.
 */
#include "rex/cvar/runtime_flags.h"

namespace {
// Stays above present_fsr_quality_mode, which reads it: namespace-scope objects in one source file
// are initialised from top to bottom, so the list is built before the flag takes it.
const std::vector<std::string> kFsrQualityModes = {"auto",     "nativeaa",    "quality",
                                                   "balanced", "performance", "ultra_performance"};
}  // namespace

REX_DEFINE_FLAG(bool, fullscreen, false, "Display", "Start in borderless fullscreen");
REX_DEFINE_FLAG(bool, vsync, true, "Display", "Wait for vertical blank when presenting");
// The lower limit has to admit 0, since that is both the default and the uncapped setting. A set
// by name to 1001 is refused and the old cap stays.
REX_DEFINE_FLAG(int32_t, frame_cap, 0, "Display", "Frame cap in FPS (0 = uncapped)", .Range(0, 1000));
// The definition carries no list or range, so the WIDTHxHEIGHT form is a convention that the code
// reading the flag has to parse.
REX_DEFINE_FLAG(std::string, resolution, "1280x720", "Display", "Window size as WIDTHxHEIGHT");
REX_DEFINE_FLAG(double, video_mode_refresh_rate, 60.0, "Display", "Refresh rate reported to the game", .Range(1, 1000));
// The texts are matched as names, so a new upscaler has to be added here before it can be set by
// name. Until then its name is refused and the previous choice stays.
REX_DEFINE_FLAG(std::string, present_effect, "bilinear", "Display", "Upscaler used when presenting",
                .Allowed({"bilinear", "cas", "fsr", "fsr2", "fsr3"}).Restart());
REX_DEFINE_FLAG(std::string, present_fsr_quality_mode, "auto", "Display", "Quality mode of the FSR upscalers",
                .Allowed(kFsrQualityModes).Restart());
REX_DEFINE_FLAG(double, present_cas_additional_sharpness, 0.0, "Display", "Additional CAS sharpness in [0, 1]",
                .Range(0, 1).Restart());
REX_DEFINE_FLAG(double, gamma_override, 1.0, "Display", "Gamma correction of the presented frame", .Range(0.5, 2.0));
REX_DEFINE_FLAG(std::string, swap_post_effect, "none", "Display", "Post effect on the presented frame",
                .Allowed({"none", "fxaa", "fxaa_extreme"}).Restart());

REX_DEFINE_FLAG(std::string, gpu_backend, "auto", "GPU", "Graphics backend",
                .Allowed({"auto", "d3d12", "vulkan"}).Restart());
// The two axes are separate flags and nothing here ties them together. The cost is their product:
// 2 by 3 renders six times the pixels, and the highest pair, 4 by 4, sixteen times.
REX_DEFINE_FLAG(int32_t, draw_resolution_scale_x, 1, "GPU", "Horizontal internal render scale", .Range(1, 4).Restart());
REX_DEFINE_FLAG(int32_t, draw_resolution_scale_y, 1, "GPU", "Vertical internal render scale", .Range(1, 4).Restart());
// From 1 upward each step doubles the level: 1 is 1x, 3 is 4x and 5 is 16x. The range starts at -1
// so that auto, the default, is accepted.
REX_DEFINE_FLAG(int32_t, anisotropic_override, -1, "GPU", "Anisotropic filtering: -1=auto, 0=off, 1-5 = 1x-16x",
                .Range(-1, 5));
REX_DEFINE_FLAG(bool, native_2x_msaa, false, "GPU", "Native 2x multisampling");
REX_DEFINE_FLAG(bool, qvr1_diag_logging, false, "GPU", "Write GPU diagnostics to qvr1_gpu_diag.log");

REX_DEFINE_FLAG(double, master_volume, 1.0, "Audio", "Master volume (0.0 - 1.0)", .Range(0, 1));
REX_DEFINE_FLAG(std::string, audio_output_device, "", "Audio", "Output device name (empty = system default)",
                .Restart());

REX_DEFINE_FLAG(double, deadzone, 0.1, "Input", "Analog stick dead zone (0.0 - 1.0)", .Range(0, 1));
REX_DEFINE_FLAG(bool, rumble, true, "Input", "Controller vibration");
REX_DEFINE_FLAG(bool, mnk_mode, false, "Input", "Keyboard and mouse emulate controller 1");
// The suffix names the controller button and the default names the key, so keybind_a is J while
// the A key moves the left stick left. The defaults of the keybind flags are all different, but no
// definition here rejects giving one key to two buttons.
REX_DEFINE_FLAG(std::string, keybind_a, "J", "Input", "Key for button A");
REX_DEFINE_FLAG(std::string, keybind_b, "K", "Input", "Key for button B");
REX_DEFINE_FLAG(std::string, keybind_x, "I", "Input", "Key for button X");
REX_DEFINE_FLAG(std::string, keybind_y, "U", "Input", "Key for button Y");
REX_DEFINE_FLAG(std::string, keybind_left_trigger, "Q", "Input", "Key for the left trigger");
REX_DEFINE_FLAG(std::string, keybind_right_trigger, "E", "Input", "Key for the right trigger");
REX_DEFINE_FLAG(std::string, keybind_left_shoulder, "Shift", "Input", "Key for the left shoulder");
REX_DEFINE_FLAG(std::string, keybind_right_shoulder, "F", "Input", "Key for the right shoulder");
REX_DEFINE_FLAG(std::string, keybind_lstick_up, "W", "Input", "Key for left stick up");
REX_DEFINE_FLAG(std::string, keybind_lstick_down, "S", "Input", "Key for left stick down");
REX_DEFINE_FLAG(std::string, keybind_lstick_left, "A", "Input", "Key for left stick left");
REX_DEFINE_FLAG(std::string, keybind_lstick_right, "D", "Input", "Key for left stick right");
REX_DEFINE_FLAG(std::string, keybind_lstick_press, "C", "Input", "Key for the left stick press");
REX_DEFINE_FLAG(std::string, keybind_rstick_press, "V", "Input", "Key for the right stick press");
REX_DEFINE_FLAG(std::string, keybind_dpad_up, "Up", "Input", "Key for d-pad up");
REX_DEFINE_FLAG(std::string, keybind_dpad_down, "Down", "Input", "Key for d-pad down");
REX_DEFINE_FLAG(std::string, keybind_dpad_left, "Left", "Input", "Key for d-pad left");
REX_DEFINE_FLAG(std::string, keybind_dpad_right, "Right", "Input", "Key for d-pad right");
REX_DEFINE_FLAG(std::string, keybind_back, "Backspace", "Input", "Key for Back");
REX_DEFINE_FLAG(std::string, keybind_start, "Return", "Input", "Key for Start");

REX_DEFINE_FLAG(uint32_t, user_language, 1, "Content", "Console language number (1 = English)");

REX_DEFINE_FLAG(std::string, game_data_root, "", "Storage", "Folder of the game data", .Transient());
REX_DEFINE_FLAG(std::string, user_data_root, "", "Storage", "Folder of the user's data", .Transient());
REX_DEFINE_FLAG(std::string, update_data_root, "", "Storage", "Folder of title updates", .Transient());
REX_DEFINE_FLAG(std::string, cache_root, "", "Storage", "Folder of caches", .Transient());
REX_DEFINE_FLAG(std::string, metadata_root, "", "Storage", "Folder of title metadata", .Transient());

REX_DEFINE_FLAG(std::string, log_file, "", "Logging",
                "Log file path (empty = logs/<app>_<time>.log beside the executable)", .Transient());
// Names run from most to least output: "warning" lets warning, error and critical through. Unlike
// log_file, the level is not marked Transient.
REX_DEFINE_FLAG(std::string, log_level, "info", "Logging", "Least level written to the logs",
                .Allowed({"trace", "debug", "info", "warning", "error", "critical", "off"}));

namespace rex::cvar::detail {
// The body is empty because only the symbol matters. A linker takes an object file out of a static
// library only when something refers to it; without this reference the definitions above could be
// left out of a program. It must therefore stay in this source file.
void LinkRuntimeFlags() {}
}  // namespace rex::cvar::detail
