// Small action data for the fighter motion suites: a motion table with its
// entries, tracks and keys laid out as one loaded file, a model stand-in that
// holds motion sets of given clip lengths by slot, and a fixture with a battle
// of two fighters facing each other, the image constants the motion code
// reads, a step recorder, and a system work block whose sound driver was never
// started (a sound finds its slot not ready and does nothing, unless a test
// starts the driver with the sound rig).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// The start frame and the window constants of the test image.
inline constexpr float kTestMotionStartFrame = -1.0f;
inline constexpr float kTestWindowAngleScale = 1.0f / 256.0f;
inline constexpr float kTestWindowWidthScale = 0.5f;
inline constexpr float kTestWindowCentre = 64.0f;
inline constexpr float kTestSettleTime = 30.0f;

struct TestKey {
  uint16_t frame;
  int8_t id = 0;
  uint8_t on = 0;
  uint32_t argument = 0;
  uint32_t value = 0;
};
struct TestTrack {
  uint16_t type;
  std::vector<TestKey> keys;
};
struct TestAction {
  int16_t clip = 0;
  int16_t slot = 0;
  int32_t frame_limit = 0;
  uint32_t flags = 0;
  int16_t overlay_a = -1;
  int16_t overlay_b = -1;
  std::vector<TestTrack> tracks = {};
};

// A float key value as a key's word.
uint32_t KeyFloat(float value);
// A key of an events track (type 7).
TestKey EventKeyOf(uint16_t frame, uint32_t kind, uint32_t value);

// The motion table of the actions, relocated, as one loaded file (a
// LoaderPools must be placed while it lives): header, action list, entries,
// track lists and keys, in that order and nothing behind them.
class TestMotionTable {
 public:
  explicit TestMotionTable(const std::vector<TestAction>& actions);
  ~TestMotionTable();
  TestMotionTable(const TestMotionTable&) = delete;
  TestMotionTable& operator=(const TestMotionTable&) = delete;
  uint32_t address() const { return region_.address(); }
  uint32_t size() const { return size_; }
  uint32_t entry(int32_t action) const;
  uint32_t track(int32_t action, int32_t track) const;
  uint32_t key(int32_t action, int32_t track, int32_t key) const;

 private:
  GuestRegion region_;
  uint32_t size_ = 0;
  uint32_t handle_ = 0;
};

// A model instance's motion words: slot -> the frame counts of its clips.
class TestMotionModel {
 public:
  explicit TestMotionModel(const std::map<int32_t, std::vector<int32_t>>& slots);
  uint32_t address() const { return region_.address(); }

 private:
  GuestRegion region_;
};

class FighterMotionTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static BattleWork& Work() { return *gBattleWorkBlock; }
  static FighterWork& Fighter(int32_t p) { return Work().fighters[p]; }
  static uint32_t FighterAddress(int32_t p);
  static uint32_t MotionOf(int32_t p);

  std::optional<LoaderPools> loader_;
  std::optional<GuestRegion> system_work_;
  StepRecorder recorder_;
  std::optional<StepWatchScope> watch_;
  std::optional<SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

}  // namespace qvr1::testing
