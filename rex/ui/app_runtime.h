// What the application framework hands to the runtime and needs back from it:
// the image information, the runtime configuration, the five storage roots,
// and the runtime operations the start-up, launch and end sequences call.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "rex/cpu/function_table.h"

namespace rex::system {
class XThread;
}
namespace rex::audio {
class AudioSystem;
}
namespace rex::input {
class InputSystem;
}

namespace rex {

namespace ui {
class ImGuiDrawer;
class Window;
}  // namespace ui

struct PPCImageInfo {
  uint32_t code_base = 0;
  uint32_t code_size = 0;
  uint32_t image_base = 0;
  uint32_t image_size = 0;
  const FunctionEntry* function_table = nullptr;
  // With the switch off the runtime sets up no guest C-runtime heap.
  bool init_crt_heap = false;
  void (*image_init_callback)() = nullptr;
};

struct PathConfig {
  std::filesystem::path game_data_root;
  std::filesystem::path user_data_root;
  std::filesystem::path update_data_root;
  std::filesystem::path cache_root;
  std::filesystem::path metadata_root;
};

struct RuntimeConfig {
  std::string gpu_plugin;
  std::function<std::unique_ptr<audio::AudioSystem>(FunctionTable* dispatcher)> audio_factory;
  // The argument turns keyboard/mouse controller emulation on.
  std::function<std::unique_ptr<input::InputSystem>(bool keyboard_mouse)> input_factory;
  std::function<void()> kernel_initializer;
};

// The runtime as the framework drives it. Status results are 0 on success,
// otherwise a status code the framework reports in hexadecimal.
class AppRuntime {
 public:
  virtual ~AppRuntime() = default;
  virtual uint32_t Setup(const PPCImageInfo& image, const RuntimeConfig& config) = 0;
  virtual uint32_t LoadEntryImage(const std::string& guest_path) = 0;
  // The guest main thread, created suspended; null when it cannot be made.
  virtual system::XThread* PrepareModuleLaunch() = 0;
  virtual void ResumeModuleThread(system::XThread* thread) = 0;
  // Blocks until the thread has ended.
  virtual void WaitForModuleThread(system::XThread* thread) = 0;
  virtual void TerminateTitle() = 0;
  virtual void SetDisplayWindow(ui::Window* window) = 0;
  virtual void SetImGuiDrawer(ui::ImGuiDrawer* drawer) = 0;
};

// Makes the runtime for the given roots; the runtime library registers it.
using AppRuntimeFactory = std::function<std::unique_ptr<AppRuntime>(const PathConfig& paths)>;
void SetAppRuntimeFactory(AppRuntimeFactory factory);
const AppRuntimeFactory& GetAppRuntimeFactory();

}  // namespace rex
