// The application framework over the windowed application: start-up (paths,
// presentation with window, presenter and ImGui layer, the runtime, the module
// launch), the module thread that waits for the guest main thread, the window's
// closing, and the end sequence. The program derives from it and overrides hooks.
//
// The module thread waits on the guest main thread through the kernel. The end
// sequence asks a guest that still runs to end (the title is terminated) and gives
// it a few seconds; one that does not end is left running, so that the end never
// waits for it forever. Losing the display, or the window destroyed from
// outside, ends the title the same way and exits with code 1; game data the
// game cannot run without is shown in an error box, then the program exits
// with code 1.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "rex/runtime/runtime.h"
#include "rex/ui/gl_presenter.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/window.h"
#include "rex/ui/windowed_app.h"

namespace rex {

namespace ui {
class FrameworkOverlays;
}

class ReXApp : public ui::WindowedApp, public ui::WindowListener, public ui::WindowInputListener {
 public:
  ~ReXApp() override;

  bool OnInitialize() override;
  // One turn of the UI loop: waits for events, queued calls or a new guest frame,
  // and paints only when something may have changed: an event (and the
  // kSettleFrames after it), a new guest frame, a dialog that wants every frame,
  // or kIdleRefreshMs without a paint (for what changes on its own); a paint
  // shows a frame only when the window's picture changed (gl_presenter.h). The
  // log files are flushed every kLogFlushInterval or so.
  void OnLoopTurn() override;
  void OnDestroy() override;

  // Queues the module launch for a later turn of the UI loop.
  virtual void LaunchModule();

  // The window's close request; true lets it close.
  bool OnWindowCloseRequested() override { return true; }
  // The window is closing: the title is terminated and the process ends at once with code 0.
  void OnClosing() override;
  void OnKeyDown(const ui::VirtualKey& key, bool repeat) override;

  // One turn of the loop that always paints: events, queued calls, one paint
  // (shown when the picture changed); with capture set, the frame is drawn and
  // read back into it.
  void StepFrame(ui::FrameImage* capture = nullptr);

  Runtime* runtime() const { return runtime_.get(); }
  ui::Window* window() const { return window_.get(); }
  ui::GLPresenter* presenter() const { return presenter_.get(); }
  ui::ImGuiDrawer* imgui_drawer() const { return imgui_drawer_.get(); }
  const PathConfig& paths() const { return paths_; }
  const RuntimeConfig& runtime_config() const { return config_; }
  const PPCImageInfo& image_info() const { return image_info_; }
  // Where the log files go ("logs" beside the executable) unless the flag log_file names a file.
  std::filesystem::path log_folder() const;

 protected:
  ReXApp(ui::WindowedAppContext& context, std::string name, PPCImageInfo image_info, std::string usage = {});

  // Hooks, in the order the framework calls them.
  virtual void OnConfigurePaths(PathConfig& /*paths*/) {}
  virtual void OnPreSetup(RuntimeConfig& /*config*/) {}
  virtual void OnCreateDialogs(ui::ImGuiDrawer* /*drawer*/) {}
  // The start gate: hands the configuration back when start-up may go on.
  virtual RuntimeConfig& OnStartGate(RuntimeConfig& config) { return config; }
  virtual void OnConfigureEntryPath(std::string& /*guest_path*/) {}
  virtual void OnPostSetup() {}
  virtual void OnPreLaunchModule() {}
  virtual void OnPostLaunchModule(system::XThread* /*thread*/) {}
  virtual void OnGuestThreadExit(system::XThread* /*thread*/) {}
  virtual void OnShutdown() {}

  // Shows an error to the user (message box) and logs it.
  void ReportStartError(const std::string& message);

 private:
  bool SetupEnvironment();
  bool SetupPresentation();
  void SetupOverlays();
  // Handles the pending events (waiting at most timeout_ms for one); true when any arrived.
  bool HandleEvents(uint32_t timeout_ms);
  uint32_t MillisecondsUntilPaintDue() const;
  void PaintFrame(ui::FrameImage* capture);
  // Applies the flags vsync (when it changed) and frame_cap to the window and presenter.
  void FollowPresentationFlags();
  // How many frames were shown and at what rate (a log line).
  void LogPresentationSummary() const;
  bool ConstructRuntime();
  void RunDeferredLaunch();
  void ModuleThreadMain();
  void JoinModuleThread();
  void TerminateTitle();
  // The display or the window is gone: the title ends as for a closed window, and its threads and
  // the runtime's end in order (nothing that draws is touched); the process then
  // exits with code 1 (display_loss.h).
  void EndAfterDisplayLoss();
  // Game data the game cannot run without (game_data_failure.h), on the thread that met it: the
  // message in an error box, then the process exits with code 1.
  [[noreturn]] void EndAfterGameDataFailure(const std::string& message);

  PPCImageInfo image_info_;
  PathConfig paths_;
  RuntimeConfig config_;
  std::unique_ptr<ui::Window> window_;
  std::unique_ptr<ui::GLPresenter> presenter_;
  std::optional<bool> vsync_applied_;
  bool vsync_in_force_ = false;
  static constexpr int kSettleFrames = 3;
  static constexpr uint32_t kIdleRefreshMs = 500;
  int settle_frames_ = 0;
  std::chrono::steady_clock::time_point last_paint_{};
  static constexpr std::chrono::seconds kLogFlushInterval{1};
  std::chrono::steady_clock::time_point last_log_flush_{};
  std::unique_ptr<ui::ImGuiDrawer> imgui_drawer_;
  std::unique_ptr<ui::FrameworkOverlays> overlays_;
  std::unique_ptr<Runtime> runtime_;
  // The guest main thread the module thread waits for, and the kernel event that
  // lets the end sequence stop that wait when the guest does not end.
  system::object_ref<system::XThread> guest_main_thread_;
  kernel::Handle stop_waiting_ = 0;
  std::thread module_thread_;
  // The program is ending: the module thread asks the UI loop for nothing more,
  // and a launch still queued is dropped.
  std::atomic<bool> closing_{false};
};

}  // namespace rex
