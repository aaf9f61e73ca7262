// The shell's two overlays over the game: the FPS corner window, drawn while
// qvr1_show_fps is on, and the in-game menu that F10 shows and hides once the
// game runs, with the developer switches when dev mode is on. Both count the
// game's frames (rex/ui/guest_frame_rate.h), their figures taken at each paint
// of the window (each new game frame, an event, else twice a second); the menu
// shows the window's repaint rate beside them.
#pragma once

#include <string>

#include "rex/ui/gl_presenter.h"
#include "rex/ui/imgui_dialog.h"

class DebugOverlayDialog : public rex::ui::ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;
  // The counter's text as last drawn; empty while the counter is off.
  const std::string& drawn_text() const { return drawn_text_; }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  std::string drawn_text_;
};

namespace qvr1::ingame {

class InGameMenu : public rex::ui::ImGuiDialog {
 public:
  // The repaint rate shown is the presenter's.
  InGameMenu(rex::ui::ImGuiDrawer* drawer, const rex::ui::GLPresenter* presenter)
      : ImGuiDialog(drawer), presenter_(presenter) {}

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  void DrawDevOptions();

  const rex::ui::GLPresenter* presenter_;
};

}  // namespace qvr1::ingame
