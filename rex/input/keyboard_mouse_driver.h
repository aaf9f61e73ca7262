// Keyboard and mouse as the controller of user 0, while `mnk_mode` is on.
// Each controller input is bound to a key by its `keybind_*` flag (read on
// every state request, so a changed bind applies at once); an empty or
// unknown key name leaves the input unbound.
//
// A key that goes down and up again before any state request saw it (a tap
// shorter than one of the game's frames, as a slow frame makes a quick one)
// is still reported down to every request of the game's next frame that
// reads it: the game sees a press of one frame where it would see none. The
// tap ends at the first request after the guest presented that frame; a tap
// no request read in the frame of its release or the next one is dropped, so
// that no press shows up late (while the keyboard is not asked, with a game
// controller answering for user 0 or the emulation off).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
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
  using Key = std::pair<int, int32_t>;  // (device, code)

  bool IsDown(const std::string& key_name) const;
  void Press(const Key& key);
  void Release(const Key& key);
  // At a request in the guest's frame `frame`: ends the taps reported in an
  // earlier frame and those released too long ago, and reports the others from this frame.
  void AdvanceTaps(uint64_t frame);

  mutable std::mutex mutex_;
  // The held keys, each with the guest's frame count at the last state request
  // that reported it down (none before the first).
  std::map<Key, std::optional<uint64_t>> pressed_;
  struct Tap {
    uint64_t released;                 // the guest's frame count at the release
    std::optional<uint64_t> reported;  // at the first request that reported it
  };
  std::map<Key, Tap> taps_;  // released before any request reported them
  uint32_t packet_number_ = 0;
  X_INPUT_GAMEPAD last_;
};

}  // namespace rex::input
