// A dialog of the ImGui layer. The constructor registers it with its drawer
// and the destructor unregisters it; OnDraw runs once per drawn frame on the
// UI thread. Close() ends a dialog: the drawer deletes it once the frame
// being drawn is done, so a dialog may close itself from OnDraw.
#pragma once

#include <imgui.h>

namespace rex::ui {

class ImGuiDrawer;

class ImGuiDialog {
 public:
  explicit ImGuiDialog(ImGuiDrawer* drawer);
  virtual ~ImGuiDialog();
  ImGuiDialog(const ImGuiDialog&) = delete;
  ImGuiDialog& operator=(const ImGuiDialog&) = delete;

  ImGuiDrawer* drawer() const { return drawer_; }
  // True while the dialog shows something that changes every frame (a frame
  // rate): the window is then painted at the paced rate, not only on changes.
  virtual bool WantsContinuousFrames() const { return false; }
  void Close();
  bool close_pending() const { return close_pending_; }

 protected:
  virtual void OnShow() {}
  virtual void OnClose() {}
  virtual void OnDraw(ImGuiIO& /*io*/) {}

 private:
  friend class ImGuiDrawer;
  ImGuiDrawer* drawer_;
  bool shown_ = false;
  bool close_pending_ = false;
};

}  // namespace rex::ui
