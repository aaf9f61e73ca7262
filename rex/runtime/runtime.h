// The runtime object: the five storage roots and the virtual file system over
// them, the configured subsystems, the kernel state, the entry image and the
// guest main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "rex/audio/audio_system.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/input/input_system.h"
#include "rex/loader/xex_loader.h"
#include "rex/runtime/image_info.h"
#include "rex/runtime/kernel_state.h"
#include "rex/runtime/path_config.h"
#include "rex/runtime/runtime_config.h"
#include "rex/runtime/runtime_status.h"
#include "rex/runtime/xthread.h"

namespace rex {

namespace ui {
class ImGuiDrawer;
class Window;
}  // namespace ui

// The guest device path that serves the game data root, and its short name.
inline constexpr std::string_view kGameDataDevicePath = "\\Device\\Harddisk0\\Partition1";
inline constexpr std::string_view kGameDataLink = "game:";
// The title's launch drive under the names the media library uses for it.
inline constexpr std::string_view kTitleDriveLinks[] = {"d:", "dvd:"};

class Runtime {
 public:
  // The runtime alive now, or null. There is at most one at a time.
  static Runtime* instance();

  // Mounts the game data root at kGameDataDevicePath ("game:" names it) in the
  // runtime's file system; a root that is no folder leaves it unmounted (logged).
  explicit Runtime(PathConfig paths);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Registers the image's functions, runs the kernel initialiser, hands the file
  // system to the SDK, starts the C runtime's clock and creates the audio and input
  // systems. Returns kStatusSuccess or the failure's status.
  uint32_t Setup(const PPCImageInfo& image_info, RuntimeConfig config);

  // Loads the entry image at a guest path such as "game:\default.xex" into the image
  // range. Returns kStatusSuccess, kStatusNoSuchFile (also for a file that is not a
  // regular file or that the user may not read; the log says which), or the loader's
  // status (a file larger than any container of the image is refused before it is
  // read), logged as "Failed to load XEX ({path}): {status:08X}".
  uint32_t LoadEntryImage(std::string_view guest_path);

  // Creates the guest main thread, suspended, at the image's entry point; empty on
  // failure. The caller resumes it.
  system::object_ref<system::XThread> PrepareModuleLaunch();
  // Creates the guest main thread again and resumes it; empty on failure.
  system::object_ref<system::XThread> LaunchModule();

  const PathConfig& paths() const { return paths_; }
  std::filesystem::path game_data_root_absolute() const;
  const RuntimeConfig& config() const { return config_; }
  const std::optional<loader::LoadedXex>& entry_image() const { return entry_image_; }

  // The guest file system; the application may mount its own devices in it.
  filesystem::VirtualFileSystem* file_system() { return &file_system_; }
  // Null until the kernel initialiser has run.
  system::KernelState* kernel_state() const { return kernel_state_.get(); }
  void set_kernel_state(std::unique_ptr<system::KernelState> kernel_state) { kernel_state_ = std::move(kernel_state); }

  bool has_graphics_system() const { return graphics_system_ != nullptr; }
  bool has_presenter() const { return has_graphics_system() && presenter_ != nullptr; }
  void set_graphics_system(std::shared_ptr<void> graphics_system, std::shared_ptr<void> presenter);
  audio::AudioSystem* audio_system() const { return audio_system_.get(); }
  input::InputSystem* input_system() const { return input_system_.get(); }

  // The window whose events the input system receives (null detaches it); the
  // window must outlive the time it is set.
  void set_display_window(ui::Window* window);
  ui::Window* display_window() const { return display_window_; }
  void set_imgui_drawer(ui::ImGuiDrawer* drawer) { imgui_drawer_ = drawer; }
  ui::ImGuiDrawer* imgui_drawer() const { return imgui_drawer_; }

 private:
  void MountGameData();
  // Binds the entry image's entry point to the image information's entry function.
  void BindEntryFunction();

  PathConfig paths_;
  RuntimeConfig config_;
  PPCImageInfo image_info_;
  bool set_up_ = false;
  filesystem::VirtualFileSystem file_system_;
  std::unique_ptr<system::KernelState> kernel_state_;
  std::optional<loader::LoadedXex> entry_image_;
  std::shared_ptr<void> graphics_system_;
  std::shared_ptr<void> presenter_;
  std::unique_ptr<audio::AudioSystem> audio_system_;
  std::unique_ptr<input::InputSystem> input_system_;
  ui::Window* display_window_ = nullptr;
  ui::ImGuiDrawer* imgui_drawer_ = nullptr;
};

}  // namespace rex
