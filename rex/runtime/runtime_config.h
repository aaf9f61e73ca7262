// How the application configures the runtime: the GPU plug-in, the factories
// of the audio and input systems, the kernel initialiser, and how the layers
// above the runtime join it and leave it.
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
  // The layers above the runtime (the SDK stand-in) join it as it is set up,
  // and leave it as it goes.
  std::function<void(Runtime&)> join;
  std::function<void(Runtime&)> leave;
};

}  // namespace rex
