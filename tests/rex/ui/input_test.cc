// Controller state from SDL controller events (a virtual controller plugged
// in and out, a scripted event sequence) and from injected keys and mouse
// buttons under keyboard/mouse emulation.
#include "rex/input/input_system.h"

#include <gtest/gtest.h>

#include "rex/cvar/cvar.h"
#include "rex/input/keyboard_mouse_driver.h"
#include "rex/input/sdl_controller_driver.h"
#include "rex/ui/guest_frame_rate.h"
#include "rex/ui/windowed_app_context.h"

namespace rex::input {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context_.ok()) << context_.error(); }
  void TearDown() override {
    for (const char* flag : {"mnk_mode", "deadzone", "keybind_x"}) {
      cvar::SetFlagByName(flag, cvar::FindFlag(flag)->default_value);
    }
  }
  void Pump(InputDriver& driver) {
    context_.PumpEvents(0, [&](const SDL_Event& event) { driver.HandleEvent(event); });
  }
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  // A key's event as the window's event loop hands it over.
  static void Key(InputDriver& driver, SDL_Keycode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    driver.HandleEvent(event);
  }

  ui::WindowedAppContext context_;
};

TEST_F(InputTest, VirtualControllerIsSeenWhenPluggedInAndGoneWhenUnplugged) {
  SdlControllerDriver driver;
  X_INPUT_STATE state;
  EXPECT_EQ(driver.GetState(0, &state), X_ERROR_DEVICE_NOT_CONNECTED);
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump(driver);
  ASSERT_TRUE(driver.IsConnected(0));
  EXPECT_FALSE(driver.IsConnected(1));
  EXPECT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);

  SDL_Joystick* joystick = SDL_JoystickOpen(device);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickUpdate();
  Pump(driver);
  ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, X_INPUT_GAMEPAD_A);
  SDL_JoystickClose(joystick);

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  Pump(driver);
  EXPECT_FALSE(driver.IsConnected(0));
}

TEST_F(InputTest, ScriptedControllerEventsGiveTheConsoleState) {
  ASSERT_TRUE(cvar::SetFlagByName("deadzone", "0"));
  SdlControllerDriver driver;
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump(driver);
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);

  auto button = [&](uint8_t which, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = id;
    event.cbutton.button = which;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
  };
  auto axis = [&](uint8_t which, int16_t value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = id;
    event.caxis.axis = which;
    event.caxis.value = value;
    Push(event);
  };
  button(SDL_CONTROLLER_BUTTON_B, true);
  button(SDL_CONTROLLER_BUTTON_START, true);
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  button(SDL_CONTROLLER_BUTTON_START, false);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
  axis(SDL_CONTROLLER_AXIS_RIGHTY, 16384);  // half down
  Pump(driver);

  X_INPUT_STATE state;
  ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, X_INPUT_GAMEPAD_B | X_INPUT_GAMEPAD_DPAD_LEFT);
  EXPECT_EQ(state.gamepad.right_trigger, 255);
  EXPECT_EQ(state.gamepad.left_trigger, 0);
  EXPECT_EQ(state.gamepad.thumb_lx, 32767);
  EXPECT_EQ(state.gamepad.thumb_ly, 32767);
  EXPECT_EQ(state.gamepad.thumb_ry, -16384);
  SDL_JoystickDetachVirtual(device);
  Pump(driver);
}

TEST(StickDeadZoneTest, InsideIsZeroAndOutsideStretchesToFullRange) {
  struct Case {
    int16_t x, y;
    double dead_zone;
    int16_t expected_x, expected_y;
  };
  const Case cases[] = {
      {3000, 0, 0.1, 0, 0},                                    // inside the zone
      {32767, 0, 0.1, 32767, 0},                               // full deflection stays full
      {0, -32767, 0.5, 0, -32767}, {16384, 0, 0.0, 16384, 0},  // no zone: unchanged
      {16384, 0, 0.5, 1, 0},                                   // just at the edge
      {24575, 0, 0.5, 16382, 0},                               // three quarters becomes half
  };
  for (const Case& c : cases) {
    int16_t x, y;
    ApplyStickDeadZone(c.x, c.y, c.dead_zone, &x, &y);
    EXPECT_NEAR(x, c.expected_x, 2) << c.x << "," << c.y << " zone " << c.dead_zone;
    EXPECT_NEAR(y, c.expected_y, 2) << c.x << "," << c.y << " zone " << c.dead_zone;
  }
}

TEST_F(InputTest, InjectedKeysDriveTheEmulatedControllerOnlyInKeyboardMouseMode) {
  KeyboardMouseDriver driver;
  auto key = [](SDL_Keycode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = code;
    Push(event);
  };
  ASSERT_TRUE(cvar::SetFlagByName("keybind_x", "LMB"));
  key(SDLK_w, true);       // lstick_up (default "W")
  key(SDLK_j, true);       // a (default "J")
  key(SDLK_RSHIFT, true);  // left_shoulder (default "Shift")
  key(SDLK_e, true);       // right_trigger (default "E")
  key(SDLK_e, false);
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  Push(mouse);
  Pump(driver);

  X_INPUT_STATE state;
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "false"));
  EXPECT_EQ(driver.GetState(0, &state), X_ERROR_DEVICE_NOT_CONNECTED);
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "true"));
  ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, X_INPUT_GAMEPAD_A | X_INPUT_GAMEPAD_X | X_INPUT_GAMEPAD_LEFT_SHOULDER);
  EXPECT_EQ(state.gamepad.thumb_ly, 32767);
  EXPECT_EQ(state.gamepad.thumb_lx, 0);
  EXPECT_EQ(state.gamepad.right_trigger, 255);  // tapped before the first read: seen for a frame
  EXPECT_EQ(driver.GetState(1, &state), X_ERROR_DEVICE_NOT_CONNECTED);
}

// The game reads the pad twice a frame; a frame ends with the guest's present.
TEST_F(InputTest, AKeyTappedBetweenReadsIsSeenForOneWholeFrame) {
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "true"));
  KeyboardMouseDriver driver;
  // The A button's key (default "J") is read in each frame, twice; "J" is
  // tapped, or pressed and held, between frames and between a frame's two
  // reads as the steps say: both reads of a frame see the same.
  struct Step {
    const char* what;
    std::vector<bool> events;  // J down (true) or up (false), before the frame's reads
    bool down;                 // J reported down by both reads of the frame
    std::vector<bool> events_between_reads = {};
  };
  struct Case {
    const char* what;
    std::vector<Step> frames;
  };
  const Case cases[] = {
      {"a tap", {{"tapped", {true, false}, true}, {"after", {}, false}}},
      {"a held key",
       {{"pressed", {true}, true}, {"held", {}, true}, {"released", {false}, false}, {"after", {}, false}}},
      {"a key pressed and released over two frames", {{"pressed", {true}, true}, {"released", {false}, false}}},
      {"two taps a frame apart",
       {{"tapped", {true, false}, true}, {"tapped again", {true, false}, true}, {"after", {}, false}}},
      {"two taps between the same reads", {{"tapped twice", {true, false, true, false}, true}, {"after", {}, false}}},
      {"a tap released between the frame's reads",
       {{"pressed, released after the first read", {true}, true, {false}}, {"after", {}, false}}},
      {"a held key released between the frame's reads",
       {{"pressed", {true}, true}, {"released after the first read", {}, true, {false}}, {"after", {}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Step& frame : c.frames) {
      SCOPED_TRACE(frame.what);
      for (const bool down : frame.events) Key(driver, SDLK_j, down);
      for (int read = 0; read < 2; ++read) {
        if (read == 1) {
          for (const bool down : frame.events_between_reads) Key(driver, SDLK_j, down);
        }
        X_INPUT_STATE state;
        ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
        EXPECT_EQ(state.gamepad.buttons, frame.down ? X_INPUT_GAMEPAD_A : 0) << "read " << read;
      }
      ui::NoteGuestFramePresented();
    }
  }
}

TEST_F(InputTest, ATapIsDroppedWhenNoReadComesInTimeOrTheWindowLosesTheFocus) {
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "true"));
  KeyboardMouseDriver driver;
  X_INPUT_STATE state;
  // Tapped while the keyboard is not read for two frames (a controller answers for user 0).
  Key(driver, SDLK_j, true);
  Key(driver, SDLK_j, false);
  ui::NoteGuestFramePresented();
  ui::NoteGuestFramePresented();
  ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, 0);

  // Held and tapped, then the focus goes: neither is reported.
  Key(driver, SDLK_k, true);  // b (default "K")
  Key(driver, SDLK_j, true);
  Key(driver, SDLK_j, false);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  driver.HandleEvent(focus);
  ASSERT_EQ(driver.GetState(0, &state), X_ERROR_SUCCESS);
  EXPECT_EQ(state.gamepad.buttons, 0);
}

TEST_F(InputTest, SystemAnswersFromTheFirstConnectedDriver) {
  ASSERT_TRUE(cvar::SetFlagByName("mnk_mode", "true"));
  std::unique_ptr<InputSystem> system = CreateDefaultInputSystem(/*keyboard_mouse=*/true);
  X_INPUT_STATE state;
  EXPECT_EQ(system->GetState(0, &state), X_ERROR_SUCCESS);  // the emulated controller
  EXPECT_EQ(system->GetState(1, &state), X_ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(system->GetState(4, &state), X_ERROR_BAD_ARGUMENTS);
}

}  // namespace
}  // namespace rex::input
