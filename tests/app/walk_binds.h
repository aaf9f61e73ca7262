// The pad buttons a walk names, each with the key its bind gives by default:
// the program's key name, the X key a walk through the X server sends, the SDL
// key a walk inside the test's own process queues, and the button's bit in the
// game's button word, which the pad read logs ("pad 0: presses 0x1000").
#pragma once

#include <SDL_keycode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "game/services/input/pads.h"

namespace qvr1::testing {

struct ButtonBind {
  const char* button;
  const char* flag;
  const char* key;
  const char* x_key;
  SDL_Keycode sdl_key;
  uint16_t game_bit;
};
inline constexpr ButtonBind kButtonBinds[] = {
    {"a", "qvr1_keybind_a", "J", "j", SDLK_j, PadBtnBottom},
    {"b", "qvr1_keybind_b", "K", "k", SDLK_k, PadBtnRightFace},
    {"x", "qvr1_keybind_x", "I", "i", SDLK_i, PadBtnLeftFace},
    {"y", "qvr1_keybind_y", "U", "u", SDLK_u, PadBtnTop},
    {"lb", "qvr1_keybind_left_shoulder", "Shift", "Shift_L", SDLK_LSHIFT, PadBtnLeftShoulder},
    {"rb", "qvr1_keybind_right_shoulder", "F", "f", SDLK_f, PadBtnRightShoulder},
    {"lt", "qvr1_keybind_left_trigger", "Q", "q", SDLK_q, PadBtnLeftTrigger},
    {"rt", "qvr1_keybind_right_trigger", "E", "e", SDLK_e, PadBtnRightTrigger},
    {"up", "qvr1_keybind_dpad_up", "Up", "Up", SDLK_UP, PadBtnUp},
    {"down", "qvr1_keybind_dpad_down", "Down", "Down", SDLK_DOWN, PadBtnDown},
    {"left", "qvr1_keybind_dpad_left", "Left", "Left", SDLK_LEFT, PadBtnLeft},
    {"right", "qvr1_keybind_dpad_right", "Right", "Right", SDLK_RIGHT, PadBtnRight},
    {"back", "qvr1_keybind_back", "Backspace", "BackSpace", SDLK_BACKSPACE, PadBtnBack},
    {"start", "qvr1_keybind_start", "Return", "Return", SDLK_RETURN, PadBtnStart},
};

// The bind of the named button; null when no button has that name.
inline const ButtonBind* FindButtonBind(const std::string& button) {
  const auto bind = std::ranges::find_if(kButtonBinds, [&](const ButtonBind& b) { return button == b.button; });
  return bind != std::end(kButtonBinds) ? &*bind : nullptr;
}

// The pad read's message for a button's edge ("presses" or "releases").
inline std::string PadEdge(const char* edge, uint16_t bit) {
  char text[40];
  std::snprintf(text, sizeof text, "pad 0: %s %#06x", edge, bit);
  return text;
}

}  // namespace qvr1::testing
