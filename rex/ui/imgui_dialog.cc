/*
 * Enters a dialog in its drawer's list for as long as it lives, and turns closing into a request
 * the drawer carries out.
 */
#include "rex/ui/imgui_dialog.h"

#include "rex/ui/imgui_drawer.h"

namespace rex::ui {

ImGuiDialog::ImGuiDialog(ImGuiDrawer* drawer) : drawer_(drawer) {
  if (drawer_) drawer_->AddDialog(this);
}

ImGuiDialog::~ImGuiDialog() {
  if (drawer_) drawer_->RemoveDialog(this);
}

void ImGuiDialog::Close() {
  if (close_pending_) return;
  // Set before OnClose, so a Close() made inside that hook returns at once.
  close_pending_ = true;
  OnClose();
  if (drawer_) drawer_->ScheduleDelete(this);
}

}  // namespace rex::ui
