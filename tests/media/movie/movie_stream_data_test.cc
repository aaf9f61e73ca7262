// A stream slot's data through a real stream buffer and memory buffer: peeks
// over the ring's wrap, moves with their position words, the mark and the
// running totals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_stream_data.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

std::vector<uint32_t> g_stream_data_errors;
void RecordStreamDataError(uint32_t, uint32_t code) { g_stream_data_errors.push_back(code); }

// A stream buffer's operations at addresses of their own, so that a ring whose table holds them is served
// through its operation table rather than by the stream buffer's direct forms.
void ForwardGetChunk(uint32_t ring, int32_t lane, int32_t most, uint32_t chunk) {
  MediaSbufGetChunk(ring, lane, most, chunk);
}
void ForwardUngetChunk(uint32_t ring, int32_t lane, uint32_t chunk) { MediaSbufUngetChunk(ring, lane, chunk); }
void ForwardPutChunk(uint32_t ring, int32_t lane, uint32_t chunk) { MediaSbufPutChunk(ring, lane, chunk); }
int32_t ForwardGetAmount(uint32_t ring, int32_t lane) { return MediaSbufGetAmount(ring, lane); }

}  // namespace

REX_FUNC(RecordStreamDataError);
REX_FUNC(ForwardGetChunk);
REX_FUNC(ForwardUngetChunk);
REX_FUNC(ForwardPutChunk);
REX_FUNC(ForwardGetAmount);

namespace {

// Small enough that a few moves reach the end of the ring, which makes the offsets in the cases
// easy to follow.
constexpr int32_t kRing = 64;

// Runs the slot functions against a real 64-byte ring without a mirror, so data that passes the
// end is seen in two pieces.
class MovieStreamDataTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaMovieBufferKindsInit();
    g_stream_data_errors.clear();
    *gMovieErrors = MovieErrorState{};
    sbuf_ = MediaSbufCreate(ring_, kRing, 0);
    ASSERT_NE(sbuf_, 0u);
    movie()->error_hook.function = rex::GuestAddressOfFunction<&RecordStreamDataError>();
    movie()->state = 4;
    // Both slots share one ring, so a test can fill it through slot 0 and release through slot 1.
    for (const int32_t slot : {0, 1}) {
      movie()->stream_slots[slot].open = 1;
      movie()->stream_slots[slot].reader = sbuf_;
    }
  }
  void TearDown() override {
    // The ring goes back before the buffer tables are finished, since its operations are reached
    // through them.
    media::BufferRelease(sbuf_);
    MediaMemBufTableFinish();
    MediaSbufTableFinish();
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  MovieChunkView& view() { return *rex::GuestPtr<MovieChunkView>(view_); }
  // Writes `written` bytes, reads `read` of them, writes `again`: the data then wraps when it passes the end.
  void Fill(int32_t written, int32_t read, int32_t again) {
    // Side 0 moves count bytes as written and side 1 moves count them as read; no contents are
    // stored. Fill(48, 40, 40) leaves 8 bytes at 40, then adds 16 up to the end and 24 from the
    // start, so the data is [40, 64) and [0, 24). The moves also change slot 0's position words
    // and the activity word.
    MediaMovieSlotMove0(handle_, 0, written);
    MediaMovieSlotMove1(handle_, 0, read);
    MediaMovieSlotMove0(handle_, 0, again);
  }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer ring_{kRing};
  GuestBuffer view_{sizeof(MovieChunkView)};
  uint32_t sbuf_ = 0;
};

TEST_F(MovieStreamDataTest, PeeksSeeBothPiecesOfAWrappedSideAndChangeNothing) {
  struct Case {
    int32_t written, read, again;
    int32_t first_offset, first_length, second_length;
  };
  const Case cases[] = {
      {48, 40, 0, 40, 8, 0},     // no wrap
      {48, 40, 40, 40, 24, 24},  // wrapped at the end
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.again);
    // Puts the ring back to empty with its positions at the start, which the offsets in the cases
    // count from.
    MediaSbufReset(sbuf_);
    Fill(test.written, test.read, test.again);
    const int32_t before = media::BufferBytes(sbuf_, kMediaLaneData);
    EXPECT_EQ(MediaMovieSlotChunks1(handle_, 0, view_), 0u);
    EXPECT_EQ(view().first_length, test.first_length);
    EXPECT_EQ(view().second_length, test.second_length);
    if (test.first_length != 0) {
      EXPECT_EQ(view().first_address, ring_ + test.first_offset);
    }
    // A piece of no length has address 0, and a second piece starts at the ring's first byte.
    EXPECT_EQ(view().second_address, test.second_length != 0 ? ring_.address() : 0u);
    // The two pieces together are all the readable data: 24 + 24 is the 8 left over plus the 40
    // written again.
    EXPECT_EQ(view().first_length + view().second_length, before);
    EXPECT_EQ(MediaMovieSlotAvailable(handle_, 0), before);
    // Counted again after the peek, since a peek that took bytes out would show up here.
    EXPECT_EQ(media::BufferBytes(sbuf_, kMediaLaneData), before);
    EXPECT_EQ(view().progress, MediaSbufGetChunkWord(sbuf_, 1, 0));
  }
  // A closed slot gives an empty view.
  movie()->stream_slots[0].open = 0;
  // A stale length, so that the view must really be emptied and not just left alone when the slot
  // is closed.
  view().first_length = 5;
  EXPECT_EQ(MediaMovieSlotChunks1(handle_, 0, view_), 0u);
  EXPECT_EQ(view().first_length, 0);
}

TEST_F(MovieStreamDataTest, MovesAdvanceThePositionByTheBytesMoved) {
  struct Case {
    const char* name;
    int32_t position, base;
    int32_t amount;
    int32_t side;
    int32_t position_after, base_after;
    uint32_t result;
    bool activity;
  };
  // Writing advances the position by what was moved and leaves the base. A position of -1 does not
  // count and stays. Asking for 100 with 64 free moves 64, returns the short-move code and marks
  // the handle failed.
  const Case cases[] = {
      {"nothing asked", 0, 0, 0, 0, 0, 0, 0, false},
      {"written bytes", 10, 5, 30, 0, 40, 5, 0, true},
      {"across the wrap in two takes", 0, 0, 60, 0, 60, 0, 0, true},
      {"not counting stays", -1, -1, 30, 0, -1, -1, 0, true},
      {"more than the free space: the bytes moved", 0, 0, 100, 0, 64, 0, kMovieSlotShortMove, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    MediaSbufReset(sbuf_);
    // A move of 60 therefore takes 24 bytes up to the end and 36 from the start, and its position
    // must grow by the sum, not by the first take.
    Fill(40, 40, 0);  // the free space now starts at 40 and wraps
    movie()->state = 4;
    // Cleared after Fill, whose own moves set the activity word; the position words are set
    // afterwards for the same reason.
    movie()->activity = 0;
    g_stream_data_errors.clear();
    MovieStreamSlot& slot = movie()->stream_slots[0];
    slot.position = test.position;
    slot.position_base = test.base;
    EXPECT_EQ(MediaMovieSlotMove(handle_, 0, test.amount, test.side), test.result);
    EXPECT_EQ(slot.position, test.position_after);
    EXPECT_EQ(slot.position_base, test.base_after);
    EXPECT_EQ(movie()->activity, test.activity ? 1u : 0u);
    EXPECT_EQ(g_stream_data_errors.size(), test.result != 0 ? 1u : 0u);
    EXPECT_EQ(movie()->state, test.result != 0 ? -4 : 4);
  }
  // Reading advances the base.
  MovieStreamSlot& slot = movie()->stream_slots[0];
  slot.position_base = 7;
  // The last row left the ring full, so 16 bytes can be read, and the base goes from 7 to 23.
  EXPECT_EQ(MediaMovieSlotMove1(handle_, 0, 16), 0u);
  EXPECT_EQ(slot.position_base, 23);
}

// The same moves and peeks on two mirrored rings, one served by the stream buffer's direct forms and one
// through an operation table of forwarding functions, leave the same views, ring records and bytes.
TEST_F(MovieStreamDataTest, DirectStreamBufferFormsMatchTheOperationTable) {
  // Extra bytes behind the ring that repeat its start, so a chunk may run past the ring's end. The
  // memory below is 64 + 24 bytes long for this.
  constexpr int32_t kMirror = 24;
  struct Step {
    int32_t side, amount;
  };
  // In the third play, 6 bytes are left after the first read, so the write of 70 moves 58. After
  // 30 are read, the write of 100 moves 30.
  const std::vector<std::vector<Step>> plays = {
      {{0, 48}, {1, 40}, {0, 40}},                    // the data wraps into the mirror
      {{0, 64}, {1, 64}, {0, 20}},                    // the whole ring, then a write from its start
      {{0, 10}, {1, 4}, {0, 70}, {1, 30}, {0, 100}},  // short moves: more asked than there is
      {{0, 60}, {1, 59}, {0, 63}, {1, 2}, {1, 61}},   // the read position crosses the end
      {{0, 1}, {1, 1}, {0, 63}, {1, 1}, {0, 1}},      // single bytes
  };
  GuestBuffer table(sizeof(MediaBufferOps));
  auto* forwarding = rex::GuestPtr<MediaBufferOps>(table);
  *forwarding = gMediaSbufTable->ops;
  // The table starts as a copy of the stream buffer's own, so the entries not replaced here still
  // work as before.
  forwarding->entries[kMediaBufGetChunk] = rex::GuestAddressOfFunction<&ForwardGetChunk>();
  forwarding->entries[kMediaBufUngetChunk] = rex::GuestAddressOfFunction<&ForwardUngetChunk>();
  forwarding->entries[kMediaBufPutChunk] = rex::GuestAddressOfFunction<&ForwardPutChunk>();
  forwarding->entries[kMediaBufGetAmount] = rex::GuestAddressOfFunction<&ForwardGetAmount>();
  // What one way of serving leaves behind: the views after each step, then the ring's record and
  // its memory at the end of the play.
  struct Seen {
    std::vector<int32_t> views;
    std::vector<uint8_t> record, bytes;
  };
  for (size_t play = 0; play < plays.size(); ++play) {
    SCOPED_TRACE(play);
    Seen seen[2];
    for (int32_t way = 0; way < 2; ++way) {
      GuestBuffer memory(kRing + kMirror);
      auto* bytes = rex::GuestPtr<uint8_t>(memory);
      // Multiplying by 7 gives the 88 bytes different values, so a byte copied to or from a wrong
      // place in the mirror shows in the comparison.
      for (int32_t i = 0; i < kRing + kMirror; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
      const uint32_t ring = MediaSbufCreate(memory, kRing, kMirror);
      ASSERT_NE(ring, 0u);
      // Swapped after creation, so both rings are set up by the same code and differ in their
      // table alone.
      if (way == 1) rex::GuestPtr<MediaSbuf>(ring)->function_table = table.address();
      movie()->stream_slots[0].reader = ring;
      for (const Step& step : plays[play]) {
        MediaMovieSlotMove(handle_, 0, step.amount, step.side);
        // Both sides are peeked after each step, so a difference shows at the step that caused it
        // even if later moves would cancel it.
        for (const int32_t side : {0, 1}) {
          MediaMovieSlotChunks(handle_, 0, view_, side);
          // The two rings lie at different addresses, so views are compared as offsets into their
          // memory. An address of 0 becomes -1, because 0 is the valid offset of the first byte.
          const auto offset = [&](uint32_t address) {
            return address == 0 ? -1 : static_cast<int32_t>(address - memory.address());
          };
          seen[way].views.insert(seen[way].views.end(),
                                 {offset(view().first_address), view().first_length, offset(view().second_address),
                                  view().second_length, view().progress});
        }
      }
      // The ring's state, without the words that name where it and its memory lie.
      MediaSbuf record = *rex::GuestPtr<MediaSbuf>(ring);
      // These words hold addresses that can differ between the two rings without any difference in
      // behaviour, so they are cleared in the copy.
      record.function_table = 0;
      record.buffer = 0;
      record.error_object = 0;
      seen[way].record.assign(reinterpret_cast<uint8_t*>(&record), reinterpret_cast<uint8_t*>(&record + 1));
      seen[way].bytes.assign(bytes, bytes + kRing + kMirror);
      media::BufferRelease(ring);
    }
    EXPECT_EQ(seen[0].views, seen[1].views);
    EXPECT_EQ(seen[0].record, seen[1].record);
    EXPECT_EQ(seen[0].bytes, seen[1].bytes);
  }
  // The rings made in the loop are gone by now, so the slot is pointed back at the fixture's ring.
  movie()->stream_slots[0].reader = sbuf_;
}

TEST_F(MovieStreamDataTest, ReleasingSlotOneDropsAMarkThatLeftTheData) {
  struct Case {
    int32_t mark_offset;
    bool kept;
  };
  // After the release the data is [56, 64) and [0, 24).
  const Case cases[] = {{40, false}, {56, true}, {10, true}, {24, false}};
  for (const auto& test : cases) {
    MediaSbufReset(sbuf_);
    // The data is now [40, 64) and [0, 24); releasing 16 bytes moves its start from 40 to 56.
    Fill(48, 40, 40);
    MovieStreamSlot& slot = movie()->stream_slots[1];
    // A mark at 40 lies in the released part and is dropped, while 56 is the first byte still
    // held. 10 lies in the wrapped piece and is kept, and 24 is one past the end, so it is
    // dropped.
    slot.mark_address = ring_ + test.mark_offset;
    slot.mark_word = 9;
    MediaMovieSlotMove1(handle_, 1, 16);
    EXPECT_EQ(slot.mark_address, test.kept ? ring_ + test.mark_offset : 0u) << test.mark_offset;
    // The mark's word goes with its address, so no word is left that belongs to a dropped mark.
    EXPECT_EQ(slot.mark_word, test.kept ? 9u : 0u) << test.mark_offset;
  }
}

TEST_F(MovieStreamDataTest, TotalsKindsCountersAndTheDefaultSlot) {
  Fill(48, 40, 0);
  GuestBuffer totals(8);
  // The first total is the bytes ever written, 48, and the second the bytes read, 40; their
  // difference is what is still in the ring.
  MediaMovieStreamTotals(sbuf_, totals, totals + 4);
  EXPECT_EQ(rex::Load<int32_t>(totals), 48);
  EXPECT_EQ(rex::Load<int32_t>(totals + 4), 40);
  GuestBuffer block(32);
  const uint32_t memory = MediaMemBufCreate(block, 32);
  ASSERT_NE(memory, 0u);
  MediaMovieStreamMove(memory, kMediaLaneData, 12);
  MediaMovieStreamTotals(memory, totals, totals + 4);
  // A memory buffer starts with its whole block readable, so all 32 bytes count as written
  // although only 12 have been read.
  EXPECT_EQ(rex::Load<int32_t>(totals), 32);
  EXPECT_EQ(rex::Load<int32_t>(totals + 4), 12);
  EXPECT_EQ(MediaMovieIsSbuf(sbuf_), 1u);
  EXPECT_EQ(MediaMovieIsMemBuf(sbuf_), 0u);
  EXPECT_EQ(MediaMovieIsMemBuf(memory), 1u);
  // Released by hand while its block still exists, since the fixture releases only its own ring.
  media::BufferRelease(memory);

  struct Case {
    uint64_t previous;
    uint32_t current;
    uint64_t expected;
  };
  // The high half is carried over from the previous value. A low half that falls from 0xFFFFFFF0
  // to 0x10 has wrapped, so the high half goes from 1 to 2; one that rises to 0xFFFFFFF8 keeps it.
  const Case cases[] = {
      {0x00000001FFFFFFF0, 0x10, 0x0000000200000010},
      {0x00000001FFFFFFF0, 0xFFFFFFF8, 0x00000001FFFFFFF8},
      {0, 0, 0},
  };
  for (const auto& test : cases) EXPECT_EQ(MediaExtendCounter64(test.previous, test.current), test.expected);

  // The default slot of handler set 0.
  movie()->handler_sets[0].default_slot = 1;
  movie()->stream_slots[1].position = 3;
  GuestBuffer amount(4);
  // The amount is handed over by guest address, not by value.
  rex::Store<int32_t>(amount, 5);
  EXPECT_EQ(MediaMovieDefaultSlotMove(handle_, amount, 0), 0u);
  EXPECT_EQ(movie()->stream_slots[1].position, 8);
  EXPECT_EQ(MediaMovieDefaultSlotChunks(handle_, view_), 0u);
  // This view is of the free space: 64 less the 48 and 5 bytes written, plus the 40 read, makes
  // 51.
  EXPECT_EQ(view().first_length + view().second_length, 64 - 48 - 5 + 40);
}

}  // namespace
