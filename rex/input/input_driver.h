// One source of controller state (game controllers, keyboard and mouse).
#pragma once

#include <SDL_events.h>

#include "rex/input/input_types.h"

namespace rex::input {

class InputDriver {
 public:
  virtual ~InputDriver() = default;
  // X_ERROR_SUCCESS with the state filled, or X_ERROR_DEVICE_NOT_CONNECTED.
  virtual uint32_t GetState(uint32_t user_index, X_INPUT_STATE* state) = 0;
  virtual uint32_t SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration) = 0;
  // Every SDL event of the UI loop passes here (UI thread).
  virtual void HandleEvent(const SDL_Event& event) = 0;
};

}  // namespace rex::input
