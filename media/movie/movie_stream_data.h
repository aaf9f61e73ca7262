// A stream slot's buffered data: the chunks of a side seen without taking
// them, bytes moved between the sides with the slot's position words kept up
// to date, the mark dropped once it leaves the data, and the reader's running
// byte totals.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMovieSlotShortMove = 0xFF00040B;  // fewer bytes moved than asked, after two tries

// The two chunks of a side, two words always 0, and the stream buffer's progress word.
struct MovieChunkView {
  rex::be<uint32_t> first_address;
  rex::be<int32_t> first_length;
  rex::be<uint32_t> second_address;
  rex::be<int32_t> second_length;
  rex::be<uint32_t> zero[2];
  rex::be<int32_t> progress;
};
REX_CHECK_SIZE(MovieChunkView, 28);

// The identifiers the kind operation answers for a stream buffer and a memory buffer.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieSbufKind);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMovieMemBufKind);

// Takes the two identifiers from the buffer families.
void MediaMovieBufferKindsInit();
// The bytes on `side`; the buffer is left as it was.
int32_t MediaMovieStreamPeek(uint32_t reader, int32_t side, uint32_t out_first, uint32_t out_second);
// Moves one chunk of at most `most` bytes from `side` to the other side; returns its length.
int32_t MediaMovieStreamMove(uint32_t reader, int32_t side, int32_t most);
uint32_t MediaMovieSlotChunks(uint32_t handle, int32_t slot, uint32_t out_view, int32_t side);
uint32_t MediaMovieSlotChunks0(uint32_t handle, int32_t slot, uint32_t out_view);
uint32_t MediaMovieSlotChunks1(uint32_t handle, int32_t slot, uint32_t out_view);
int32_t MediaMovieSlotAvailable(uint32_t handle, int32_t slot);
// Moves `amount` bytes from `side` (0: written bytes become data, 1: read bytes
// are released) and advances the side's position word by the bytes moved.
uint32_t MediaMovieSlotMove(uint32_t handle, int32_t slot, int32_t amount, int32_t side);
uint32_t MediaMovieSlotMove0(uint32_t handle, int32_t slot, int32_t amount);
uint32_t MediaMovieSlotMove1(uint32_t handle, int32_t slot, int32_t amount);
// `block`: a slot's descriptor block 0; clears the mark once it is outside the data waiting to be read.
void MediaMovieSlotCheckMark(uint32_t block);
void MediaMovieStreamTotals(uint32_t reader, uint32_t out_in, uint32_t out_out);
uint32_t MediaMovieIsSbuf(uint32_t reader);
uint32_t MediaMovieIsMemBuf(uint32_t reader);
// A wrapping 32-bit total continued as a 64-bit one.
uint64_t MediaExtendCounter64(uint64_t previous, uint32_t current);
// Handler entries over handler set 0's default slot, called as handler(handle, a, b, 0).
uint32_t MediaMovieDefaultSlotChunks(uint32_t handle, uint32_t out_view);
uint32_t MediaMovieDefaultSlotMove(uint32_t handle, uint32_t amount_ref, uint32_t ignored);
