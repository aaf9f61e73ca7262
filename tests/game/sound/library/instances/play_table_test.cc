// The table of queued starts: adding, the delay countdown that waits for an
// awaited instance, taking the due ones, stops and lookups by id; and the
// fade table moving an id's volume.
#include "game/sound/library/instances/play_table.h"

#include <gtest/gtest.h>

#include <array>

#include "game/sound/library/play/fades.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/library/sound_lib_codes.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/sdk/guest_text.h"

namespace {

using qvr1::testing::GuestBuffer;

// Runs the play table's functions on a table the fixture owns, without starting the library; every
// record shares one plain sound element.
class PlayTableTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    SoundLibPlayTableInit(table_);
    *rex::GuestPtr<SoundElement>(element_) = qvr1::testing::PlainElement();
  }

 public:  // for the cases' own functions
  // An awaited of -1 means the start waits for nothing. The cases read the start back from the
  // table's own records, after this local record is gone.
  int32_t Add(uint32_t id, int32_t delay, int32_t awaited = -1, int32_t slot = 0) {
    rex::GuestLocal<SoundLibPlayRecord> record;
    record->id = id;
    record->slot = slot;
    record->sound = element_.address();
    record->volume = 1.0f;
    return SoundLibPlayAdd(table_, record.address(), delay, awaited);
  }
  // The flags go by queued record, not by awaited instance: a start in record 0 that awaits
  // instance 3 is released by flag 0. The default 99 lies outside the 64 flags, so none is set.
  void Tick(int32_t elapsed, uint32_t released_record = 99) {
    rex::GuestLocal<std::array<rex::be<uint32_t>, 64>> flags;
    if (released_record < 64) (*flags)[released_record] = 1;
    SoundLibPlayTick(table_, elapsed, 0, 0, flags.address());
  }
  // The id of the next due record taken, 0 when none.
  uint32_t TakeDue() {
    rex::GuestLocal<SoundLibPlayRecord> out;
    return SoundLibPlayTakeFinished(table_, out.address()) == kSoundLibOk ? static_cast<uint32_t>(out->id) : 0u;
  }
  SoundLibPlayTable& Table() { return *rex::GuestPtr<SoundLibPlayTable>(table_); }

  GuestBuffer table_{sizeof(SoundLibPlayTable)};
  GuestBuffer element_{sizeof(SoundElement)};
};

TEST_F(PlayTableTest, DelaysCountDownAndTheDueStartsAreTakenInOrder) {
  ASSERT_EQ(Add(1, 50), 0);
  ASSERT_EQ(Add(2, 0), 0);
  // Id 1 sits in record 0 but still has 50 ms to go, so the later start comes out first.
  EXPECT_EQ(TakeDue(), 2u) << "a start without delay is due at once";
  EXPECT_EQ(TakeDue(), 0u);
  for (const int32_t elapsed : {16, 17}) {
    Tick(elapsed);
    EXPECT_EQ(TakeDue(), 0u);
  }
  // 50 - 16 - 17 leaves 17, so this tick brings the delay to exactly 0, which already counts as
  // due.
  Tick(17);
  EXPECT_EQ(TakeDue(), 1u) << "50 ms have passed after 16, 17 and 17";
  EXPECT_EQ(Table().records[0].id, 0u) << "a taken record is free";
}

TEST_F(PlayTableTest, AStartThatWaitsCountsOnlyOnceWhatItAwaitsIsReleasing) {
  ASSERT_EQ(Add(7, 20, 3), 0);
  Tick(100);
  EXPECT_EQ(TakeDue(), 0u);
  EXPECT_EQ(Table().links[0].delay, 20) << "the delay holds while the awaited instance plays";
  // The tick that brings the release counts as well: 20 - 16 leaves 4, not yet due, and the next
  // tick of 16 takes it below 0.
  Tick(16, 0);
  EXPECT_EQ(Table().links[0].finished, 1u);
  EXPECT_EQ(TakeDue(), 0u);
  Tick(16);
  EXPECT_EQ(TakeDue(), 7u);
}

TEST_F(PlayTableTest, HoldsSixtyFourStartsAndFindsThemById) {
  // Records 0 and 1 share id 5, and only record 1 waits, for instance 4; the others get ids 102 to
  // 163.
  for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(Add(i < 2 ? 5 : 100 + i, 10, i == 1 ? 4 : -1), 0);
  EXPECT_EQ(Add(999, 10), -1) << "a 65th start";
  EXPECT_EQ(SoundLibPlayCount(table_, 5), 2);
  EXPECT_EQ(SoundLibPlaySetVolume(table_, 5, 0.25f), 0);
  EXPECT_EQ(Table().records[1].volume, 0.25f);
  EXPECT_EQ(SoundLibPlaySetOffset(table_, 6, 1.0f), -1) << "no record holds id 6";
  rex::GuestLocal<std::array<rex::be<int32_t>, 3>> info;
  ASSERT_EQ(SoundLibPlayGetInfo(table_, 1, info.address()), kSoundLibOk);
  EXPECT_EQ((*info)[0], 5);
  EXPECT_EQ((*info)[2], 4);
  EXPECT_EQ(SoundLibPlayGetInfo(table_, 64, info.address()), kSoundLibFailed);
  // One stop treats the two records of id 5 differently: record 1 is only marked finished, and
  // SoundLibPlayReleaseId below clears what is left of the id.
  EXPECT_EQ(SoundLibPlayStop(table_, 5), 0);
  EXPECT_EQ(Table().records[0].id, 0u) << "a start that waits for nothing is dropped";
  EXPECT_EQ(Table().links[1].finished, 1u) << "one that waits is released";
  EXPECT_EQ(SoundLibPlayReleaseId(table_, 5), 0);
  EXPECT_EQ(SoundLibPlayCount(table_, 5), 0);
  // Add uses slot 0 unless told otherwise, so this reaches every start still queued; id 110 was in
  // record 10.
  EXPECT_EQ(SoundLibPlayReleaseSlot(table_, 0), 0);
  EXPECT_EQ(SoundLibPlayCount(table_, 110), 0) << "every start of the slot is dropped";
}

TEST_F(PlayTableTest, PausedModesHoldTheCountdown) {
  ASSERT_EQ(Add(1, 10), 0);
  rex::GuestLocal<std::array<rex::be<uint32_t>, 64>> flags;
  SoundLibPlayTick(table_, 16, 1, 1, flags.address());
  EXPECT_EQ(Table().links[0].delay, 10) << "the pause-all mode over every sound";
  // 10 - 16 gives -6: a delay that runs out is not held at 0.
  SoundLibPlayTick(table_, 16, 1, 0, flags.address());
  EXPECT_EQ(Table().links[0].delay, -6) << "a sound that cannot be paused counts on";
  // With both mode arguments 0 a record counts down in the cases that use Tick; a set excluded is
  // enough to hold it at 10.
  Table().records[0].excluded = 1;
  Table().links[0].delay = 10;
  SoundLibPlayTick(table_, 16, 0, 0, flags.address());
  EXPECT_EQ(Table().links[0].delay, 10);
}

class FadeTest : public qvr1::testing::SoundLibTest {};

TEST_F(FadeTest, AFadeMovesAnIdsVolumeNeverBelowZeroAndEndsAtItsVolumeOrStops) {
  ASSERT_EQ(Start(), kSoundLibOk);
  int32_t slot = -1;
  SoundElement delayed = qvr1::testing::PlainElement();
  delayed.start_delay = 1000;  // a queued start carries the id without a voice
  ASSERT_EQ(
      LoadBank(qvr1::testing::SoundBankBuilder().Add({.data = std::vector<uint8_t>(64), .element = delayed}), &slot),
      kSoundLibOk);
  rex::GuestLocal<rex::be<uint32_t>> id;
  ASSERT_EQ(SoundLibPlay(slot, 0, 0, id.address(), 0.1f, 0.0f), kSoundLibOk);
  // In order: volume change per ms, ms left, whether to stop at the end, id and end volume.
  SoundLibFade& fade = (*gSoundLibFadeTable)[3];
  fade = {-0.01f, 30, 0, *id, 0.5f};
  auto* instances = manager().instance_table.get();
  instances->instances[7].id = *id;  // an instance of the id to fade
  instances->instances[7].volume = 0.1f;
  instances->instances[7].state = kSoundInstancePlaying;
  // 0.1 - 5 * 0.01 gives 0.05; the next 10 ms would give -0.05 and stop at 0. That leaves 15 ms,
  // so the tick of 20 overruns, sets the end volume and leaves remaining at 0, not -5.
  SoundLibFadeTick(5);
  EXPECT_FLOAT_EQ(instances->instances[7].volume, 0.05f);
  SoundLibFadeTick(10);
  EXPECT_EQ(instances->instances[7].volume, 0.0f) << "never below 0.0";
  SoundLibFadeTick(20);
  EXPECT_EQ(instances->instances[7].volume, 0.5f) << "the end volume once the time has run out";
  EXPECT_EQ(fade.remaining, 0);

  fade = {0.0f, 10, 1, *id, 0.0f};
  SoundLibFadeTick(16);
  EXPECT_EQ(instances->instances[7].state, kSoundInstanceStopping) << "stopped (released) at the end";
  EXPECT_EQ(fade.id, 0u);

  // Only 1 of the 10 ms has passed, so this fade ends because nothing carries its id, not because
  // its time is up.
  fade = {0.0f, 10, 0, 12345, 0.0f};
  SoundLibFadeTick(1);
  EXPECT_EQ(fade.id, 0u) << "a fade of an id without instances is dropped";
}

}  // namespace
