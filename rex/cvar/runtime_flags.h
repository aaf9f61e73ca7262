// The runtime's own flags: window and presentation, GPU, audio, input, storage roots
// and logging. The desktop shell sets some by name and writes others directly.
#pragma once

#include <cstdint>
#include <string>

#include "rex/cvar/define_flag.h"

// Window and presentation
REX_DECLARE_FLAG(bool, fullscreen);
REX_DECLARE_FLAG(bool, vsync);
REX_DECLARE_FLAG(int32_t, frame_cap);
REX_DECLARE_FLAG(std::string, resolution);
REX_DECLARE_FLAG(double, video_mode_refresh_rate);
REX_DECLARE_FLAG(std::string, present_effect);
REX_DECLARE_FLAG(std::string, present_fsr_quality_mode);
REX_DECLARE_FLAG(double, present_cas_additional_sharpness);
REX_DECLARE_FLAG(double, gamma_override);
REX_DECLARE_FLAG(std::string, swap_post_effect);
// GPU
REX_DECLARE_FLAG(std::string, gpu_backend);
REX_DECLARE_FLAG(int32_t, draw_resolution_scale_x);
REX_DECLARE_FLAG(int32_t, draw_resolution_scale_y);
REX_DECLARE_FLAG(int32_t, anisotropic_override);
REX_DECLARE_FLAG(bool, native_2x_msaa);
REX_DECLARE_FLAG(bool, qvr1_diag_logging);
// Audio
REX_DECLARE_FLAG(double, master_volume);
REX_DECLARE_FLAG(std::string, audio_output_device);
// Input
REX_DECLARE_FLAG(double, deadzone);
REX_DECLARE_FLAG(bool, rumble);
REX_DECLARE_FLAG(bool, mnk_mode);
REX_DECLARE_FLAG(std::string, keybind_a);
REX_DECLARE_FLAG(std::string, keybind_b);
REX_DECLARE_FLAG(std::string, keybind_x);
REX_DECLARE_FLAG(std::string, keybind_y);
REX_DECLARE_FLAG(std::string, keybind_left_trigger);
REX_DECLARE_FLAG(std::string, keybind_right_trigger);
REX_DECLARE_FLAG(std::string, keybind_left_shoulder);
REX_DECLARE_FLAG(std::string, keybind_right_shoulder);
REX_DECLARE_FLAG(std::string, keybind_lstick_up);
REX_DECLARE_FLAG(std::string, keybind_lstick_down);
REX_DECLARE_FLAG(std::string, keybind_lstick_left);
REX_DECLARE_FLAG(std::string, keybind_lstick_right);
REX_DECLARE_FLAG(std::string, keybind_lstick_press);
REX_DECLARE_FLAG(std::string, keybind_rstick_press);
REX_DECLARE_FLAG(std::string, keybind_dpad_up);
REX_DECLARE_FLAG(std::string, keybind_dpad_down);
REX_DECLARE_FLAG(std::string, keybind_dpad_left);
REX_DECLARE_FLAG(std::string, keybind_dpad_right);
REX_DECLARE_FLAG(std::string, keybind_back);
REX_DECLARE_FLAG(std::string, keybind_start);
// Content
REX_DECLARE_FLAG(uint32_t, user_language);
// Storage roots (per run: never written to configuration files)
REX_DECLARE_FLAG(std::string, game_data_root);
REX_DECLARE_FLAG(std::string, user_data_root);
REX_DECLARE_FLAG(std::string, update_data_root);
REX_DECLARE_FLAG(std::string, cache_root);
REX_DECLARE_FLAG(std::string, metadata_root);
// Logging
REX_DECLARE_FLAG(std::string, log_file);
REX_DECLARE_FLAG(std::string, log_level);

namespace rex::cvar::detail {
// Referenced by the registry so that the runtime's flags are linked into every program.
void LinkRuntimeFlags();
}  // namespace rex::cvar::detail
