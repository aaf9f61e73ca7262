/*
 * Looks at and moves bytes on the two sides, free and data, of the readers behind a movie's stream
 * slots. Peeks and moves try the stream buffer's direct path first and fall back on the general
 * take, add and return operations when it declines. A slot move then advances the slot's counters
 * and marks the handle active. MediaMovieBufferKindsInit has to run before the kind tests, which
 * compare a reader's identifier with the two addresses it stores.
 */
#include "media/movie/movie_stream_data.h"

#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<uint32_t>, gMovieSbufKind);
REX_GLOBAL(rex::be<uint32_t>, gMovieMemBufKind);

namespace {

constexpr int32_t kStreamDataMarkSlot = 1;  // the slot whose mark a release checks

// A closed slot and an open slot without a reader both give null, which the callers treat as
// nothing to do rather than as an error.
MovieStreamSlot* OpenSlot(uint32_t handle, int32_t slot) {
  MovieStreamSlot& record = rex::GuestPtr<MovieHandle>(handle)->stream_slots[slot];
  return record.open != 0 && record.reader != 0 ? &record : nullptr;
}

bool StreamDataInside(uint32_t address, const MediaChunk& chunk) {
  // The first test keeps the unsigned subtraction from wrapping, and comparing the distance avoids
  // an overflow in data + length. With data 0x1000 and length 0x10, address 0x100F is inside and
  // 0x1010 is not; an empty chunk contains nothing.
  return address >= chunk.data && address - chunk.data < static_cast<uint32_t>(static_cast<int32_t>(chunk.length));
}

int32_t DefaultSlot(uint32_t handle) { return rex::GuestPtr<MovieHandle>(handle)->handler_sets[0].default_slot; }

// A peek through the reader's operations: a take of the whole side and of the rest, both given back.
int32_t PeekThroughOperations(uint32_t reader, int32_t side, uint32_t out_first, uint32_t out_second) {
  // The total is read before the takes; a first chunk shorter than it means that the rest lies in
  // a second piece.
  const int32_t count = media::BufferBytes(reader, side);
  media::BufferTake(reader, side, media::kWholeSide, out_first);
  if (rex::GuestPtr<MediaChunk>(out_first)->length < count) {
    media::BufferTake(reader, side, media::kWholeSide, out_second);
    media::BufferReturn(reader, side, out_second);
  } else {
    *rex::GuestPtr<MediaChunk>(out_second) = MediaChunk{};
  }
  // The second chunk, if there was one, has already gone back, so the takes are undone in reverse
  // order.
  media::BufferReturn(reader, side, out_first);
  return count;
}

}  // namespace

// The kinds are kept as guest addresses of the identifiers, so two kinds are told apart by address
// and not by comparing text.
void MediaMovieBufferKindsInit() {
  *gMovieSbufKind = rex::GuestAddressOf(&gMediaSbufTable->identifier[0]);
  *gMovieMemBufKind = rex::GuestAddressOf(&gMediaMemBufTable->identifier[0]);
}

int32_t MediaMovieStreamPeek(uint32_t reader, int32_t side, uint32_t out_first, uint32_t out_second) {
  if (MediaSbufLaneView view; MediaSbufPeekLane(reader, side, view)) {
    *rex::GuestPtr<MediaChunk>(out_first) = MediaChunk{view.first_data, view.first_length};
    *rex::GuestPtr<MediaChunk>(out_second) = MediaChunk{view.second_data, view.second_length};
    return view.count;
  }
  return PeekThroughOperations(reader, side, out_first, out_second);
}

// Moves one chunk of at most the given size and returns its length, which may be less than asked
// for. A caller that wants the full amount has to call again, as MediaMovieSlotMove does.
int32_t MediaMovieStreamMove(uint32_t reader, int32_t side, int32_t most) {
  if (int32_t moved = 0; MediaSbufMoveChunk(reader, side, most, moved)) return moved;
  rex::GuestLocal<MediaChunk> chunk;
  media::BufferTake(reader, side, most, chunk.address());
  // What leaves one side enters the other: free space that was taken comes back as data, and data
  // that was taken comes back as free space.
  media::BufferAdd(reader, side == kMediaLaneFree ? kMediaLaneData : kMediaLaneFree, chunk.address());
  return chunk->length;
}

uint32_t MediaMovieSlotChunks(uint32_t handle, int32_t slot, uint32_t out_view, int32_t side) {
  auto* view = rex::GuestPtr<MovieChunkView>(out_view);
  *view = MovieChunkView{};
  const MovieStreamSlot* record = OpenSlot(handle, slot);
  // The view was zeroed above, so a slot that cannot be used looks like an empty one and the
  // result is still 0.
  if (record == nullptr) return 0;
  const uint32_t reader = record->reader;
  // A stream buffer's data side also gives its progress word: the bytes taken from it so far.
  if (MediaSbufLaneView lane; MediaSbufPeekLane(reader, side, lane)) {
    view->first_address = lane.first_data;
    view->first_length = lane.first_length;
    view->second_address = lane.second_data;
    view->second_length = lane.second_length;
    if (side == kMediaLaneData) view->progress = lane.taken_total;
    return 0;
  }
  // Each address and length pair in the view is filled as if it were a MediaChunk, so the two
  // fields must stay together in that layout.
  PeekThroughOperations(reader, side, rex::GuestAddressOf(&view->first_address),
                        rex::GuestAddressOf(&view->second_address));
  // Progress stays 0 for the free side and for readers that are not stream buffers.
  if (side == kMediaLaneData && MediaMovieIsSbuf(reader) != 0) view->progress = MediaSbufGetChunkWord(reader, 1, 0);
  return 0;
}

// The suffix picks the side: 0 is the free side and 1 the data side, here and in the two slot
// moves.
uint32_t MediaMovieSlotChunks0(uint32_t handle, int32_t slot, uint32_t out_view) {
  return MediaMovieSlotChunks(handle, slot, out_view, kMediaLaneFree);
}
uint32_t MediaMovieSlotChunks1(uint32_t handle, int32_t slot, uint32_t out_view) {
  return MediaMovieSlotChunks(handle, slot, out_view, kMediaLaneData);
}

// Counts the unread data in both pieces, not the free space; a slot that is not open gives 0.
int32_t MediaMovieSlotAvailable(uint32_t handle, int32_t slot) {
  rex::GuestLocal<MovieChunkView> view;
  MediaMovieSlotChunks1(handle, slot, view.address());
  return view->first_length + view->second_length;
}

uint32_t MediaMovieSlotMove(uint32_t handle, int32_t slot, int32_t amount, int32_t side) {
  MovieStreamSlot* record = OpenSlot(handle, slot);
  if (amount == 0 || record == nullptr) return 0;
  const uint32_t reader = record->reader;
  uint32_t result = 0;
  int32_t moved = MediaMovieStreamMove(reader, side, amount);
  // The second try covers an amount split over two pieces: for 100 bytes with 60 in the first
  // piece, the calls move 60 and then 40. If the total is still short an error is reported, but
  // the steps below run all the same.
  if (moved < amount) {
    moved += MediaMovieStreamMove(reader, side, amount - moved);
    if (moved < amount) result = MediaMovieError(handle, kMovieSlotShortMove);
  }
  // Using up free space means that bytes came in and advances position; giving up data advances
  // position_base. MediaMovieGetStreamPosition relies on this split when it adds the unread bytes
  // to the base.
  rex::be<int32_t>* position = &record->position;
  if (side == kMediaLaneData) {
    // The mark is tested after the move, once the released bytes have left the data side. The
    // block address passed here is turned back into the slot by subtracting the same offset.
    if (slot == kStreamDataMarkSlot) MediaMovieSlotCheckMark(rex::GuestAddressOf(record) + kMovieStreamBlockOffset);
    position = &record->position_base;
  }
  // The position follows the bytes that moved, so that it stays true after a short move.
  if (*position >= 0) *position = static_cast<int32_t>(static_cast<uint32_t>(*position) + static_cast<uint32_t>(moved));
  rex::GuestPtr<MovieHandle>(handle)->activity = 1;
  return result;
}

uint32_t MediaMovieSlotMove0(uint32_t handle, int32_t slot, int32_t amount) {
  return MediaMovieSlotMove(handle, slot, amount, kMediaLaneFree);
}
uint32_t MediaMovieSlotMove1(uint32_t handle, int32_t slot, int32_t amount) {
  return MediaMovieSlotMove(handle, slot, amount, kMediaLaneData);
}

void MediaMovieSlotCheckMark(uint32_t block) {
  auto* record = rex::GuestPtr<MovieStreamSlot>(block - kMovieStreamBlockOffset);
  rex::GuestLocal<MediaChunk[2]> chunks;
  MediaMovieStreamPeek(record->reader, kMediaLaneData, chunks.address(), chunks.address() + sizeof(MediaChunk));
  const uint32_t mark = record->mark_address;
  // The mark survives while it points into either piece of the unread data; otherwise address and
  // word are cleared together.
  if (!StreamDataInside(mark, (*chunks)[0]) && !StreamDataInside(mark, (*chunks)[1])) {
    record->mark_address = 0;
    record->mark_word = 0;
  }
}

// A stream buffer keeps both totals itself. For a memory buffer the whole size counts as in, and
// out is what is no longer unread: size 500 with 120 bytes left gives 380. A reader of another
// kind gives 0 for both.
void MediaMovieStreamTotals(uint32_t reader, uint32_t out_in, uint32_t out_out) {
  int32_t in = 0;
  int32_t out = 0;
  if (MediaMovieIsSbuf(reader) != 0) {
    in = MediaSbufGetChunkWord(reader, 1, 1);
    out = MediaSbufGetChunkWord(reader, 0, 1);
  } else if (MediaMovieIsMemBuf(reader) != 0) {
    in = MediaMemBufGetSize(reader);
    out = in - media::BufferBytes(reader, kMediaLaneData);
  }
  rex::Store<int32_t>(out_in, in);
  rex::Store<int32_t>(out_out, out);
}

// The reader is asked through its own virtual table, so it must be an existing buffer object and
// not 0.
uint32_t MediaMovieIsSbuf(uint32_t reader) {
  return rex::GuestVirtualCall<uint32_t>(reader, kMediaBufGetIdentifier) == *gMovieSbufKind ? 1 : 0;
}
uint32_t MediaMovieIsMemBuf(uint32_t reader) {
  return rex::GuestVirtualCall<uint32_t>(reader, kMediaBufGetIdentifier) == *gMovieMemBufKind ? 1 : 0;
}

// Widens a 32-bit counter by adding a carry when its low word goes down: previous 0x1FFFFFFF0 with
// current 0x10 gives 0x200000010. At most one wrap between two calls can be seen, and an equal
// value counts as no change.
uint64_t MediaExtendCounter64(uint64_t previous, uint32_t current) {
  uint64_t high = previous >> 32;
  if (current < static_cast<uint32_t>(previous)) ++high;
  return (high << 32) | current;
}

uint32_t MediaMovieDefaultSlotChunks(uint32_t handle, uint32_t out_view) {
  return MediaMovieSlotChunks0(handle, DefaultSlot(handle), out_view);
}
// The amount arrives as a guest address and is loaded from there. The slot is the default one of
// handler set 0, and the free side is the one moved.
uint32_t MediaMovieDefaultSlotMove(uint32_t handle, uint32_t amount_ref, uint32_t /*ignored*/) {
  return MediaMovieSlotMove0(handle, DefaultSlot(handle), rex::Load<int32_t>(amount_ref));
}

REX_FUNC(MediaMovieBufferKindsInit);
REX_FUNC(MediaMovieStreamPeek);
REX_FUNC(MediaMovieStreamMove);
REX_FUNC(MediaMovieSlotChunks);
REX_FUNC(MediaMovieSlotChunks0);
REX_FUNC(MediaMovieSlotChunks1);
REX_FUNC(MediaMovieSlotAvailable);
REX_FUNC(MediaMovieSlotMove);
REX_FUNC(MediaMovieSlotMove0);
REX_FUNC(MediaMovieSlotMove1);
REX_FUNC(MediaMovieSlotCheckMark);
REX_FUNC(MediaMovieStreamTotals);
REX_FUNC(MediaMovieIsSbuf);
REX_FUNC(MediaMovieIsMemBuf);
REX_FUNC(MediaExtendCounter64);
REX_FUNC(MediaMovieDefaultSlotChunks);
REX_FUNC(MediaMovieDefaultSlotMove);
