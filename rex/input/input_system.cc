/*
 * Puts several input drivers behind one interface. Events go to every driver, while a state read
 * or a vibration request stops at the first driver that reports success, so the order of AddDriver
 * calls sets the priority. mutex_ is held across the driver calls, so a driver must not call back
 * into this object.
 */
#include "rex/input/input_system.h"

#include "rex/input/keyboard_mouse_driver.h"
#include "rex/input/sdl_controller_driver.h"

namespace rex::input {

// Detaching keeps the window from calling a destroyed listener. An attached window must still
// exist at this point.
InputSystem::~InputSystem() { AttachToWindow(nullptr); }

void InputSystem::AddDriver(std::unique_ptr<InputDriver> driver) {
  std::lock_guard lock(mutex_);
  drivers_.push_back(std::move(driver));
}

void InputSystem::AttachToWindow(ui::Window* window) {
  if (window_) window_->RemoveInputListener(this);
  window_ = window;
  if (window_) window_->AddInputListener(this);
}

uint32_t InputSystem::GetState(uint32_t user_index, X_INPUT_STATE* state) {
  // Drivers get a state pointer that was checked for null here.
  if (user_index >= kMaxUsers || !state) return X_ERROR_BAD_ARGUMENTS;
  std::lock_guard lock(mutex_);
  for (auto& driver : drivers_) {
    if (driver->GetState(user_index, state) == X_ERROR_SUCCESS) return X_ERROR_SUCCESS;
  }
  return X_ERROR_DEVICE_NOT_CONNECTED;
}

uint32_t InputSystem::SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration) {
  if (user_index >= kMaxUsers) return X_ERROR_BAD_ARGUMENTS;
  std::lock_guard lock(mutex_);
  for (auto& driver : drivers_) {
    if (driver->SetState(user_index, vibration) == X_ERROR_SUCCESS) return X_ERROR_SUCCESS;
  }
  return X_ERROR_DEVICE_NOT_CONNECTED;
}

void InputSystem::OnRawEvent(const SDL_Event& event) {
  std::lock_guard lock(mutex_);
  for (auto& driver : drivers_) driver->HandleEvent(event);
}

std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool keyboard_mouse) {
  auto system = std::make_unique<InputSystem>();
  system->AddDriver(std::make_unique<SdlControllerDriver>());
  if (keyboard_mouse) system->AddDriver(std::make_unique<KeyboardMouseDriver>());
  return system;
}

}  // namespace rex::input
