#include "rex/ui/debug_overlay_dialog.h"

#include "rex/ui/gl_presenter.h"
#include "rex/ui/guest_draw_stats.h"

namespace rex::ui {

DebugOverlayDialog::DebugOverlayDialog(ImGuiDrawer* drawer, const GLPresenter* presenter)
    : ImGuiDialog(drawer), presenter_(presenter) {}

void DebugOverlayDialog::OnDraw(ImGuiIO& io) {
  float frame_ms = io.Framerate > 0 ? 1000.0f / io.Framerate : 0.0f;
  frame_ms_[next_] = frame_ms;
  next_ = (next_ + 1) % kHistory;
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 10, 10), ImGuiCond_FirstUseEver, ImVec2(1, 0));
  ImGui::SetNextWindowBgAlpha(0.6f);
  if (ImGui::Begin("Debug overlay##rex", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("%.1f FPS (%.2f ms/frame)", io.Framerate, frame_ms);
    const GuestDrawStats stats = LatestGuestDrawStats();
    if (stats.frames != 0) {
      ImGui::Text("Draw time %.2f ms, %u draws", stats.draw_ms, stats.draws);
    } else {
      ImGui::TextUnformatted("Draw time: no GPU back end reports it");
    }
    if (presenter_) ImGui::Text("Present time %.2f ms", presenter_->last_frame_ms());
    ImGui::PlotLines("##frame_times", frame_ms_.data(), kHistory, next_, "frame time (ms)", 0.0f, 50.0f,
                     ImVec2(240, 60));
  }
  ImGui::End();
}

}  // namespace rex::ui
