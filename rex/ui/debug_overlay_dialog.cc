/*
 * Gathers the figures afresh at each draw from two sources: free functions for the game's frames
 * and draws, and the presenter, which may be null, for the window's own timing.
 */
#include "rex/ui/debug_overlay_dialog.h"

#include <cfloat>
#include <vector>

#include "rex/ui/gl_presenter.h"
#include "rex/ui/guest_draw_stats.h"
#include "rex/ui/guest_frame_rate.h"

namespace rex::ui {

DebugOverlayDialog::DebugOverlayDialog(ImGuiDrawer* drawer, const GLPresenter* presenter)
    : ImGuiDialog(drawer), presenter_(presenter) {}

void DebugOverlayDialog::OnDraw(ImGuiIO& io) {
  // The pivot (1, 0) pins the top right corner: on a 1280-wide display it sits at (1270, 10).
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 10, 10), ImGuiCond_FirstUseEver, ImVec2(1, 0));
  ImGui::SetNextWindowBgAlpha(0.6f);
  if (ImGui::Begin("Debug overlay##rex", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextUnformatted(FrameRateText(GuestFramesPerSecond(), "ms/frame").c_str());
    if (presenter_) ImGui::TextDisabled("The window repaints %.1f times a second", presenter_->shown_per_second());
    const GuestDrawStats stats = LatestGuestDrawStats();
    // A zero frame count means no draw figures have come in, so the text says so instead of
    // showing zeros.
    if (stats.frames != 0) {
      ImGui::Text("Issuing %u draws: %.2f ms of CPU time", stats.draws, stats.draw_ms);
    } else {
      ImGui::TextUnformatted("Issuing draws: no GPU back end reports it");
    }
    if (presenter_) ImGui::Text("Present time %.2f ms", presenter_->last_frame_ms());
    const std::vector<float> frame_ms = GuestFrameIntervalsMs();
    // FLT_MAX lets ImGui scale the top to the largest value plotted, while the bottom stays at 0.
    ImGui::PlotLines("##frame_times", frame_ms.data(), static_cast<int>(frame_ms.size()), 0, "game frame time (ms)",
                     0.0f, FLT_MAX, ImVec2(240, 60));
  }
  ImGui::End();
}

}  // namespace rex::ui
