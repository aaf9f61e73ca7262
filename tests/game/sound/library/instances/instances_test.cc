// Sound instances: starting one under the play probability, the group limits
// and the priorities (stealing when none is free), stop and pause requests,
// the synchronisation with the voices, the clocks and the accessors.
#include "game/sound/library/instances/instances.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/math/random_variation.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/guest/guest_test.h"

namespace {

using qvr1::testing::GuestBuffer;

constexpr int32_t kGroup = 4;

class InstanceTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Fresh();
  }

 public:  // for the cases' own functions
  // A table that has just been initialised has its groups closed, so limits must follow before
  // anything can start. Cases that run several arrangements call this again to drop the instances
  // of the previous one.
  void Fresh() {
    SoundLibInstanceTableInit(table_);
    SetGroupLimit(kGroup, 8, 0);
  }

  // Every group's limit 8 and mode 0, except `group`'s.
  void SetGroupLimit(int32_t group, int32_t limit, uint32_t mode) {
    // The 64 limits take 256 bytes, which is why the modes are passed as the same address plus 256
    // below. Changing the array size means changing that offset too.
    struct Lists {
      rex::be<int32_t> limits[64];
      rex::be<uint32_t> modes[64];
    };
    rex::GuestLocal<Lists> lists;
    for (int i = 0; i < 64; ++i) lists->limits[i] = 8;
    lists->limits[group] = limit;
    lists->modes[group] = mode;
    ASSERT_EQ(SoundLibInstanceSetGroups(table_, lists.address(), lists.address() + 256, 64), kSoundLibOk);
  }

  // A sound's parameter record of the given priority (kept for the test).
  uint32_t Sound(int32_t priority, int32_t probability = 100, int32_t group = kGroup, uint32_t flags = 0) {
    // Instances hold the guest address of their sound, so each record stays allocated until the
    // test ends. The pointer keeps the buffer object in place when the vector grows.
    elements_.push_back(std::make_unique<GuestBuffer>(sizeof(SoundElement)));
    SoundElement element = qvr1::testing::PlainElement();
    element.priority = priority;
    element.probability = probability;
    element.default_group = group;
    element.flags = flags;
    *rex::GuestPtr<SoundElement>(*elements_.back()) = element;
    return *elements_.back();
  }

  // Instance `index` in `state`, of a sound of `priority` in group kGroup with id `id`.
  void Occupy(int32_t index, uint32_t state, int32_t priority, uint32_t id, uint32_t group = kGroup) {
    // Only these five fields are written. Slot, volume, clocks and the pause mark keep what an
    // earlier step left there, so cases that depend on them set them on their own.
    SoundLibInstance& instance = At(index);
    instance.state = state;
    instance.sound = Sound(priority);
    instance.id = id;
    instance.group = group;
  }
  // Every instance active (playing) at a priority above any new sound's, in another group.
  void OccupyAll(uint32_t state = kSoundInstancePlaying) {
    // Group 9 keeps these instances out of the count for kGroup. A new sound there is still below
    // its limit and has to compete for the whole table instead.
    for (int32_t i = 0; i < kSoundInstanceCount; ++i) Occupy(i, state, 5000, 1000 + i, 9);
  }

  SoundLibInstance& At(int32_t index) { return rex::GuestPtr<SoundLibInstanceTable>(table_)->instances[index]; }
  SoundLibInstanceTable& Table() { return *rex::GuestPtr<SoundLibInstanceTable>(table_); }

  GuestBuffer table_{sizeof(SoundLibInstanceTable)};
  std::vector<std::unique_ptr<GuestBuffer>> elements_;
};

TEST_F(InstanceTest, ATableJustInitialisedStartsNothingUntilItsGroupsHaveLimits) {
  // Initialising again removes the limits that SetUp gave. The group count is already 64 at this
  // point, so the refusal comes from the closed group and not from a bad group number.
  SoundLibInstanceTableInit(table_);
  EXPECT_EQ(SoundLibInstanceBeginPlain(table_, 1, Sound(10), 0, kGroup), static_cast<int32_t>(kSoundLibGroupClosed));
  EXPECT_EQ(Table().group_count, 64);
  EXPECT_EQ(At(17).volume, 1.0f);
  EXPECT_EQ(At(17).bound_a, 1.0f);
  EXPECT_EQ(At(17).slot, -1);
  EXPECT_EQ(SoundLibInstanceAllIdle(table_), 1u);
}

// An index or a code comes back in the same number. The cases go through the order of decisions:
// group limit first, then a free instance, then stealing by priority and age.
TEST_F(InstanceTest, StartsChooseAnInstanceByGroupLimitsPrioritiesAndAge) {
  struct Case {
    const char* name;
    std::function<void(InstanceTest&)> arrange;
    int32_t priority;  // of the new sound
    float factor;
    int32_t group;
    int32_t expected;  // an index or a code
  };
  // Codes are unsigned constants while the start function returns a signed number. The check in
  // the loop tells the two apart by sign, an index being 0 or more.
  const auto code = [](uint32_t c) { return static_cast<int32_t>(c); };
  const Case cases[] = {
      {"below its limit the first free index is taken whatever the priorities",
       [](InstanceTest& t) {
         // kGroup has no active instance, so its limit of 8 leaves room. Both 5 and 9 can be used,
         // since a finished instance counts as available, and the lower index is taken although
         // the new priority is just 1.
         t.OccupyAll();
         t.At(5).state = kSoundInstanceFree;
         t.At(9).state = kSoundInstanceFinished;
       },
       1, 1.0f, kGroup, 5},
      {"a full group gives up its least important instance",
       [](InstanceTest& t) {
         // The two candidates weigh 20 and 10. The lower one is picked and then compared with the
         // new sound: 15 reaches 10, so instance 7 is taken over.
         t.SetGroupLimit(kGroup, 2, 0);
         t.Occupy(3, kSoundInstancePlaying, 20, 5);
         t.Occupy(7, kSoundInstancePlaying, 10, 9);
       },
       15, 1.0f, kGroup, 7},
      {"on equal priorities the older instance goes",
       [](InstanceTest& t) {
         // Age is read from the id, and the smaller id is the older start: 5 is older than 9, so
         // index 7 goes although 3 comes first. The new priority only has to equal the old one. An
         // instance that is still starting counts towards the limit too.
         t.SetGroupLimit(kGroup, 2, 0);
         t.Occupy(3, kSoundInstancePlaying, 10, 9);
         t.Occupy(7, kSoundInstanceStarting, 10, 5);
       },
       10, 1.0f, kGroup, 7},
      {"a full group of a refusing mode refuses",
       [](InstanceTest& t) {
         // Mode 1 refuses before priorities are looked at, so a new priority of 500 against 1 does
         // not help.
         t.SetGroupLimit(kGroup, 2, 1);
         t.Occupy(3, kSoundInstancePlaying, 1, 5);
         t.Occupy(7, kSoundInstancePlaying, 1, 9);
       },
       500, 1.0f, kGroup, code(kSoundLibGroupFull)},
      {"more active instances than the limit",
       [](InstanceTest& t) {
         // Two active instances under a limit of 1 are more than one takeover could bring back
         // within the limit, so the start fails instead of stealing. The paused instance counts as
         // active.
         t.SetGroupLimit(kGroup, 1, 0);
         t.Occupy(3, kSoundInstancePlaying, 1, 5);
         t.Occupy(7, kSoundInstancePaused, 1, 9);
       },
       500, 1.0f, kGroup, code(kSoundLibFailed)},
      {"a new sound less important than every candidate is not played",
       [](InstanceTest& t) {
         // The weakest candidate weighs 50 and the new sound 49. Being one short is enough to be
         // refused.
         t.SetGroupLimit(kGroup, 2, 0);
         t.Occupy(3, kSoundInstancePlaying, 50, 5);
         t.Occupy(7, kSoundInstancePlaying, 60, 9);
       },
       49, 1.0f, kGroup, code(kSoundLibOutranked)},
      {"with every instance active a stopping one goes first whatever the priorities",
       [](InstanceTest& t) {
         // The group is below its limit but the table has no free instance. Among the stopping
         // ones the lower priority, 80, is chosen, and 85 reaches it. Instance 20 is playing, so
         // it is passed over although its priority of 1 is the lowest.
         t.OccupyAll();
         t.At(20).sound->priority = 1;
         t.Occupy(100, kSoundInstanceStopping, 90, 1);
         t.Occupy(150, kSoundInstanceStopping, 80, 2);
       },
       85, 1.0f, kGroup, 150},
      {"the new priority must still reach the stopping ones'",
       [](InstanceTest& t) {
         // The stopping instance is still the chosen candidate, but 50 does not reach its 90, so
         // nothing is stolen.
         t.OccupyAll();
         t.Occupy(100, kSoundInstanceStopping, 90, 1);
       },
       50, 1.0f, kGroup, code(kSoundLibOutranked)},
      {"a weighed priority below 1000 takes its instance's scale",
       [](InstanceTest& t) {
         // 500 * 0.1 = 50 makes instance 3 weaker than the 100 of instance 7, and 60 reaches 50.
         // Without the scale, 7 would be the candidate and the new sound would be outranked.
         t.SetGroupLimit(kGroup, 2, 0);
         t.Occupy(3, kSoundInstancePlaying, 500, 5);
         t.At(3).priority_scaled = 1;
         t.At(3).priority_scale = 0.1f;
         t.Occupy(7, kSoundInstancePlaying, 100, 9);
       },
       60, 1.0f, kGroup, 3},
      {"a weighed priority of 1000 or more is never scaled",
       [](InstanceTest& t) {
         // A scale of 0 would turn 1200 into the weakest candidate. It is ignored from 1000 up, so
         // 1100 stays the lowest and 1150 takes instance 7.
         t.SetGroupLimit(kGroup, 2, 0);
         t.Occupy(3, kSoundInstancePlaying, 1200, 5);
         t.At(3).priority_scaled = 1;
         t.At(3).priority_scale = 0.0f;
         t.Occupy(7, kSoundInstancePlaying, 1100, 9);
       },
       1150, 1.0f, kGroup, 7},
      {"the caller's factor scales a new priority below 1000",
       [](InstanceTest& t) {
         // 100 * 0.1 = 10, which is below the 50 already playing. Unscaled, the new sound would
         // have won.
         t.SetGroupLimit(kGroup, 1, 0);
         t.Occupy(3, kSoundInstancePlaying, 50, 5);
       },
       100, 0.1f, kGroup, code(kSoundLibOutranked)},
      {"but not one of 1000 or more",
       [](InstanceTest& t) {
         // 1500 keeps its full weight and beats 1100. Scaled by 0.001 it would be 1.5 and lose.
         t.SetGroupLimit(kGroup, 1, 0);
         t.Occupy(3, kSoundInstancePlaying, 1100, 5);
       },
       1500, 0.001f, kGroup, 3},
      {"group -1 is the sound's own group", [](InstanceTest& t) { t.SetGroupLimit(kGroup, 0, 0); }, 10, 1.0f, -1,
       code(kSoundLibGroupClosed)},
      {"a group outside the group count", [](InstanceTest&) {}, 10, 1.0f, 64, code(kSoundLibBadGroup)},
  };
  // The table is reset before the arrangement, not after it, because the reset also puts kGroup
  // back to a limit of 8 and mode 0.
  for (const Case& c : cases) {
    Fresh();
    c.arrange(*this);
    const uint32_t sound = Sound(c.priority);
    const int32_t result = SoundLibInstanceBeginScaled(table_, 0x4242, sound, 0x1234, c.group, c.factor);
    EXPECT_EQ(result, c.expected) << c.name;
    // A successful start must have replaced the fields of the instance it took, whether that one
    // was free or stolen. The stale scale flag matters most: if it survived, the new sound would
    // be weighed with the old one's scale in the next contest.
    if (result >= 0) {
      const SoundLibInstance& chosen = At(result);
      EXPECT_EQ(chosen.state, kSoundInstanceStarting) << c.name;
      EXPECT_EQ(chosen.id, 0x4242u) << c.name;
      EXPECT_EQ(chosen.sound, sound) << c.name;
      EXPECT_EQ(chosen.start_parameter, 0x1234u) << c.name;
      EXPECT_EQ(chosen.group, static_cast<uint32_t>(kGroup)) << c.name;
      EXPECT_EQ(chosen.priority_scaled, 0u) << c.name << ": a stolen instance starts afresh";
    }
  }
}

TEST_F(InstanceTest, ThePlayProbabilityDrawsOnlyBelowOneHundred) {
  *gSoundLibRandSeed = 0;
  // The table is empty, so the first index is 0. The instance stays in the starting state, which
  // is why a later successful start in this test gets index 1.
  EXPECT_EQ(SoundLibInstanceBeginPlain(table_, 1, Sound(10, 100), 0, -1), 0);
  EXPECT_EQ(*gSoundLibRandSeed, 0u) << "a sure sound draws no random value";
  // A draw modulo 100 lies between 0 and 99 and cannot be below 0, so a probability of 0 fails
  // however often it is tried.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(SoundLibInstanceBeginPlain(table_, 2, Sound(10, 0), 0, -1), static_cast<int32_t>(kSoundLibNotDrawn));
  }
  EXPECT_NE(*gSoundLibRandSeed, 0u);
  *gSoundLibRandSeed = 0;  // the first draw is 0, and 0 mod 100 is below 1
  // The twenty refused starts took no instance, so index 1 is still free here.
  EXPECT_EQ(SoundLibInstanceBeginPlain(table_, 3, Sound(10, 1), 0, -1), 1);
  // A negative probability behaves like 0: no draw can be below -3.
  EXPECT_EQ(SoundLibInstanceBeginPlain(table_, 4, Sound(10, -3), 0, -1), static_cast<int32_t>(kSoundLibNotDrawn));
}

// A stop request lets an active instance pass through the stopping state, so the voice can still
// finish, while a free or finished one is reset at once. A held instance is left as it is.
TEST_F(InstanceTest, StopRequestsFollowTheState) {
  struct Case {
    uint32_t state;
    uint32_t after;
    bool reset;
  };
  const Case cases[] = {
      {kSoundInstanceFree, kSoundInstanceFree, true},         {kSoundInstanceFinished, kSoundInstanceFree, true},
      {kSoundInstancePlaying, kSoundInstanceStopping, false}, {kSoundInstanceStarting, kSoundInstanceStopping, false},
      {kSoundInstancePaused, kSoundInstanceStopping, false},  {kSoundInstanceStopping, kSoundInstanceStopping, false},
      {kSoundInstanceHeld, kSoundInstanceHeld, false},
  };
  for (const Case& c : cases) {
    Occupy(3, c.state, 10, 77);
    EXPECT_EQ(SoundLibInstanceStop(table_, 3), kSoundLibOk);
    EXPECT_EQ(At(3).state, c.after) << c.state;
    // The id shows which path was taken. The reset clears it, while a change of state alone keeps
    // 77.
    EXPECT_EQ(At(3).id, c.reset ? 0u : 77u) << c.state;
  }
  // Indices run from 0 to 191, so 192 and -1 are the nearest ones outside.
  EXPECT_EQ(SoundLibInstanceStop(table_, 192), kSoundLibBadInstance);
  EXPECT_EQ(SoundLibInstanceStop(table_, -1), kSoundLibBadInstance);
}

TEST_F(InstanceTest, APauseOnRequestHappensOnceAndARefusedOneLeavesNoMark) {
  Occupy(3, kSoundInstancePlaying, 10, 77);
  EXPECT_EQ(SoundLibInstancePause(table_, 3), kSoundLibOk);
  EXPECT_EQ(At(3).state, kSoundInstancePaused);
  // The state before the pause is kept beside the new one, so that it is not lost when the state
  // becomes paused.
  EXPECT_EQ(At(3).saved_state, kSoundInstancePlaying);
  EXPECT_EQ(At(3).pause_word, 1u);
  EXPECT_EQ(SoundLibInstanceIsPaused(table_, 3), 1u);
  EXPECT_EQ(SoundLibInstancePause(table_, 3), kSoundLibFailed) << "a second pause";

  for (const uint32_t state : {kSoundInstanceHeld, kSoundInstancePaused}) {
    Occupy(5, state, 10, 78);
    // Occupy does not touch the pause mark, so it is cleared here. Otherwise a mark left from the
    // previous pass could hide whether the refused pause set it.
    At(5).pause_word = 0;
    EXPECT_EQ(SoundLibInstancePause(table_, 5), kSoundLibFailed) << state;
    EXPECT_EQ(At(5).pause_word, 0u) << state << ": a refused pause is not marked as done";
  }
  // Instance 6 was not occupied in this test and has no sound, which is a reason for refusal
  // separate from the two states above.
  EXPECT_EQ(SoundLibInstancePause(table_, 6), kSoundLibFailed) << "no sound";
  EXPECT_EQ(At(6).pause_word, 0u);
  EXPECT_EQ(SoundLibInstancePause(table_, 192), kSoundLibBadInstance);
}

TEST_F(InstanceTest, ThePauseAllModePausesWhatItsFilterAllows) {
  struct Case {
    uint32_t filter;
    uint32_t flags;
    uint32_t state;
    uint32_t can_pause;
  };
  // Filter 0 asks for the sound's pausable flag, filter 1 does not. The state must allow a pause
  // in either case, so a paused or held instance is refused even when the filter would let it
  // through.
  const Case cases[] = {
      {0, kSoundElementPausable, kSoundInstancePlaying, 1},
      {0, 0, kSoundInstancePlaying, 0},
      {1, 0, kSoundInstanceStarting, 1},
      {1, 0, kSoundInstancePaused, 0},
      {1, kSoundElementPausable, kSoundInstanceHeld, 0},
  };
  for (const Case& c : cases) {
    Table().pause_filter = c.filter;
    Occupy(8, c.state, 10, 1);
    // Occupy assigns a sound without flags, so the sound with the case's flags has to be put in
    // afterwards.
    At(8).sound = Sound(10, 100, kGroup, c.flags);
    // The question comes before the action, because a successful pause changes the state and the
    // answer would then be no.
    EXPECT_EQ(SoundLibInstanceCanPause(table_, 8, 1), c.can_pause) << c.filter << " " << c.flags << " " << c.state;
    EXPECT_EQ(SoundLibInstancePauseAuto(table_, 8), c.can_pause == 1 ? kSoundLibOk : kSoundLibFailed);
    if (c.can_pause == 1) {
      EXPECT_EQ(At(8).state, kSoundInstancePaused);
    }
  }
  Occupy(8, kSoundInstancePlaying, 10, 1);
  EXPECT_EQ(SoundLibInstanceCanPause(table_, 8, 0), 1u) << "any other mode pauses every sound";
}

TEST_F(InstanceTest, AResetKeepsTheHeldStateAndTheWordsOfTheUpdate) {
  Occupy(3, kSoundInstanceHeld, 10, 77);
  // Two byte ranges are filled with different patterns, so the check below can tell that the reset
  // left both alone and did not mix them up. The other fields set here must return to their
  // defaults.
  std::memset(At(3).kept252, 0xAB, sizeof(At(3).kept252));
  std::memset(At(3).kept312, 0xCD, sizeof(At(3).kept312));
  At(3).volume = 0.25f;
  At(3).matrix[35] = 0.5f;
  At(3).word308 = 5;
  At(3).slot = 9;
  EXPECT_EQ(SoundLibInstanceRelease(table_, 3), kSoundLibOk);
  const SoundLibInstance& instance = At(3);
  // Held is the one state that a release preserves. The instance is otherwise empty, yet it cannot
  // be handed out until the held states are cleared.
  EXPECT_EQ(instance.state, kSoundInstanceHeld);
  EXPECT_EQ(instance.id, 0u);
  EXPECT_EQ(instance.slot, -1);
  EXPECT_EQ(instance.sound, 0u);
  EXPECT_EQ(instance.volume, 1.0f);
  EXPECT_EQ(instance.matrix[35], 1.0f);
  EXPECT_EQ(instance.word308, -1);
  EXPECT_EQ(instance.pan_c, 1.0f);
  EXPECT_EQ(instance.priority_scale, 1.0f);
  for (const uint8_t byte : instance.kept252) ASSERT_EQ(byte, 0xAB);
  for (const uint8_t byte : instance.kept312) ASSERT_EQ(byte, 0xCD);
  // A held instance does not keep the table busy: everything counts as idle even though this state
  // is not free.
  EXPECT_EQ(SoundLibInstanceAllIdle(table_), 1u);
  EXPECT_EQ(SoundLibInstanceClearHeld(table_), kSoundLibOk);
  EXPECT_EQ(instance.state, kSoundInstanceFree);
  EXPECT_EQ(SoundLibInstanceRelease(table_, 192), kSoundLibBadInstance);
}

TEST_F(InstanceTest, InstancesFollowTheirVoices) {
  struct Case {
    uint32_t state;
    uint32_t queued;
    uint32_t set_up;
    uint32_t after;
  };
  // Without a set-up voice a playing instance is freed even if something is queued. With one, a
  // queue turns starting into playing, and an empty queue ends playing and stopping instances.
  // Starting and paused ones survive an empty queue, since they may have nothing queued yet or for
  // now.
  const Case cases[] = {
      {kSoundInstanceHeld, 0, 0, kSoundInstanceHeld},         {kSoundInstancePlaying, 1, 0, kSoundInstanceFree},
      {kSoundInstanceStarting, 1, 1, kSoundInstancePlaying},  {kSoundInstanceStopping, 1, 1, kSoundInstanceStopping},
      {kSoundInstanceStarting, 0, 1, kSoundInstanceStarting}, {kSoundInstancePaused, 0, 1, kSoundInstancePaused},
      {kSoundInstancePlaying, 0, 1, kSoundInstanceFree},      {kSoundInstanceStopping, 0, 1, kSoundInstanceFree},
  };
  for (const Case& c : cases) {
    Occupy(10, c.state, 10, 5);
    EXPECT_EQ(SoundLibInstanceSyncVoice(table_, 10, c.queued, c.set_up), kSoundLibOk);
    EXPECT_EQ(At(10).state, c.after) << c.state << " " << c.queued << " " << c.set_up;
    // Becoming free goes together with a full reset, so the id is cleared; in the other outcomes
    // the instance keeps its 5.
    EXPECT_EQ(At(10).id, c.after == kSoundInstanceFree ? 0u : 5u) << c.state;
  }
  EXPECT_EQ(SoundLibInstanceSyncVoice(table_, 192, 1, 1), kSoundLibBadInstance);
}

TEST_F(InstanceTest, ClocksRunWhilePlayingAndWhileStopping) {
  Occupy(1, kSoundInstancePlaying, 10, 1);
  Occupy(2, kSoundInstanceStopping, 10, 2);
  Occupy(3, kSoundInstancePaused, 10, 3);
  // Each tick adds its elapsed time to one clock chosen by the state, so 16 and 17 give 33 on the
  // playing or the stopping clock and leave the paused instance at 0.
  SoundLibInstanceTick(table_, 16);
  SoundLibInstanceTick(table_, 17);
  EXPECT_EQ(At(1).play_clock, 33u);
  EXPECT_EQ(At(1).stop_clock, 0u);
  EXPECT_EQ(At(2).stop_clock, 33u);
  EXPECT_EQ(At(2).play_clock, 0u);
  EXPECT_EQ(At(3).play_clock + At(3).stop_clock, 0u);
  EXPECT_EQ(SoundLibInstanceAllIdle(table_), 0u);
}

TEST_F(InstanceTest, AccessorsCheckTheIndex) {
  Occupy(4, kSoundInstancePlaying, 10, 9);
  At(4).slot = 12;
  At(4).channels = 2;
  rex::GuestLocal<rex::be<float>> volume;
  // A negative volume is refused without being stored, so the default of 1.0 is still there. Zero
  // is the lowest value accepted.
  EXPECT_EQ(SoundLibInstanceSetVolume(table_, 4, -0.1f), kSoundLibNegativeVolume);
  EXPECT_EQ(At(4).volume, 1.0f);
  EXPECT_EQ(SoundLibInstanceSetVolume(table_, 4, 0.0f), kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceGetVolume(table_, 4, volume.address()), kSoundLibOk);
  EXPECT_EQ(*volume, 0.0f);
  // Unlike the volume, the offset and the mode may be negative and are stored as given.
  EXPECT_EQ(SoundLibInstanceSetOffset(table_, 4, -0.5f), kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceSetMode(table_, 4, -300), kSoundLibOk);
  EXPECT_EQ(At(4).offset, -0.5f);
  EXPECT_EQ(At(4).mode, -300);
  EXPECT_EQ(SoundLibInstanceGetSlot(table_, 4), 12);
  EXPECT_EQ(SoundLibInstanceGetChannels(table_, 4), 2);
  EXPECT_EQ(SoundLibInstanceGetSound(table_, 4), At(4).sound.address());
  rex::GuestLocal<rex::be<uint32_t>> state;
  EXPECT_EQ(SoundLibInstanceGetState(table_, 4, state.address()), kSoundLibOk);
  EXPECT_EQ(*state, kSoundInstancePlaying);

  // Functions that return a code report the bad index. Those that return the value itself have no
  // room for a code and answer with a neutral value: -1 for the slot and 0 for the sound, the
  // channels and the paused question.
  for (const int32_t bad : {-1, 192}) {
    // Both arguments are wrong here, so the code shows which check runs first. With a valid index,
    // -1.0 would give the negative volume code instead.
    EXPECT_EQ(SoundLibInstanceSetVolume(table_, bad, -1.0f), kSoundLibBadInstance) << "the index is tested first";
    EXPECT_EQ(SoundLibInstanceGetVolume(table_, bad, volume.address()), kSoundLibBadInstance);
    EXPECT_EQ(SoundLibInstanceSetOffset(table_, bad, 0.0f), kSoundLibBadInstance);
    EXPECT_EQ(SoundLibInstanceSetMode(table_, bad, 0), kSoundLibBadInstance);
    EXPECT_EQ(SoundLibInstanceGetState(table_, bad, state.address()), kSoundLibBadInstance);
    EXPECT_EQ(SoundLibInstanceGetSlot(table_, bad), -1);
    EXPECT_EQ(SoundLibInstanceGetSound(table_, bad), 0u);
    EXPECT_EQ(SoundLibInstanceGetChannels(table_, bad), 0);
    EXPECT_EQ(SoundLibInstanceIsPaused(table_, bad), 0u);
  }

  GuestBuffer copy(sizeof(SoundLibInstance));
  EXPECT_EQ(SoundLibInstanceLoad(table_, 4, copy), kSoundLibOk);
  // Storing writes the whole record, including the id, the state and the sound's address. Instance
  // 9 therefore becomes an exact copy and refers to the same sound as 4.
  EXPECT_EQ(SoundLibInstanceStore(table_, 9, copy), kSoundLibOk);
  EXPECT_EQ(std::memcmp(&At(4), &At(9), sizeof(SoundLibInstance)), 0);
  EXPECT_EQ(SoundLibInstanceLoad(table_, 192, copy), kSoundLibBadInstance);
  EXPECT_EQ(SoundLibInstanceStore(table_, -1, copy), kSoundLibBadInstance);
}

TEST_F(InstanceTest, GroupsTakeTheirLimitsAndModesInListOrder) {
  // One buffer holds both lists, 64 limits in the first 256 bytes and 64 modes in the second. Only
  // entry 0 is filled, with limit 3 and mode 1.
  GuestBuffer lists(2 * 64 * 4);
  rex::Store<int32_t>(lists, 3);
  rex::Store<uint32_t>(lists + 256, 1);
  // The count must lie between 0 and 64, and both lists must be present. These four refused calls
  // must change nothing, which the old limit of 8 checked at the end also depends on.
  EXPECT_EQ(SoundLibInstanceSetGroups(table_, lists, lists + 256, 65), kSoundLibBadGroup);
  EXPECT_EQ(SoundLibInstanceSetGroups(table_, lists, lists + 256, -1), kSoundLibBadGroup);
  EXPECT_EQ(SoundLibInstanceSetGroups(table_, 0, lists + 256, 2), kSoundLibFailed);
  EXPECT_EQ(SoundLibInstanceSetGroups(table_, lists, 0, 2), kSoundLibFailed);
  // The call also sets the group count to 2, which decides the answers below: group 0 has its
  // limit of 3, and group 1 has limit 0 and counts as closed.
  EXPECT_EQ(SoundLibInstanceSetGroups(table_, lists, lists + 256, 2), kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceGroupLimit(table_, 0), 3);
  EXPECT_EQ(Table().group_modes[0], 1u);
  EXPECT_EQ(SoundLibInstanceGroupLimit(table_, 1), static_cast<int32_t>(kSoundLibGroupClosed));
  EXPECT_EQ(Table().group_limits[kGroup], 8) << "entries past the count keep their values";
  // Group 4 still has its old limit of 8 in the table, but it lies past the new count of 2, so
  // asking for it gives the bad group code.
  EXPECT_EQ(SoundLibInstanceGroupLimit(table_, kGroup), static_cast<int32_t>(kSoundLibBadGroup));
}

}  // namespace
