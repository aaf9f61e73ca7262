/*
 * Passes controller state and vibration between guest records and the host input system. Both
 * calls check the slot first, then pick the input system anew, so a changed override takes effect
 * on the next call.
 */
#include "sdk/sys/input.h"

#include <atomic>

#include "rex/cpu/registration.h"
#include "rex/cvar/registry.h"
#include "rex/input/input_system.h"
#include "rex/input/input_types.h"
#include "rex/memory/guest_access.h"
#include "rex/runtime/runtime.h"
#include "sdk/test_seams.h"

namespace sdk::sys {
namespace {

constexpr char kRumbleSetting[] = "qvr1_rumble";

std::atomic<rex::input::InputSystem*> g_override{nullptr};

// The override wins over the runtime's own input system. Null, when there is no override and no
// runtime or it has no input system, is reported by callers as a disconnected device.
rex::input::InputSystem* CurrentInputSystem() {
  if (rex::input::InputSystem* system = g_override.load()) return system;
  const rex::Runtime* runtime = rex::Runtime::instance();
  return runtime != nullptr ? runtime->input_system() : nullptr;
}

// A setting that cannot be read counts as on.
bool RumbleEnabled() { return rex::cvar::Query<bool>(kRumbleSetting).value_or(true); }

}  // namespace

uint32_t SysInputGetState(uint32_t slot, uint32_t state) {
  if (slot >= kInputSlots) return rex::input::X_ERROR_BAD_ARGUMENTS;
  rex::input::InputSystem* system = CurrentInputSystem();
  if (system == nullptr) return rex::input::X_ERROR_DEVICE_NOT_CONNECTED;
  rex::input::X_INPUT_STATE host;
  const uint32_t result = system->GetState(slot, &host);
  if (result != rex::input::X_ERROR_SUCCESS) return result;
  GuestInputState* guest = rex::GuestPtr<GuestInputState>(state);
  // Copied field by field because the guest fields are big-endian; assigning to them converts each
  // value, which a raw copy of the host record would not do.
  guest->packet_number = host.packet_number;
  guest->buttons = host.gamepad.buttons;
  guest->left_trigger = host.gamepad.left_trigger;
  guest->right_trigger = host.gamepad.right_trigger;
  guest->thumb_lx = host.gamepad.thumb_lx;
  guest->thumb_ly = host.gamepad.thumb_ly;
  guest->thumb_rx = host.gamepad.thumb_rx;
  guest->thumb_ry = host.gamepad.thumb_ry;
  return rex::input::X_ERROR_SUCCESS;
}

uint32_t SysInputSetState(uint32_t slot, uint32_t vibration) {
  if (slot >= kInputSlots) return rex::input::X_ERROR_BAD_ARGUMENTS;
  rex::input::InputSystem* system = CurrentInputSystem();
  if (system == nullptr) return rex::input::X_ERROR_DEVICE_NOT_CONNECTED;
  rex::input::X_INPUT_VIBRATION motors;
  // With rumble off the guest record is not read, but SetState is still called, so the result
  // still comes from the input system.
  if (RumbleEnabled()) {
    const GuestVibration* guest = rex::GuestPtr<GuestVibration>(vibration);
    motors.left_motor_speed = guest->slow_motor;
    motors.right_motor_speed = guest->fast_motor;
  }
  return system->SetState(slot, motors);
}

void SetInputSystemOverride(rex::input::InputSystem* system) { g_override.store(system); }

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysInputGetState);
REX_FUNC(SysInputSetState);
