/*
 * Turns SDL key and mouse-button events into controller state for user 0. Events update two maps
 * under mutex_: pressed_ holds the keys now down, each with the frame it was last read in, and
 * taps_ holds released keys that a reader must still see. GetState ages the taps, builds the pad
 * from both maps and then marks the held keys as read; Release relies on that mark to decide
 * whether a tap is needed.
 */
#include "rex/input/keyboard_mouse_driver.h"

#include <array>
#include <string>

#include "rex/cvar/runtime_flags.h"
#include "rex/ui/guest_frame_rate.h"

namespace rex::input {
namespace {

struct ButtonBind {
  // Returns the flag's own string, so a binding changed at run time counts from the next read.
  std::string& (*flag)();
  uint16_t button;
};

const std::array kButtonBinds{
    ButtonBind{&FLAGS_keybind_a_storage_, X_INPUT_GAMEPAD_A},
    ButtonBind{&FLAGS_keybind_b_storage_, X_INPUT_GAMEPAD_B},
    ButtonBind{&FLAGS_keybind_x_storage_, X_INPUT_GAMEPAD_X},
    ButtonBind{&FLAGS_keybind_y_storage_, X_INPUT_GAMEPAD_Y},
    ButtonBind{&FLAGS_keybind_left_shoulder_storage_, X_INPUT_GAMEPAD_LEFT_SHOULDER},
    ButtonBind{&FLAGS_keybind_right_shoulder_storage_, X_INPUT_GAMEPAD_RIGHT_SHOULDER},
    ButtonBind{&FLAGS_keybind_lstick_press_storage_, X_INPUT_GAMEPAD_LEFT_THUMB},
    ButtonBind{&FLAGS_keybind_rstick_press_storage_, X_INPUT_GAMEPAD_RIGHT_THUMB},
    ButtonBind{&FLAGS_keybind_dpad_up_storage_, X_INPUT_GAMEPAD_DPAD_UP},
    ButtonBind{&FLAGS_keybind_dpad_down_storage_, X_INPUT_GAMEPAD_DPAD_DOWN},
    ButtonBind{&FLAGS_keybind_dpad_left_storage_, X_INPUT_GAMEPAD_DPAD_LEFT},
    ButtonBind{&FLAGS_keybind_dpad_right_storage_, X_INPUT_GAMEPAD_DPAD_RIGHT},
    ButtonBind{&FLAGS_keybind_back_storage_, X_INPUT_GAMEPAD_BACK},
    ButtonBind{&FLAGS_keybind_start_storage_, X_INPUT_GAMEPAD_START},
};

constexpr int16_t kStickFull = 32767;

int16_t StickAxis(bool negative, bool positive) {
  // Opposite keys held together cancel to 0. The negative end is -32767, so both directions reach
  // equally far.
  return static_cast<int16_t>((positive ? kStickFull : 0) - (negative ? kStickFull : 0));
}

std::pair<int, int32_t> PressKey(const ui::VirtualKey& key) { return {static_cast<int>(key.device), key.code}; }

}  // namespace

bool KeyboardMouseDriver::IsDown(const std::string& key_name) const {
  std::optional<ui::VirtualKey> key = ui::ParseVirtualKey(key_name);
  // A binding that cannot be parsed counts as a key that is up.
  if (!key) return false;
  const Key down = PressKey(*key);
  return pressed_.contains(down) || taps_.contains(down);
}

void KeyboardMouseDriver::Press(const Key& key) {
  // A held key's repeated presses are no new press.
  pressed_.try_emplace(key, std::nullopt);
}

void KeyboardMouseDriver::Release(const Key& key) {
  const auto held = pressed_.find(key);
  // A release without a known press is ignored, as when the focus loss has cleared the maps.
  if (held == pressed_.end()) return;
  // Copied before the erase, which destroys the entry that held points to.
  const std::optional<uint64_t> last_read = held->second;
  pressed_.erase(held);
  const uint64_t frame = ui::GuestFramesPresented();
  // Unread, the key is a tap for the next frame; read down in this frame, it
  // stays down for the frame's later reads, so that every read of a frame
  // sees the press.
  if (!last_read) {
    taps_.insert_or_assign(key, Tap{frame, std::nullopt});
  } else if (*last_read == frame) {
    taps_.insert_or_assign(key, Tap{frame, frame});
  }
}

void KeyboardMouseDriver::AdvanceTaps(uint64_t frame) {
  std::erase_if(taps_, [&](const auto& entry) {
    const Tap& tap = entry.second;
    // A reported tap lasts until its frame is over. An unreported one released in frame 10 can
    // still be picked up in frame 10 or 11 and is dropped from frame 12 on, so an old tap does not
    // show up after a pause in reading.
    return tap.reported ? *tap.reported < frame : frame > tap.released + 1;
  });
  for (auto& [key, tap] : taps_) {
    // The first read to meet a tap fixes the frame it belongs to; further reads in that frame
    // still see it.
    if (!tap.reported) tap.reported = frame;
  }
}

uint32_t KeyboardMouseDriver::GetState(uint32_t user_index, X_INPUT_STATE* state) {
  if (user_index != 0 || !FLAGS_mnk_mode_storage_()) return X_ERROR_DEVICE_NOT_CONNECTED;
  std::lock_guard lock(mutex_);
  const uint64_t frame = ui::GuestFramesPresented();
  // Must come before the IsDown calls, which count every entry left in taps_ as down.
  AdvanceTaps(frame);
  X_INPUT_GAMEPAD pad;
  for (const ButtonBind& bind : kButtonBinds) {
    if (IsDown(bind.flag())) pad.buttons |= bind.button;
  }
  pad.left_trigger = IsDown(FLAGS_keybind_left_trigger_storage_()) ? 255 : 0;
  pad.right_trigger = IsDown(FLAGS_keybind_right_trigger_storage_()) ? 255 : 0;
  pad.thumb_lx = StickAxis(IsDown(FLAGS_keybind_lstick_left_storage_()), IsDown(FLAGS_keybind_lstick_right_storage_()));
  pad.thumb_ly = StickAxis(IsDown(FLAGS_keybind_lstick_down_storage_()), IsDown(FLAGS_keybind_lstick_up_storage_()));
  // The packet number moves only when the pad differs from the last one read, so a caller can tell
  // an unchanged state by its number.
  if (!(pad == last_)) ++packet_number_;
  last_ = pad;
  // Marks each held key as read, bound or not. If a key is read in frame 10 and released in frame
  // 10, Release keeps it as a tap for that frame; if released in frame 11 before another read, it
  // is up at once.
  for (auto& held : pressed_) held.second = frame;
  state->packet_number = packet_number_;
  state->gamepad = pad;
  return X_ERROR_SUCCESS;
}

uint32_t KeyboardMouseDriver::SetState(uint32_t user_index, const X_INPUT_VIBRATION& /*vibration*/) {
  // A keyboard has no motors: the request is accepted and has no effect.
  return user_index == 0 && FLAGS_mnk_mode_storage_() ? X_ERROR_SUCCESS : X_ERROR_DEVICE_NOT_CONNECTED;
}

void KeyboardMouseDriver::HandleEvent(const SDL_Event& event) {
  // Events and state reads may come from different threads, and both change the two maps.
  std::lock_guard lock(mutex_);
  switch (event.type) {
    case SDL_KEYDOWN:
      Press(PressKey(ui::KeyboardKey(event.key.keysym.sym)));
      break;
    case SDL_KEYUP:
      Release(PressKey(ui::KeyboardKey(event.key.keysym.sym)));
      break;
    case SDL_MOUSEBUTTONDOWN:
      Press({static_cast<int>(ui::VirtualKey::Device::kMouse), event.button.button});
      break;
    case SDL_MOUSEBUTTONUP:
      Release({static_cast<int>(ui::VirtualKey::Device::kMouse), event.button.button});
      break;
    case SDL_WINDOWEVENT:
      // Keys released while the window had no focus never report their release.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pressed_.clear();
        taps_.clear();
      }
      break;
    default:
      break;
  }
}

}  // namespace rex::input
