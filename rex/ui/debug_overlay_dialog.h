// The framework's debug overlay (F3): the game's frame rate (its presents, as
// the frame counters show it, rex/ui/guest_frame_rate.h) beside the window's
// repaint rate, the GPU back end's draw count for the last frame and the CPU
// time it took to issue them (not the rasteriser's time of drawing them), the
// presenter's time and a graph of the game's recent frame times.
#pragma once

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class GLPresenter;

class DebugOverlayDialog : public ImGuiDialog {
 public:
  DebugOverlayDialog(ImGuiDrawer* drawer, const GLPresenter* presenter);
  // Run at every paced turn: its graph follows the game's frames also where the
  // back end hands the window no new picture (the window shows it as it changes).
  bool WantsContinuousFrames() const override { return true; }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  const GLPresenter* presenter_;
};

}  // namespace rex::ui
