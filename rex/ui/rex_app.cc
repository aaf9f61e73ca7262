/*
 * Drives the application from start-up to its end, with the UI loop on one thread and a module
 * thread that waits for the guest. OnInitialize builds paths, configuration, window, presenter,
 * overlays and runtime in that order, then queues the launch. Each OnLoopTurn handles events and
 * paints if a paint is due. The ending runs through OnDestroy, through EndAfterDisplayLoss, or
 * through an immediate process exit in OnClosing and EndAfterGameDataFailure. The flag closing_ is
 * what the threads share: once set, queued launches are dropped and the module thread no longer
 * asks the loop to quit.
 */
#include "rex/ui/rex_app.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "rex/audio/sdl_audio_system.h"
#include "rex/cvar/cvar.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/input/input_system.h"
#include "rex/kernel/kernel.h"
#include "rex/logging/log.h"
#include "rex/logging/log_setup.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/ui/display_loss.h"
#include "rex/ui/framework_overlays.h"
#include "rex/ui/game_data_failure.h"
#include "rex/ui/key_binds.h"
#include "rex/ui/message_box.h"

namespace rex {
namespace {

constexpr const char* kGpuPluginName = "xenos";
constexpr const char* kEntryImagePath = "game:\\default.xex";
constexpr const char* kEntryImageFile = "default.xex";
// How long the end sequence lets a guest main thread run on after the title was
// asked to terminate before the module thread stops waiting for it.
constexpr uint32_t kGuestEndGraceMs = 5000;

std::filesystem::path RootFromFlag(const std::string& value, const std::filesystem::path& fallback) {
  return value.empty() ? fallback : std::filesystem::path(value);
}

RuntimeConfig DefaultRuntimeConfig() {
  RuntimeConfig config;
  config.gpu_plugin_name = kGpuPluginName;
  config.audio_factory = [](FunctionTable* dispatcher) { return audio::sdl::SDLAudioSystem::Create(dispatcher); };
  config.input_factory = [](bool keyboard_mouse) { return input::CreateDefaultInputSystem(keyboard_mouse); };
  config.kernel_initializer = kernel::InitializeKernel;
  return config;
}

}  // namespace

ReXApp::ReXApp(ui::WindowedAppContext& context, std::string name, PPCImageInfo image_info, std::string usage)
    : WindowedApp(context, std::move(name), std::move(usage)), image_info_(std::move(image_info)) {}

// Destroying a std::thread that is still joinable ends the program, so this covers paths that did
// not join it before; after OnDestroy it does nothing.
ReXApp::~ReXApp() { JoinModuleThread(); }

void ReXApp::ReportStartError(const std::string& message) {
  log::Core().error("{}", message);
  ui::ShowErrorMessageBox(window_.get(), name(), message);
}

bool ReXApp::OnInitialize() {
  if (!SetupEnvironment() || !SetupPresentation()) return false;
  // The gate runs once the window and dialogs exist but before the runtime is made, so changes it
  // makes to the configuration still reach Runtime::Setup.
  config_ = OnStartGate(config_);
  if (!ConstructRuntime()) return false;
  LaunchModule();
  return true;
}

bool ReXApp::SetupEnvironment() {
  std::filesystem::path home = std::getenv("HOME") ? std::getenv("HOME") : ".";
  paths_.game_data_root = FLAGS_game_data_root_storage_();
  paths_.user_data_root = RootFromFlag(FLAGS_user_data_root_storage_(), home / name());
  paths_.update_data_root = FLAGS_update_data_root_storage_();
  // Falls back to a folder under the user root just chosen. With HOME=/home/u, the name demo and
  // both flags empty, the roots are /home/u/demo and /home/u/demo/cache. The hook below gets
  // finished values, so moving the user root there does not move the cache.
  paths_.cache_root = RootFromFlag(FLAGS_cache_root_storage_(), paths_.user_data_root / "cache");
  paths_.metadata_root = FLAGS_metadata_root_storage_();
  OnConfigurePaths(paths_);
  // Comes after the hook, so the mods root follows a game data root the program has changed.
  filesystem::AfsSetModsRoot(filesystem::ModsRootFor(paths_.game_data_root));
  std::filesystem::path config_file = filesystem::GetExecutableFolder() / (name() + ".toml");
  std::error_code error;
  // A missing file is no error, and one that cannot be loaded is only logged; start-up goes on
  // either way.
  if (std::filesystem::exists(config_file, error)) {
    std::string reason;
    if (!cvar::LoadConfig(config_file, &reason)) {
      log::Core().error("Configuration file {} not applied: {}", config_file.string(), reason);
    }
  }
  const std::filesystem::path log_file = InitLogging(name(), log_folder());
  if (!log_file.empty()) log::Core().info("Logging to {}", log_file.string());
  return true;
}

std::filesystem::path ReXApp::log_folder() const { return filesystem::GetExecutableFolder() / "logs"; }

bool ReXApp::SetupPresentation() {
  config_ = DefaultRuntimeConfig();
  OnPreSetup(config_);
  // The hook above may have changed the name, and just this one is accepted. No window exists yet,
  // so the error box has no parent.
  if (config_.gpu_plugin_name != kGpuPluginName) {
    ReportStartError(fmt::format("Failed to load GPU plugin '{}' (backend '{}'). See log for details.",
                                 config_.gpu_plugin_name, FLAGS_gpu_backend_storage_()));
    return false;
  }
  std::string error;
  window_ = ui::Window::Create(name(), ui::Window::kDefaultWidth, ui::Window::kDefaultHeight,
                               FLAGS_fullscreen_storage_(), &error);
  if (!window_) {
    ReportStartError(error);
    return false;
  }
  window_->AddListener(this);
  window_->AddInputListener(this);
  // Both callbacks registered here capture this, so OnDestroy has to withdraw them before the
  // object goes.
  ui::WatchDisplayLoss([this] { EndAfterDisplayLoss(); });
  ui::SetGameDataFailureEnding([this](const std::string& message) { EndAfterGameDataFailure(message); });
  presenter_ = std::make_unique<ui::GLPresenter>(window_.get());
  // Captures the context instead of the application, so a call from another thread touches no
  // member of this object.
  presenter_->SetNewFrameListener([context = &app_context()] { context->Wake(); });
  FollowPresentationFlags();
  SetupOverlays();
  return true;
}

void ReXApp::FollowPresentationFlags() {
  const bool vsync = FLAGS_vsync_storage_();
  // vsync_applied_ starts empty, so the first call always sets the window. The request is
  // remembered even when the window refuses it: it is not repeated each paint, and the presenter
  // is told that vsync is off.
  if (!vsync_applied_ || *vsync_applied_ != vsync) {
    vsync_applied_ = vsync;
    vsync_in_force_ = window_->SetVsync(vsync) && vsync;
  }
  presenter_->SetPacing(FLAGS_frame_cap_storage_(), vsync_in_force_);
}

void ReXApp::LogPresentationSummary() const {
  // A rate needs two frames and a positive time. The count of intervals is one less than that of
  // frames, so 121 frames in 2 s make 60 per second.
  if (!presenter_ || presenter_->shown_frames() < 2 || presenter_->shown_seconds() <= 0) return;
  const double seconds = presenter_->shown_seconds();
  log::Core().info(
      "Presented {} frames in {:.2f} s ({:.2f} per second) while the game presented {}; {} paints "
      "showed nothing new",
      presenter_->shown_frames(), seconds, static_cast<double>(presenter_->shown_frames() - 1) / seconds,
      presenter_->guest_frames_while_shown(), presenter_->unchanged_paints());
}

void ReXApp::SetupOverlays() {
  imgui_drawer_ = std::make_unique<ui::ImGuiDrawer>(window_.get());
  overlays_ = std::make_unique<ui::FrameworkOverlays>(imgui_drawer_.get(), presenter_.get());
  OnCreateDialogs(imgui_drawer_.get());
}

bool ReXApp::ConstructRuntime() {
  std::error_code error;
  // The folder and the image are checked before the runtime is made, so that the user sees the
  // path at fault and not just a status code.
  if (!std::filesystem::is_directory(paths_.game_data_root, error)) {
    ReportStartError(fmt::format("--game_data_root does not exist: {}", paths_.game_data_root.string()));
    return false;
  }
  std::filesystem::path entry_file = paths_.game_data_root / kEntryImageFile;
  if (!std::filesystem::exists(entry_file, error)) {
    ReportStartError(fmt::format("Entrypoint XEX not found: {}", entry_file.string()));
    return false;
  }
  runtime_ = std::make_unique<Runtime>(paths_);
  uint32_t status = runtime_->Setup(image_info_, config_);
  if (status != kStatusSuccess) {
    log::Core().error("Runtime setup failed: {:08X}", status);
    return false;
  }
  // The runtime's input system receives the window's events from now on.
  runtime_->set_display_window(window_.get());
  std::string entry_path = kEntryImagePath;
  OnConfigureEntryPath(entry_path);
  // The hook may have named another image than the one checked above, so this status is what
  // decides.
  status = runtime_->LoadEntryImage(entry_path);
  if (status != kStatusSuccess) {
    ReportStartError(fmt::format("Failed to load XEX ({}): {:08X}", entry_path, status));
    return false;
  }
  OnPostSetup();
  return true;
}

void ReXApp::LaunchModule() {
  app_context().CallInUIThreadDeferred([this] { RunDeferredLaunch(); });
}

void ReXApp::RunDeferredLaunch() {
  // A launch still queued when the program ends is dropped: the end sequence has
  // already waited for the module, and nothing it starts would be waited for.
  if (closing_) {
    log::Core().warn("Module launch dropped: the program is ending");
    return;
  }
  // One module thread per application: a second launch request while the
  // module runs (or after it ran) is refused.
  if (module_thread_.joinable()) {
    log::Core().warn("Module launch ignored: the module was already launched");
    return;
  }
  try {
    OnPreLaunchModule();
    system::object_ref<system::XThread> thread;
    if (runtime_) thread = runtime_->PrepareModuleLaunch();
    // Thrown to reach the handler below, so a missing runtime or thread is logged and quits the
    // loop like any other launch failure.
    if (!thread) throw std::runtime_error("the runtime made no guest main thread");
    OnPostLaunchModule(thread.get());
    // Resumed only after the hook, which can therefore still prepare the thread.
    thread->Resume();
    // The event and the guest thread reference are stored before the module thread starts, because
    // it reads both without a lock.
    stop_waiting_ = kernel::CreateEvent(/*manual_reset=*/true, /*initially_signalled=*/false);
    guest_main_thread_ = std::move(thread);
    module_thread_ = std::thread([this] { ModuleThreadMain(); });
  } catch (const std::exception& exception) {
    log::Core().error("Exception in deferred launch: {}", exception.what());
    app_context().QuitFromUIThread();
  }
}

void ReXApp::ModuleThreadMain() {
  try {
    const kernel::Handle waits[] = {guest_main_thread_->handle(), stop_waiting_};
    // Waits for whichever handle comes first. Index 0 is the guest thread, so kWaitObject0 means
    // that the guest ended by itself or on request, and another result that the wait was given up.
    if (kernel::WaitForMultiple(waits, /*wait_all=*/false, kernel::kInfinite) == kernel::kWaitObject0) {
      OnGuestThreadExit(guest_main_thread_.get());
      log::Core().info("Execution complete");
    } else {
      log::Core().error("The guest main thread did not end after the title was terminated; it is left running");
    }
  } catch (const std::exception& exception) {
    log::Core().error("Exception in module thread: {}", exception.what());
  }
  // During the ending the UI thread may be blocked in JoinModuleThread, and the loop is stopping
  // anyway.
  if (!closing_) {
    app_context().CallInUIThread([this] { app_context().QuitFromUIThread(); });
  }
}

// Polls the guest, then terminates the title, then allows up to 5000 ms, and only after that
// signals the event that frees the module thread. Once joined, the thread is no longer joinable,
// so a second call returns at once.
void ReXApp::JoinModuleThread() {
  if (!module_thread_.joinable()) return;
  // A guest still running here is asked to end; one that does not end in time is
  // left running, so that the end sequence never waits for it forever.
  const uint32_t now = 0;
  // A timeout of zero only asks whether the guest has ended, without waiting.
  if (guest_main_thread_->Wait(0, 0, 0, &now) != kernel::kWaitObject0) {
    TerminateTitle();
    if (guest_main_thread_->Wait(0, 0, 0, &kGuestEndGraceMs) != kernel::kWaitObject0) {
      kernel::SetEvent(stop_waiting_);
    }
  }
  module_thread_.join();
  // Closed after the join, since until then the module thread may still be waiting on this handle.
  kernel::CloseHandle(stop_waiting_);
  stop_waiting_ = 0;
  guest_main_thread_.reset();
}

void ReXApp::TerminateTitle() {
  // Start-up may have failed before there was a runtime or a kernel state.
  if (runtime_ && runtime_->kernel_state()) runtime_->kernel_state()->TerminateTitle();
}

void ReXApp::OnClosing() {
  log::Core().info("Window closing, shutting down...");
  LogPresentationSummary();
  // Set before the title is terminated, because the guest's end wakes the module thread, which
  // then checks this flag.
  closing_ = true;
  TerminateTitle();
  log::Core().info("Title terminated; hard-exiting process.");
  // std::_Exit runs no destructors or exit handlers, so log lines still buffered have to be
  // written here.
  log::FlushAll();
  std::_Exit(0);
}

void ReXApp::EndAfterDisplayLoss() {
  log::Core().error("Ending the title: the display or the window is gone");
  closing_ = true;  // the module thread asks the UI loop for nothing any more
  OnWindowCloseRequested();
  // The module thread is joined before OnShutdown here, while OnDestroy calls that hook first; an
  // override must work in both orders.
  JoinModuleThread();
  OnShutdown();
  runtime_.reset();
}

void ReXApp::EndAfterGameDataFailure(const std::string& message) {
  // The box has no parent window: this is the game's thread, not the UI thread that owns the window.
  ui::ShowErrorMessageBox(nullptr, name(), message);
  log::Core().error("Exiting after the game data error");
  log::FlushAll();
  std::_Exit(1);
}

void ReXApp::OnKeyDown(const ui::VirtualKey& key, bool repeat) {
  // A held key fires its binds once, not at each repeat.
  if (!repeat) ui::DispatchKeyBind(key);
}

bool ReXApp::HandleEvents(uint32_t timeout_ms) {
  const bool handled = app_context().PumpEvents(timeout_ms, [this](const SDL_Event& event) {
    if (imgui_drawer_) imgui_drawer_->ProcessEvent(event);
    if (window_) window_->HandleEvent(event);
    if (event.type == SDL_WINDOWEVENT && presenter_) presenter_->RedrawWindow();
  });
  // Each turn with events restarts the count and each paint takes one off, so the last event is
  // followed by three paints without a wait, its own turn's included. That gives dialogs frames in
  // which to settle.
  if (handled) settle_frames_ = kSettleFrames;
  return handled;
}

// Zero means paint now. Otherwise it is what remains of the idle interval: 180 ms after the last
// paint it returns 320, and from 500 ms on it returns 0. With no presenter nothing can be painted,
// so the loop simply waits the full interval.
uint32_t ReXApp::MillisecondsUntilPaintDue() const {
  if (!presenter_) return kIdleRefreshMs;
  if (settle_frames_ > 0 || presenter_->HasNewFrame() || (imgui_drawer_ && imgui_drawer_->WantsContinuousFrames())) {
    return 0;
  }
  const auto since = std::chrono::steady_clock::now() - last_paint_;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return waited >= kIdleRefreshMs ? 0 : static_cast<uint32_t>(kIdleRefreshMs - waited);
}

void ReXApp::PaintFrame(ui::FrameImage* capture) {
  if (!presenter_ || app_context().HasQuitFromUIThread()) return;
  FollowPresentationFlags();
  presenter_->Paint(imgui_drawer_.get(), capture);
  // Taken after the paint, so time spent inside it does not count towards the idle interval.
  last_paint_ = std::chrono::steady_clock::now();
  if (settle_frames_ > 0) --settle_frames_;
}

void ReXApp::StepFrame(ui::FrameImage* capture) {
  HandleEvents(0);
  PaintFrame(capture);
}

void ReXApp::OnLoopTurn() {
  ui::EndIfDisplayLost();
  const bool handled = HandleEvents(MillisecondsUntilPaintDue());
  // Asked again after the wait, since a new guest frame or the passing time may have made a paint
  // due without any event.
  if (handled || MillisecondsUntilPaintDue() == 0) PaintFrame(nullptr);
  const auto now = std::chrono::steady_clock::now();
  // Checked once per turn, so a turn that waits long makes the interval longer than a second.
  if (now - last_log_flush_ >= kLogFlushInterval) {
    log::FlushAll();
    last_log_flush_ = now;
  }
}

void ReXApp::OnDestroy() {
  // Comes first, so that a launch run by ExecutePendingCalls below is dropped instead of starting
  // a guest.
  closing_ = true;
  ui::ForgetDisplayLoss();
  ui::SetGameDataFailureEnding({});
  LogPresentationSummary();
  OnShutdown();
  // The overlays were given plain pointers to the drawer and the presenter, so they go before
  // both.
  overlays_.reset();  // the framework's own binds and overlays
  imgui_drawer_.reset();
  if (runtime_) runtime_->set_imgui_drawer(nullptr);
  presenter_.reset();
  // Comes before the runtime is released, because ending the guest goes through its kernel state.
  JoinModuleThread();
  app_context().ExecutePendingCalls();
  // The runtime's input system leaves the window before the window goes.
  if (runtime_) runtime_->set_display_window(nullptr);
  if (window_) {
    window_->RemoveInputListener(this);
    window_->RemoveListener(this);
  }
  // The drawer and presenter made from this window are already gone; the drawer needs its GL
  // context to shut down.
  window_.reset();
  runtime_.reset();
}

}  // namespace rex
