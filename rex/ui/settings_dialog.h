// The settings dialog (F4): every flag by category, editable as text. A value
// is applied through the registry's checks when its field is confirmed.
#pragma once

#include <map>
#include <string>

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class SettingsDialog : public ImGuiDialog {
 public:
  explicit SettingsDialog(ImGuiDrawer* drawer);

  // Applies an edited value; false (and the reason kept for display) when refused.
  bool ApplyEdit(const std::string& flag, const std::string& text);
  const std::string& last_error() const { return last_error_; }

 protected:
  void OnDraw(ImGuiIO& io) override;

 private:
  void DrawFlag(const std::string& name);

  std::map<std::string, std::string> edits_;  // flags whose field the user is editing
  std::string last_error_;
};

}  // namespace rex::ui
