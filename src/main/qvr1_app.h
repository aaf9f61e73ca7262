// The application: the framework's hooks from start-up (game data, runtime
// configuration, user settings, crash handlers and housekeeping) through the
// module launch, the relaunch after the guest main thread ends, the window's
// closing and the end of the application.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rex/kernel/kernel_object.h"
#include "rex/runtime/xthread.h"
#include "rex/ui/rex_app.h"
#include "src/launcher/launcher_state/launcher_dialog.h"
#include "src/main/overlays.h"

class Qvr1App final : public rex::ReXApp {
 public:
  static std::unique_ptr<rex::ui::WindowedApp> Create(rex::ui::WindowedAppContext& context);

  explicit Qvr1App(rex::ui::WindowedAppContext& context);
  ~Qvr1App() override;

  bool OnWindowCloseRequested() override;
  void LaunchModule() override;

  // The launcher's Play: the module is launched whatever qvr1_skip_launcher says.
  void HandlePlay();
  // F10: shows or hides the in-game menu once the module has been launched.
  void ToggleInGameMenu();

  static void SetupCrashHandler();
  static void PruneOldFiles(const std::filesystem::path& folder, const std::string& prefix, size_t keep);

 protected:
  void OnPreSetup(rex::RuntimeConfig& config) override;
  void OnPostSetup() override;
  void OnCreateDialogs(rex::ui::ImGuiDrawer* drawer) override;
  void OnShutdown() override;
  void OnConfigurePaths(rex::PathConfig& paths) override;
  void OnPreLaunchModule() override;
  void OnPostLaunchModule(rex::system::XThread* thread) override;
  void OnGuestThreadExit(rex::system::XThread* thread) override;

 private:
  static void WaitRelaunchedModule(Qvr1App* app, rex::system::object_ref<rex::system::XThread> thread,
                                   rex::kernel::Handle stop_waiting);
  // Closes the launcher when it is open, once its pipeline command ended.
  void CloseLauncher();
  // Asks the UI loop to end, from any thread.
  void RequestQuit();
  // Ends a running relaunch waiter: the title is asked to end, and a guest that
  // does not end in time is no longer waited for.
  void StopRelaunchWaiter();

  std::unique_ptr<DebugOverlayDialog> debug_overlay;
  // Owned by the drawer once closed by Play or the module launch (the drawer
  // deletes closed dialogs); one still open at the end is deleted by OnShutdown.
  qvr1::launcher::LauncherDialog* launcher = nullptr;
  std::unique_ptr<qvr1::ingame::InGameMenu> ingame_menu;
  rex::ui::ImGuiDrawer* imgui_drawer = nullptr;
  bool guest_launched = false;
  std::atomic<bool> quitting{false};
  std::mutex relaunch_mutex_;  // guards relaunch_waiter and its stop event
  std::thread relaunch_waiter;
  rex::kernel::Handle relaunch_stop_waiting_ = 0;
  rex::system::object_ref<rex::system::XThread> relaunched_thread_;  // the waiter holds its own reference
  std::atomic<bool> launch_requested_{false};
};
