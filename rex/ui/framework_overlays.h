// The framework's own overlays and their key binds: F3 debug overlay, Backtick
// log console, F4 settings, F7 achievements. Each key shows or hides its
// overlay; the binds are removed and the overlays destroyed with this object.
#pragma once

#include <memory>

#include "rex/ui/imgui_dialog.h"

namespace rex::ui {

class GLPresenter;
class ImGuiDrawer;

class FrameworkOverlays {
 public:
  static constexpr const char* kDebugOverlayBind = "bind_debug_overlay";
  static constexpr const char* kLogConsoleBind = "bind_log_console";
  static constexpr const char* kSettingsBind = "bind_settings";
  static constexpr const char* kAchievementsBind = "bind_achievements";

  FrameworkOverlays(ImGuiDrawer* drawer, const GLPresenter* presenter);
  ~FrameworkOverlays();
  FrameworkOverlays(const FrameworkOverlays&) = delete;
  FrameworkOverlays& operator=(const FrameworkOverlays&) = delete;

  void ToggleDebugOverlay();
  void ToggleLogConsole();
  void ToggleSettings();
  void ToggleAchievements();

 private:
  ImGuiDrawer* drawer_;
  const GLPresenter* presenter_;
  std::unique_ptr<ImGuiDialog> debug_overlay_;
  std::unique_ptr<ImGuiDialog> log_console_;
  std::unique_ptr<ImGuiDialog> settings_;
  std::unique_ptr<ImGuiDialog> achievements_;
};

}  // namespace rex::ui
