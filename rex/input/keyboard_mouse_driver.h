// Keyboard and mouse as the controller of user 0, while `mnk_mode` is on.
// Each controller input is bound to a key by its `keybind_*` flag (read on
// every state request, so a changed bind applies at once); an empty or
// unknown key name leaves the input unbound.
#pragma once

#include <mutex>
#include <set>
#include <utility>

#include "rex/input/input_driver.h"
#include "rex/ui/virtual_key.h"

namespace rex::input {

class KeyboardMouseDriver : public InputDriver {
 public:
  uint32_t GetState(uint32_t user_index, X_INPUT_STATE* state) override;
  uint32_t SetState(uint32_t user_index, const X_INPUT_VIBRATION& vibration) override;
  void HandleEvent(const SDL_Event& event) override;

 private:
  bool IsDown(const std::string& key_name) const;

  mutable std::mutex mutex_;
  std::set<std::pair<int, int32_t>> pressed_;  // (device, code)
  uint32_t packet_number_ = 0;
  X_INPUT_GAMEPAD last_;
};

}  // namespace rex::input
