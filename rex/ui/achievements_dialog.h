// The achievements list (F7): every declared achievement, unlocked ones first marked.
#pragma once

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class AchievementsDialog : public ImGuiDialog {
 public:
  explicit AchievementsDialog(ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}

 protected:
  void OnDraw(ImGuiIO& io) override;
};

}  // namespace rex::ui
