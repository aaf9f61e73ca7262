// How the application configures the runtime: the GPU plug-in and the factories
// of the audio and input systems and of the kernel.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rex {

class Runtime;
namespace audio {
class AudioSystem;
}  // namespace audio
namespace input {
class InputSystem;
}  // namespace input

struct RuntimeConfig {
  std::string gpu_plugin_name;
  // Creates the audio system; the runtime dispatches its guest callbacks.
  std::function<std::shared_ptr<audio::AudioSystem>(Runtime& dispatcher)> audio_factory;
  // Creates the input system; the argument says whether a window has focus handling.
  std::function<std::shared_ptr<input::InputSystem>(bool)> input_factory;
  // Sets up the kernel's state for the runtime, before the entry image is loaded.
  std::function<void(Runtime&)> kernel_initializer;
};

}  // namespace rex
