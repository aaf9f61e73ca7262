/*
 * Draws both overlays anew at each paint, straight from the runtime flags. The menu's widgets edit
 * the flags' own storage, so a change is seen by whatever reads the flag next, and no copy has to
 * be kept in step. Turning on dev mode, for instance, shows its options in the same paint.
 */
#include "src/main/overlays.h"

#include <algorithm>

#include "rex/cvar/runtime_flags.h"
#include "rex/ui/guest_frame_rate.h"
#include "src/launcher/settings/user_flags.h"

void DebugOverlayDialog::OnDraw(ImGuiIO&) {
  // Cleared before the flag is tested, so the text stays empty while the counter is off or its
  // window is not drawn.
  drawn_text_.clear();
  if (!FLAGS_qvr1_show_fps_storage_()) return;
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver, ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(220, 60), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.5f);
  if (ImGui::Begin("Debug##overlay", nullptr, ImGuiWindowFlags_NoCollapse)) {
    drawn_text_ = rex::ui::FrameRateText(rex::ui::GuestFramesPerSecond(), "ms");
    ImGui::TextUnformatted(drawn_text_.c_str());
  }
  // ImGui needs End after every Begin, even one that returned false.
  ImGui::End();
}

namespace qvr1::ingame {

void InGameMenu::OnDraw(ImGuiIO&) {
  // A height of 0 lets ImGui fit the window to its content.
  ImGui::SetNextWindowSize(ImVec2(420, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.65f);
  if (ImGui::Begin("qvr1##ingame", nullptr, ImGuiWindowFlags_NoCollapse)) {
    ImGui::TextUnformatted(rex::ui::FrameRateText(rex::ui::GuestFramesPerSecond(), "ms/frame").c_str());
    ImGui::TextDisabled("The window repaints %.1f times a second.", presenter_ ? presenter_->shown_per_second() : 0.0);
    ImGui::Separator();
    ImGui::Checkbox("Dev mode", &FLAGS_qvr1_dev_mode_storage_());
    ImGui::TextDisabled("Dev mode exposes hot test switches used for debugging.");
    if (FLAGS_qvr1_dev_mode_storage_()) DrawDevOptions();
    ImGui::Separator();
    ImGui::TextDisabled("F10 toggles this overlay. F4 opens advanced settings.");
  }
  ImGui::End();
}

void InGameMenu::DrawDevOptions() {
  ImGui::Separator();
  ImGui::TextColored(ImVec4(1.0f, 0.7f, 0.1f, 1.0f), "Dev mode");
  ImGui::Checkbox("GPU diagnostic logging (qvr1_gpu_diag.log)", &FLAGS_qvr1_diag_logging_storage_());
  ImGui::TextDisabled("Per-frame GPU diagnostics. Writes a large log file.");
  static const char* const kScales[] = {"1x (native 720p)", "2x (1440p internal)", "3x (2160p internal)",
                                        "4x (4320p internal)"};
  // The flag counts from 1 and the list from 0: a stored 3 selects index 2, and a stored 9 is
  // clamped to 4, index 3. The flag is written only on a pick, so an out-of-range value stays
  // until then.
  int scale = std::clamp(FLAGS_qvr1_resolution_scale_storage_(), 1, 4) - 1;
  if (ImGui::Combo("Internal resolution scale", &scale, kScales, 4)) FLAGS_qvr1_resolution_scale_storage_() = scale + 1;
  ImGui::TextDisabled("Supersamples the 720p framebuffer internally. Applies at next boot.");
  ImGui::Checkbox("VSync", &FLAGS_qvr1_vsync_storage_());
  int32_t& frame_cap = FLAGS_qvr1_frame_cap_storage_();
  // 0 means no cap. The format is chosen before the slider runs, so the label catches up one paint
  // after a drag to or from 0.
  const char* format = frame_cap != 0 ? "%d FPS" : "Uncapped";
  ImGui::SliderInt("Frame cap", &frame_cap, 0, 240, format);
}

}  // namespace qvr1::ingame
