/*
 * Links four key binds to four dialogs that exist only while shown. A bind calls its toggle
 * method, which destroys the open dialog or builds a new one, so the owning pointer itself is the
 * visible state.
 */
#include "rex/ui/framework_overlays.h"

#include "rex/ui/achievements_dialog.h"
#include "rex/ui/debug_overlay_dialog.h"
#include "rex/ui/key_binds.h"
#include "rex/ui/log_console_dialog.h"
#include "rex/ui/settings_dialog.h"

namespace rex::ui {
namespace {

// `make` runs only when the dialog is closed, so each opening starts with a newly built object.
template <typename Make>
void Toggle(std::unique_ptr<ImGuiDialog>& dialog, Make make) {
  if (dialog) {
    dialog.reset();
  } else {
    dialog = make();
  }
}

}  // namespace

FrameworkOverlays::FrameworkOverlays(ImGuiDrawer* drawer, const GLPresenter* presenter)
    : drawer_(drawer), presenter_(presenter) {
  // The callbacks capture this, so they must not outlive the object; the destructor unregisters
  // them by the same ids.
  RegisterBind(kDebugOverlayBind, "F3", "Toggle debug overlay", [this] { ToggleDebugOverlay(); });
  RegisterBind(kLogConsoleBind, "Backtick", "Toggle log console", [this] { ToggleLogConsole(); });
  RegisterBind(kSettingsBind, "F4", "Toggle settings", [this] { ToggleSettings(); });
  RegisterBind(kAchievementsBind, "F7", "Toggle achievements", [this] { ToggleAchievements(); });
}

FrameworkOverlays::~FrameworkOverlays() {
  // This body runs before the members are destroyed, so the binds go before the dialogs they
  // toggle.
  for (const char* id : {kDebugOverlayBind, kLogConsoleBind, kSettingsBind, kAchievementsBind}) {
    UnregisterBind(id);
  }
}

void FrameworkOverlays::ToggleDebugOverlay() {
  Toggle(debug_overlay_, [this] { return std::make_unique<DebugOverlayDialog>(drawer_, presenter_); });
}
void FrameworkOverlays::ToggleLogConsole() {
  Toggle(log_console_, [this] { return std::make_unique<LogConsoleDialog>(drawer_); });
}
void FrameworkOverlays::ToggleSettings() {
  Toggle(settings_, [this] { return std::make_unique<SettingsDialog>(drawer_); });
}
void FrameworkOverlays::ToggleAchievements() {
  Toggle(achievements_, [this] { return std::make_unique<AchievementsDialog>(drawer_); });
}

}  // namespace rex::ui
