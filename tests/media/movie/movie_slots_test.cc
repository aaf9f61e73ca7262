// A movie handle's parameters, stream slots, handler sets, audio levels and
// state tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Four plain words fit both recorders: a handler call fills all of them, a level call the first
// two.
struct SlotsCall {
  uint32_t first, second, third, fourth;
};
std::vector<SlotsCall> g_slots_calls;
std::vector<uint32_t> g_slots_errors;

uint32_t RecordSlotsHandler(uint32_t handle, uint32_t a, uint32_t b, uint32_t zero) {
  g_slots_calls.push_back({handle, a, b, zero});
  // An unusual result, so that a test can see it passed through unchanged by the calling function.
  return 0x600D;
}
void RecordSlotsLevel(uint32_t player, int32_t level) {
  // The level is kept as its bit pattern, so -30 is stored as 0xFFFFFFE2 and a test casts it back
  // before comparing.
  g_slots_calls.push_back({player, static_cast<uint32_t>(level), 0, 0});
}
void RecordSlotsError(uint32_t, uint32_t code) { g_slots_errors.push_back(code); }

}  // namespace

REX_FUNC(RecordSlotsHandler);
REX_FUNC(RecordSlotsLevel);
REX_FUNC(RecordSlotsError);

namespace {

// Gives each test one movie handle plus two tables, one of handler recorders and one of level
// recorders. A table has no effect until a test puts its address into a set or a sub-player.
class MovieSlotsTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    MediaMemBufTableInit();
    MediaMovieLocksCreate();
    g_slots_calls.clear();
    g_slots_errors.clear();
    *gMovieErrors = MovieErrorState{};
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordSlotsError>();
    movie()->error_hook.function = rex::GuestAddressOfFunction<&RecordSlotsError>();
    // A handler table whose every entry records its call.
    for (uint32_t entry = 0; entry < 16; ++entry) {
      rex::Store<uint32_t>(table_ + 4 * entry, rex::GuestAddressOfFunction<&RecordSlotsHandler>());
      rex::Store<uint32_t>(level_table_ + 4 * entry, rex::GuestAddressOfFunction<&RecordSlotsLevel>());
    }
  }
  void TearDown() override {
    // A reader has to go back before the memory buffer table is finished below. Tests that create
    // none leave the word at 0.
    if (reader_ != 0) media::BufferRelease(reader_);
    MediaMovieLocksDestroy();
    MediaMemBufTableFinish();
    *gMovieErrors = MovieErrorState{};
    // The audio kinds are global, so a kind made available by one test would otherwise still be
    // available in the next.
    for (auto& kind : *gMovieAudioKinds) kind = MovieAudioKind{};
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer table_{64};
  GuestBuffer level_table_{64};
  GuestBuffer data_{64};
  GuestBuffer words_{16};
  uint32_t reader_ = 0;
};

TEST_F(MovieSlotsTest, ParametersNeedTheirHandlerSets) {
  struct Case {
    int32_t number, value;
    int32_t set_present;  // handler set given a table, -1 none
    int32_t stored;
  };
  // Parameter 6 takes the value 1 only if set 3 has a table, and a table in set 2 does not help;
  // the value 2 is stored without one. Parameter 5 needs set 2 in the same way, while 7 and 90 are
  // stored unconditionally, negative values included.
  const Case cases[] = {
      {6, 1, -1, 0}, {6, 2, -1, 2}, {6, 1, 3, 1},  {6, 1, 2, 0},
      {5, 1, -1, 0}, {5, 1, 2, 1},  {7, 1, -1, 1}, {90, -4, -1, -4},
  };
  for (const auto& test : cases) {
    *movie() = MovieHandle{};
    if (test.set_present >= 0) movie()->handler_sets[test.set_present].table = table_.address();
    MediaMovieSetParam(handle_, test.number, test.value);
    EXPECT_EQ(MediaMovieGetParam(handle_, test.number), test.stored) << test.number << " = " << test.value;
  }
  *movie() = MovieHandle{};
  EXPECT_EQ(MediaMovieTestParam49Or57(handle_), 0u);
  // Written straight into the array, past the setter, so the tests below depend on the reading
  // side alone.
  movie()->params[57] = 3;
  EXPECT_EQ(MediaMovieTestParam49Or57(handle_), 1u);
  EXPECT_EQ(MediaMovieTestParam49Or56(handle_), 0u);
  movie()->params[49] = 1;
  EXPECT_EQ(MediaMovieTestParam49Or56(handle_), 1u);
  EXPECT_EQ(MediaMovieTestParam49(handle_), 1u);
}

TEST_F(MovieSlotsTest, StreamPositionsFromTheWordsOrTheReader) {
  reader_ = MediaMemBufCreate(data_, 20);  // 20 bytes not yet read
  ASSERT_NE(reader_, 0u);
  struct Case {
    int32_t position, base;
    bool with_reader;
    int32_t expected;
  };
  // A nonzero position wins over the base, so 50 stays 50, and -1 reads as the largest value. At
  // position 0 the base counts, plus the reader's 20 unread bytes: 100 gives 120, or 100 without a
  // reader. A base of 0 gives 0 and not 20. The last row's sum, 0x7FFFFFF0 + 20, would overflow
  // and is held at 0x7FFFFFFF.
  const Case cases[] = {
      {-1, 5, true, 0x7FFFFFFF}, {0, 0, true, 0},     {0, 100, true, 120},
      {0, 100, false, 100},      {50, 100, true, 50}, {0, 0x7FFFFFF0, true, 0x7FFFFFFF},
  };
  for (const auto& test : cases) {
    MovieStreamSlot& slot = movie()->stream_slots[3];
    slot.position = test.position;
    slot.position_base = test.base;
    slot.reader = test.with_reader ? reader_ : 0;
    EXPECT_EQ(MediaMovieGetStreamPosition(handle_, 3), test.expected) << test.position << " " << test.base;
  }
  // A base of -1 means that nothing is counted, so advancing must leave it; adding 10 would turn
  // it into a plausible 9.
  movie()->stream_slots[3].position_base = -1;
  MediaMovieAdvanceStreamBase(handle_, 3, 10);
  EXPECT_EQ(MediaMovieGetStreamBase(handle_, 3), -1);
  movie()->stream_slots[3].position_base = 5;
  MediaMovieAdvanceStreamBase(handle_, 3, 10);
  EXPECT_EQ(MediaMovieGetStreamBase(handle_, 3), 15);
}

TEST_F(MovieSlotsTest, SlotRecordsAttributesMarksAndBlocks) {
  // Without a slot the two attributes answer differently, 0 for A and 1 for B, which is why a set
  // with no input ends and never becomes ready.
  EXPECT_EQ(MediaMovieGetStreamAttrA(handle_, kMovieNoSlot), 0);
  EXPECT_EQ(MediaMovieGetStreamAttrB(handle_, kMovieNoSlot), 1);
  MediaMovieSetStreamAttrA(handle_, kMovieNoSlot, 9);  // touches nothing, not even past slot 7
  // Slot 7 has a record of its own, so this write must land there and leave its neighbour attr_a
  // at 0.
  MediaMovieSetStreamAttrB(handle_, 7, 4);
  EXPECT_EQ(MediaMovieGetStreamAttrB(handle_, 7), 4);
  EXPECT_EQ(movie()->stream_slots[7].attr_a, 0);
  EXPECT_EQ(movie()->picture_slots[0].in_use, 0u);

  // The address has its top bit set, which checks that it comes back as an unsigned word.
  MediaMovieSetStreamMark(handle_, 2, 0x80001234, 77);
  MediaMovieGetStreamMark(handle_, 2, words_, words_ + 4);
  EXPECT_EQ(rex::Load<uint32_t>(words_), 0x80001234u);
  EXPECT_EQ(rex::Load<uint32_t>(words_ + 4), 77u);

  // The words 0x100 to 0x103 each carry their index, so the checks show which word of a block
  // lands in which field.
  for (uint32_t word = 0; word < 4; ++word) rex::Store<uint32_t>(words_ + 4 * word, 0x100 + word);
  // In block 0 the second word is the reader and the fourth the area size.
  MediaMovieSetStreamBlock(handle_, 1, 0, words_);
  EXPECT_EQ(movie()->stream_slots[1].reader, 0x101u);
  EXPECT_EQ(MediaMovieGetStreamAreaSize(handle_, 1), 0x103u);
  // Block 2 starts with the position and its base, so the same words now arrive in other fields.
  MediaMovieSetStreamBlock(handle_, 1, 2, words_);
  EXPECT_EQ(movie()->stream_slots[1].position, 0x100);
  EXPECT_EQ(movie()->stream_slots[1].position_base, 0x101);
  GuestBuffer copy(16);
  MediaMovieGetStreamBlock(handle_, 1, 2, copy);
  // The fourth word has no named field in this test, so it is checked by copying the block back
  // out.
  EXPECT_EQ(rex::Load<uint32_t>(copy + 12), 0x103u);
}

TEST_F(MovieSlotsTest, StreamHandlersAndTheReaderFollowTheOpenFlag) {
  movie()->state = 4;
  movie()->handler_sets[6].table = table_.address();
  MovieStreamSlot& slot = movie()->stream_slots[0];
  slot.handler_set = 6;
  slot.reader = 0xABC0;

  // The slot is closed, so the call goes to the table of the set it names, set 6, and the
  // handler's result comes back.
  EXPECT_EQ(MediaMovieStreamHandler11(handle_, 0, 1, 2), 0x600Du);
  EXPECT_EQ(MediaMovieStreamHandler12(handle_, 0, 3, 4), 0x600Du);
  ASSERT_EQ(g_slots_calls.size(), 2u);
  EXPECT_EQ(g_slots_calls[1].first, handle_.address());
  EXPECT_EQ(g_slots_calls[1].second, 3u);
  // The handler gets the handle, the two arguments and a zero as its fourth word.
  EXPECT_EQ(g_slots_calls[1].fourth, 0u);
  EXPECT_EQ(movie()->activity, 1u);
  // Not open: no reader, an error that marks the handle failed.
  EXPECT_EQ(MediaMovieGetStreamReader(handle_, 0, words_), kMovieSlotNotOpen);
  EXPECT_EQ(rex::Load<uint32_t>(words_), 0u);
  EXPECT_EQ(movie()->state, -4);
  EXPECT_EQ(g_slots_errors, std::vector<uint32_t>{kMovieSlotNotOpen});

  slot.open = 1;
  // Cleared so that the later check proves that the calls on an open slot set the activity word
  // too, even though they reach no handler.
  movie()->activity = 0;
  g_slots_calls.clear();
  EXPECT_EQ(MediaMovieStreamHandler11(handle_, 0, 1, 2), 0u);
  EXPECT_EQ(MediaMovieStreamHandler12(handle_, 0, 1, 2), 0u);
  EXPECT_TRUE(g_slots_calls.empty());
  EXPECT_EQ(movie()->activity, 1u);
  // The state is still -4 from the failed call above; the reader of an open slot is handed out all
  // the same.
  EXPECT_EQ(MediaMovieGetStreamReader(handle_, 0, words_), 0u);
  EXPECT_EQ(rex::Load<uint32_t>(words_), 0xABC0u);
  // A set without a table, or a table entry of 0, calls nothing.
  EXPECT_EQ(MediaMovieCallHandler(handle_, 5, 1, 0, 0), 0u);
  rex::Store<uint32_t>(table_ + 4 * 9, 0);
  EXPECT_EQ(MediaMovieCallHandler(handle_, 6, 9, 0, 0), 0u);
  EXPECT_TRUE(g_slots_calls.empty());
}

TEST_F(MovieSlotsTest, LevelsReachActiveSubPlayersAndTheLinkedHandle) {
  (*gMovieAudioKinds)[2].available = 1;
  struct Case {
    const char* name;
    int32_t kind, run_state;
    uint32_t player;
    bool with_interface;
    bool called;
  };
  // Each row after the first changes one condition, so a call that gets through points at the
  // check that let it. Kind 99 must be turned away before it is used as an index.
  const Case cases[] = {
      {"active", 2, 1, 0x5000, true, true},
      {"kind not available", 3, 1, 0x5000, true, false},
      {"kind outside the table", 99, 1, 0x5000, true, false},
      {"not running", 2, 2, 0x5000, true, false},
      {"no player", 2, 1, 0, true, false},
      {"no interface", 2, 1, 0x5000, false, false},
  };
  for (const auto& test : cases) {
    g_slots_calls.clear();
    MovieAudioSub& sub = movie()->audio_sub_b;
    sub.output_kind = test.kind;
    sub.run_state = test.run_state;
    sub.player = test.player;
    sub.interface = test.with_interface ? level_table_.address() : 0;
    // The function takes the guest address of the sub-player inside the handle, hence the handle's
    // address plus the field's offset.
    MediaMovieAudioSubSetLevel(handle_ + offsetof(MovieHandle, audio_sub_b), -30);
    ASSERT_EQ(g_slots_calls.size(), test.called ? 1u : 0u) << test.name;
    if (test.called) {
      EXPECT_EQ(g_slots_calls[0].first, 0x5000u);
      EXPECT_EQ(static_cast<int32_t>(g_slots_calls[0].second), -30);
    }
  }

  // The linked handle: refused while closed (no handle named), else entry 3 of the audio operations that handler
  // set 7's private work names, with parameter 6.
  GuestBuffer linked(sizeof(MovieHandle));
  movie()->linked = linked.address();
  g_slots_calls.clear();
  EXPECT_EQ(MediaMovieLinkedSetLevel(handle_, -12), kMovieLevelBadHandle);
  EXPECT_EQ(g_slots_errors, std::vector<uint32_t>{kMovieLevelBadHandle});
  auto* other = rex::GuestPtr<MovieHandle>(linked);
  other->state = 3;
  // The level table plays the part of the audio operations; since all its entries record, the
  // entry used is reached whatever its index.
  other->handler_sets[7].owner_word = level_table_.address();
  EXPECT_EQ(MediaMovieLinkedSetLevel(handle_, -12), 0u);
  // The handle is open now, but its parameter 6 is still 0, so the call succeeds without passing
  // the level on.
  EXPECT_TRUE(g_slots_calls.empty());
  other->params[6] = 1;
  MediaMovieLinkedSetLevel(handle_, -12);
  ASSERT_EQ(g_slots_calls.size(), 1u);
  // The operation receives the linked handle, not the one the level was set on.
  EXPECT_EQ(g_slots_calls[0].first, linked.address());
}

TEST_F(MovieSlotsTest, StateTests) {
  struct Case {
    int32_t state;
    uint32_t hold_a, hold_b;
    uint32_t run, active;
  };
  // Running needs state 4 with both holds clear. Active also accepts 6 and the failed states -4
  // and -6 and ignores the holds; 5 and 0 are neither.
  const Case cases[] = {
      {4, 0, 0, 1, 1}, {4, 1, 0, 0, 1},  {4, 0, 1, 0, 1}, {-4, 0, 0, 0, 1},
      {6, 0, 0, 0, 1}, {-6, 0, 0, 0, 1}, {5, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
  };
  for (const auto& test : cases) {
    movie()->state = test.state;
    movie()->hold_a = test.hold_a;
    movie()->hold_b = test.hold_b;
    // The 7s stay when the state is active. Otherwise the call writes -1 and 1, so a caller gets a
    // defined pair.
    rex::Store<int32_t>(words_, 7);
    rex::Store<int32_t>(words_ + 4, 7);
    EXPECT_EQ(MediaMovieTestRunState(handle_), test.run) << test.state;
    EXPECT_EQ(MediaMovieTestActiveState(handle_, words_, words_ + 4), test.active) << test.state;
    EXPECT_EQ(rex::Load<int32_t>(words_), test.active != 0 ? 7 : -1);
    EXPECT_EQ(rex::Load<int32_t>(words_ + 4), test.active != 0 ? 7 : 1);
  }
}

}  // namespace
