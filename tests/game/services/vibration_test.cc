/*
 * Builds vibration programs in guest memory, adds requests that play them and steps the ports
 * frame by frame to compare the motor levels. An accepted request takes a record from the shared
 * pool and joins its player's list. PortUpdate advances the running requests, mixes them into the
 * port's last levels and passes these to the pad's motors. The ports and the pool are global, so
 * they are set up again for each test.
 */
#include "game/services/input/vibration.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_test.h"

namespace {

// Host-side values for one key. The tests use fast as on or off, where 1 gives 0xFFFF at the
// motor, and slow as a byte level, where 200 gives 200 * 257 = 51400.
struct KeyValues {
  uint32_t mode;
  int32_t time;
  uint8_t fast, slow;
};

class VibrationTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    PortInit();
    PadInit();
  }
  void TearDown() override {
    // The blocks live until here because requests, programs and keys refer to each other by guest
    // address while a test runs.
    for (uint32_t block : blocks_) sdk::crt::free(block);
    GuestTest::TearDown();
  }

  uint32_t Allocate(uint32_t size) {
    const uint32_t block = sdk::crt::malloc(size);
    // The helpers below fill in only some fields and rely on the others being zero.
    std::memset(rex::GuestPtr<uint8_t>(block), 0, size);
    blocks_.push_back(block);
    return block;
  }

  // A bank whose program 0 has these keys; `spare` keys more follow them in
  // memory (outside the program) to show they are never read.
  uint32_t Bank(const std::vector<KeyValues>& keys, int16_t default_repeat = 0, uint16_t key_add = 0,
                const std::vector<KeyValues>& spare = {}) {
    // Keys and spare keys share one block, so a read past the program's last key would land on a
    // spare one. With one of each, the block has 32 bytes and the spare key starts at byte 16.
    const uint32_t key_array = Allocate(16 * static_cast<uint32_t>(keys.size() + spare.size()));
    for (size_t i = 0; i < keys.size() + spare.size(); ++i) {
      const KeyValues& values = i < keys.size() ? keys[i] : spare[i - keys.size()];
      VibrationKey& key = rex::GuestPtr<VibrationKey>(key_array)[i];
      key.mode = values.mode;
      key.time = values.time;
      key.fast = values.fast;
      key.slow = values.slow;
    }
    const uint32_t program = Allocate(sizeof(VibrationProgram));
    rex::GuestPtr<VibrationProgram>(program)->key_add = key_add;
    rex::GuestPtr<VibrationProgram>(program)->default_repeat = default_repeat;
    // Leaves out the spare keys; this count is what puts them outside the program.
    rex::GuestPtr<VibrationProgram>(program)->key_count = static_cast<uint32_t>(keys.size());
    rex::GuestPtr<VibrationProgram>(program)->keys = key_array;
    const uint32_t bank = Allocate(sizeof(VibrationBank));
    // The bank holds a single program, so index 0 is the only valid one, and Add uses it.
    rex::GuestPtr<VibrationBank>(bank)->programs = program;
    return bank;
  }

  // Returns the address under which the request appears in the player's list, or 0 when it is
  // refused.
  uint32_t Add(uint32_t bank, uint32_t player, int32_t repeat, uint32_t hold = 0, int32_t key = 0) {
    const uint32_t request = Allocate(kVibrationRequestCopySize);
    VibrationRequest& r = *rex::GuestPtr<VibrationRequest>(request);
    r.bank = bank;
    r.player = player;
    r.program_index = 0;
    r.key = key;
    r.repeat = repeat;
    r.hold = hold;
    // Moves the program's time on by 1 per frame, which is what lets the tests count key times in
    // frames.
    r.step = 1.0f;
    return VibrationRequestAdd(request);
  }

  PortRecord& Port(uint32_t player) { return (*gPorts)[player]; }
  sdk::sys::GuestVibration& Motors(uint32_t pad) { return gPadBlock->motors[pad]; }
  // The requests of a player's list in order.
  std::vector<uint32_t> List(uint32_t player) {
    std::vector<uint32_t> list;
    // The list ends at a tail node inside the port record, not at 0. Links are guest addresses, so
    // the tail's address is worked out from the table's base, the player's record and the offset
    // in it.
    const uint32_t tail = gPorts.address() + player * sizeof(PortRecord) + offsetof(PortRecord, tail);
    // An empty list has its head linked straight to the tail, so the loop then does not run.
    for (uint32_t at = Port(player).head.next; at != tail; at = rex::GuestPtr<VibrationRequest>(at)->next) {
      list.push_back(at);
    }
    return list;
  }

  std::vector<uint32_t> blocks_;
};

// The two-key program: fast on at slow 200 until time 10, then the end.
const std::vector<KeyValues> kPulse = {{0, 0, 1, 200}, {0, 10, 0, 0}};

TEST_F(VibrationTest, ProgramDrivesTheMotorsFrameByFrameAndStops) {
  ASSERT_NE(Add(Bank(kPulse), 0, 0), 0u);
  struct Row {
    int frames;
    uint16_t fast, slow;
    uint32_t count;
  };
  // Frames 1-11 play the first key (times 0..10); frame 12 (time 11) reaches the last key.
  const Row rows[] = {{1, 0xFFFF, 200 * 257, 1}, {10, 0xFFFF, 200 * 257, 1}, {1, 0, 0, 0}};
  for (const Row& row : rows) {
    // The rows continue one run, so they check the state after frames 1, 11 and 12.
    for (int i = 0; i < row.frames; ++i) PortUpdate();
    EXPECT_EQ(Motors(0).fast_motor, row.fast);
    EXPECT_EQ(Motors(0).slow_motor, row.slow);
    EXPECT_EQ(Port(0).count, row.count);
  }
  EXPECT_EQ(Port(0).last_fast, 0);
  EXPECT_EQ(Port(0).last_slow, 0);
  // The ended request must have given its record back to the pool.
  EXPECT_EQ(gVibrationPool->used, 0u);
}

TEST_F(VibrationTest, RampKeyMovesTheSlowLevelLinearly) {
  // The level moves from this key's 0 to the next key's 200 over 10 time units, so time 3 gives
  // 200 * 3 / 10 = 60. Frame 11, at time 10, reaches 200 exactly.
  Add(Bank({{kVibrationKeyRamp, 0, 0, 0}, {0, 10, 0, 200}}), 0, 0);
  std::vector<int> slow;
  for (int frame = 0; frame < 11; ++frame) {
    PortUpdate();
    slow.push_back(Port(0).last_slow);
  }
  EXPECT_EQ(slow, (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}));
}

TEST_F(VibrationTest, RampOnTheLastKeyKeepsItsOwnLevel) {
  // One ramp key; a key lying after the array must not be read.
  Add(Bank({{kVibrationKeyRamp, 0, 1, 90}}, 0, 0, {{0, 1, 0, 250}}), 0, kVibrationRepeatEndless);
  // A ramp towards the spare key would reach its level of 250 at time 1, the second frame, so a
  // wrong read shows early.
  for (int frame = 0; frame < 4; ++frame) {
    PortUpdate();
    EXPECT_EQ(Port(0).last_slow, 90) << frame;
  }
}

TEST_F(VibrationTest, RepeatsPlayTheProgramAgainAndEndlessLoopsUntilReset) {
  Add(Bank(kPulse), 0, 1);
  int frames = 0;
  // The limit of 100 keeps the test from hanging if the request never ends.
  while (Port(0).count != 0 && frames < 100) {
    PortUpdate();
    ++frames;
  }
  EXPECT_EQ(frames, 24);  // 11 frames of the first key, the wrap frame, 11 again, the end
  Add(Bank(kPulse), 1, kVibrationRepeatEndless);
  // At 12 frames for each pass, including the wrap frame, this covers more than 40 passes.
  for (int frame = 0; frame < 500; ++frame) PortUpdate();
  EXPECT_EQ(Port(1).count, 1u);
  PortReset(1);
  EXPECT_EQ(Port(1).count, 0u);
  EXPECT_EQ(Motors(1).fast_motor, 0);
}

TEST_F(VibrationTest, DefaultRepeatAndKeyAddComeFromTheProgram) {
  // The requested key 5 plus the program's 7 gives 12, and the default marker is replaced by the
  // program's repeat count of 3.
  const uint32_t request = Add(Bank(kPulse, 3, 7), 0, kVibrationRepeatDefault, 0, 5);
  EXPECT_EQ(rex::GuestPtr<VibrationRequest>(request)->repeat, 3);
  EXPECT_EQ(rex::GuestPtr<VibrationRequest>(request)->key, 12);
  EXPECT_EQ(rex::GuestPtr<VibrationRequest>(request)->state, kVibrationRunning);
}

TEST_F(VibrationTest, FifthRequestDisplacesTheOldest) {
  const uint32_t bank = Bank(kPulse);
  std::vector<uint32_t> added;
  // With equal keys a new request goes to the front, so the oldest is at the back and is the one
  // dropped when the fifth arrives.
  for (int i = 0; i < 5; ++i) added.push_back(Add(bank, 2, 0));
  EXPECT_EQ(List(2), (std::vector<uint32_t>{added[4], added[3], added[2], added[1]}));
  EXPECT_EQ(Port(2).count, 4u);
  // The dropped request's record has to return to the pool, or the count would be 5.
  EXPECT_EQ(gVibrationPool->used, 4u);
}

TEST_F(VibrationTest, HeldRequestsWaitInKeyOrderAndAFullHeldListRefuses) {
  const uint32_t bank = Bank(kPulse);
  // Added with key 20 before key 10, so the order expected below comes from the keys and not from
  // the order of the calls.
  const uint32_t held_b = Add(bank, 0, 0, 1, 20);
  const uint32_t held_a = Add(bank, 0, 0, 1, 10);
  const uint32_t plain = Add(bank, 0, 0, 0, 100);  // unheld: behind the held ones of smaller key
  const uint32_t held_c = Add(bank, 0, 0, 1, 30);
  EXPECT_EQ(List(0), (std::vector<uint32_t>{held_a, held_b, held_c, plain}));
  EXPECT_EQ(rex::GuestPtr<VibrationRequest>(held_a)->state, kVibrationWaiting);
  // Full: the unheld last one is displaced, then the list is all held.
  const uint32_t held_d = Add(bank, 0, 0, 1, 40);
  EXPECT_EQ(List(0), (std::vector<uint32_t>{held_a, held_b, held_c, held_d}));
  // Its key 0 would sort first, but no held request may be displaced to make room, so the add is
  // refused and the list stays as it was.
  EXPECT_EQ(Add(bank, 0, 0), 0u);
  EXPECT_EQ(List(0), (std::vector<uint32_t>{held_a, held_b, held_c, held_d}));
  PortUpdate();  // waiting requests give no output
  EXPECT_EQ(Motors(0).fast_motor, 0);
}

TEST_F(VibrationTest, MixersCombineRunningRequests) {
  // Both programs hold their first key until time 50, so the levels are steady while the mixers
  // are compared.
  const uint32_t strong = Bank({{0, 0, 1, 200}, {0, 50, 0, 0}});
  const uint32_t weak = Bank({{0, 0, 0, 100}, {0, 50, 0, 0}});
  struct Case {
    void (*mixer)(uint32_t);
    uint8_t fast, slow;
  };
  // Newest first: the weak request leads the list.
  const Case cases[] = {{&VibrationMixFirst, 0, 100}, {&VibrationMixStrongest, 1, 200}, {&VibrationMixAverage, 1, 150}};
  for (const Case& c : cases) {
    // Starts with empty lists again; requests left from the case before would be mixed in too.
    PortInit();
    Add(strong, 0, 0);
    Add(weak, 0, 0);
    PortUpdate();  // the default mixer
    // The default mixer gives the same levels here as the strongest one.
    EXPECT_EQ(Port(0).last_fast, 1);
    EXPECT_EQ(Port(0).last_slow, 200);
    // None of the cases expects 9, so a mixer that wrote nothing would be noticed.
    Port(0).last_fast = 9;
    Port(0).last_slow = 9;
    // Run directly on the same two requests, without another PortUpdate. The average slow level is
    // (200 + 100) / 2 = 150, and fast is expected on although just one request has it on.
    c.mixer(0);
    EXPECT_EQ(Port(0).last_fast, c.fast);
    EXPECT_EQ(Port(0).last_slow, c.slow);
  }
}

TEST_F(VibrationTest, DisabledPlayerFollowsTheRequestsWithoutDrivingMotors) {
  (*gPortEnable)[0] = 0;
  // Gives the motor a level of its own, 0x33 * 257 = 0x3333, so that a write by the disabled port
  // would show.
  PadSetVibrationSlow(0, 0x33);
  Add(Bank(kPulse), 0, 0);
  PortUpdate();
  EXPECT_EQ(Port(0).last_fast, 1);
  EXPECT_EQ(Port(0).last_slow, 200);
  EXPECT_EQ(Motors(0).slow_motor, 0x3333);
  EXPECT_EQ(Motors(0).fast_motor, 0);
  // Together with the update above this makes 12 frames, the length of the pulse. The end of the
  // requests clears the motor even for a disabled player.
  for (int frame = 0; frame < 11; ++frame) PortUpdate();
  EXPECT_EQ(Motors(0).slow_motor, 0);  // stopped when the requests end
}

TEST_F(VibrationTest, ResetOfAllPlayersEmptiesEveryList) {
  const uint32_t bank = Bank(kPulse);
  for (uint32_t player = 0; player < 4; ++player) {
    Add(bank, player, kVibrationRepeatEndless);
    Add(bank, player, kVibrationRepeatEndless);
  }
  // Starts the motors first; without this update the zero levels checked after the reset would
  // prove nothing.
  PortUpdate();
  PortReset(kPortAllPlayers);
  for (uint32_t player = 0; player < 4; ++player) {
    EXPECT_TRUE(List(player).empty());
    EXPECT_EQ(Port(player).count, 0u);
    EXPECT_EQ(Port(player).last_slow, 0);
    EXPECT_EQ(Motors(player).slow_motor, 0);
  }
  EXPECT_EQ(gVibrationPool->used, 0u);
  // Every pool record can be taken again.
  for (int i = 0; i < 16; ++i) EXPECT_NE(Add(bank, static_cast<uint32_t>(i) % 4, 0), 0u);
}

TEST_F(VibrationTest, PlayerOutOfRangeIsRefused) {
  // Players run from 0 to 3, so 4 is the first number out of range. The refusal must not use up a
  // pool record.
  EXPECT_EQ(Add(Bank(kPulse), 4, 0), 0u);
  EXPECT_EQ(gVibrationPool->used, 0u);
  PortReset(5);
  // An update after the ignored reset shows that the ports still work and stay empty.
  PortUpdate();
  for (uint32_t player = 0; player < 4; ++player) EXPECT_EQ(Port(player).count, 0u);
}

}  // namespace
