// SDL2 game controllers on the four user ports. A controller that appears
// takes the lowest free port and keeps it until it goes away. The state of
// each port follows the controller events of the UI loop; the sticks go
// through the `deadzone` flag, vibration through the `rumble` flag.
#pragma once

#include <SDL_gamecontroller.h>

#include <array>
#include <mutex>

#include "rex/input/input_driver.h"

namespace rex::input {

class SdlControllerDriver : public InputDriver {
 public:
  SdlControllerDriver();
  ~SdlControllerDriver() override;

  uint32_t GetState(uint32_t user_index, X_INPUT_STATE* state) override;
  uint32_t SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration) override;
  void HandleEvent(const SDL_Event& event) override;

  bool IsConnected(uint32_t user_index) const;

 private:
  struct Port {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance_id = -1;
    uint32_t packet_number = 0;
    // Raw SDL values; the dead zone is applied when the state is read.
    uint16_t buttons = 0;
    int16_t axes[SDL_CONTROLLER_AXIS_MAX] = {};
  };

  void Open(int device_index);
  void Close(SDL_JoystickID instance_id);
  Port* FindPort(SDL_JoystickID instance_id);

  bool subsystem_ok_ = false;
  mutable std::mutex mutex_;
  std::array<Port, kMaxUsers> ports_;
};

// A stick position with a radial dead zone (0 to 1 of full deflection):
// inside it the stick reads 0, outside it the rest is stretched to the full
// range (each axis kept within its limits).
void ApplyStickDeadZone(int16_t x, int16_t y, double dead_zone, int16_t* out_x, int16_t* out_y);

}  // namespace rex::input
