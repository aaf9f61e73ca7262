/*
 * Checks that key names parse to a device and key code, and that a bind registered under an id
 * fires through DispatchKeyBind until it is replaced or removed. Binds outlive the call that makes
 * them, so a test whose callback captures its own locals has to unregister it before returning.
 */
#include "rex/ui/key_binds.h"

#include <gtest/gtest.h>

#include <SDL_mouse.h>

namespace rex::ui {
namespace {

TEST(VirtualKeyTest, NamesResolveWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::optional<VirtualKey> key;
  };
  const Case cases[] = {
      {"F10", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_F10}},
      {"f3", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_F3}},
      {"Backtick", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_BACKQUOTE}},
      {"W", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_w}},
      {"Shift", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_LSHIFT}},
      {"Return", VirtualKey{VirtualKey::Device::kKeyboard, SDLK_RETURN}},
      {"LMB", VirtualKey{VirtualKey::Device::kMouse, SDL_BUTTON_LEFT}},
      {"", std::nullopt},
      {"F25", std::nullopt},
      {"Hyper", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVirtualKey(c.name), c.key) << c.name;
  // The parsed name holds SDLK_LSHIFT, so this holds only if KeyboardKey folds the right shift
  // into the left one; a bind on "Shift" then answers to both.
  EXPECT_EQ(KeyboardKey(SDLK_RSHIFT), *ParseVirtualKey("Shift"));
}

TEST(KeyBindsTest, BoundKeyFiresItsCallbackUntilUnregistered) {
  int fired = 0;
  ASSERT_TRUE(RegisterBind("bind_test", "F10", "Test bind", [&] { ++fired; }));
  EXPECT_TRUE(DispatchKeyBind(KeyboardKey(SDLK_F10)));
  EXPECT_FALSE(DispatchKeyBind(KeyboardKey(SDLK_F9)));
  EXPECT_EQ(fired, 1);
  // Registering the id again replaces the bind.
  ASSERT_TRUE(RegisterBind("bind_test", "F9", "Test bind", [&] { fired += 10; }));
  EXPECT_FALSE(DispatchKeyBind(KeyboardKey(SDLK_F10)));
  EXPECT_TRUE(DispatchKeyBind(KeyboardKey(SDLK_F9)));
  // One from the first callback plus ten from its replacement: 1 + 10 = 11.
  EXPECT_EQ(fired, 11);
  UnregisterBind("bind_test");
  EXPECT_FALSE(DispatchKeyBind(KeyboardKey(SDLK_F9)));
}

TEST(KeyBindsTest, UnknownKeyIsRefused) {
  EXPECT_FALSE(RegisterBind("bind_bad", "NoSuchKey", "", [] {}));
  // A refused registration must leave no entry behind either.
  for (const KeyBindInfo& info : ListBinds()) EXPECT_NE(info.id, "bind_bad");
}

}  // namespace
}  // namespace rex::ui
