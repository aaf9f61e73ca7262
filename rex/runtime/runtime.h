// The runtime object: the five storage roots, the configured subsystems, the
// entry image and the guest main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "rex/kernel/kernel_object.h"
#include "rex/loader/xex_loader.h"
#include "rex/runtime/image_info.h"
#include "rex/runtime/runtime_config.h"
#include "rex/runtime/runtime_status.h"

namespace rex {

struct RuntimeRoots {
  std::filesystem::path game_data;
  std::filesystem::path user_data;
  std::filesystem::path update_data;
  std::filesystem::path cache;
  std::filesystem::path metadata;
};

class Runtime {
 public:
  // The runtime alive now, or null. There is at most one at a time.
  static Runtime* instance();

  explicit Runtime(RuntimeRoots roots);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Registers the image's functions, runs the kernel initialiser and creates the
  // audio and input systems. Returns kStatusSuccess or the failure's status.
  uint32_t Setup(const PPCImageInfo& image_info, RuntimeConfig config);

  // Loads the entry image at a guest path such as "game:\default.xex" into the image
  // range. Returns kStatusSuccess, kStatusNoSuchFile, or the loader's status (logged
  // as "Failed to load XEX ({path}): {status:08X}").
  uint32_t LoadEntryImage(std::string_view guest_path);

  // The host file that a "game:\..." path names: the game data root joined with the
  // rest (backslashes as separators). Empty for other devices and for paths that
  // would leave the root.
  std::filesystem::path ResolveGamePath(std::string_view guest_path) const;

  // Creates the guest main thread, suspended, at the image's entry point. Returns
  // its handle (the caller resumes it and closes the handle), or 0 on failure.
  kernel::Handle PrepareModuleLaunch();
  // Creates the guest main thread again and resumes it; returns its handle or 0.
  kernel::Handle LaunchModule();

  // Asks the title to end: sets the terminating flag that guest code polls.
  void TerminateTitle();
  bool is_title_terminating() const { return title_terminating_.load(); }

  const RuntimeRoots& roots() const { return roots_; }
  std::filesystem::path game_data_root_absolute() const;
  const RuntimeConfig& config() const { return config_; }
  const std::optional<loader::LoadedXex>& entry_image() const { return entry_image_; }

  bool has_graphics_system() const { return graphics_system_ != nullptr; }
  bool has_presenter() const { return has_graphics_system() && presenter_ != nullptr; }
  void set_graphics_system(std::shared_ptr<void> graphics_system, std::shared_ptr<void> presenter);
  const std::shared_ptr<audio::AudioSystem>& audio_system() const { return audio_system_; }
  const std::shared_ptr<input::InputSystem>& input_system() const { return input_system_; }

  // The application's window and ImGui drawer, handed over at launch; the runtime
  // only keeps them for its subsystems.
  void set_display_window(void* window) { display_window_ = window; }
  void* display_window() const { return display_window_; }
  void set_imgui_drawer(void* drawer) { imgui_drawer_ = drawer; }
  void* imgui_drawer() const { return imgui_drawer_; }

 private:
  RuntimeRoots roots_;
  RuntimeConfig config_;
  PPCImageInfo image_info_;
  bool set_up_ = false;
  std::optional<loader::LoadedXex> entry_image_;
  std::atomic<bool> title_terminating_{false};
  std::shared_ptr<void> graphics_system_;
  std::shared_ptr<void> presenter_;
  std::shared_ptr<audio::AudioSystem> audio_system_;
  std::shared_ptr<input::InputSystem> input_system_;
  void* display_window_ = nullptr;
  void* imgui_drawer_ = nullptr;
};

}  // namespace rex
