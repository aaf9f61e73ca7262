#include "src/main/qvr1_app.h"

#include <exception>

#include "game/framework/crt_startup.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/kernel/sync_objects.h"
#include "rex/kernel/wait.h"
#include "rex/logging/log.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/kernel_state.h"
#include "rex/runtime/runtime.h"
#include "rex/ui/key_binds.h"
#include "sdk/runtime/runtime_link.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/crash/crash_handler.h"
#include "src/main/game_directory.h"
#include "src/main/host/debug_output.h"
#include "src/main/prune_files.h"
#include "src/region/region_mount.h"

namespace {

using qvr1::host::DebugOutput;

// How long the end of the application waits for a relaunched guest to end after
// the title was asked to end, before it stops waiting for it.
constexpr uint32_t kRelaunchedGuestGraceMs = 2000;

constexpr const char* kInGameMenuBind = "bind_qvr1_ingame";

rex::PPCImageInfo GameImageInfo() {
  rex::PPCImageInfo info;
  info.code_base = 0x82080000;
  info.code_size = 0x21DA00;
  info.image_base = 0x82000000;
  info.image_size = 0x690000;
  info.function_table = nullptr;  // every area registers its functions itself
  info.init_crt_heap = false;
  info.entry_function = kCrtStartupName;  // the game layer's C runtime start-up
  return info;
}

}  // namespace

std::unique_ptr<rex::ui::WindowedApp> Qvr1App::Create(rex::ui::WindowedAppContext& context) {
  return std::make_unique<Qvr1App>(context);
}

Qvr1App::Qvr1App(rex::ui::WindowedAppContext& context) : ReXApp(context, "qvr1", GameImageInfo(), "[game_directory]") {
  DebugOutput("Qvr1App constructor START\n");
  positional_option_names().push_back("game_directory");
  DebugOutput("Qvr1App constructor END\n");
}

Qvr1App::~Qvr1App() { StopRelaunchWaiter(); }

void Qvr1App::OnConfigurePaths(rex::PathConfig& paths) {
  DebugOutput("OnConfigurePaths START\n");
  const std::filesystem::path executable_folder = rex::filesystem::GetExecutableFolder();
  rex::log::Core().info("OnConfigurePaths - exe_dir: {}", executable_folder.string());
  const std::filesystem::path root = qvr1::FindGameDataRoot(executable_folder, GetPositionalOption("game_directory"));
  rex::log::Core().info("OnConfigurePaths - game_dir final: {}", root.string());
  paths.game_data_root = root;
  // The program's own folders, whatever the root flags say.
  paths.user_data_root = executable_folder / "user_data" / "qvr1";
  paths.cache_root = paths.user_data_root / "cache";
  rex::log::Core().info("OnConfigurePaths - user data: {}", paths.user_data_root.string());
  paths.metadata_root = executable_folder / "metadata";
  rex::log::Core().info("OnConfigurePaths - game_data_root set to: {}", root.string());
  DebugOutput("OnConfigurePaths END\n");
}

void Qvr1App::OnPreSetup(rex::RuntimeConfig& config) {
  DebugOutput("OnPreSetup START\n");
  // The framework's defaults are this program's choices: the "xenos" GPU plug-in,
  // SDL audio, the default input system and the kernel initialiser.
  config.gpu_plugin_name = "xenos";
  sdk::LinkToRuntime(config);
  DebugOutput("OnPreSetup END\n");
  qvr1::settings::LoadUserSettings();
  qvr1::settings::ApplyUserSettingsToSdk();
}

void Qvr1App::OnCreateDialogs(rex::ui::ImGuiDrawer* drawer) {
  DebugOutput("OnCreateDialogs START\n");
  if (!debug_overlay) debug_overlay = std::make_unique<DebugOverlayDialog>(drawer);
  imgui_drawer = drawer;
  if (!launcher) launcher = new qvr1::launcher::LauncherDialog(drawer, [this] { HandlePlay(); });
  rex::ui::RegisterBind(kInGameMenuBind, "F10", "Toggle in-game dev overlay", [this] { ToggleInGameMenu(); });
  DebugOutput("OnCreateDialogs END\n");
}

void Qvr1App::OnPostSetup() {
  DebugOutput("OnPostSetup START\n");
  rex::log::Core().info("OnPostSetup - Runtime initialized, graphics system should be ready");
  SetupCrashHandler();
  // The logs are pruned where the framework writes them, whatever the current folder.
  PruneOldFiles(log_folder(), "qvr1_", 10);
  PruneOldFiles(std::filesystem::current_path(), "crash_", 3);
  DebugOutput("OnPostSetup END\n");
  if (rex::Runtime* runtime = this->runtime()) {
    DebugOutput(runtime->has_graphics_system() ? "Graphics system: YES\n" : "Graphics system: NO\n");
    if (runtime->has_graphics_system()) DebugOutput(runtime->has_presenter() ? "Presenter: YES\n" : "Presenter: NO\n");
  }
}

void Qvr1App::LaunchModule() {
  if (!FLAGS_qvr1_skip_launcher_storage_()) {
    rex::log::Core().info("qvr1: launcher shown, waiting for Play");
    return;
  }
  rex::log::Core().info("qvr1: skip_launcher set, booting directly");
  launch_requested_ = true;
  ReXApp::LaunchModule();
}

void Qvr1App::CloseLauncher() {
  if (!launcher) return;
  launcher->WaitForPipeline();
  launcher->Close();  // the drawer deletes it after the frame
  launcher = nullptr;
}

void Qvr1App::HandlePlay() {
  CloseLauncher();
  // A direct start is queued before the launcher's first frame; a Play pressed
  // before it runs must not launch a second time.
  if (launch_requested_.exchange(true)) {
    rex::log::Core().warn("qvr1: Play ignored, the game was already started");
    return;
  }
  try {
    rex::filesystem::AfsResetModCache();
    ReXApp::LaunchModule();
  } catch (const std::exception& exception) {
    rex::log::Core().error("qvr1: exception in Play handler: {}", exception.what());
  } catch (...) {
    rex::log::Core().error("qvr1: unknown exception in Play handler");
  }
}

void Qvr1App::ToggleInGameMenu() {
  if (!guest_launched) return;
  if (ingame_menu) {
    ingame_menu.reset();
  } else {
    ingame_menu = std::make_unique<qvr1::ingame::InGameMenu>(imgui_drawer, presenter());
  }
}

void Qvr1App::OnPreLaunchModule() {
  DebugOutput("OnPreLaunchModule START\n");
  rex::log::Core().info("OnPreLaunchModule - about to launch guest thread");
  qvr1::ApplyRegionMount();
  DebugOutput("OnPreLaunchModule END\n");
}

void Qvr1App::OnPostLaunchModule(rex::system::XThread* /*thread*/) {
  DebugOutput("OnPostLaunchModule START\n");
  rex::log::Core().info("OnPostLaunchModule - guest thread created and resumed");
  guest_launched = true;
  // After a direct start the launcher has nothing more to offer: it goes once the
  // game runs (the in-game menu and the overlays stay).
  CloseLauncher();
  if (rex::Runtime* runtime = this->runtime()) {
    DebugOutput("OnPostLaunchModule - runtime available\n");
    if (window()) {
      runtime->set_display_window(window());
      DebugOutput("Set display window on runtime\n");
    } else {
      DebugOutput("Window is null!\n");
    }
    if (imgui_drawer) {
      runtime->set_imgui_drawer(imgui_drawer);
      DebugOutput("Set ImGui drawer on runtime\n");
    } else {
      DebugOutput("ImGui drawer is null!\n");
    }
  } else {
    DebugOutput("Runtime is null!\n");
  }
  DebugOutput("OnPostLaunchModule END\n");
}

void Qvr1App::OnGuestThreadExit(rex::system::XThread* /*thread*/) {
  rex::log::Logger& log = rex::log::Core();
  // The program is closing: the title ended because it was asked to, and nothing is relaunched.
  if (quitting) {
    log.info("the title ended as the program closes");
    return;
  }
  log.critical("=== GUEST THREAD EXITED ===");
  log.critical(
      "This should not happen during normal gameplay - likely XamLoaderTerminateTitle called for module transition");
  log.info("Attempting to relaunch module after transition...");
  rex::Runtime* runtime = this->runtime();
  if (runtime == nullptr) {
    log.error("No runtime available, quitting");
    quitting = true;
    RequestQuit();
    return;
  }
  log.info("Runtime available, checking kernel state...");
  if (rex::system::KernelState* kernel_state = runtime->kernel_state()) {
    log.info("Kernel state available, checking if title is terminating...");
    log.info("terminating_title flag: {}", kernel_state->is_terminating_title() ? "true" : "false");
  } else {
    log.error("No kernel state available!");
  }
  // A waiter from an earlier relaunch is finished with first, so at most one runs.
  StopRelaunchWaiter();
  log.info("Calling LaunchModule()....");
  rex::system::object_ref<rex::system::XThread> thread = runtime->LaunchModule();
  if (!thread) {
    log.error("LaunchModule() returned null - failed to relaunch module");
    quitting = true;
    RequestQuit();
    return;
  }
  log.info("Module relaunched successfully");
  std::lock_guard lock(relaunch_mutex_);
  relaunch_stop_waiting_ = rex::kernel::CreateEvent(/*manual_reset=*/true, /*initially_signalled=*/false);
  relaunched_thread_ = thread;
  relaunch_waiter = std::thread(&Qvr1App::WaitRelaunchedModule, this, std::move(thread), relaunch_stop_waiting_);
}

void Qvr1App::WaitRelaunchedModule(Qvr1App* app, rex::system::object_ref<rex::system::XThread> thread,
                                   rex::kernel::Handle stop_waiting) {
  rex::log::Core().info("Waiting for relaunched module thread...");
  const rex::kernel::Handle waits[] = {thread->handle(), stop_waiting};
  if (rex::kernel::WaitForMultiple(waits, /*wait_all=*/false, rex::kernel::kInfinite) == rex::kernel::kWaitObject0) {
    rex::log::Core().info("Execution complete after relaunch");
  }
  if (!app->quitting) app->RequestQuit();
  thread.reset();
}

void Qvr1App::RequestQuit() {
  rex::ui::WindowedAppContext& context = app_context();
  context.CallInUIThread([&context] { context.QuitFromUIThread(); });
}

void Qvr1App::StopRelaunchWaiter() {
  std::lock_guard lock(relaunch_mutex_);
  if (!relaunch_waiter.joinable()) return;
  if (rex::Runtime* runtime = this->runtime(); runtime && runtime->kernel_state()) {
    runtime->kernel_state()->TerminateTitle();
  }
  // The waiter ends with the guest; a guest that ignores the request is no longer waited for.
  if (relaunched_thread_->Wait(0, 0, 0, &kRelaunchedGuestGraceMs) != rex::kernel::kWaitObject0) {
    rex::log::Core().error("The relaunched guest main thread did not end after the title was terminated");
    rex::kernel::SetEvent(relaunch_stop_waiting_);
  }
  relaunch_waiter.join();
  rex::kernel::CloseHandle(relaunch_stop_waiting_);
  relaunch_stop_waiting_ = 0;
  relaunched_thread_.reset();
}

bool Qvr1App::OnWindowCloseRequested() {
  rex::log::Core().info("Window close requested");
  quitting = true;
  if (rex::Runtime* runtime = this->runtime(); runtime && runtime->kernel_state()) {
    runtime->kernel_state()->TerminateTitle();
  }
  return true;
}

void Qvr1App::OnShutdown() {
  rex::log::Core().info("OnShutdown called");
  rex::ui::UnregisterBind(kInGameMenuBind);  // its callback holds this application
  // A launcher that Play did not close is deleted by nobody else; it goes before its drawer.
  delete launcher;
  launcher = nullptr;
  // The framework destroys the runtime next: a relaunched guest and its waiter end first.
  quitting = true;
  StopRelaunchWaiter();
}

void Qvr1App::SetupCrashHandler() { qvr1::crash::InstallCrashHandlers(); }

void Qvr1App::PruneOldFiles(const std::filesystem::path& folder, const std::string& prefix, size_t keep) {
  qvr1::PruneOldFiles(folder, prefix, keep);
}
