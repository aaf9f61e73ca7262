// The program's own configuration flags (prefix "qvr1_"): video, audio, input and
// developer settings. Each flag's value lives in one program-wide variable reached
// through FLAGS_<name>_storage_(); the flag registry reaches it through the flag's
// text setter and getter. All 50 flags are registered before main and removed at exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rex/cvar/define_flag.h"

// Video
REX_DECLARE_FLAG(int32_t, qvr1_resolution_scale);
REX_DECLARE_FLAG(std::string, qvr1_fullscreen_mode);
REX_DECLARE_FLAG(bool, qvr1_vsync);
REX_DECLARE_FLAG(int32_t, qvr1_anisotropic);
REX_DECLARE_FLAG(bool, qvr1_msaa_2x);
REX_DECLARE_FLAG(int32_t, qvr1_swap_effect);
REX_DECLARE_FLAG(int32_t, qvr1_frame_cap);
REX_DECLARE_FLAG(std::string, qvr1_gpu_backend);
REX_DECLARE_FLAG(std::string, qvr1_present_effect);
REX_DECLARE_FLAG(std::string, qvr1_fsr_quality);
REX_DECLARE_FLAG(double, qvr1_cas_sharpness);
REX_DECLARE_FLAG(std::string, qvr1_user_region);
REX_DECLARE_FLAG(int32_t, qvr1_language);
REX_DECLARE_FLAG(double, qvr1_gamma);
REX_DECLARE_FLAG(std::string, qvr1_region);
// Audio
REX_DECLARE_FLAG(bool, qvr1_user_audio_jp);
REX_DECLARE_FLAG(double, qvr1_master_volume);
REX_DECLARE_FLAG(double, qvr1_music_volume);
REX_DECLARE_FLAG(double, qvr1_sfx_volume);
REX_DECLARE_FLAG(double, qvr1_voice_volume);
REX_DECLARE_FLAG(std::string, qvr1_audio_device);
REX_DECLARE_FLAG(bool, qvr1_audio_jp);
// Input
REX_DECLARE_FLAG(double, qvr1_deadzone);
REX_DECLARE_FLAG(bool, qvr1_rumble);
REX_DECLARE_FLAG(bool, qvr1_mnk_mode);
REX_DECLARE_FLAG(std::string, qvr1_keybind_a);
REX_DECLARE_FLAG(std::string, qvr1_keybind_b);
REX_DECLARE_FLAG(std::string, qvr1_keybind_x);
REX_DECLARE_FLAG(std::string, qvr1_keybind_y);
REX_DECLARE_FLAG(std::string, qvr1_keybind_left_trigger);
REX_DECLARE_FLAG(std::string, qvr1_keybind_right_trigger);
REX_DECLARE_FLAG(std::string, qvr1_keybind_left_shoulder);
REX_DECLARE_FLAG(std::string, qvr1_keybind_right_shoulder);
REX_DECLARE_FLAG(std::string, qvr1_keybind_lstick_up);
REX_DECLARE_FLAG(std::string, qvr1_keybind_lstick_down);
REX_DECLARE_FLAG(std::string, qvr1_keybind_lstick_left);
REX_DECLARE_FLAG(std::string, qvr1_keybind_lstick_right);
REX_DECLARE_FLAG(std::string, qvr1_keybind_lstick_press);
REX_DECLARE_FLAG(std::string, qvr1_keybind_rstick_press);
REX_DECLARE_FLAG(std::string, qvr1_keybind_dpad_up);
REX_DECLARE_FLAG(std::string, qvr1_keybind_dpad_down);
REX_DECLARE_FLAG(std::string, qvr1_keybind_dpad_left);
REX_DECLARE_FLAG(std::string, qvr1_keybind_dpad_right);
REX_DECLARE_FLAG(std::string, qvr1_keybind_back);
REX_DECLARE_FLAG(std::string, qvr1_keybind_start);
// Developer
REX_DECLARE_FLAG(bool, qvr1_dev_mode);
REX_DECLARE_FLAG(bool, qvr1_show_fps);
REX_DECLARE_FLAG(std::string, qvr1_afs_k1_path);
REX_DECLARE_FLAG(std::string, qvr1_afs_k3_path);
REX_DECLARE_FLAG(bool, qvr1_skip_launcher);

namespace qvr1::settings {
// The names of the 50 flags, in registration order.
const std::vector<std::string>& UserFlagNames();
}  // namespace qvr1::settings
