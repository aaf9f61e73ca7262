// A scripted controller source for tests: an input system whose only driver
// answers with states the test sets per slot and records every vibration sent.
// While it lives, the console's controller calls reach it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "rex/input/input_driver.h"
#include "rex/input/input_system.h"
#include "sdk/test_seams.h"

namespace qvr1::testing {

class ScriptedInput {
 public:
  struct Sent {
    uint32_t slot;
    uint16_t slow;
    uint16_t fast;
    bool operator==(const Sent&) const = default;
  };

  ScriptedInput() {
    auto driver = std::make_unique<Driver>();
    driver_ = driver.get();
    system_.AddDriver(std::move(driver));
    sdk::sys::SetInputSystemOverride(&system_);
  }
  ~ScriptedInput() { sdk::sys::SetInputSystemOverride(nullptr); }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // A connected controller in the slot with this state; nullopt unplugs it.
  void Set(uint32_t slot, std::optional<rex::input::X_INPUT_GAMEPAD> gamepad) { driver_->pads[slot] = gamepad; }
  // The state read of the slot after `good_reads` more answered ones fails once,
  // although the controller stays plugged in.
  void FailReadAfter(uint32_t slot, int good_reads) { driver_->reads_before_failure[slot] = good_reads; }
  const std::vector<Sent>& sent() const { return driver_->sent; }
  void ClearSent() { driver_->sent.clear(); }

 private:
  struct Driver : rex::input::InputDriver {
    std::array<std::optional<rex::input::X_INPUT_GAMEPAD>, 4> pads;
    std::array<int, 4> reads_before_failure{-1, -1, -1, -1};
    std::vector<Sent> sent;
    uint32_t packet = 0;

    uint32_t GetState(uint32_t slot, rex::input::X_INPUT_STATE* state) override {
      if (!pads[slot]) return rex::input::X_ERROR_DEVICE_NOT_CONNECTED;
      if (reads_before_failure[slot] >= 0 && reads_before_failure[slot]-- == 0) {
        return rex::input::X_ERROR_DEVICE_NOT_CONNECTED;
      }
      state->packet_number = ++packet;
      state->gamepad = *pads[slot];
      return rex::input::X_ERROR_SUCCESS;
    }
    uint32_t SetState(uint32_t slot, const rex::input::X_INPUT_VIBRATION& vibration) override {
      sent.push_back({slot, vibration.left_motor_speed, vibration.right_motor_speed});
      return pads[slot] ? rex::input::X_ERROR_SUCCESS : rex::input::X_ERROR_DEVICE_NOT_CONNECTED;
    }
    void HandleEvent(const SDL_Event&) override {}
  };

  rex::input::InputSystem system_;
  Driver* driver_ = nullptr;
};

}  // namespace qvr1::testing
