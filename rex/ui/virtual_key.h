// Key names as binds and the keyboard/mouse mapping write them ("F10",
// "Backtick", "Space", "W", "Up", "Shift", "Return", "LMB", ...), resolved to
// SDL keys or mouse buttons. Names compare without regard to case.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace rex::ui {

struct VirtualKey {
  enum class Device : uint8_t { kKeyboard, kMouse };
  Device device = Device::kKeyboard;
  int32_t code = 0;  // an SDL_Keycode, or an SDL mouse button number

  bool operator==(const VirtualKey&) const = default;
};

// Empty for an empty or unknown name.
std::optional<VirtualKey> ParseVirtualKey(std::string_view name);

// The keyboard key that an SDL key code stands for, with the left and right
// forms of a modifier folded into one ("Shift" names both).
VirtualKey KeyboardKey(SDL_Keycode code);

}  // namespace rex::ui
