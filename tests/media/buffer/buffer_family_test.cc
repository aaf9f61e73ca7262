// The buffer family: the handle table every family keeps alike, ring-buffer
// edge cases of the stream buffer, the memory buffer read once, chunk lists
// with and without split mode, and chunk splits.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media/buffer/chunk_list.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/os/media_lock.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Lives at namespace scope because the guest calls a plain function that can capture nothing;
// SetUp empties it so that no test sees the codes of another.
std::vector<int32_t> g_lane_errors;
void RecordLaneError(uint32_t /*object*/, int32_t code) { g_lane_errors.push_back(code); }

}  // namespace

REX_FUNC(RecordLaneError);

namespace {

class MediaBuffers : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The chunk takes its place on the guest stack of the test thread, so it is made after the
    // base set-up and dropped in TearDown before the base tears down.
    chunk_.emplace();
    g_lane_errors.clear();
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaChunkListTableInit();
  }
  void TearDown() override {
    MediaChunkListTableFinish();
    MediaMemBufTableFinish();
    MediaSbufTableFinish();
    chunk_.reset();
    MediaTest::TearDown();
  }
  // Installs the recording error callback on a handle, through its operation table.
  void RecordErrors(uint32_t handle) {
    rex::GuestVirtualCall(handle, kMediaBufSetErrorCallback, rex::GuestAddressOfFunction<&RecordLaneError>(), 0u);
  }
  // Returns a copy, so a result outlives the next use of the shared chunk_. The chunk is not
  // cleared first: an expected length of 0 holds just when the call itself wrote it.
  MediaChunk Get(uint32_t handle, int32_t lane, int32_t maximum) {
    rex::GuestVirtualCall(handle, kMediaBufGetChunk, lane, maximum, chunk_->address());
    return **chunk_;
  }
  // Operations take a chunk by guest address, so the value is first stored in chunk_, which Get
  // also overwrites.
  void Call(uint32_t handle, MediaBufferOp op, int32_t lane, MediaChunk chunk) {
    **chunk_ = chunk;
    rex::GuestVirtualCall(handle, op, lane, chunk_->address());
  }
  std::optional<rex::GuestLocal<MediaChunk>> chunk_;  // on the test thread's guest stack
};

TEST_F(MediaBuffers, RingChunksRunIntoTheOverflowAreaAndAreMirrored) {
  // 1,000 bytes of ring followed by the 100 bytes of overflow area.
  GuestBuffer memory(1100);
  const uint32_t base = memory;
  const uint32_t ring = MediaSbufCreate(base, 1000, 100);
  ASSERT_NE(ring, 0u);
  RecordErrors(ring);
  auto* record = rex::GuestPtr<MediaSbuf>(ring);
  // Move both positions to 950 with 950 bytes passed through.
  MediaChunk first = Get(ring, kMediaLaneFree, 950);
  // A chunk goes round in four steps: got from the free lane, put to the data lane, got from there
  // and put back as free. Afterwards both positions stand at 950 and the whole ring is free again.
  Call(ring, kMediaBufPutChunk, kMediaLaneData, first);
  EXPECT_EQ(Get(ring, kMediaLaneData, 950).length, 950);
  Call(ring, kMediaBufPutChunk, kMediaLaneFree, first);
  ASSERT_EQ(record->write_pos, 950);

  // A chunk is one unbroken run, so of the 1,000 free bytes the get gives those from 950 to the
  // end of the overflow area at 1,100. The write position wraps to 950 + 150 - 1,000 = 100.
  MediaChunk wrap = Get(ring, kMediaLaneFree, 1000);
  EXPECT_EQ(wrap.data, base + 950);
  EXPECT_EQ(wrap.length, 150) << "50 bytes in the ring and 100 in the overflow area";
  EXPECT_EQ(record->write_pos, 100);
  // The values run from 1 to 150, so the 100 bytes in the overflow area are 51 to 150, a pattern
  // the ring's start can have only by the copy.
  for (int i = 0; i < 150; ++i) rex::Store<uint8_t>(base + 950 + i, static_cast<uint8_t>(i + 1));
  Call(ring, kMediaBufPutChunk, kMediaLaneData, wrap);
  EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(base), rex::GuestPtr<uint8_t>(base + 1000), 100), 0)
      << "the overflow part is copied to the ring's start";

  // A maximum beyond any amount asks for as much as one run can hold. The reader gets the same 150
  // bytes in one piece although they cross the ring's end.
  MediaChunk data = Get(ring, kMediaLaneData, 0x7FFFFFFF);
  EXPECT_EQ(data.data, base + 950);
  EXPECT_EQ(data.length, 150);
  EXPECT_EQ(record->read_pos, 100);

  // A put that starts within the first extra_size bytes is mirrored into the overflow area.
  for (uint32_t i = 60; i < 110; ++i) rex::Store<uint8_t>(base + i, 0xEE);
  // This chunk is built by hand at offsets 60 to 109. Offsets 60 to 99 have a twin at 1,060 to
  // 1,099; the last ten lie past extra_size and have none.
  Call(ring, kMediaBufPutChunk, kMediaLaneData, MediaChunk{base + 60, 50});
  for (uint32_t i = 60; i < 100; ++i) ASSERT_EQ(rex::Load<uint8_t>(base + 1000 + i), 0xEE) << i;
  EXPECT_TRUE(g_lane_errors.empty());
}

TEST_F(MediaBuffers, RingUngetAndLaneErrors) {
  GuestBuffer memory(1000);
  const uint32_t ring = MediaSbufCreate(memory, 1000, 0);
  RecordErrors(ring);
  auto* record = rex::GuestPtr<MediaSbuf>(ring);
  MediaChunk got = Get(ring, kMediaLaneFree, 300);
  // The get moved write_pos to 300 and left 700 free. This chunk covers 200 to 299 and so ends at
  // the position, which lets it go back: position 200, 800 free.
  Call(ring, kMediaBufUngetChunk, kMediaLaneFree, MediaChunk{got.data + 200, 100});
  EXPECT_EQ(record->write_pos, 200) << "the tail of the last get goes back";
  EXPECT_EQ(record->free_count, 800);
  // Ends at offset 50 while the position is 200, so the ring signals -3 and keeps its position and
  // free count.
  Call(ring, kMediaBufUngetChunk, kMediaLaneFree, MediaChunk{got.data, 50});
  EXPECT_EQ(g_lane_errors, std::vector<int32_t>{-3}) << "a chunk that is not the tail";
  EXPECT_EQ(record->write_pos, 200);
  EXPECT_EQ(record->free_count, 800);
  // 300 bytes got, less 100 and less 50, the refused chunk's length included.
  EXPECT_EQ(record->counters[0][0], 150) << "the count still shrinks by the length";

  g_lane_errors.clear();
  // A chunk counts as empty by a null address or by a length of 0, and both forms are tried on a
  // lane the ring does not have.
  for (MediaBufferOp op : {kMediaBufPutChunk, kMediaBufUngetChunk}) {
    Call(ring, op, 2, MediaChunk{0, 10});
    Call(ring, op, 2, MediaChunk{got.data, 0});
  }
  EXPECT_TRUE(g_lane_errors.empty()) << "empty chunks do nothing, whatever the lane";
  // chunk_ still holds got.data from the loop, so a data address of 0 shows that a get on a bad
  // lane writes an empty chunk.
  const MediaChunk bad = Get(ring, 2, 10);
  EXPECT_EQ(bad.data, 0u);
  EXPECT_EQ(bad.length, 0);
  EXPECT_EQ(g_lane_errors, std::vector<int32_t>{-3});

  rex::GuestStackAllocation result(4);
  // Exactly the 800 free bytes pass the check; the empty data lane fails it and writes 0 as the
  // amount.
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(ring, kMediaBufCheckChunk, kMediaLaneFree, 800, result.address()), 1);
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(ring, kMediaBufCheckChunk, kMediaLaneData, 10, result.address()), 0);
  EXPECT_EQ(rex::Load<int32_t>(result.address()), 0);
  EXPECT_EQ(TakeReports().size(), 0u);

  rex::GuestVirtualCall(ring, kMediaBufDestroy);
  // Called by name and not through the handle's operation table, because the handle is no longer
  // in use and 0 has no table to go through.
  MediaSbufGetChunk(ring, kMediaLaneFree, 10, chunk_->address());
  MediaSbufReset(0);
  EXPECT_EQ(TakeReports().size(), 2u) << "a handle not in use and a null handle are reported";
}

// What every family's handle table does alike.
TEST_F(MediaBuffers, EveryFamilyKeepsAFixedTableOfHandles) {
  GuestBuffer node(sizeof(MediaChunkNode));
  struct Family {
    const char* identifier;
    int32_t count;
    // The node matters to chunk lists alone; the other two families ignore it so that one
    // signature serves the three.
    uint32_t (*create)(uint32_t node);
    void (*destroy)(uint32_t handle);
    void (*table_init)();
    void (*table_finish)();
    const char* default_error;  // what the default error callback reports for a lane error
  } families[] = {
      {"MEDIA-SBUF", kMediaSbufCount, [](uint32_t) { return MediaSbufCreate(0x1000, 16, 0); }, &MediaSbufDestroy,
       &MediaSbufTableInit, &MediaSbufTableFinish, "media stream buffer: lane error"},
      {"MEDIA-MEMBUF", kMediaMemBufCount, [](uint32_t) { return MediaMemBufCreate(0x1000, 16); }, &MediaMemBufDestroy,
       &MediaMemBufTableInit, &MediaMemBufTableFinish, "media memory buffer: error"},
      {"MEDIA-CHUNKLIST", kMediaChunkListCount, [](uint32_t node) { return MediaChunkListCreate(node, 1, 0); },
       &MediaChunkListDestroy, &MediaChunkListTableInit, &MediaChunkListTableFinish, "media chunk list: error"},
  };
  for (const Family& family : families) {
    SCOPED_TRACE(family.identifier);
    std::set<uint32_t> handles;
    // A handle given out twice would leave the set smaller than the count.
    for (int32_t i = 0; i < family.count; ++i) handles.insert(family.create(node));
    EXPECT_EQ(handles.size(), static_cast<size_t>(family.count));
    EXPECT_FALSE(handles.contains(0u));
    EXPECT_EQ(family.create(node), 0u) << "every handle is taken";

    // Taken from the middle of the sorted handles, so that taking it again later means finding the
    // one free entry among used ones.
    const uint32_t handle = *std::next(handles.begin(), family.count / 2);
    EXPECT_EQ(rex::ReadGuestString(rex::GuestVirtualCall<uint32_t>(handle, kMediaBufGetIdentifier)), family.identifier);
    // Lane 7 is refused, and as RecordErrors was not called for this handle, the default callback
    // turns the error into a report.
    EXPECT_EQ(Get(handle, 7, 10).length, 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{family.default_error}) << "a new handle's error callback";

    // SetUp has already initialised the table once, so this pair raises the count of users to two
    // and brings it back to one.
    family.table_init();
    family.table_finish();
    EXPECT_NE(rex::Load<uint32_t>(handle), 0u) << "only the last finish clears the table";

    // The first destroy succeeds, the second finds the handle unused and the third is given null,
    // hence two reports.
    family.destroy(handle);
    family.destroy(handle);
    family.destroy(0);
    EXPECT_EQ(TakeReports().size(), 2u) << "a handle not in use and a null handle are reported";
    EXPECT_EQ(family.create(node), handle) << "a freed handle is taken again";
  }
}

TEST_F(MediaBuffers, MemoryBufferIsReadOnce) {
  const uint32_t base = 0x10000;
  const uint32_t buffer = MediaMemBufCreate(base, 100);
  RecordErrors(buffer);
  MediaChunk got = Get(buffer, kMediaLaneData, 40);
  EXPECT_EQ(got.data, base);
  EXPECT_EQ(got.length, 40);
  // Giving read bytes back as free changes nothing: 60 bytes stay to be read and the free lane
  // stays at 0.
  Call(buffer, kMediaBufPutChunk, kMediaLaneFree, got);
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(buffer, kMediaBufGetAmount, kMediaLaneData), 60);
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(buffer, kMediaBufGetAmount, kMediaLaneFree), 0);
  EXPECT_EQ(Get(buffer, kMediaLaneFree, 10).length, 0);
  Call(buffer, kMediaBufUngetChunk, kMediaLaneData, got);
  EXPECT_EQ(rex::GuestPtr<MediaMemBuf>(buffer)->read_pos, 0);
  EXPECT_EQ(rex::GuestPtr<MediaMemBuf>(buffer)->data_count, 100);
  EXPECT_TRUE(g_lane_errors.empty());

  Get(buffer, kMediaLaneData, 40);
  // The position goes back from 40 to 0 first, and then base + 10 is found not to be base + 0. The
  // ring differs here, as it keeps its position on a mismatch.
  Call(buffer, kMediaBufUngetChunk, kMediaLaneData, MediaChunk{base + 10, 40});
  EXPECT_EQ(rex::GuestPtr<MediaMemBuf>(buffer)->read_pos, 0) << "moved before the mismatch is signalled";
  EXPECT_EQ(g_lane_errors, std::vector<int32_t>{-3});
}

TEST_F(MediaBuffers, ChunkListsSplitAndMergeOnlyInSplitMode) {
  const uint32_t a = 0x20000;
  // With split mode the two adjoining puts become one chunk of 150, so a get of 60 leaves 90 at a
  // + 60. Without it the first chunk of 100 is too large for 60, the get gives nothing, and a get
  // of 100 takes it whole.
  struct Case {
    int32_t split_mode;
    int32_t amount_after_puts;
    MediaChunk get60, get100;
    int32_t check60;
  } cases[] = {{1, 150, {a, 60}, {a + 60, 90}, 1}, {0, 150, {0, 0}, {a, 100}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split_mode);
    // The list works on nodes lent by the caller, so each case has its own and destroys its list
    // before they go.
    GuestBuffer nodes(4 * sizeof(MediaChunkNode));
    const uint32_t list = MediaChunkListCreate(nodes, 4, c.split_mode);
    RecordErrors(list);
    Call(list, kMediaBufPutChunk, kMediaLaneData, MediaChunk{a, 100});
    Call(list, kMediaBufPutChunk, kMediaLaneData, MediaChunk{a + 100, 50});
    EXPECT_EQ(rex::GuestVirtualCall<int32_t>(list, kMediaBufGetAmount, kMediaLaneData), c.amount_after_puts);
    rex::GuestStackAllocation result(4);
    EXPECT_EQ(rex::GuestVirtualCall<int32_t>(list, kMediaBufCheckChunk, kMediaLaneData, 60, result.address()),
              c.check60);
    const MediaChunk got60 = Get(list, kMediaLaneData, 60);
    EXPECT_EQ(got60.data, c.get60.data);
    EXPECT_EQ(got60.length, c.get60.length);
    const MediaChunk got100 = Get(list, kMediaLaneData, 100);
    EXPECT_EQ(got100.data, c.get100.data);
    EXPECT_EQ(got100.length, c.get100.length);
    EXPECT_TRUE(g_lane_errors.empty());
    rex::GuestVirtualCall(list, kMediaBufDestroy);
  }

  GuestBuffer nodes(sizeof(MediaChunkNode));
  const uint32_t full = MediaChunkListCreate(nodes, 1, 1);
  RecordErrors(full);
  Call(full, kMediaBufPutChunk, 3, MediaChunk{a, 10});
  // The first chunk ends at a + 10 and this one starts at a + 100, so it needs a second node even
  // in split mode. It is dropped and the amount stays 10.
  Call(full, kMediaBufPutChunk, 3, MediaChunk{a + 100, 10});
  EXPECT_EQ(g_lane_errors, std::vector<int32_t>{-3}) << "no node is left for a chunk that cannot merge";
  EXPECT_EQ(rex::GuestVirtualCall<int32_t>(full, kMediaBufGetAmount, 3), 10);
}

TEST(MediaChunkSplitting, HeadAndRest) {
  // Must come before the guest locals, which need a guest stack; splitting uses no handle table,
  // so the fixture is not needed.
  rex::GuestThreadScope thread;
  rex::GuestLocal<MediaChunk> source, rest;
  struct Case {
    int32_t maximum;
    MediaChunk head, rest;
  } cases[] = {{40, {0x100, 40}, {0x128, 60}}, {100, {0x100, 100}, {0, 0}}, {200, {0x100, 100}, {0, 0}}};
  for (const Case& c : cases) {
    *source = MediaChunk{0x100, 100};
    // Source and head share one address, so the split has to work in place. For 40 the rest starts
    // at 0x100 + 40 = 0x128; the later cases find that value still in rest, so their zeros must
    // have been written.
    MediaChunkSplit(source.address(), c.maximum, source.address(), rest.address());
    EXPECT_EQ(source->data, c.head.data);
    EXPECT_EQ(source->length, c.head.length);
    EXPECT_EQ(rest->data, c.rest.data);
    EXPECT_EQ(rest->length, c.rest.length);
  }
}

}  // namespace
