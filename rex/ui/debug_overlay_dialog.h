// The framework's debug overlay (F3): frame rate, the GPU back end's draw time and
// draw count for the last frame, the presenter's time and a graph of recent frame times.
#pragma once

#include <array>

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class GLPresenter;

class DebugOverlayDialog : public ImGuiDialog {
 public:
  DebugOverlayDialog(ImGuiDrawer* drawer, const GLPresenter* presenter);
  bool WantsContinuousFrames() const override { return true; }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  static constexpr int kHistory = 120;
  const GLPresenter* presenter_;
  std::array<float, kHistory> frame_ms_{};
  int next_ = 0;
};

}  // namespace rex::ui
