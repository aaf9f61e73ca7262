/*
 * Turns bind names and SDL key codes into the same VirtualKey values, so a parsed name can be
 * compared with a key press by plain equality. Parsing lowers the case, then tries a single letter
 * or digit, the name table and the function keys, in that order. Shift, control, alt and enter
 * each have one agreed code, used by both the table and KeyboardKey; changing it on one side alone
 * would stop those binds from matching.
 */
#include "rex/ui/virtual_key.h"

#include <SDL_mouse.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace rex::ui {
namespace {

struct NamedKey {
  std::string_view name;
  VirtualKey key;
};

constexpr VirtualKey Key(SDL_Keycode code) { return {VirtualKey::Device::kKeyboard, code}; }
// Button numbers and key codes share the code field, so only the device keeps a button from
// equalling a key with the same number.
constexpr VirtualKey Mouse(int button) { return {VirtualKey::Device::kMouse, button}; }

// Names here must be lower case, because the lookup compares them with lowered text. Several names
// may give one key.
constexpr std::array kNamedKeys{
    NamedKey{"space", Key(SDLK_SPACE)},
    NamedKey{"return", Key(SDLK_RETURN)},
    NamedKey{"enter", Key(SDLK_RETURN)},
    NamedKey{"escape", Key(SDLK_ESCAPE)},
    NamedKey{"tab", Key(SDLK_TAB)},
    NamedKey{"backspace", Key(SDLK_BACKSPACE)},
    NamedKey{"back", Key(SDLK_BACKSPACE)},
    NamedKey{"up", Key(SDLK_UP)},
    NamedKey{"down", Key(SDLK_DOWN)},
    NamedKey{"left", Key(SDLK_LEFT)},
    NamedKey{"right", Key(SDLK_RIGHT)},
    NamedKey{"shift", Key(SDLK_LSHIFT)},
    NamedKey{"control", Key(SDLK_LCTRL)},
    NamedKey{"ctrl", Key(SDLK_LCTRL)},
    NamedKey{"alt", Key(SDLK_LALT)},
    NamedKey{"menu", Key(SDLK_LALT)},
    NamedKey{"backtick", Key(SDLK_BACKQUOTE)},
    NamedKey{"insert", Key(SDLK_INSERT)},
    NamedKey{"delete", Key(SDLK_DELETE)},
    NamedKey{"home", Key(SDLK_HOME)},
    NamedKey{"end", Key(SDLK_END)},
    NamedKey{"pageup", Key(SDLK_PAGEUP)},
    NamedKey{"pagedown", Key(SDLK_PAGEDOWN)},
    NamedKey{"minus", Key(SDLK_MINUS)},
    NamedKey{"comma", Key(SDLK_COMMA)},
    NamedKey{"period", Key(SDLK_PERIOD)},
    NamedKey{"lmb", Mouse(SDL_BUTTON_LEFT)},
    NamedKey{"rmb", Mouse(SDL_BUTTON_RIGHT)},
    NamedKey{"mmb", Mouse(SDL_BUTTON_MIDDLE)},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::optional<VirtualKey> FunctionKey(std::string_view lower) {
  if (lower.size() < 2 || lower.size() > 3 || lower[0] != 'f') return std::nullopt;
  int number = 0;
  for (char c : lower.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number >= 1 && number <= 12) return Key(SDLK_F1 + number - 1);
  // SDL's codes for F13 to F24 do not follow on from F12, hence the second base: "f14" gives
  // SDLK_F13 + 1, while "f0" and "f25" give nothing.
  if (number >= 13 && number <= 24) return Key(SDLK_F13 + number - 13);
  return std::nullopt;
}

}  // namespace

std::optional<VirtualKey> ParseVirtualKey(std::string_view name) {
  std::string lower = Lower(name);
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
    return Key(static_cast<SDL_Keycode>(lower[0]));  // SDL's letter and digit keys are their lower-case characters
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == lower) return named.key;
  }
  return FunctionKey(lower);
}

VirtualKey KeyboardKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_RSHIFT:
      return Key(SDLK_LSHIFT);
    case SDLK_RCTRL:
      return Key(SDLK_LCTRL);
    case SDLK_RALT:
      return Key(SDLK_LALT);
    // The keypad's Enter triggers binds written as "Return" or "Enter".
    case SDLK_KP_ENTER:
      return Key(SDLK_RETURN);
    default:
      return Key(code);
  }
}

}  // namespace rex::ui
