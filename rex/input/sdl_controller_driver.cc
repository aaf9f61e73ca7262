/*
 * Turns SDL's controller events into raw state per port and answers the guest's requests from it.
 * HandleEvent opens and closes controllers, stores buttons and axes and raises the port's packet
 * number; GetState converts the stored values afresh, so a changed dead zone applies without a new
 * event. HandleEvent, GetState, SetState and IsConnected take mutex_, while Open, Close and
 * FindPort run under HandleEvent's hold and must not lock it again.
 */
#include "rex/input/sdl_controller_driver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"

namespace rex::input {
namespace {

// A button without a counterpart gives 0, which changes nothing when HandleEvent sets or clears
// it, though the packet number still rises.
uint16_t ButtonBit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A:
      return X_INPUT_GAMEPAD_A;
    case SDL_CONTROLLER_BUTTON_B:
      return X_INPUT_GAMEPAD_B;
    case SDL_CONTROLLER_BUTTON_X:
      return X_INPUT_GAMEPAD_X;
    case SDL_CONTROLLER_BUTTON_Y:
      return X_INPUT_GAMEPAD_Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return X_INPUT_GAMEPAD_BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return X_INPUT_GAMEPAD_GUIDE;
    case SDL_CONTROLLER_BUTTON_START:
      return X_INPUT_GAMEPAD_START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return X_INPUT_GAMEPAD_LEFT_THUMB;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return X_INPUT_GAMEPAD_RIGHT_THUMB;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return X_INPUT_GAMEPAD_LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return X_INPUT_GAMEPAD_RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return X_INPUT_GAMEPAD_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return X_INPUT_GAMEPAD_DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return X_INPUT_GAMEPAD_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return X_INPUT_GAMEPAD_DPAD_RIGHT;
    default:
      return 0;
  }
}

// SDL's vertical axes grow downwards; the console's grow upwards.
int16_t FlipVertical(int16_t value) {
  // Negated as an int because -(-32768) is 32768, one more than 16 bits can hold; the clamp makes
  // it 32767.
  return static_cast<int16_t>(std::clamp(-static_cast<int>(value), -32768, 32767));
}

// SDL's triggers run 0 to 32767; the console's 0 to 255.
uint8_t Trigger(int16_t value) { return static_cast<uint8_t>(std::max<int>(value, 0) * 255 / 32767); }

}  // namespace

// Both axes are scaled by one factor, so the stick keeps its direction. With a dead zone of 0.2, x
// = 16384 and y = 0 give a magnitude of about 0.5, a scale of 0.3 / 0.8 / 0.5 = 0.75 and an output
// of 12288.
void ApplyStickDeadZone(int16_t x, int16_t y, double dead_zone, int16_t* out_x, int16_t* out_y) {
  double magnitude = std::hypot(static_cast<double>(x), static_cast<double>(y)) / 32767.0;
  // The upper limit keeps the divisor 1 - dead_zone above zero.
  dead_zone = std::clamp(dead_zone, 0.0, 0.99);
  // A centred stick ends here even with a dead zone of 0, so the division by magnitude below
  // cannot become 0 / 0.
  if (magnitude <= dead_zone) {
    *out_x = *out_y = 0;
    return;
  }
  // In a corner the magnitude passes 1: with both axes at 32767 and a dead zone of 0.2 the scale
  // is about 1.07, which is why the results are clamped before the narrowing casts.
  double scale = (magnitude - dead_zone) / (1.0 - dead_zone) / magnitude;
  *out_x = static_cast<int16_t>(std::clamp(std::lround(x * scale), -32768L, 32767L));
  *out_y = static_cast<int16_t>(std::clamp(std::lround(y * scale), -32768L, 32767L));
}

SdlControllerDriver::SdlControllerDriver() {
  // SDL counts the starts of a subsystem, so the destructor gives back only a start that
  // succeeded.
  subsystem_ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystem_ok_) log::Core().error("Game controllers unavailable: {}", SDL_GetError());
}

SdlControllerDriver::~SdlControllerDriver() {
  // Controllers have to be closed while their subsystem is still running.
  for (Port& port : ports_) {
    if (port.controller) SDL_GameControllerClose(port.controller);
  }
  if (subsystem_ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlControllerDriver::Port* SdlControllerDriver::FindPort(SDL_JoystickID instance_id) {
  for (Port& port : ports_) {
    // An empty port holds the id -1, which SDL also returns for an invalid device index; the
    // controller test keeps the two from matching.
    if (port.controller && port.instance_id == instance_id) return &port;
  }
  return nullptr;
}

void SdlControllerDriver::Open(int device_index) {
  // The added event carries a device index, but the removed, button and axis events carry an
  // instance id, so the id is what the port remembers.
  SDL_JoystickID instance_id = SDL_JoystickGetDeviceInstanceID(device_index);
  if (FindPort(instance_id)) return;  // already open
  // A gap is filled first: with ports 0 and 2 taken, the next controller gets port 1.
  auto free_port = std::find_if(ports_.begin(), ports_.end(), [](const Port& port) { return !port.controller; });
  if (free_port == ports_.end()) {
    log::Core().warn("Controller ignored: all {} ports are taken", kMaxUsers);
    return;
  }
  // The port is written only after this succeeds, so a failed open leaves it free.
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) {
    log::Core().error("Failed to open controller {}: {}", device_index, SDL_GetError());
    return;
  }
  *free_port = Port{};
  free_port->controller = controller;
  free_port->instance_id = instance_id;
  log::Core().info("Controller '{}' connected on port {}", SDL_GameControllerName(controller),
                   free_port - ports_.begin());
}

void SdlControllerDriver::Close(SDL_JoystickID instance_id) {
  Port* port = FindPort(instance_id);
  // A controller turned away for lack of a port was not opened and has nothing to close.
  if (!port) return;
  SDL_GameControllerClose(port->controller);
  log::Core().info("Controller on port {} disconnected", port - ports_.data());
  *port = Port{};
}

void SdlControllerDriver::HandleEvent(const SDL_Event& event) {
  std::lock_guard lock(mutex_);
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Port* port = FindPort(event.cbutton.which)) {
        uint16_t bit = ButtonBit(event.cbutton.button);
        port->buttons = event.cbutton.state == SDL_PRESSED ? (port->buttons | bit) : (port->buttons & ~bit);
        ++port->packet_number;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The axis number indexes port->axes, so it is checked against the array's size first.
      if (Port* port = FindPort(event.caxis.which); port && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        port->axes[event.caxis.axis] = event.caxis.value;
        ++port->packet_number;
      }
      break;
    default:
      break;
  }
}

bool SdlControllerDriver::IsConnected(uint32_t user_index) const {
  std::lock_guard lock(mutex_);
  return user_index < kMaxUsers && ports_[user_index].controller != nullptr;
}

uint32_t SdlControllerDriver::GetState(uint32_t user_index, X_INPUT_STATE* state) {
  std::lock_guard lock(mutex_);
  if (user_index >= kMaxUsers || !ports_[user_index].controller) return X_ERROR_DEVICE_NOT_CONNECTED;
  const Port& port = ports_[user_index];
  X_INPUT_GAMEPAD& pad = state->gamepad;
  pad = X_INPUT_GAMEPAD{};
  pad.buttons = port.buttons;
  pad.left_trigger = Trigger(port.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  pad.right_trigger = Trigger(port.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
  double dead_zone = FLAGS_deadzone_storage_();
  ApplyStickDeadZone(port.axes[SDL_CONTROLLER_AXIS_LEFTX], FlipVertical(port.axes[SDL_CONTROLLER_AXIS_LEFTY]),
                     dead_zone, &pad.thumb_lx, &pad.thumb_ly);
  ApplyStickDeadZone(port.axes[SDL_CONTROLLER_AXIS_RIGHTX], FlipVertical(port.axes[SDL_CONTROLLER_AXIS_RIGHTY]),
                     dead_zone, &pad.thumb_rx, &pad.thumb_ry);
  // This counts stored events, not changes in the result: a movement inside the dead zone raises
  // it while the sticks still read 0.
  state->packet_number = port.packet_number;
  return X_ERROR_SUCCESS;
}

uint32_t SdlControllerDriver::SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration) {
  std::lock_guard lock(mutex_);
  if (user_index >= kMaxUsers || !ports_[user_index].controller) return X_ERROR_DEVICE_NOT_CONNECTED;
  // With the flag off, zero strengths are still sent, which stops a vibration that began while it
  // was on.
  bool rumble = FLAGS_rumble_storage_();
  uint16_t low = rumble ? vibration.left_motor_speed : 0;
  uint16_t high = rumble ? vibration.right_motor_speed : 0;
  // A controller without motors refuses; the request still counts as delivered.
  SDL_GameControllerRumble(ports_[user_index].controller, low, high, 0xFFFF);
  return X_ERROR_SUCCESS;
}

}  // namespace rex::input
