// The shell's two overlays over the game: the FPS corner window, drawn while
// qvr1_show_fps is on, and the in-game menu that F10 shows and hides once the
// game runs, with the developer switches when dev mode is on.
#pragma once

#include "rex/ui/imgui_dialog.h"

class DebugOverlayDialog : public rex::ui::ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;
  // While the counter shows, every paced frame is painted, so it counts the display's rate.
  bool WantsContinuousFrames() const override;

 protected:
  void OnDraw(ImGuiIO& io) override;
};

namespace qvr1::ingame {

class InGameMenu : public rex::ui::ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;
  // The menu shows the frame rate.
  bool WantsContinuousFrames() const override { return true; }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  void DrawDevOptions();
};

}  // namespace qvr1::ingame
