// The input system: asks its drivers in order for a user's controller state
// (the first connected one answers) and passes vibration on. Attached to the
// window, it receives the UI loop's events; state reads may come from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "rex/input/input_driver.h"
#include "rex/ui/window.h"

namespace rex::input {

class InputSystem : public ui::WindowInputListener {
 public:
  InputSystem() = default;
  ~InputSystem() override;

  void AddDriver(std::unique_ptr<InputDriver> driver);
  // Receives the window's events from now on; null detaches.
  void AttachToWindow(ui::Window* window);

  uint32_t GetState(uint32_t user_index, X_INPUT_STATE* state);
  uint32_t SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration);

  void OnRawEvent(const SDL_Event& event) override;

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<InputDriver>> drivers_;
  ui::Window* window_ = nullptr;
};

// Game controllers first, then (when asked for) keyboard/mouse emulation.
std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool keyboard_mouse);

}  // namespace rex::input
