// How the application configures the runtime: the GPU plug-in and the factories
// of the audio and input systems and the kernel initialiser.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rex {

class FunctionTable;
class Runtime;
namespace audio {
class AudioSystem;
}  // namespace audio
namespace input {
class InputSystem;
}  // namespace input

struct RuntimeConfig {
  std::string gpu_plugin_name;
  // Creates the audio system; its guest callbacks are dispatched through the function table.
  std::function<std::unique_ptr<audio::AudioSystem>(FunctionTable* dispatcher)> audio_factory;
  // Creates the input system; the argument turns keyboard/mouse controller emulation on.
  std::function<std::unique_ptr<input::InputSystem>(bool keyboard_mouse)> input_factory;
  // Sets up the kernel's state for the runtime (rex::kernel::InitializeKernel), before
  // the entry image is loaded. Without it the runtime has no kernel state.
  std::function<void(Runtime&)> kernel_initializer;
};

}  // namespace rex
