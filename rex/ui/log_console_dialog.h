// The log console (Backtick): the most recent log lines of every category,
// those written before it opened included.
#pragma once

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class LogConsoleDialog : public ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;

 protected:
  void OnDraw(ImGuiIO& io) override;
};

}  // namespace rex::ui
