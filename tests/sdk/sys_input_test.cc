/*
 * Checks the controller calls against scripted input: state is read from a guest record at fixed
 * offsets, and vibration is compared with the commands the script collected. Each test gets its
 * own 16-byte record from SetUp, which serves both as output for the state and as input for the
 * vibration speeds. The calls return their error code directly, so the last error plays no part.
 */
#include <gtest/gtest.h>

#include <string>

#include "rex/cvar/registry.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/input.h"
#include "tests/sdk/scripted_input.h"
#include "tests/support/guest/guest_test.h"

namespace {

using namespace sdk::sys;
using qvr1::testing::ScriptedInput;

constexpr uint32_t kNotConnected = 1167;
constexpr uint32_t kBadArguments = 160;

class SysInput : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    record_ = sdk::crt::malloc(16);
  }
  void TearDown() override {
    sdk::crt::free(record_);
    GuestTest::TearDown();
  }
  uint32_t record_ = 0;
  ScriptedInput input_;
};

TEST_F(SysInput, StateArrivesBigEndianInTheConsoleLayout) {
  // The fields all differ and include both ends of the signed 16-bit range, so a swapped pair, a
  // lost sign or a wrong byte order shows up: 0x9021 with its bytes reversed would read 0x2190.
  input_.Set(2, rex::input::X_INPUT_GAMEPAD{0x9021, 200, 7, -32768, 32767, 1, -2});
  ASSERT_EQ(SysInputGetState(2, record_), 0u);
  EXPECT_EQ(rex::Load<uint16_t>(record_ + 4), 0x9021);
  EXPECT_EQ(rex::Load<uint8_t>(record_ + 6), 200);
  EXPECT_EQ(rex::Load<uint8_t>(record_ + 7), 7);
  EXPECT_EQ(rex::Load<int16_t>(record_ + 8), -32768);
  EXPECT_EQ(rex::Load<int16_t>(record_ + 10), 32767);
  EXPECT_EQ(rex::Load<int16_t>(record_ + 12), 1);
  EXPECT_EQ(rex::Load<int16_t>(record_ + 14), -2);
}

TEST_F(SysInput, MissingControllerAndBadSlotWriteNothing) {
  // A marker is laid over the start of the pad fields and must survive all the failing calls. Slot
  // 1 is in range but has no pad, while slot 4 is out of range.
  rex::Store<uint32_t>(record_ + 4, 0xA5A5A5A5);
  EXPECT_EQ(SysInputGetState(1, record_), kNotConnected);
  EXPECT_EQ(SysInputGetState(4, record_), kBadArguments);
  EXPECT_EQ(SysInputSetState(4, record_), kBadArguments);
  EXPECT_EQ(rex::Load<uint32_t>(record_ + 4), 0xA5A5A5A5u);
  EXPECT_TRUE(input_.sent().empty());
}

TEST_F(SysInput, VibrationFollowsTheRumbleSetting) {
  bool rumble = true;
  rex::cvar::FlagEntry entry;
  entry.name = "qvr1_rumble";
  entry.type = rex::cvar::FlagType::kBool;
  // The flag is backed by the local `rumble`, captured by reference. The test can therefore flip
  // it directly, and the getter reports the new value at the next query.
  entry.setter = [&](std::string_view text) {
    rumble = text == "true";
    return true;
  };
  entry.getter = [&] { return std::string(rumble ? "true" : "false"); };
  rex::cvar::FlagRegistrar registrar(entry);

  input_.Set(0, rex::input::X_INPUT_GAMEPAD{});
  rex::Store<uint16_t>(record_, 0x4141);
  rex::Store<uint16_t>(record_ + 2, 0xFFFF);
  EXPECT_EQ(SysInputSetState(0, record_), 0u);
  // With the setting off the call still succeeds, but it sends zero for both motors instead of
  // sending nothing, so a motor that is already running is stopped.
  rumble = false;
  EXPECT_EQ(SysInputSetState(0, record_), 0u);
  const std::vector<ScriptedInput::Sent> expected = {{0, 0x4141, 0xFFFF}, {0, 0, 0}};
  EXPECT_EQ(input_.sent(), expected);
}

}  // namespace
